/*
 * Declares the branch-root page model, which answers both the wizard page and the branch selector
 * interfaces from a referenced branch data object and a root flag fixed at construction. It keeps
 * no other state, so whether the page is shown follows the branch data's selected flag each time
 * it is asked.
 */
#pragma once

#include "BaseWizardBranchData.h"
#include "IBranchSelector.h"
#include "IWizardPageModel.h"

#include <QObject>

// The model of a branch root: lets the walk into the branch only while the branch is selected.
class BranchSelectorPageModel : public QObject, public IWizardPageModel, public IBranchSelector
{
    Q_OBJECT

public:
    BranchSelectorPageModel(BaseWizardBranchData& branchData, bool branchRoot);
    ~BranchSelectorPageModel() override;

    bool shouldShowPage(PageAction pageAction) override;
    bool isBranchRoot() const override { return mBranchRoot; }
    BaseWizardBranchData& branchData() const { return mBranchData; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);

public slots:
    void onPageShown(PageAction pageAction = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private:
    // Held by reference: the branch data must outlive this model.
    BaseWizardBranchData& mBranchData;
    bool mBranchRoot;
};
