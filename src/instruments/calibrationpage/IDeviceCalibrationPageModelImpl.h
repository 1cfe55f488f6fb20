#pragma once

#include "DeviceDialPosition.h"
#include "MeasurementDevice.h"
#include "PageAction.h"

#include <QString>

// What a branch supplies to the shared instrument-calibration page where it places it.
class IDeviceCalibrationPageModelImpl
{
public:
    virtual ~IDeviceCalibrationPageModelImpl() = default;

    virtual bool shouldShowPage(PageAction action) = 0;
    virtual QString getBranchTitle() = 0;
    virtual MeasurementDevice getMeasurementDevice() = 0;
    // The one dial position in which the instrument may leave the page.
    virtual DeviceDialPosition getCalibrationAllowedExitPositions() = 0;
};
