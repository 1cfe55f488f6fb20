/*
 * Model of the validation success page: it shows only when validationPassed is true and does
 * nothing on show, Back or Next, leaving completion to the base model's signals forwarded by its
 * base class.
 */
#include "PrintValidateResultPageModel.h"

#include "PrinterBranchData.h"

PrintValidateResultPageModel::PrintValidateResultPageModel(IWizardPageModel* baseModel,
                                                           PrinterBranchData& data)
    : PrintValidateResultModelBase(baseModel, data, true)
{
}

PrintValidateResultPageModel::~PrintValidateResultPageModel() = default;

bool PrintValidateResultPageModel::shouldShowPage(PageAction)
{
    return showsForOutcome();
}

void PrintValidateResultPageModel::onPageShown(PageAction) {}

void PrintValidateResultPageModel::onPreviousPageClicked() {}

void PrintValidateResultPageModel::onNextPageClicked() {}
