#pragma once

#include "IDeviceDialModel.h"

// The printer branch's dial rules: instrument calibration is left in the measure position; the branch
// measures no ambient light.
class PrinterDialModel : public IDeviceDialModel
{
public:
    QList<DeviceDialPosition> getCalibrationAllowedExitPositions() override;
    DeviceDialPosition getAmbientAllowedExitPosition() override;
};
