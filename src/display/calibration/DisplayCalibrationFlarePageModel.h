#pragma once

#include "IDeviceCalibrationPageModelImpl.h"

class DisplayBranchData;

// The instrument-calibration page before the flare measurement, which follows the patch measurement; the
// instrument leaves it in the projector (emission only) position.
class DisplayCalibrationFlarePageModel : public IDeviceCalibrationPageModelImpl
{
public:
    // Not owned.
    explicit DisplayCalibrationFlarePageModel(DisplayBranchData& data);

    bool shouldShowPage(PageAction action) override;
    QString getBranchTitle() override;
    MeasurementDevice getMeasurementDevice() override;
    DeviceDialPosition getCalibrationAllowedExitPositions() override;

private:
    DisplayBranchData& mData;
};
