/*
 * Model of a branch root page: the page counts as shown only while its branch data is selected,
 * and its show, Back and Next handlers do nothing.
 */
#include "BranchSelectorPageModel.h"

BranchSelectorPageModel::BranchSelectorPageModel(BaseWizardBranchData& branchData, bool branchRoot)
    : mBranchData(branchData), mBranchRoot(branchRoot)
{
}

BranchSelectorPageModel::~BranchSelectorPageModel() = default;

bool BranchSelectorPageModel::shouldShowPage(PageAction)
{
    return mBranchData.selected;
}

void BranchSelectorPageModel::onPageShown(PageAction) {}

void BranchSelectorPageModel::onPreviousPageClicked() {}

void BranchSelectorPageModel::onNextPageClicked() {}
