#pragma once

#include "IDeviceCalibrationPageModelImpl.h"

class DisplayBranchData;
class IUtilities;

// The instrument-calibration page before the screen is measured (ahead of the instrument placement page).
// Every answer is read from the branch data at the moment of the call.
class DisplayCalibrationPageModel : public IDeviceCalibrationPageModelImpl
{
public:
    // Neither is owned.
    DisplayCalibrationPageModel(DisplayBranchData& data, IUtilities* utilities);

    bool shouldShowPage(PageAction action) override;
    QString getBranchTitle() override;
    MeasurementDevice getMeasurementDevice() override;
    DeviceDialPosition getCalibrationAllowedExitPositions() override;

private:
    DisplayBranchData& mData;
    IUtilities* mUtilities;
};
