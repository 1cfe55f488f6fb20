#pragma once

#include "PageAction.h"

// A node of a page tree as the tree builders hand it out.
class IWizardPageLauncher
{
public:
    virtual ~IWizardPageLauncher() = default;
    virtual bool shouldShowPage(PageAction pageAction) = 0;
    virtual void showPage(PageAction pageAction) = 0;
    virtual void setFirstPage(bool firstPage) = 0;
    virtual void setLastPage(bool lastPage) = 0;
};
