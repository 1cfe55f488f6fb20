/*
 * Runs automatic display control for the chosen monitor. shouldShowPage decides whether the step
 * applies. onPageShown readies the instrument, then picks or reuses a controller per monitor
 * index, and startDDCCalibration connects its signals and starts it. The controller's finished,
 * off-screen and error signals arrive in onFinishDDC, onDeviceOffScreen and onMeasurementError,
 * which disconnect it first when it was ready. The result lands in the branch data's ddcCalibrated
 * flag and any failure text appears in a warning box. The instrument's measurement phase opens on
 * show and closes when the page completes in either direction or the model is destroyed.
 */
#include "DisplayDDCPageModel.h"

#include "AppleDisplayController.h"
#include "DDCBlockedDisplays.h"
#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IDisplayControlBackend.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "MonitorInfo.h"
#include "QuentarDisplayController.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Title of every warning box this model shows.
const char* const AppName = "TandrelScreen";

} // namespace

DisplayDDCPageModel::DisplayDDCPageModel(DisplayBranchData& branchData, IBrondoDriver* driver,
                                         IBrondoMeasureThread* measureThread, IColorTransform* colorTransform,
                                         IWindowPositionModel* windowPositionModel,
                                         IPreCalBrightness* brightnessCalculator,
                                         IDisplayControlBackend* displayControl)
    : mBranchData(branchData), mDriver(driver), mMeasureThread(measureThread),
      mColorTransform(colorTransform), mWindowPositionModel(windowPositionModel),
      mBrightnessCalculator(brightnessCalculator), mDisplayControl(displayControl)
{
    // Slots 0 to 3 start empty; initDisplayController fills a slot on first use and returns it on
    // later visits, and QMap::insert adds any other index it is given.
    for (int i = 0; i < 4; ++i)
        mControllers.insert(i, nullptr);
}

DisplayDDCPageModel::~DisplayDDCPageModel()
{
    // Disconnecting before deletion keeps a controller's last signals from reaching this model
    // while it is being destroyed.
    unregisterDisplayControllers();
    // Each controller ends its own run (the DDC worker is cancelled and waited for).
    for (BaseDisplayController* controller : std::as_const(mControllers))
        delete controller;
    mControllers.clear();
    // Ends the measurement phase opened in onPageShown, also when the page never completed.
    if (mDriver)
        mDriver->endMeasurementPhase();
}

bool DisplayDDCPageModel::isBacklightDisplay(const MonitorInfo* monitor, int monitorIndex) const
{
    // The display list's flag decides first; otherwise the backend decides, and with no backend a
    // display counts as not backlit.
    if (monitor && monitor->isAppleDisplay)
        return true;
    return mDisplayControl && mDisplayControl->hasBacklight(monitorIndex);
}

bool DisplayDDCPageModel::isBacklightMonitor() const
{
    // Looks for the monitor entry whose display id equals the branch's monitor index; with no
    // match, e.g. index 2 and no entry of id 2, only the backend's hasBacklight(2) decides.
    const int index = mBranchData.monitorIndex();
    for (const MonitorInfo* monitor : mBranchData.monitors) {
        if (monitor && int(monitor->monitorDisplayId) == index)
            return isBacklightDisplay(monitor, index);
    }
    return isBacklightDisplay(nullptr, index);
}

bool DisplayDDCPageModel::shouldShowPage(PageAction action)
{
    MonitorInfo* monitor = mBranchData.getActiveMonitorInfo();
    const QString name = monitor ? monitor->monitorDisplayName : QString();
    // A blocked display skips the page before any type check, and the skip is logged.
    if (DDCBlockedDisplays::isDisplayBlocked(name)) {
        logMessage(QStringLiteral("Display %1 is one of the DDC Blocked displays").arg(name));
        return false;
    }
    const MonitorType type = mBranchData.monitorType;
    // The page is skipped for CRT, Pellan LCD, laptop and projector monitors, on any action other
    // than Next, and when luminance and white point are both native.
    if (type == MONITOR_TYPE_CRT || type == MONITOR_TYPE_LCD_PELLAN || type == MONITOR_TYPE_LAPTOP ||
        type == MONITOR_TYPE_PROJECTOR || action != PageNext ||
        (mBranchData.isNativeLuminance() && mBranchData.whitePoint() == WHITE_POINT_NATIVE))
        return false;
    // Otherwise the page shows only for a known monitor with DDC enabled, and only if the
    // luminance target is not native or the monitor is not backlit; a backlit monitor at native
    // luminance with a custom white point is skipped.
    if (monitor && (!mBranchData.isNativeLuminance() || !isBacklightMonitor()))
        return monitor->monitorDDCEnabled;
    return false;
}

void DisplayDDCPageModel::onPageShown(PageAction)
{
    // The instrument is switched to emissive measuring only when it is not already in that mode,
    // and the phase opened after it is closed by onNextPageClicked, onPreviousPageClicked or the
    // destructor.
    const MeasurementDevice device = MeasurementDevice(mBranchData.deviceSupported);
    // A new visit has not adjusted anything yet.
    mBranchData.ddcCalibrated = false;
    if (mDriver) {
        if (!mDriver->isDeviceReadyToMeasureEmissivePatch(device))
            mDriver->setDeviceToMeasureEmissivePatch(device);
        mDriver->beginMeasurementPhase();
    }
    // No controller, or one that fails to initialise, leads straight to onFinishDDC(false); the
    // view then moves on when it receives sgFinishMeasurments.
    mCurrentController = initDisplayController();
    if (mCurrentController) {
        mControllerReady = mCurrentController->initializeController();
        if (mControllerReady) {
            startDDCCalibration();
            return;
        }
    } else {
        mControllerReady = false;
    }
    onFinishDDC(false);
}

// Returns the cached controller for the monitor index, so a later visit reuses the same object;
// otherwise it builds the backlight controller for a backlit monitor and the DDC controller for
// any other, and caches it.
BaseDisplayController* DisplayDDCPageModel::initDisplayController()
{
    const int index = mBranchData.monitorIndex();
    if (mControllers.value(index))
        return mControllers.value(index);
    BaseDisplayController* controller = nullptr;
    if (isBacklightMonitor()) {
        logMessage(QStringLiteral("Apple Display - will try ADC"));
        IDisplayControlBackend* displayControl = mDisplayControl;
        controller = new AppleDisplayController(mBranchData, mDriver, mMeasureThread, mBrightnessCalculator,
                                                mColorTransform, [displayControl](int index) {
                                                    return displayControl
                                                               ? displayControl->findBacklight(index)
                                                               : std::unique_ptr<IBacklight>();
                                                });
    } else {
        logMessage(QStringLiteral("NOT an Apple Display - will try Quentar DDC"));
        controller = new QuentarDisplayController(mBranchData, mDriver, mMeasureThread, mColorTransform);
    }
    delete mControllers.value(index);
    mControllers.insert(index, controller);
    return controller;
}

void DisplayDDCPageModel::startDDCCalibration()
{
    // With no usable controller the page completes forward at once, without a run.
    if (!mControllerReady || !mCurrentController) {
        onNextPageClicked();
        return;
    }
    registerDisplayControllers();
    // false is sent first and then true for a backlit monitor, so the view's message ends on the
    // right text; only the backlit path paints a full white patch before the run starts.
    emit sgIsAppleDisplay(false);
    if (isBacklightMonitor()) {
        emit sgIsAppleDisplay(true);
        emit sgDisplayPatchForDDC(255, 255, 255);
    }
    mCurrentController->startCalibration();
}

void DisplayDDCPageModel::registerDisplayControllers()
{
    // mConnected keeps the same controller from being connected twice, which would deliver each of
    // its signals twice.
    if (mConnected || !mCurrentController)
        return;
    connect(mCurrentController, &BaseDisplayController::sgDeviceOffScreen, this,
            &DisplayDDCPageModel::onDeviceOffScreen);
    connect(mCurrentController, &BaseDisplayController::sgFinished, this, &DisplayDDCPageModel::onFinishDDC);
    connect(mCurrentController, &BaseDisplayController::sgMeasurementError, this,
            &DisplayDDCPageModel::onMeasurementError);
    // Patch requests are relayed signal to signal, straight to whoever listens to this model's
    // sgDisplayPatchForDDC.
    connect(mCurrentController, &BaseDisplayController::sgDisplayPatchForDDC, this,
            &DisplayDDCPageModel::sgDisplayPatchForDDC);
    mConnected = true;
}

void DisplayDDCPageModel::unregisterDisplayControllers()
{
    if (!mConnected || !mCurrentController)
        return;
    // Drops every connection from the current controller to this model, the relayed patch signal
    // included.
    disconnect(mCurrentController, nullptr, this, nullptr);
    mConnected = false;
}

void DisplayDDCPageModel::onFinishDDC(bool success)
{
    // Signals are connected only after a controller proved ready, so only then is there anything
    // to disconnect.
    if (mControllerReady)
        unregisterDisplayControllers();
    mBranchData.ddcCalibrated = success;
    // A failure text is asked for only on failure with a controller; an empty text means no
    // warning box, but sgFinishMeasurments is sent in every case.
    const QString failure = mCurrentController && !success ? mCurrentController->failureText() : QString();
    if (!failure.isEmpty()) {
        logMessage(QStringLiteral("Automatic display control failed: %1").arg(failure));
        QMessageBox::warning(QApplication::activeWindow(), QString::fromLatin1(AppName),
                             failure + QLatin1Char(' ') +
                                 tr("The next pages will guide you through the adjustment by hand."));
    }
    emit sgFinishMeasurments(success);
}

void DisplayDDCPageModel::onDeviceOffScreen()
{
    if (mControllerReady)
        unregisterDisplayControllers();
    // The run is cancelled after disconnecting, so its end signal reaches nobody; sgDDCError makes
    // the view go back a page.
    if (mCurrentController)
        mCurrentController->cancelCalibration();
    emit sgDDCError();
}

void DisplayDDCPageModel::onMeasurementError(int errorCode)
{
    if (mControllerReady)
        unregisterDisplayControllers();
    // The view is told to go back before the modal warning box opens.
    emit sgDDCError();
    logMessage(QStringLiteral("The device encountered an error while taking measurements. Error code: %1")
                   .arg(errorCode));
    QMessageBox::warning(QApplication::activeWindow(), QString::fromLatin1(AppName),
                         tr("The device encountered an error while taking measurements. Please try again."));
}

void DisplayDDCPageModel::onNextPageClicked()
{
    // Both directions close the instrument's measurement phase before the wizard hears that the
    // page is done.
    if (mDriver)
        mDriver->endMeasurementPhase();
    emit sgPageCompleted(PageNext);
}

void DisplayDDCPageModel::onPreviousPageClicked()
{
    if (mDriver)
        mDriver->endMeasurementPhase();
    emit sgPageCompleted(PagePrevious);
}

void DisplayDDCPageModel::onDisplayPatchForDDC(int red, int green, int blue)
{
    emit sgDisplayPatchForDDC(red, green, blue);
}

void DisplayDDCPageModel::stopMeasurePatches()
{
    // The worker is told to stop before the page moves on; its late end reaches nobody.
    if (mControllerReady)
        unregisterDisplayControllers();
    if (mCurrentController)
        mCurrentController->cancelCalibration();
    // Reports failure, so ddcCalibrated stays false and the view moves forward through
    // sgFinishMeasurments.
    onFinishDDC(false);
}

void DisplayDDCPageModel::onDeviceState()
{
    const MeasurementDevice device = MeasurementDevice(mBranchData.deviceSupported);
    // The same emissive-mode check as in onPageShown, without opening a measurement phase.
    if (mDriver && !mDriver->isDeviceReadyToMeasureEmissivePatch(device))
        mDriver->setDeviceToMeasureEmissivePatch(device);
}

int DisplayDDCPageModel::getMonitorIndex() const
{
    return mBranchData.monitorIndex();
}

void DisplayDDCPageModel::logMessage(const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(text);
}
