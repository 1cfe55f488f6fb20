#pragma once

#include "BaseWizardBranchData.h"
#include "BaseWizardPageComponentAreas.h"
#include "IWizardLauncherFactory.h"
#include "WizardBranch.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class BaseViewWidget;
class HomeWarningView;
class QPushButton;
class WizardController;
class WizardHostWindow;
class WizardPageLauncher;
class WizardStepPaneFooter;
class WizardStepPaneHeader;

// Drives a page tree the way a user does: the tree runs on a real WizardController in the main
// window's regions (offscreen), and Next, Back, Home, Finish and the confirmation's answers are
// mouse clicks on the frame's buttons.
class WizardTestDriver : public QObject
{
    Q_OBJECT

public:
    // Builds a tree for the launcher factory's build operations; the branch data it is given is
    // not used by the test factory.
    using TreeBuilder = std::function<WizardPageLauncher*()>;

    WizardTestDriver();
    ~WizardTestDriver() override;

    WizardHostWindow& window() { return *mWindow; }
    BaseWizardPageComponentAreas& areas();
    WizardController& controller() { return *mController; }

    // Installs the tree on the controller and shows its first page.
    void start(WizardPageLauncher* tree, BaseWizardBranchData& branchData,
               WizardBranch branch = DisplayBranch);
    // The tree the controller's own start operations (startDisplayBranch ...) are given.
    void setTreeBuilder(TreeBuilder builder) { mBuilder = std::move(builder); }

    // Presses a button of the page on screen; false when the button is not there, hidden or disabled.
    bool next();
    bool back();
    bool home();
    bool help();
    // Presses Next only when it is the finishing button.
    bool finish();
    // Answers the open home confirmation; false when none is open.
    bool confirmHome();
    bool cancelHome();
    bool keypadEnterInConfirmation();

    // The page on screen: its view, its name (object name, else class name), the step text its
    // branch carries, its header's branch title; empty when none is on screen.
    BaseViewWidget* pageOnScreen() const;
    QList<BaseViewWidget*> pagesOnScreen() const;
    QString pageName() const;
    QString stepText() const;
    QString branchTitle() const;
    QString nextText() const;
    WizardStepPaneFooter* footer() const;
    WizardStepPaneHeader* header() const;
    HomeWarningView* openConfirmation() const;
    // The side panel's titles as the user sees them, top to bottom.
    QStringList sidePanelTitles() const;

    int branchCompletions() const { return mCompletions; }
    int homeRequests() const { return mHomes; }

    // Lets posted events and deferred deletions run.
    static void settle();
    QImage grabWindow();

    static QString nameOf(const QObject* view);

private:
    class Factory;
    bool click(QPushButton* button);

    std::unique_ptr<WizardHostWindow> mWindow;
    std::unique_ptr<Factory> mFactory;
    WizardController* mController = nullptr;
    TreeBuilder mBuilder;
    int mCompletions = 0;
    int mHomes = 0;
};
