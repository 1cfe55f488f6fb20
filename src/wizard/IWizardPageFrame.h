#pragma once

// The frame a page view stands in, as the page tree sees it: the Back / Next state that follows from
// the page's place in its branch.
class IWizardPageFrame
{
public:
    virtual ~IWizardPageFrame() = default;
    virtual void setFirstPage(bool firstPage) = 0;
    virtual void setLastPage(bool lastPage) = 0;
    virtual void setFirstBranchPage(bool firstBranchPage) = 0;
};
