#pragma once

#include "IDeviceDialModel.h"

class DisplayBranchData;

// The display branch's dial rules, read from the branch data at the moment of the call.
class DisplayDialModel : public IDeviceDialModel
{
public:
    // Not owned.
    explicit DisplayDialModel(DisplayBranchData& data);

    // One position: the ambient position until the target luminance is known (measured ambient light or a
    // luminance set by hand), then the ambient exit position.
    QList<DeviceDialPosition> getCalibrationAllowedExitPositions() override;
    // The projector position for a projector, else the measure position.
    DeviceDialPosition getAmbientAllowedExitPosition() override;

private:
    DisplayBranchData& mData;
};
