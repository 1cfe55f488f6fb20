/*
 * Decides whether a pass's drying timer page appears, and lets Skip move the wizard on through the
 * shared page model. Page completion from that model is passed on as this object's own signal.
 */
#include "PrintTimerPageModel.h"

#include "PrinterBranchData.h"

PrintTimerPageModel::PrintTimerPageModel(IWizardPageModel* pageModel, PrinterBranchData& data,
                                         bool secondPass)
    : mPageModel(pageModel), mData(data), mSecondPass(secondPass)
{
    // Joined only when the page model is also a QObject.
    if (auto* common = dynamic_cast<QObject*>(mPageModel))
        connect(common, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

PrintTimerPageModel::~PrintTimerPageModel() = default;

// Checked in order: a pass declared printed skips the timer, then going back skips it, then in
// spot mode only the second pass has one, and finally the page model decides, with true when there
// is none.
bool PrintTimerPageModel::shouldShowPage(PageAction action)
{
    if (mSecondPass ? mData.secondChartPrinted : mData.firstChartPrinted)
        return false;
    if (action != PageNext)
        return false;
    if (mData.spotMode)
        return mSecondPass;
    return mPageModel ? mPageModel->shouldShowPage(action) : true;
}

// The model does nothing on showing. The countdown lives entirely in the view.
void PrintTimerPageModel::onPageShown(PageAction) {}

void PrintTimerPageModel::onPreviousPageClicked() {}

void PrintTimerPageModel::onNextPageClicked() {}

void PrintTimerPageModel::onSkipButtonClicked()
{
    // Skip acts as Next on the shared page model, and does nothing without one.
    if (mPageModel)
        mPageModel->onNextPageClicked();
}
