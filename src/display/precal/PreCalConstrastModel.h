#pragma once

#include "IPreCalConstrastModel.h"
#include "PatchMeasurementData.h"

// The contrast meter: a near-white (242) compared with the brightest white (255) seen since the last
// reset. Shared by the clip test and the contrast adjustment page of one display tree.
class PreCalConstrastModel : public IPreCalConstrastModel
{
public:
    // White rising by more than this (L*) becomes the new reference.
    static constexpr double REFERENCE_THRESHOLD = 0.1;

    PreCalConstrastModel() = default;

    QList<PatchInfo> getPatches() override;
    QList<PatchInfo> getPatchesForClipTest() override;
    bool calculateIndicator(double& indicator, QList<PatchInfo> pair) override;
    bool qualifyClipTest(double& value, QList<PatchInfo> six) override;
    void reset() override;

    const PatchMeasurementData& reference() const { return referenceWhite; }

    // v = 1 − 0.5 × (reference white − near-white), not below 0, less 0.1 per L* that the near-white
    // fell more than 0.5 below the reference near-white; clamped to [−1, 1].
    static double contrastFigure(double referenceWhiteL, double referenceNearWhiteL, double nearWhiteL);

private:
    PatchMeasurementData referenceWhite;
    PatchMeasurementData referenceNearWhite;
};
