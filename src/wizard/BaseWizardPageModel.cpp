/*
 * Keeps a reference to the branch data and reads names and step counts from it on each call.
 * Showing the page emits the device name and step text. Next and Back both emit sgHidePage and
 * then sgPageCompleted with the direction.
 */
#include "BaseWizardPageModel.h"

BaseWizardPageModel::BaseWizardPageModel(BaseWizardBranchData& data) : branchData(data) {}

BaseWizardPageModel::~BaseWizardPageModel() = default;

bool BaseWizardPageModel::shouldShowPage(PageAction)
{
    return true;
}

QString BaseWizardPageModel::getBranchName()
{
    return branchData.branchName;
}

QString BaseWizardPageModel::getDeviceName()
{
    return branchData.deviceName;
}

QString BaseWizardPageModel::getStepNumberText()
{
    // The fields are used as stored: stepIndex 3 and stepCount 7 give "Step 3/7".
    return tr("Step %1/%2").arg(branchData.stepIndex).arg(branchData.stepCount);
}

void BaseWizardPageModel::onPageShown(PageAction)
{
    const QString stepNumberText = getStepNumberText();
    const QString deviceName = getDeviceName();
    emit sgInitializeDeviceAndStep(deviceName, stepNumberText);
}

void BaseWizardPageModel::onNextPageClicked()
{
    // Hide is emitted first, so the view is hidden before any listener reacts to the completion.
    emit sgHidePage();
    emit sgPageCompleted(PageNext);
}

void BaseWizardPageModel::onPreviousPageClicked()
{
    emit sgHidePage();
    emit sgPageCompleted(PagePrevious);
}
