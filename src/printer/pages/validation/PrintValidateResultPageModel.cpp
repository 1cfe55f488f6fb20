#include "PrintValidateResultPageModel.h"

#include "PrinterBranchData.h"

PrintValidateResultPageModel::PrintValidateResultPageModel(IWizardPageModel* baseModel,
                                                           PrinterBranchData& data)
    : mBaseModel(baseModel), mData(data)
{
    if (auto* base = dynamic_cast<QObject*>(mBaseModel))
        connect(base, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

PrintValidateResultPageModel::~PrintValidateResultPageModel() = default;

bool PrintValidateResultPageModel::shouldShowPage(PageAction)
{
    return mData.validationPassed;
}

void PrintValidateResultPageModel::onPageShown(PageAction) {}

void PrintValidateResultPageModel::onPreviousPageClicked() {}

void PrintValidateResultPageModel::onNextPageClicked() {}
