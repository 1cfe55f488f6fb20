#pragma once

#include "IPreCalBrightness.h"

class DisplayBranchData;
class IDisplayUtility;

// The brightness meter: the white measured now against the target luminance, the target scaled to
// what the display reaches at the target white point. Reads the branch data afresh on every call.
class PreCalBrightnessModel : public IPreCalBrightness
{
public:
    // Neither is owned.
    PreCalBrightnessModel(DisplayBranchData* branchData, IDisplayUtility& displayUtility);

    PatchInfo getWhitePatch() override;
    QList<PatchInfo> getPrimaryPatches() override;
    QList<PatchInfo> getExtraPatches() override;
    bool calculateIndicator(double& indicator, double& luminance, PatchInfo white,
                            QList<PatchInfo> primaries) override;

private:
    DisplayBranchData* branchData;
    IDisplayUtility& displayUtility;
};
