/*
 * Declares the main-window page that shows the DDC failure notice; its show-setup and
 * hide-teardown hooks do nothing, and form gives read-only access to the generated widgets.
 */
#pragma once

#include "IWizardPageViewBase.h"
#include "WizardViewWidget.h"
#include "ui_DisplayDDCFailedPageView.h"

class BaseWizardPageModel;
class DisplayDDCFailedPageModel;

// The DDC failure notice in the main window: the manual adjustment pages follow.
class DisplayDDCFailedPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayDDCFailedPageView(BaseWizardPageModel* baseModel, DisplayDDCFailedPageModel* pageModel,
                             BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}
    // Public; calling it again adds no second connection, since its connections are unique.
    void registerListeners();

    const Ui_DisplayDDCFailedPage& form() const { return ui; }

public slots:
    void onPreviousPageClicked();
    void onNextPageClicked();

private:
    void initPage();

    BaseWizardPageModel* mBaseModel;
    DisplayDDCFailedPageModel* mPageModel;
    Ui_DisplayDDCFailedPage ui;
};
