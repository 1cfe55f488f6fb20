#pragma once

#include "PatchInfo.h"
#include "PatchMeasurementData.h"

#include <QList>

class IColorTransform;
class IProfileTargetGeneration;
class IUtilities;
class PrinterBranchData;

// The spot-colour optimisation chart of an existing printer profile: the colour library's correction
// patches for the spot colours, and their layout for strip reading with contrast patches between them.
class SpotColorChart
{
public:
    // Below this L* a column starts with a white contrast patch, else with a colour followed by black.
    static constexpr double DARK_LIGHTNESS = 40.0;

    // The correction patches for the Lab colours through the branch's profile, each carrying the Lab
    // value the profile predicts for its device colour.
    static QList<PatchInfo> correctionPatches(const PrinterBranchData& data,
                                              const QList<PatchMeasurementData>& labColours,
                                              IProfileTargetGeneration& targets, IColorTransform& transform,
                                              IUtilities* utilities);
    // Twice as many entries: within a column the patches alternate with contrast patches, whose colour
    // (white or black) and position follow the lightness of the column's first patch.
    static QList<PatchInfo> withContrastPatches(const QList<PatchInfo>& patches, int patchesPerColumn);
};
