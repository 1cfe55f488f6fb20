/*
 * Implements both target generation and data extraction with bodies that return empty lists or
 * false, so a launcher can be handed profiling services that it only passes on. Every method
 * ignores its arguments, and the int* out-parameters are never written.
 */
#pragma once

#include "IProfileDataExtraction.h"
#include "IProfileTargetGeneration.h"

// Profiling services the launcher only hands on.
class NoProfiling : public IProfileTargetGeneration, public IProfileDataExtraction
{
public:
    QList<PatchInfo> getReferenceValues(int*, bool) override { return {}; }
    QList<PatchInfo> getOptimizedReferenceValues(QList<PatchInfo>, bool) override { return {}; }
    QList<PatchInfo> generateSpotColorCorrecionPatches(QString const&, QString const&,
                                                       QList<PatchMeasurementData> const&, bool,
                                                       int*) override
    {
        return {};
    }
    QList<PatchMeasurementData> extractColorsFromImage(QString const&, int) override { return {}; }
    QList<PatchMeasurementData> getMeasuredPatchesFromFile(QString const&, bool) override { return {}; }
    QList<PatchInfo> getInkPatchesFromFile(QString const&, bool) override { return {}; }
    QList<PatchInfo> extractMeasuredData(QString const&, bool) override { return {}; }
    // Returns false without touching the vector, so a caller finds no tables and its vector
    // unchanged.
    bool extractVideoLuts(QString const&, QVector<unsigned short>&) override { return false; }
};
