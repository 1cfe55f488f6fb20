#pragma once

#include "BaseWizardPageComponentAreas.h"
#include "BaseWizardPageModel.h"
#include "CustomViewWidget.h"
#include "IWizardPageView.h"
#include "WizardViewWidget.h"

#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class WizardPageLauncher;

// Stand-ins for the pages of a branch, composed the way the page factory composes real pages:
// a common model part, a view in a standard (or custom) frame and the common presenter.
class TestPageModel : public BaseWizardPageModel
{
    Q_OBJECT

public:
    explicit TestPageModel(BaseWizardBranchData& branchData);

    bool shouldShowPage(PageAction pageAction) override;
    void onPageShown(PageAction pageAction = PageNext) override;

    // Whether the page takes part in the walk; change() also asks for a recalculation.
    bool show = true;
    void change(bool showPage);
    // Ends the page with any action, as a page with its own buttons would.
    void complete(PageAction pageAction) { emit sgPageCompleted(pageAction); }

    QList<PageAction> shownActions;
};

class TestPageView : public WizardViewWidget, public IWizardPageView
{
    Q_OBJECT

public:
    TestPageView(BaseWizardPageComponentAreas& areas, const QString& title, const QString& branchTitle);

    void showPage(PageAction pageAction) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override { ++showSetups; }
    void pageHideTeardown() override { ++hideTeardowns; }

    QString stepText;
    QString deviceName;
    int showSetups = 0;
    int hideTeardowns = 0;

signals:
    void sgPageShown(PageAction pageAction);
    void sgPageHiding();
    void sgPreviousPageClicked();
    void sgNextPageClicked();

private:
    QString mBranchTitle;
};

// A page that draws the whole window area and has its own Next button ("btnNext").
class TestCustomPageView : public CustomViewWidget, public IWizardPageView
{
    Q_OBJECT

public:
    TestCustomPageView(BaseWizardPageComponentAreas& areas, const QString& title);

    void showPage(PageAction pageAction) override;
    void setDeviceName(const QString&) override {}
    void setStepNumberText(const QString&) override {}
    void hidePage() override;

signals:
    void sgPageShown(PageAction pageAction);
    void sgPageHiding();
    void sgPreviousPageClicked();
    void sgNextPageClicked();
};

struct TestPage
{
    WizardPageLauncher* node = nullptr;
    TestPageModel* model = nullptr;
    WizardViewWidget* view = nullptr;
};

// A standard test page titled title; the view's object name is name (the gallery's file name).
TestPage makeTestPage(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data, const QString& title,
                      const QString& name = QString());
// A custom test page (whole window area, own Next button).
TestPage makeCustomTestPage(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data,
                            const QString& title, const QString& name = QString());
// The root of a branch: a branch selector over the branch data.
WizardPageLauncher* makeBranchRoot(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data);

// The same pages with their views made when the tree first needs them, as the page factory makes the
// program's pages; the page's view stays null here. Each view made adds its object name to *made.
TestPage makeTestPageOnDemand(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data,
                              const QString& title, QStringList* made);
TestPage makeCustomTestPageOnDemand(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data,
                                    const QString& title, QStringList* made);
WizardPageLauncher* makeBranchRootOnDemand(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data,
                                           QStringList* made);
