#pragma once

#include "DeviceDialPosition.h"

#include <QList>

// A branch's rules for the instrument's dial: where it may stand when instrument calibration and an
// ambient measurement are left.
class IDeviceDialModel
{
public:
    virtual ~IDeviceDialModel() = default;

    virtual QList<DeviceDialPosition> getCalibrationAllowedExitPositions() = 0;
    virtual DeviceDialPosition getAmbientAllowedExitPosition() = 0;
};
