/*
 * Builds and saves the printer profile from the collected branch data, using a worker that reports
 * back through sgProfileCreationComplete. onSetProfileName sets the file name and path.
 * onCreateProfile locks the buttons and starts the worker. The completion result then either
 * records the profile and enables Next, or shows an error and re-enables Back. profileCreated
 * gates Next in the meantime.
 */
#include "PrintSavePageModel.h"

#include "IBrondoSettings.h"
#include "IDeviceProfileRecordManager.h"
#include "IProfileCreateThread.h"
#include "PrinterBranchData.h"
#include "ProfileFileUtility.h"
#include "ProfileWriteFailure.h"

#include <QDateTime>

PrintSavePageModel::PrintSavePageModel(IWizardPageModel* base, PrinterBranchData& data,
                                       IProfileCreateThread& worker, IBrondoSettings* brondoSettings,
                                       IDeviceProfileRecordManager& records, bool flag)
    : baseModel(base), branchData(data), profileWorker(worker), settings(brondoSettings),
      recordManager(records), constructionFlag(flag)
{
    // The worker's completion is connected only if the worker is a QObject; otherwise no result
    // ever arrives.
    if (auto* baseObject = dynamic_cast<QObject*>(baseModel))
        connect(baseObject, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
    if (auto* workerObject = dynamic_cast<QObject*>(&profileWorker))
        connect(workerObject, SIGNAL(sgProfileCreationComplete(bool)), this,
                SLOT(onProfileCreationComplete(bool)));
}

PrintSavePageModel::~PrintSavePageModel() = default;

bool PrintSavePageModel::shouldShowPage(PageAction action)
{
    return baseModel ? baseModel->shouldShowPage(action) : true;
}

void PrintSavePageModel::onPageShown(PageAction)
{
    // Back is enabled; Next only once a profile has been made.
    emit sgSetWizardButtonState(true, profileCreated);
    // With data generation skipped, the page jumps straight to the success path and no build is
    // needed.
    if (settings && settings->isDataGenerationSkipped()) {
        onProfileCreationComplete(true);
        return;
    }
    initString =
        branchData.spotMode
            ? tr("Tandrel has collected all the necessary information to optimize your printer profile.")
            : tr("Tandrel has collected all the necessary information to build your new printer "
                 "profile.");
    emit sgInitialize(branchData.profileFileName, initString);
}

void PrintSavePageModel::onPreviousPageClicked() {}

void PrintSavePageModel::onNextPageClicked()
{
    // Next saves the record again, so the branch data's current state is stored.
    recordManager.updatePrinterProfileRecord(branchData);
}

void PrintSavePageModel::onPageHiding()
{
    // Hiding the page blocks until the worker thread stops.
    profileWorker.waitForThreadStop();
}

void PrintSavePageModel::onCreateProfile()
{
    // Both buttons stay disabled until the completion result re-enables them.
    emit sgSetWizardButtonState(false, false);
    // The stored name is cleaned again before it is joined to the base path.
    branchData.profilePath =
        ProfileFileUtility::getProfileBasePath() +
        ProfileFileUtility::removeInvalidCharactersAndChkExtension(branchData.profileFileName);
    profileWorker.startCreateOptimizedProfileThread(branchData);
}

void PrintSavePageModel::onSetProfileName(QString profileName, bool)
{
    // Renaming after a save drops the saved state. Next is disabled again, and a new build is
    // needed.
    if (profileCreated)
        emit sgSetWizardButtonState(false, false);
    profileCreated = false;
    branchData.profileFileName = ProfileFileUtility::removeInvalidCharactersAndChkExtension(profileName);
    branchData.profilePath = ProfileFileUtility::getProfileBasePath() + branchData.profileFileName;
}

void PrintSavePageModel::onConfigureDTP(bool) {}

void PrintSavePageModel::onProfileCreationComplete(bool profileCreateResult)
{
    // Success stamps the date, saves the record, shows the post-save options and enables only
    // Next.
    if (profileCreateResult) {
        branchData.profileCreationDate = QDateTime::currentDateTime();
        recordManager.updatePrinterProfileRecord(branchData);
        profileCreated = true;
        emit sgShowPostSaveOptions();
        emit sgSetWizardButtonState(false, true);
        return;
    }
    profileCreated = false;
    // A profile that was built but could not be saved says why.
    const QString notSaved = ProfileWriteFailure::describe(branchData.profilePath);
    emit sgShowProfileCreationError(
        notSaved.isEmpty() ? tr("Error encountered while calculating the profile.") : notSaved);
    // Back is enabled so the user can return and retry; Next stays off.
    emit sgSetWizardButtonState(true, false);
}
