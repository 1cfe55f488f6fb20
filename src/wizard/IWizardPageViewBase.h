#pragma once

#include "PageAction.h"

// Anything a node of the page tree can show.
class IWizardPageViewBase
{
public:
    virtual ~IWizardPageViewBase() = default;
    virtual void showPage(PageAction pageAction) = 0;
};
