/*
 * Runs the clip test over the contrast model's clip-test patches, once per forward visit.
 * startMeasure resets the contrast model and measures the first patch. Each reading is completed,
 * kept and followed by the next patch. After the last patch, evaluate stores the verdict,
 * disconnects the driver and signals completion. A stop requested while a reading is in flight is
 * carried out when that reading returns, by navigating back or forward.
 */
#include "DisplayContrastClipTestModel.h"

#include "DisplayBranchData.h"
#include "IPreCalConstrastModel.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "PreCalPageRules.h"
#include "SourceLocation.h"

DisplayContrastClipTestModel::DisplayContrastClipTestModel(DisplayBranchData& data,
                                                           IBrondoDriver* brondoDriver,
                                                           IBrondoSettings* brondoSettings,
                                                           IColorTransform* transform,
                                                           IPreCalConstrastModel* contrast)
    : PreCalMeasuringModel(data, brondoDriver, brondoSettings, transform), contrastModel(contrast)
{
    if (contrastModel)
        patchList = contrastModel->getPatchesForClipTest();
}

bool DisplayContrastClipTestModel::clipTestPasses(double figure)
{
    // Both bounds are strict: 0.05 and -0.099 pass, while 0.1 and -0.1 fail.
    return figure > -0.1 && figure < 0.1;
}

bool DisplayContrastClipTestModel::shouldShowPage(PageAction action)
{
    // Going back never stops here.
    if (action == PagePrevious)
        return false;
    return PreCalPageRules::preAdjustmentAllowed(settings, branchData);
}

void DisplayContrastClipTestModel::onPageShown(PageAction action)
{
    index = 0;
    beginVisit(action, false);
}

void DisplayContrastClipTestModel::startMeasure()
{
    // A page that has already ended (the instrument was not ready) measures nothing.
    if (!isListening())
        return;
    // The reset comes before the first patch, so the contrast page's later figures are taken
    // against this test's readings.
    if (contrastModel)
        contrastModel->reset();
    measureNextPatch();
}

void DisplayContrastClipTestModel::measureNextPatch()
{
    measurePatch(patchList, index);
}

void DisplayContrastClipTestModel::storeReading(const PatchMeasurementData& measured)
{
    PatchMeasurementData reading = measured;
    // Every reading is completed, here with false as the second argument where the contrast page
    // passes true.
    completeReading(reading, false);
    keepReading(patchList, index, reading);
    onMeasurementThreadFinished();
}

void DisplayContrastClipTestModel::onMeasurementThreadFinished()
{
    if (isStopRequested()) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->debug(TANDREL_SOURCE_LOCATION, QStringLiteral("Thread is done is before Cancel...."));
        // The action is copied first, then the stop is cleared before navigating. Any other stop
        // value returns with the stop still set and the index unchanged.
        const int action = stopAction;
        if (action != STOP_BACK && action != STOP_FORWARD)
            return;
        index = 0;
        clearStop();
        if (action == STOP_BACK)
            onPreviousPageClicked();
        else
            onNextPageClicked();
        return;
    }
    // With an empty list, the first finished reading goes straight to evaluate.
    if (index + 1 >= patchList.size()) {
        evaluate();
        return;
    }
    ++index;
    measureNextPatch();
}

void DisplayContrastClipTestModel::evaluate()
{
    double figure = 0.0;
    // clipTestPassed changes only when qualification succeeds; otherwise it keeps the value from
    // earlier visits.
    if (contrastModel && contrastModel->qualifyClipTest(figure, patchList))
        branchData.clipTestPassed = clipTestPasses(figure);
    // Nothing more is measured on this visit.
    disconnectDriver();
    // The view answers this signal by moving to the next page, so the test leaves on its own.
    emit sgClipTestComplete();
}
