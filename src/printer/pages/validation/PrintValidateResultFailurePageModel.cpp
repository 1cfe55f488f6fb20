/*
 * Model of the validation failure page: it shows only when validationPassed is false, and records
 * the user's choice between updating the calibration and finishing. Show, Back and Next do nothing
 * here; completion comes from the base model's signal, passed on by the base class, or from
 * onFinishBranch.
 */
#include "PrintValidateResultFailurePageModel.h"

#include "PrinterBranchData.h"

PrintValidateResultFailurePageModel::PrintValidateResultFailurePageModel(IWizardPageModel* baseModel,
                                                                         PrinterBranchData& data)
    : PrintValidateResultModelBase(baseModel, data, false)
{
}

PrintValidateResultFailurePageModel::~PrintValidateResultFailurePageModel() = default;

bool PrintValidateResultFailurePageModel::shouldShowPage(PageAction)
{
    return showsForOutcome();
}

void PrintValidateResultFailurePageModel::onPageShown(PageAction) {}

void PrintValidateResultFailurePageModel::onPreviousPageClicked() {}

void PrintValidateResultFailurePageModel::onNextPageClicked() {}

// Stores the choice, asks for the page numbers to be recomputed, then calls the base model's
// onPageShown with PageNext.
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
    // Unlike Next, finishing completes with PageBranchComplete.
    emit sgPageCompleted(PageBranchComplete);
}
