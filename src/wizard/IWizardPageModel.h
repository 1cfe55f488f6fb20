#pragma once

#include "PageAction.h"

// The model side of a wizard page. Implementations are QObjects that emit
// sgPageCompleted(PageAction) and may emit sgRecalculatePageNumbers().
class IWizardPageModel
{
public:
    virtual ~IWizardPageModel() = default;
    virtual bool shouldShowPage(PageAction pageAction) = 0;
    virtual void onPageShown(PageAction pageAction) = 0;
    virtual void onPreviousPageClicked() = 0;
    virtual void onNextPageClicked() = 0;
};
