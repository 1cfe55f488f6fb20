/*
 * Builds the spot-colour correction patches through the colour library, sets on each the Lab its
 * device colour gives through the branch profile, and then interleaves contrast patches column by
 * column for strip reading.
 */
#include "SpotColorChart.h"

#include "IColorTransform.h"
#include "IProfileTargetGeneration.h"
#include "IUtilities.h"
#include "PrinterBranchData.h"

QList<PatchInfo> SpotColorChart::correctionPatches(const PrinterBranchData& data,
                                                   const QList<PatchMeasurementData>& labColours,
                                                   IProfileTargetGeneration& targets,
                                                   IColorTransform& transform, IUtilities* utilities)
{
    const bool rgb = data.printerType == PRINTER_RGB;
    int count = -1;
    // Without utilities, an empty QString goes to the colour library as the Lab profile path.
    const QString labProfile = utilities ? utilities->getLABProfileNameFullPath() : QString();
    QList<PatchInfo> patches =
        targets.generateSpotColorCorrecionPatches(data.profilePath, labProfile, labColours, rgb, &count);
    for (PatchInfo& patch : patches) {
        patch.setMeasuredColor(rgb ? transform.convertRGB2Lab_WithProfile(patch.color, data.profilePath)
                                   : transform.convertCMYK2Lab_WithProfile(patch.color, data.profilePath));
    }
    return patches;
}

QList<PatchInfo> SpotColorChart::withContrastPatches(const QList<PatchInfo>& patches, int patchesPerColumn)
{
    const int perColumn =
        patchesPerColumn > 0 ? patchesPerColumn : PrinterBranchData::DEFAULT_PATCHES_PER_COLUMN;
    QList<PatchInfo> chart;
    int contrast = 255;
    bool contrastNext = false;
    int j = 0;
    for (int k = 0; k < 2 * patches.size(); ++k) {
        // At each column start the next colour patch's lightness sets the column's pattern: with 4
        // per column, a light A and a dark B give A, black, B, black, and a dark A gives white, A,
        // white, B.
        if (k % perColumn == 0 && j < patches.size()) {
            const bool dark = patches.at(j).measuredColor.L < DARK_LIGHTNESS;
            contrast = dark ? 255 : 0;
            contrastNext = dark;
        }
        // Once every colour patch is placed, each slot left up to twice their count gets the
        // current contrast patch.
        if (contrastNext || j >= patches.size()) {
            chart << PatchInfo(QColor(contrast, contrast, contrast));
        } else {
            chart << patches.at(j);
            ++j;
        }
        contrastNext = !contrastNext;
    }
    return chart;
}
