/*
 * Holds the answer to whether a second chart is printed, kept in the branch data's newProfile
 * flag. When shown, the page pushes the stored answer to the view. Each change writes the flag
 * back, asks for page numbers to be recounted, and reruns the base model's page-shown step.
 */
#include "PrintOptimizePageModel.h"

#include "PrinterBranchData.h"

PrintOptimizePageModel::PrintOptimizePageModel(IWizardPageModel* baseModel, PrinterBranchData& data)
    : mBaseModel(baseModel), mData(data)
{
    // Completion from the base model is re-emitted as this page's completion.
    if (auto* base = dynamic_cast<QObject*>(mBaseModel))
        connect(base, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

PrintOptimizePageModel::~PrintOptimizePageModel() = default;

bool PrintOptimizePageModel::shouldShowPage(PageAction action)
{
    return mBaseModel ? mBaseModel->shouldShowPage(action) : true;
}

void PrintOptimizePageModel::onPageShown(PageAction)
{
    // The checkbox starts from the stored flag each time the page is shown.
    emit sgSetPerformOptimization(mData.newProfile);
}

void PrintOptimizePageModel::onPreviousPageClicked() {}

void PrintOptimizePageModel::onNextPageClicked() {}

void PrintOptimizePageModel::onPerformOptimizationChanged(bool perform)
{
    mData.newProfile = perform;
    // Other pages depend on newProfile, so the page count is recounted here before the step text
    // is refreshed.
    emit sgRecalculatePageNumbers();
    // The step text shows the new page count.
    if (mBaseModel)
        mBaseModel->onPageShown(PageNext);
}
