#include "PrintValidateResultFailurePageModel.h"

#include "PrinterBranchData.h"

PrintValidateResultFailurePageModel::PrintValidateResultFailurePageModel(IWizardPageModel* baseModel,
                                                                         PrinterBranchData& data)
    : mBaseModel(baseModel), mData(data)
{
    if (auto* base = dynamic_cast<QObject*>(mBaseModel))
        connect(base, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

PrintValidateResultFailurePageModel::~PrintValidateResultFailurePageModel() = default;

bool PrintValidateResultFailurePageModel::shouldShowPage(PageAction)
{
    return !mData.validationPassed;
}

void PrintValidateResultFailurePageModel::onPageShown(PageAction) {}

void PrintValidateResultFailurePageModel::onPreviousPageClicked() {}

void PrintValidateResultFailurePageModel::onNextPageClicked() {}

void PrintValidateResultFailurePageModel::onUpdateCalibrationToggle(bool passed)
{
    // A passed validation drops the second-chart generation from the page count.
    mData.validationPassed = passed;
    emit sgRecalculatePageNumbers();
    if (mBaseModel)
        mBaseModel->onPageShown(PageNext);
}

void PrintValidateResultFailurePageModel::onFinishBranch()
{
    emit sgPageCompleted(PageBranchComplete);
}
