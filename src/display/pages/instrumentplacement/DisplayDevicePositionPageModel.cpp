/*
 * Runs the instrument-placement step: on showing it readies the instrument for emissive readings
 * and puts the display back to linear when a run or a return calls for it. On the laptop sensor
 * path it checks the sensor status and then polls the lid. Otherwise it listens to the driver and
 * to application focus, and answers with sgReady, sgWrongMode, sgNoDevice or sgGoBack. On Next it
 * puts the display's original profile on record and makes the display linear. Only after both
 * succeed does it emit sgPageCompleted; on failure it listens again and reports the problem. The
 * listening flag and lutResetPending carry state between calls.
 */
#include "DisplayDevicePositionPageModel.h"

#include "DisplayBranchData.h"
#include "DisplayServices.h"
#include "IBrondoDriver.h"
#include "IDisplayProfileManager.h"
#include "IDisplayUtility.h"
#include "IUtilities.h"
#include "IZqLaptopIFSDKWrapper.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

const char* const DisplayDevicePositionPageModel::LINEAR_PROFILE = ":/Profiles/DisplayProfile_Linear.icc";
const char* const DisplayDevicePositionPageModel::LINEAR_PROFILE_NAME = "Varnholt_LinearProfile.icc";

namespace {

// The lid state is polled every 100 ms while the laptop sensor waits.
constexpr int LID_POLL_MS = 100;
// Laptop module results are compared against this value to mean success.
constexpr Kelm2CalibrationStatus KELM2_OK = Kelm2CalibrationStatus(0);

Logger* displayLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

// Laptop sensor failures the user can recover from by measuring again.
bool isRecoverable(qint32 status)
{
    // Recoverable means numerically inside this inclusive range, so the rule depends on the order
    // of the status enumeration.
    return status >= KELM2_MEASUREMENT_DATA_ERROR && status <= KELM2_LID_OPENED_DURING_MEASUREMENT;
}

} // namespace

// lidTimer is owned by this object, is created without a parent and is deleted in the destructor.
DisplayDevicePositionPageModel::DisplayDevicePositionPageModel(
    DisplayBranchData& data, IDisplayUtility& utility, IBrondoDriver& brondoDriver,
    IDisplayProfileManager& manager, IUtilities* utils, IZqLaptopIFSDKWrapper* laptop)
    : branchData(data), displayUtility(utility), profileManager(manager), driver(brondoDriver),
      utilities(utils), laptopModule(laptop), lidTimer(new QTimer)
{
    lidTimer->setInterval(LID_POLL_MS);
    lidTimer->setSingleShot(false);
}

DisplayDevicePositionPageModel::~DisplayDevicePositionPageModel()
{
    if (lidTimer->isActive())
        lidTimer->stop();
    delete lidTimer;
    // Ends the driver's measurement phase whether or not the listeners are still registered.
    driver.endMeasurementPhase();
}

int DisplayDevicePositionPageModel::device() const
{
    return branchData.deviceSupported;
}

bool DisplayDevicePositionPageModel::isProjector() const
{
    return branchData.monitorType == MONITOR_TYPE_PROJECTOR;
}

bool DisplayDevicePositionPageModel::isLaptop() const
{
    return branchData.monitorType == MONITOR_TYPE_LAPTOP ||
           branchData.monitorType == MONITOR_TYPE_LAPTOP_PELLAN;
}

// True only when all four conditions hold: a laptop module, utilities, the Kelm2 edition and the
// laptop sensor as the instrument.
bool DisplayDevicePositionPageModel::isLaptopModuleRun() const
{
    return laptopModule && utilities && utilities->getAppFlavor() == Kelm2Edition &&
           device() == LAPTOP_SENSOR_DEVICE;
}

bool DisplayDevicePositionPageModel::shouldShowPage(PageAction action)
{
    emit sgBranchDataChanged();
    const bool oemDisplay = branchData.monitorType == MONITOR_TYPE_LCD_PELLAN ||
                            branchData.monitorType == MONITOR_TYPE_LAPTOP_PELLAN;
    // The page is skipped only when going back on a Pellan display whose profile activation did
    // not fail; going forward always shows it.
    return !(oemDisplay && action == PagePrevious && !branchData.profileActivationFailed);
}

void DisplayDevicePositionPageModel::onPageShown()
{
    onPageShown(PageNext);
}

void DisplayDevicePositionPageModel::onPageShown(PageAction action)
{
    const MeasurementDevice instrument = MeasurementDevice(device());
    driver.setCalibrationMatrix(instrument);
    if (!driver.isDeviceReadyToMeasureEmissivePatch(instrument))
        driver.setDeviceToMeasureEmissivePatch(instrument);
    // On a return, Aero is restored because onNextPageClicked saved and disabled it.
    if (action != PageNext && utilities)
        utilities->restoreAeroState();
    if (!driver.getReceiveInBackground())
        driver.doReceiveInBackground(true);

    // The run left the display linear before; whatever happened since, it measures linear again.
    if (branchData.measurementAborted || branchData.measurementStopped ||
        branchData.profileActivationFailed || action == PagePrevious)
        lutResetPending = true;
    // The flag can also still be set from an earlier successful Next, so returning to the page
    // always restores linear.
    if (lutResetPending) {
        displayUtility.resetLUT(branchData.monitorIndex());
        lutResetPending = false;
    }

    // This runs before the run flags are cleared; it depends only on laptopSensorStatus.
    if (isLaptopModuleRun())
        handleLaptopSensorStatus();

    // The previous run's outcome flags are cleared so the following pages start fresh.
    branchData.measurementStopped = false;
    branchData.measurementAborted = false;
    branchData.clipTestPassed = false;
    branchData.profileActivationFailed = false;
    branchData.deviceReady = true;

    registerListeners();
    // Reports the current state at once instead of waiting for the driver's next signal.
    onDeviceState();
}

void DisplayDevicePositionPageModel::handleLaptopSensorStatus()
{
    const qint32 status = branchData.laptopSensorStatus;
    // A recorded failure is reported. An unrecoverable one ends the process with the status as its
    // exit code, and std::exit does not run the destructors of objects on the stack. A recoverable
    // one is cleared, so the next showing prepares calibration again.
    if (status != 0) {
        if (utilities)
            utilities->playSound(SOUND_STATUS_CALIBRATION_FAILED);
        emit sgLaptopError(Kelm2CalibrationStatus(status));
        if (!isRecoverable(status)) {
            displayLog()->error(TANDREL_SOURCE_LOCATION,
                                QStringLiteral("Laptop sensor failure %1: ending.").arg(status));
            std::exit(status);
        }
        branchData.laptopSensorStatus = 0;
        return;
    }
    const Kelm2CalibrationStatus result = laptopModule->prepareCalibration();
    if (result != KELM2_OK) {
        emit sgLaptopError(result);
        if (utilities)
            utilities->playSound(SOUND_STATUS_CALIBRATION_FAILED);
        return;
    }
    // Lid polling starts only after calibration is prepared successfully.
    lidTimer->start();
}

void DisplayDevicePositionPageModel::checkDevice()
{
    if (device() != LAPTOP_SENSOR_DEVICE)
        checkAndSetDeviceMode();
}

// Used on focus return. Unlike onDeviceState, a missing device emits sgNoDevice, and the driver's
// wrong-position state is left unchanged.
void DisplayDevicePositionPageModel::checkAndSetDeviceMode()
{
    if (device() == LAPTOP_SENSOR_DEVICE)
        return;
    const MeasurementDevice instrument = MeasurementDevice(device());
    if (!driver.isDeviceConnected(instrument)) {
        emit sgNoDevice();
        return;
    }
    // A projector needs emissive-only mode; every other display needs reflective-and-emissive
    // mode.
    const bool inPosition = isProjector() ? driver.isDeviceInEmissiveOnlyMode(instrument)
                                          : driver.isDeviceInReflAndEmissiveMode(instrument);
    if (!inPosition) {
        emit sgWrongMode();
        return;
    }
    if (!driver.isDeviceReadyToMeasureEmissivePatch(instrument))
        driver.setDeviceToMeasureEmissivePatch(instrument);
    if (!driver.getReceiveInBackground())
        driver.doReceiveInBackground(true);
    emit sgReady();
}

void DisplayDevicePositionPageModel::onDeviceState()
{
    if (device() == LAPTOP_SENSOR_DEVICE)
        return;
    const MeasurementDevice instrument = MeasurementDevice(device());
    // Driven by the driver's sgDeviceState. A disconnected instrument sends the user back instead
    // of warning.
    if (!driver.isDeviceConnected(instrument)) {
        emit sgGoBack();
        return;
    }
    const bool inPosition = isProjector() ? driver.isDeviceInEmissiveOnlyMode(instrument)
                                          : driver.isDeviceInReflAndEmissiveMode(instrument);
    if (inPosition) {
        if (!driver.isDeviceReadyToMeasureEmissivePatch(instrument))
            driver.setDeviceToMeasureEmissivePatch(instrument);
        driver.endWrongPosition();
        emit sgReady();
    } else {
        driver.beginWrongPosition();
        emit sgWrongMode();
    }
}

// A change from no focus widget to one means the application was reactivated.
void DisplayDevicePositionPageModel::onFocusChanged(QWidget* old, QWidget* now)
{
    // The application got the focus back: the dial may have been turned meanwhile.
    if (!old && now)
        checkAndSetDeviceMode();
}

void DisplayDevicePositionPageModel::registerListeners()
{
    // The flag and Qt::UniqueConnection keep the connections from doubling. The driver is reached
    // through an interface, so it is cast to QObject and connected by signature; if it is not a
    // QObject, no state signal is connected.
    if (!listening) {
        if (auto* driverObject = dynamic_cast<QObject*>(&driver))
            connect(driverObject, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()), Qt::UniqueConnection);
        if (qApp)
            connect(qApp, &QApplication::focusChanged, this, &DisplayDevicePositionPageModel::onFocusChanged,
                    Qt::UniqueConnection);
        connect(lidTimer, &QTimer::timeout, this, &DisplayDevicePositionPageModel::onTimerUpdate,
                Qt::UniqueConnection);
        listening = true;
    }
    // Called on every registration, even when already listening.
    driver.beginMeasurementPhase();
}

// Disconnects and ends the measurement phase even when not listening.
void DisplayDevicePositionPageModel::unregisterListeners()
{
    if (auto* driverObject = dynamic_cast<QObject*>(&driver))
        disconnect(driverObject, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
    if (qApp)
        disconnect(qApp, &QApplication::focusChanged, this, &DisplayDevicePositionPageModel::onFocusChanged);
    disconnect(lidTimer, &QTimer::timeout, this, &DisplayDevicePositionPageModel::onTimerUpdate);
    listening = false;
    driver.endMeasurementPhase();
}

void DisplayDevicePositionPageModel::onNextPageClicked()
{
    // Listeners are dropped first, so device signals cannot change the page state while the
    // display is being switched.
    unregisterListeners();

    const int index = branchData.monitorIndex();
    // The manager holds each display's first original until it is put back: coming back after the display
    // was made linear, what it runs now (our linear profile) never replaces the user's own. The original
    // is on record before the display is touched.
    if (!profileManager.saveOriginalProfileInfo(index))
        displayLog()->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed saveOriginalProfileInfo()"));
    displayLog()->message(QStringLiteral("After call to saveOriginalProfileInfo"));
    // The recovery record must be writable before the display is touched.
    const AtomicFile::Result recordProblem = profileManager.recoveryRecordProblem();
    if (!recordProblem.ok()) {
        displayLog()->error(TANDREL_SOURCE_LOCATION,
                            QStringLiteral("The display is not made linear: its original profile cannot be "
                                           "put on record. %1")
                                .arg(recordProblem.reason));
        // The user stays on the page, so the listeners dropped at the start are connected again.
        registerListeners();
        emit sgRecoveryRecordNotWritten(recordProblem);
        return;
    }
    // Set before the reset is attempted, so the next showing of this page puts the display back to
    // linear.
    lutResetPending = true;
    branchData.originalProfilePath = profileManager.getOriginalProfileName();

    displayLog()->message(QStringLiteral("Before call to resetLUT"));
    if (!displayUtility.resetLUT(index)) {
        // Measured through its profile, the display would get a wrong one: the run stops here.
        displayLog()->error(TANDREL_SOURCE_LOCATION,
                            QStringLiteral("The linear profile could not be installed on display index %1; "
                                           "measuring does not start.")
                                .arg(index));
        registerListeners();
        emit sgDisplayNotLinear(DisplayServices::takeInstallFailure());
        return;
    }
    displayLog()->message(QStringLiteral("After call to resetLUT"));

    // Aero's state is saved here and restored when the page is shown again by a return.
    if (utilities) {
        utilities->deactivateScreenSaver();
        utilities->saveAeroState();
        utilities->enableAero(false);
    }
    emit sgPageCompleted(PageNext);
}

// Clearing the sensor status makes the next showing prepare calibration anew.
void DisplayDevicePositionPageModel::onPreviousPageClicked()
{
    stopLaptopTimer();
    unregisterListeners();
    branchData.laptopSensorStatus = 0;
    emit sgPageCompleted(PagePrevious);
}

// Restores the display's original state despite the name: the manager's stored profile when one is
// held, otherwise the original LUT from the branch data.
void DisplayDevicePositionPageModel::resetLUT()
{
    const int index = branchData.monitorIndex();
    if (profileManager.isOriginalProfileStored())
        profileManager.restoreOriginalProfile(index, branchData.originalLut);
    else
        displayUtility.setLutForScreenID(branchData.originalLut, index);
}

void DisplayDevicePositionPageModel::stopLaptopTimer()
{
    // The timer is stopped only in the Kelm2 edition.
    if (utilities && utilities->getAppFlavor() == Kelm2Edition && lidTimer->isActive())
        lidTimer->stop();
}

// Ends laptop calibration on quit, and only in the Kelm2 edition.
void DisplayDevicePositionPageModel::handleQuitApplication()
{
    if (!utilities || utilities->getAppFlavor() != Kelm2Edition)
        return;
    stopLaptopTimer();
    if (laptopModule)
        laptopModule->endCalibration();
}

void DisplayDevicePositionPageModel::onTimerUpdate()
{
    // Without a module there is nothing to poll.
    if (!laptopModule) {
        lidTimer->stop();
        return;
    }
    int lidState = 0;
    const Kelm2CalibrationStatus status = laptopModule->queryLidState(lidState);
    // A query failure stops polling for good and reports the status.
    if (status != KELM2_OK) {
        lidTimer->stop();
        emit sgLaptopError(status);
        return;
    }
    // Polling continues until the lid reads closed.
    if (lidState != IZqLaptopIFSDKWrapper::LID_CLOSED)
        return;
    // Stopped before calibration starts, so a second tick cannot start it twice.
    lidTimer->stop();
    const Kelm2CalibrationStatus started = laptopModule->startCalibration();
    if (started != KELM2_OK) {
        emit sgLaptopError(started);
        if (utilities)
            utilities->playSound(SOUND_STATUS_CALIBRATION_FAILED);
        return;
    }
    emit sgGoNext();
}
