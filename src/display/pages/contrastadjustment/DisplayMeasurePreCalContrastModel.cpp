#include "DisplayMeasurePreCalContrastModel.h"

#include "DisplayBranchData.h"
#include "IPreCalConstrastModel.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "PreCalPageRules.h"
#include "SourceLocation.h"

DisplayMeasurePreCalContrastModel::DisplayMeasurePreCalContrastModel(DisplayBranchData& data,
                                                                     IBrondoDriver* brondoDriver,
                                                                     IBrondoSettings* brondoSettings,
                                                                     IColorTransform* transform,
                                                                     IPreCalConstrastModel* contrast)
    : PreCalMeasuringModel(data, brondoDriver, brondoSettings, transform), contrastModel(contrast)
{
    if (contrastModel)
        patchList = contrastModel->getPatches();
}

bool DisplayMeasurePreCalContrastModel::shouldShowPage(PageAction)
{
    return branchData.contrastControlAvailable &&
           PreCalPageRules::preAdjustmentAllowed(settings, branchData) && !branchData.clipTestPassed &&
           branchData.deviceReady;
}

void DisplayMeasurePreCalContrastModel::onPageShown(PageAction action)
{
    index = 0;
    clearStop();
    if (action == PageNext)
        whiteStored = false;
    connectDriver(true);
    onDeviceState();
}

void DisplayMeasurePreCalContrastModel::startMeasure()
{
    // The calculator keeps its reference from the clip test's reset and from earlier visits.
    if (isListening())
        measureNextPatch();
}

void DisplayMeasurePreCalContrastModel::measureNextPatch()
{
    if (index < patchList.size())
        measureColor(patchList.at(index).color);
}

void DisplayMeasurePreCalContrastModel::onPreviousPageClicked()
{
    disconnectDriver();
    emit sgHidePage();
    emit sgPageCompleted(PagePrevious);
}

void DisplayMeasurePreCalContrastModel::onNextPageClicked()
{
    disconnectDriver();
    emit sgHidePage();
    emit sgPageCompleted(PageNext);
}

void DisplayMeasurePreCalContrastModel::storeReading(const PatchMeasurementData& measured)
{
    PatchMeasurementData reading = measured;
    completeReading(reading, true);
    if (index < patchList.size())
        patchList[index].setMeasuredColor(reading);
    onMeasurementThreadFinished();
}

void DisplayMeasurePreCalContrastModel::onMeasurementThreadFinished()
{
    if (isStopRequested()) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->debug(TANDREL_SOURCE_LOCATION, QStringLiteral("Thread is done is before Cancel...."));
        disconnectDriver();
        const int action = stopAction;
        clearStop();
        if (action == STOP_BACK)
            onPreviousPageClicked();
        else if (action == STOP_FORWARD)
            onNextPageClicked();
        return;
    }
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
    if (contrastModel && contrastModel->calculateIndicator(value, patchList))
        emit sgUpdateContrastIndicator(value);
}
