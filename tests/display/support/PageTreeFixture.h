#pragma once

#include "BaseWizardPageModel.h"
#include "TestPages.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QPushButton>
#include <QString>

#include <functional>

// A stand-in page of a tree: its title and its view's object name.
struct StandInPage
{
    QString title;
    QString name;
};

// The page under test as its builder makes it.
struct PageUnderTest
{
    IWizardPageModel* model = nullptr;
    IWizardPageViewBase* view = nullptr;
};

// Builds the page under test over the page model it shares with the frame, in the wizard's areas.
using PageBuilder =
    std::function<PageUnderTest(BaseWizardPageModel* common, BaseWizardPageComponentAreas& areas)>;

// Starts the wizard on a branch's tree as the user meets one page: the branch root, a stand-in before the
// page, the page, a stand-in after it. The wizard shows the stand-in before; the page is one Next away.
inline void startPageTree(WizardTestDriver& wizard, BaseWizardBranchData& branch, const StandInPage& before,
                          const PageBuilder& build, const StandInPage& after)
{
    BaseWizardPageComponentAreas& areas = wizard.areas();
    WizardPageLauncher* root = makeBranchRoot(areas, branch);
    root->addChildAfter(makeTestPage(areas, branch, before.title, before.name).node);
    auto* common = new BaseWizardPageModel(branch);
    const PageUnderTest page = build(common, areas);
    auto* node = new WizardPageLauncher(page.model, page.view, branch);
    node->keepWithPage(common);
    root->addChildAfter(node);
    root->addChildAfter(makeTestPage(areas, branch, after.title, after.name).node);
    wizard.start(root, branch);
}

// Whether the frame's Next button can be pressed.
inline bool nextEnabled(const WizardTestDriver& wizard)
{
    WizardStepPaneFooter* footer = wizard.footer();
    return footer && footer->nextButton() && footer->nextButton()->isEnabled();
}
