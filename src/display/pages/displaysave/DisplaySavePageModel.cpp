/*
 * Drives the final save step of a display calibration. onCreateProfile records the chosen path and
 * copies the display's original profile when the new file would overwrite it. It then starts the
 * profile worker thread, whose completion arrives in onProfileCreationComplete. On success the
 * record is updated and the new profile is installed and activated; on failure the original
 * profile is put back and a signal tells the view what went wrong. The page also keeps the
 * recalibration reminder in the device record and, on Kelm2 laptop runs, polls the lid every 100
 * ms until it opens, then starts the laptop's own calibration.
 */
#include "DisplaySavePageModel.h"

#include "AtomicFile.h"
#include "DisplayBranchData.h"
#include "DisplayPreset.h"
#include "DisplayProfileManager.h"
#include "DisplayScratchFolder.h"
#include "DisplayServices.h"
#include "GammaMapper.h"
#include "IBrondoSettings.h"
#include "IDeviceProfileRecordManager.h"
#include "IDisplayProfileManager.h"
#include "IDisplayUtility.h"
#include "IMeasurementLogger.h"
#include "IProfileCreateThread.h"
#include "IUtilities.h"
#include "IZqLaptopIFSDKWrapper.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "MonitorInfo.h"
#include "ProfileWriteFailure.h"
#include "SolutionEnum.h"
#include "SourceLocation.h"
#include "WhitePointMapper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// The lid poll period in milliseconds, and the lid state value that means open.
constexpr int LID_POLL_MS = 100;
constexpr int LID_OPEN = 1;
const QString REMINDER_KEY = QStringLiteral("Reminder");

Logger* displayLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

QString samePathForm(const QString& path)
{
    // Resolves symlinks and relative parts so that two spellings of one file compare equal; a file
    // that does not exist has no canonical path, so its cleaned absolute path is used instead.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

DisplaySavePageModel::DisplaySavePageModel(IWizardPageModel* base, DisplayBranchData& data,
                                           IProfileCreateThread& worker, IBrondoSettings* brondoSettings,
                                           IDisplayProfileManager* manager, IDisplayUtility* utility,
                                           IDeviceProfileRecordManager& records, IUtilities* utils,
                                           IPellanDriver* pellan, IZqLaptopIFSDKWrapper* laptop,
                                           IMeasurementLogger* measurementLogger)
    : baseModel(base), branchData(data), profileWorker(worker), settings(brondoSettings),
      profileManager(manager), recordManager(records), displayUtility(utility), utilities(utils),
      pellanDriver(pellan), laptopModule(laptop), logger(measurementLogger), lidTimer(new QTimer)
{
    // The timer is owned here and deleted in the destructor; it repeats until onTimerUpdate or a
    // page change stops it.
    lidTimer->setInterval(LID_POLL_MS);
    lidTimer->setSingleShot(false);
}

DisplaySavePageModel::~DisplaySavePageModel()
{
    if (lidTimer->isActive())
        lidTimer->stop();
    delete lidTimer;
}

bool DisplaySavePageModel::isLaptopRun() const
{
    // Only the Kelm2 edition measuring a Kelm2 LCD counts as a laptop run; without utilities
    // nothing does.
    return utilities && utilities->getAppFlavor() == Kelm2Edition &&
           branchData.monitorType == MONITOR_TYPE_LCD_KELM2;
}

bool DisplaySavePageModel::shouldShowPage(PageAction action)
{
    // Visibility is left to the base model; with none the page always shows.
    return baseModel ? baseModel->shouldShowPage(action) : true;
}

void DisplaySavePageModel::onPageShown(PageAction)
{
    // Connections are made on every show with UniqueConnection, so revisits do not duplicate them;
    // the base model's completion is relayed as this page's own, and a base or worker that is not
    // a QObject gets no connection.
    if (auto* base = dynamic_cast<QObject*>(baseModel))
        connect(base, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)),
                Qt::UniqueConnection);
    if (auto* worker = dynamic_cast<QObject*>(&profileWorker))
        connect(worker, SIGNAL(sgProfileCreationComplete(bool)), this, SLOT(onProfileCreationComplete(bool)),
                Qt::UniqueConnection);
    connect(lidTimer, &QTimer::timeout, this, &DisplaySavePageModel::onTimerUpdate, Qt::UniqueConnection);

    // Both wizard button states stay off until the build reports.
    emit sgSetWizardButtonState(false, false);
    if (utilities)
        utilities->activateScreenSaver();
    // The calibrate button is offered only for Pellan monitors, desktop or laptop.
    emit sgShowCalibrateButton(branchData.monitorType == MONITOR_TYPE_LCD_PELLAN ||
                               branchData.monitorType == MONITOR_TYPE_LAPTOP_PELLAN);
    emit sgSetReminder(getReminder());
    if (isLaptopRun())
        lidTimer->start();
}

void DisplaySavePageModel::onPreviousPageClicked()
{
    if (utilities && utilities->getAppFlavor() == Kelm2Edition && lidTimer->isActive())
        lidTimer->stop();
}

void DisplaySavePageModel::onNextPageClicked()
{
    if (utilities && utilities->getAppFlavor() == Kelm2Edition && lidTimer->isActive())
        lidTimer->stop();
    // A reminder of zero or more days makes sure the tray is running; a negative value, as set for
    // an index outside 0 to 3, does not.
    if (getReminder() >= 0 && utilities)
        utilities->ensureTrayRunning();
}

void DisplaySavePageModel::handleQuitApplication()
{
    onNextPageClicked();
}

void DisplaySavePageModel::onPageHiding()
{
    profileWorker.waitForThreadStop();
}

void DisplaySavePageModel::onVisualCheck(int) {}

void DisplaySavePageModel::onSetReminder(int index)
{
    int days = -1;
    // Indexes 0 to 3 give 7, 14, 21 or 28 days, or 30 for any of them in the Pellan edition; other
    // indexes give -1. The value goes to the branch data and, for a known monitor, into its
    // display-specific record.
    if (index >= 0 && index <= 3)
        days = utilities && utilities->getAppFlavor() == PellanEdition ? 30 : 7 * (index + 1);
    branchData.reminderDays = days;
    if (MonitorInfo* monitor = branchData.getActiveMonitorInfo())
        recordManager.updateDisplaySpecificSetting(REMINDER_KEY, days, monitor->monitorDisplayName);
}

int DisplaySavePageModel::getReminder()
{
    const int days =
        recordManager.getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, branchData.deviceName, QString())
            .reminderDays;
    // A stored 0 counts as unset: index 0 is applied, so 7 days (30 in the Pellan edition) becomes
    // the reminder and is written back.
    if (days == 0) {
        onSetReminder(0);
        return branchData.reminderDays;
    }
    return days;
}

QString DisplaySavePageModel::getDefaultProfileName()
{
    return branchData.profileFileName;
}

void DisplaySavePageModel::onCalibrateButtonClicked()
{
    branchData.recalibrateRequested = true;
}

void DisplaySavePageModel::onCreateProfile(QString path)
{
    // A second call while a build is running is ignored.
    if (building)
        return;
    // When data generation is skipped, success is reported with built false, so
    // onProfileCreationComplete shows the post-save options without recording or installing
    // anything.
    if (settings && settings->isDataGenerationSkipped()) {
        if (logger)
            logger->write(QStringLiteral("Skipping profile generation."));
        built = false;
        onProfileCreationComplete(true);
        return;
    }
    // The file name is stored before the rescue, since rescueOriginalProfile names its scratch
    // copy after profileFileName.
    branchData.profileFileName = QFileInfo(path).fileName();
    branchData.profilePath = path;
    rescueOriginalProfile(path);
    logGeneration();
    // building blocks a second start until the worker reports; built tells the completion handler
    // that a real profile was made.
    building = true;
    built = true;
    profileWorker.startCreateDisplayProfileThread(branchData);
    emit sgSetReminder(getReminder());
    emit sgRecalculatePageNumbers();
}

void DisplaySavePageModel::logGeneration()
{
    if (!logger)
        return;
    PatchMeasurementData white;
    QString xyz;
    QString yxy;
    if (branchData.whitePointValue(white)) {
        // The XYZ and Yxy parts are added only when the measured white holds them, so the log line
        // may name just the white point.
        if (white.isXYZDataAvailable())
            xyz = QStringLiteral(" XYZ %1 %2 %3").arg(white.X).arg(white.Y).arg(white.Z);
        if (white.isYxyValueAvailable())
            yxy = QStringLiteral(" Yxy %1 %2 %3").arg(white.Yxy_Y).arg(white.Yxy_x).arg(white.Yxy_y);
    }
    const QString gamma = settings ? gammaMapper.value(settings->getGamma()) : QString();
    // The first arg call fills %1 to %4 at once, and each later call fills the lowest placeholder
    // left, %5 to %10 in order.
    logger->write(
        QStringLiteral("Generating profile %1 with: WP[%2,%3%4] Luminance[Targ %5/Meas %6] Ambient[Meas %7] "
                       "Gamma[%8] PrintMatch[%9] Flare[%10]")
            .arg(branchData.profileFileName, whitePointMapper.value(branchData.whitePoint()), xyz, yxy)
            .arg(branchData.targetLuminance())
            .arg(branchData.measuredLuminance)
            .arg(branchData.ambientLux)
            .arg(gamma)
            .arg(branchData.printSimulation() ? 1 : 0)
            .arg(branchData.doFlareCorrection() ? 1 : 0));
}

void DisplaySavePageModel::onProfileCreationComplete(bool ok)
{
    building = false;
    // The button states are set again as soon as the worker reports, with the second one left off
    // on laptop runs.
    emit sgSetWizardButtonState(false, !isLaptopRun());
    // Taken from the worker's result first and raised again below if activation fails; the lid
    // poll checks it before it reports an open lid.
    branchData.profileActivationFailed = !ok;
    const bool projector = branchData.monitorType == MONITOR_TYPE_PROJECTOR;

    if (ok && !built) {
        // Nothing was built: there is no new profile to record or install.
        emit sgShowPostSaveOptions();
        return;
    }
    if (ok) {
        branchData.profileCreationDate = QDateTime::currentDateTime();
        // The record is updated before activation, so it holds the new profile even when
        // activation fails.
        recordManager.updateDisplayProfileRecord(branchData);
        displayLog()->message(QStringLiteral("Try to activate %1 profile on Display index %2.")
                                  .arg(branchData.profilePath, QString::number(branchData.monitorIndex())));
        if (installAndActivateNewProfile()) {
            emit sgShowPostSaveOptions();
            return;
        }
        // The projector flag goes to the view along with the message.
        emit sgShowProfileCreationError(tr("Your profile has been successfully created, however there was a "
                                           "problem activating your profile with "
                                           "the system."),
                                        projector);
        branchData.profileActivationFailed = true;
    } else {
        // A profile that was built but could not be saved says why.
        const QString notSaved = ProfileWriteFailure::describe(branchData.profilePath);
        // With no write failure described, the generic calculation error is shown instead.
        if (notSaved.isEmpty())
            emit sgShowProfileCreationError(tr("Error encountered while calculating the profile."),
                                            projector);
        else
            emit sgShowProfileNotSaved(notSaved);
    }
    // Every failure path, in the build or in activation, ends by putting the display's original
    // profile back.
    reinstallOriginalProfile();
    emit sgRecalculatePageNumbers();
}

void DisplaySavePageModel::reinstallOriginalProfile()
{
    if (!displayUtility)
        return;
    // When the build wrote over the display's own profile file, the copy taken before is the original; the
    // profile manager holds it from then on, also for a later try that saves over the same name again.
    QString original = branchData.originalProfilePath;
    // The manager's stored original, such as the scratch copy taken by rescueOriginalProfile,
    // takes precedence over the branch's remembered path.
    if (profileManager && profileManager->isOriginalProfileStored())
        original = profileManager->getOriginalProfileName();
    const int display = branchData.monitorIndex();
    // No original, or its file is gone: the display gets no profile and an identity LUT, as at a start.
    // Where the remembered profiles cannot be written the screen is put back all the same and the record
    // keeps the display for the next start; the page's message already says what failed.
    if (!original.isEmpty() && !QFile::exists(original)) {
        // It cannot be installed again; only the run's measuring profile is taken away for it. Any other
        // profile the display runs is not the run's to take.
        if (!DisplayServices::runsLinearProfile(display))
            return;
        displayLog()->message(QStringLiteral("The original profile %1 of display index %2 is gone; the "
                                             "display has no profile now.")
                                  .arg(original, QString::number(display)));
    }
    // A failure here is only logged as an error with its source location.
    if (!DisplayProfileManager::putBackOriginal(display, original))
        displayLog()->error(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("The original profile of display index %1 is shown again but could "
                           "not be remembered; it is put back at the next start.")
                .arg(display));
}

void DisplaySavePageModel::rescueOriginalProfile(const QString& path)
{
    // Cleared first, so a copy from an earlier try is never taken for this one.
    rescuePath.clear();
    if (!profileManager)
        return;
    const QString original = profileManager->getOriginalProfileName();
    // A copy is made only when the new profile would be written over an existing original file;
    // the paths are compared in canonical form, so a relative and an absolute spelling of one file
    // match.
    if (original.isEmpty() || samePathForm(original) != samePathForm(path) || !QFile::exists(original))
        return;
    const QString copy = DisplayScratchFolder::filePath(branchData.profileFileName);
    // An empty scratch path means there is nowhere to copy to, and no copy is made.
    if (copy.isEmpty())
        return;
    // Any older copy with the same name is removed first.
    if (QFile::exists(copy))
        QFile::remove(copy);
    const AtomicFile::Result copied = AtomicFile::copy(original, copy);
    if (copied.ok()) {
        rescuePath = copy;
        // On success the manager is pointed at the copy, which from then on is the original that
        // reinstallOriginalProfile restores.
        profileManager->storeOriginalProfileByName(copy);
    } else {
        // A failed copy is only logged, and the build still goes ahead.
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(copied.reason);
    }
}

bool DisplaySavePageModel::installAndActivateNewProfile()
{
    if (!profileManager)
        return false;
    // The new path is stored with the manager before installation, whether or not activation then
    // succeeds.
    profileManager->storeNewProfileByName(branchData.profilePath);
    return profileManager->InstallActivateMonitorProfile(branchData.profilePath, branchData.monitorIndex());
}

void DisplaySavePageModel::onTimerUpdate()
{
    // Without the laptop module the poll ends at once.
    if (!laptopModule) {
        lidTimer->stop();
        return;
    }
    int lidState = 0;
    const Kelm2CalibrationStatus status = laptopModule->queryLidState(lidState);
    // A non-zero status from the lid query stops polling and is reported.
    if (status != 0) {
        lidTimer->stop();
        reportLaptopStatus(status);
        return;
    }
    // A closed lid, or any state other than 1, waits for the next tick.
    if (lidState != LID_OPEN)
        return;
    // Polling stops before the laptop calibration starts, so the calibration is started once.
    lidTimer->stop();
    const Kelm2CalibrationStatus next = laptopModule->startCalibration();
    if (next != 0) {
        reportLaptopStatus(next);
        return;
    }
    // The open-lid signal is sent only when no build or activation failure was recorded; a failed
    // start reports its status instead.
    if (!branchData.profileActivationFailed)
        emit sgLaptopOpenLid(true);
}

void DisplaySavePageModel::reportLaptopStatus(Kelm2CalibrationStatus status)
{
    if (utilities)
        utilities->playSound(SOUND_STATUS_CALIBRATION_FAILED);
    emit sgLaptopError(status);
    // The status is also kept in the branch data, after the sound and the signal.
    branchData.laptopSensorStatus = status;
}
