#pragma once

#include "BaseViewWidget.h"

// Frame of a page that places its own header and footer: both are its children.
class DialogViewWidget : public BaseViewWidget
{
public:
    explicit DialogViewWidget(BaseWizardPageComponentAreas& areas);
    ~DialogViewWidget() override;

    void pageShowSetup() override;
    void pageHideTeardown() override;
};
