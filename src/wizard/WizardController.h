#pragma once

#include "BaseWizardBranchData.h"
#include "IWizardController.h"
#include "IWizardLauncherFactory.h"
#include "PageAction.h"
#include "WizardBranch.h"

#include <QObject>
#include <QPointer>

class WizardPageLauncher;
class WizardPageLauncherIterator;

// Runs one page tree at a time: installs it, keeps the first / last / first-of-branch flags up to
// date and moves the walk on every page completion.
class WizardController : public QObject, public IWizardController
{
    Q_OBJECT

public:
    explicit WizardController(IWizardLauncherFactory& launcherFactory, QObject* parent = nullptr);
    ~WizardController() override;

    void startPrinterBranch(PrinterBranchData& printer) override;
    void startDisplayBranch(DisplayBranchData& display) override;
    void startDisplayAndPrinterBranch(DisplayBranchData& display, PrinterBranchData& printer) override;
    void startDisplayBranchWithMenu(DisplayBranchData& display) override;

    // Installs a tree built elsewhere and shows its first shown page.
    void startBranch(WizardBranch branch, WizardPageLauncher* tree, BaseWizardBranchData& branchData);
    void setCurrentLaunchers(WizardPageLauncher* tree);
    void callLauncherBasedOnUserAction();

    WizardPageLauncher* root() const { return mRoot; }
    // The node the walk stands on: the page on screen while a branch runs.
    WizardPageLauncher* currentLauncher() const;
    WizardBranch branch() const { return mBranch; }

signals:
    void sgBranchCompleted(WizardBranch wizardBranch);
    void sgBranchHome(WizardBranch wizardBranch);

private slots:
    void onRecalculatePageNumbers();
    void onPageCompleted(PageAction pageAction);

private:
    // A tree built by the launcher factory: the branch data it keeps is its root's.
    void startBuiltBranch(WizardBranch branch, IWizardPageLauncher* built);
    void releaseTree(WizardPageLauncher* tree);

    IWizardLauncherFactory& mLauncherFactory;
    WizardPageLauncher* mRoot = nullptr;
    WizardPageLauncherIterator* mIterator = nullptr;
    WizardBranch mBranch = DisplayBranch;
    BaseWizardBranchData* mBranchData = nullptr;
    PageAction mCurrentAction = PageBranchStart;
    // How many page completions are being delivered right now; a tree replaced meanwhile is
    // released only after they have returned.
    int mDeliveryDepth = 0;
};
