#pragma once

#include "PatchInfo.h"

#include <QList>

// Brightness pre-adjustment: the patches to show and how far the white measured now lies from the
// target luminance.
class IPreCalBrightness
{
public:
    virtual ~IPreCalBrightness() = default;

    virtual PatchInfo getWhitePatch() = 0;
    // Red, green and blue at full drive, in that order.
    virtual QList<PatchInfo> getPrimaryPatches() = 0;
    // Half-drive red, green, blue, half grey and black, in that order.
    virtual QList<PatchInfo> getExtraPatches() = 0;
    // indicator: (white − target) × 0.05, positive when the screen is too bright; luminance: what the
    // display reaches at the target white point. Neither is written when the answer is false.
    virtual bool calculateIndicator(double& indicator, double& luminance, PatchInfo white,
                                    QList<PatchInfo> primaries) = 0;
};
