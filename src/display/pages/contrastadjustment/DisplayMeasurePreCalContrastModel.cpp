/*
 * Runs the contrast page's endless measurement loop over the contrast model's patch list. On show
 * the index restarts and the visit begins, and startMeasure measures the first patch if the base
 * is listening. Each reading is completed, kept and followed by the next patch. After the last
 * patch of a round, the index wraps to zero, the indicator is recomputed from the whole list and a
 * new round starts, until a stop is requested.
 */
#include "DisplayMeasurePreCalContrastModel.h"

#include "DisplayBranchData.h"
#include "IPreCalConstrastModel.h"
#include "PreCalPageRules.h"

DisplayMeasurePreCalContrastModel::DisplayMeasurePreCalContrastModel(DisplayBranchData& data,
                                                                     IBrondoDriver* brondoDriver,
                                                                     IBrondoSettings* brondoSettings,
                                                                     IColorTransform* transform,
                                                                     IPreCalConstrastModel* contrast)
    : PreCalMeasuringModel(data, brondoDriver, brondoSettings, transform), contrastModel(contrast)
{
    // Without a contrast model the patch list stays empty.
    if (contrastModel)
        patchList = contrastModel->getPatches();
}

bool DisplayMeasurePreCalContrastModel::shouldShowPage(PageAction)
{
    // All four must hold. For example, a passed clip test or a device that is not ready skips this
    // page even when the monitor has a contrast control.
    return branchData.contrastControlAvailable &&
           PreCalPageRules::preAdjustmentAllowed(settings, branchData) && !branchData.clipTestPassed &&
           branchData.deviceReady;
}

void DisplayMeasurePreCalContrastModel::onPageShown(PageAction action)
{
    index = 0;
    beginVisit(action, true);
}

void DisplayMeasurePreCalContrastModel::startMeasure()
{
    // The calculator keeps its reference from the clip test's reset and from earlier visits.
    if (isListening())
        measureNextPatch();
}

void DisplayMeasurePreCalContrastModel::measureNextPatch()
{
    measurePatch(patchList, index);
}

void DisplayMeasurePreCalContrastModel::storeReading(const PatchMeasurementData& measured)
{
    PatchMeasurementData reading = measured;
    // Unlike the brightness page, every reading is completed, whether or not it carries spectral
    // data.
    completeReading(reading, true);
    keepReading(patchList, index, reading);
    onMeasurementThreadFinished();
}

void DisplayMeasurePreCalContrastModel::onMeasurementThreadFinished()
{
    if (isStopRequested()) {
        completeStop();
        return;
    }
    // With two patches, index 0 advances to 1; then 1 + 1 >= 2 wraps to 0, clears the stop, emits
    // the figure and starts the next round.
    if (index + 1 >= patchList.size()) {
        index = 0;
        clearStop();
        calculateIndicator();
        measureNextPatch();
        return;
    }
    ++index;
    measureNextPatch();
}

void DisplayMeasurePreCalContrastModel::calculateIndicator()
{
    double value = 0.0;
    // The figure is emitted only when the calculation succeeds; otherwise the meter keeps its last
    // value.
    if (contrastModel && contrastModel->calculateIndicator(value, patchList))
        emit sgUpdateContrastIndicator(value);
}
