#pragma once

#include "IWizardPageViewBase.h"
#include "WizardViewWidget.h"
#include "ui_BranchSelectorPage.h"

class BranchSelectorPageModel;

// The view of a branch root. Never visible itself: it only holds the branch's entry in the side
// panel, the branch title with the titles of the branch's pages nested below it.
class BranchSelectorPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    BranchSelectorPageView(BaseWizardPageComponentAreas& areas, BranchSelectorPageModel* model);
    ~BranchSelectorPageView() override;

    void showPage(PageAction pageAction) override;
    void pageShowSetup() override;
    void pageHideTeardown() override;
    void setPageTitleVisible(bool visible) override;

private slots:
    void onPreviousPageClicked();
    void onNextPageClicked();

private:
    void initPage();

    Ui_BranchSelectorPage ui;
    BranchSelectorPageModel* mModel;
};
