#pragma once

#include "IWizardPageViewBase.h"

#include <QString>

// A page view. Implementations are widgets that emit sgPageShown(PageAction), sgPageHiding(),
// sgPreviousPageClicked() and sgNextPageClicked().
class IWizardPageView : public IWizardPageViewBase
{
public:
    ~IWizardPageView() override = default;
    void showPage(PageAction pageAction) override = 0;
    virtual void setDeviceName(const QString& deviceName) = 0;
    virtual void setStepNumberText(const QString& stepNumberText) = 0;
    virtual void hidePage() = 0;
};
