/*
 * Shared part of both validation result models, deciding visibility by comparing validationPassed
 * with the outcome given at construction.
 */
#include "PrintValidateResultModelBase.h"

#include "IWizardPageModel.h"
#include "PrinterBranchData.h"

PrintValidateResultModelBase::PrintValidateResultModelBase(IWizardPageModel* baseModel,
                                                           PrinterBranchData& data, bool shownWhenPassed)
    : mBaseModel(baseModel), mData(data), mShownWhenPassed(shownWhenPassed)
{
    // Signal-to-signal connection, so the base model's completions re-emit from this object.
    if (auto* base = dynamic_cast<QObject*>(mBaseModel))
        connect(base, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

PrintValidateResultModelBase::~PrintValidateResultModelBase() = default;

bool PrintValidateResultModelBase::showsForOutcome() const
{
    // E.g. built with false, the page shows only when validationPassed is false.
    return mData.validationPassed == mShownWhenPassed;
}
