/*
 * Holds the rule for when the contrast page shows and writes the monitor's contrast control answer
 * into the branch data; Back and Next only report that the page is done.
 */
#include "DisplayMaxContrastPageModel.h"

#include "DisplayBranchData.h"
#include "PreCalPageRules.h"

DisplayMaxContrastPageModel::DisplayMaxContrastPageModel(DisplayBranchData& data,
                                                         IBrondoSettings* brondoSettings)
    : branchData(data), settings(brondoSettings)
{
}

bool DisplayMaxContrastPageModel::shouldShowPage(PageAction)
{
    // The page shows only when PreCalPageRules allows pre-adjustment, the clip test has not passed
    // and the instrument is ready.
    return PreCalPageRules::preAdjustmentAllowed(settings, branchData) && !branchData.clipTestPassed &&
           branchData.deviceReady;
}

void DisplayMaxContrastPageModel::onPageShown(PageAction) {}

void DisplayMaxContrastPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}

void DisplayMaxContrastPageModel::onNextPageClicked()
{
    emit sgPageCompleted(PageNext);
}

int DisplayMaxContrastPageModel::getMonitorType() const
{
    return int(branchData.monitorType);
}

int DisplayMaxContrastPageModel::getMonitorIndex() const
{
    return branchData.monitorIndex();
}

void DisplayMaxContrastPageModel::setContrastAvailable(bool available)
{
    // True means the monitor has a contrast control; the value goes straight into the shared
    // branch data.
    branchData.contrastControlAvailable = available;
}
