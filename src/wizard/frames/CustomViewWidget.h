#pragma once

#include "BaseViewWidget.h"

// Frame of pages that fill the whole window area themselves: no header, footer or side-panel title.
class CustomViewWidget : public BaseViewWidget
{
    Q_OBJECT

public:
    explicit CustomViewWidget(BaseWizardPageComponentAreas& areas);
    ~CustomViewWidget() override;

    void pageShowSetup() override;
    void pageHideTeardown() override;

public slots:
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
};
