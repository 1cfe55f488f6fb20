/*
 * Starts the second-chart computation on the worker when the page shows, and turns its result into
 * the page's outcome. A non-empty patch list is stored and followed by sgPageCompleted(PageNext).
 * An empty list becomes sgErrorCreatingOptimizePatches carrying errorText(). mWaiting ties a
 * result to the showing that started it, and onPageHiding clears it after the worker is told to
 * stop.
 */
#include "PrintGenerateOptimizePageModel.h"

#include "IBrondoSettings.h"
#include "IProfileTargetGenerateThread.h"
#include "ModelConfiguration.h"
#include "PrinterBranchData.h"

PrintGenerateOptimizePageModel::PrintGenerateOptimizePageModel(IWizardPageModel* parentModel,
                                                               PrinterBranchData* data,
                                                               IProfileTargetGenerateThread* worker,
                                                               ModelConfiguration* configuration,
                                                               IBrondoSettings* settings)
    : mParentModel(parentModel), mData(data), mWorker(worker), mConfiguration(configuration),
      mSettings(settings)
{
    // Connections are made by string because parent and worker are known only as interfaces; one
    // that is not a QObject never reaches this model.
    if (auto* parent = dynamic_cast<QObject*>(mParentModel))
        connect(parent, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
    if (auto* thread = dynamic_cast<QObject*>(mWorker))
        connect(thread, SIGNAL(sgCreateOptimizePatchesComplete(QList<PatchInfo>)), this,
                SLOT(onCreateOptimizePatchesComplete(QList<PatchInfo>)));
}

PrintGenerateOptimizePageModel::~PrintGenerateOptimizePageModel()
{
    // Only the configuration is owned; the parent model, data, worker and settings are not deleted
    // here.
    delete mConfiguration;
}

QString PrintGenerateOptimizePageModel::errorText()
{
    return tr("There was an error creating the optimize patches, please check your original scanned data and "
              "try again.");
}

bool PrintGenerateOptimizePageModel::shouldShowPage(PageAction)
{
    // The page is skipped in no-device mode, once validation passed, when no new profile is being
    // made, when a second chart already exists, and in spot mode.
    if (mSettings && mSettings->isNoDeviceIgnored())
        return false;
    if (!mData || mData->validationPassed || !mData->newProfile)
        return false;
    return mData->secondChartPatches.isEmpty() && !mData->spotMode;
}

void PrintGenerateOptimizePageModel::onPageShown(PageAction)
{
    if (!mWorker || !mData)
        return;
    // Set before the start call, so a completion that arrives any time after it is accepted.
    mWaiting = true;
    mWorker->startCreateOptimizePatchesThread(mData->printerType, mData->firstChartPatches);
}

void PrintGenerateOptimizePageModel::onCreateOptimizePatchesComplete(QList<PatchInfo> optimizePatches)
{
    // A result with no pending showing is dropped, for example one that arrives after
    // onPageHiding.
    if (!mWaiting || !mData)
        return;
    mWaiting = false;
    if (!optimizePatches.isEmpty()) {
        mData->secondChartPatches = optimizePatches;
        emit sgPageCompleted(PageNext);
    } else {
        emit sgErrorCreatingOptimizePatches(errorText());
    }
}

void PrintGenerateOptimizePageModel::onPageHiding()
{
    // Clearing the flag after the worker call means a result from the abandoned run cannot advance
    // the wizard.
    if (mWorker)
        mWorker->waitForThreadStop();
    // Anything that arrives now belongs to a showing the user has left.
    mWaiting = false;
}

void PrintGenerateOptimizePageModel::onPreviousPageClicked() {}

void PrintGenerateOptimizePageModel::onNextPageClicked() {}
