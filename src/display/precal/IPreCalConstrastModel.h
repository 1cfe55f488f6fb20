#pragma once

#include "PatchInfo.h"

#include <QList>

// Contrast pre-adjustment and the clip test: the patches to show and whether a near-white grey can
// still be told from white.
class IPreCalConstrastModel
{
public:
    virtual ~IPreCalConstrastModel() = default;

    // White, near-white.
    virtual QList<PatchInfo> getPatches() = 0;
    // Three white / near-white pairs.
    virtual QList<PatchInfo> getPatchesForClipTest() = 0;
    // pair: the measured white and near-white. False (indicator untouched) when the white has no Lab
    // values or became the new reference.
    virtual bool calculateIndicator(double& indicator, QList<PatchInfo> pair) = 0;
    // six: the measured clip-test patches. False when the white was still rising.
    virtual bool qualifyClipTest(double& value, QList<PatchInfo> six) = 0;
    // Forgets the reference pair.
    virtual void reset() = 0;
};
