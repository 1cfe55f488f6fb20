#pragma once

#include "IDeviceCalibrationPageModelImpl.h"

class DisplayBranchData;

// The instrument-calibration page before the ambient-light measurement; the instrument leaves it with the
// diffuser in place.
class DisplayCalibrationAmbientPageModel : public IDeviceCalibrationPageModelImpl
{
public:
    // Not owned.
    explicit DisplayCalibrationAmbientPageModel(DisplayBranchData& data);

    bool shouldShowPage(PageAction action) override;
    QString getBranchTitle() override;
    MeasurementDevice getMeasurementDevice() override;
    DeviceDialPosition getCalibrationAllowedExitPositions() override;

private:
    DisplayBranchData& mData;
};
