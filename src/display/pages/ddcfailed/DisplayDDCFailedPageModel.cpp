/*
 * Shows the failure notice exactly when the branch data says automatic display control did not
 * adjust the monitor, and turns Back and Next straight into page-completed signals.
 */
#include "DisplayDDCFailedPageModel.h"

#include "DisplayBranchData.h"

DisplayDDCFailedPageModel::DisplayDDCFailedPageModel(DisplayBranchData& branchData) : mBranchData(branchData)
{
}

bool DisplayDDCFailedPageModel::shouldShowPage(PageAction)
{
    return !mBranchData.ddcCalibrated;
}

void DisplayDDCFailedPageModel::onPageShown(PageAction) {}

void DisplayDDCFailedPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}

void DisplayDDCFailedPageModel::onNextPageClicked()
{
    emit sgPageCompleted(PageNext);
}
