/*
 * Drives the instrument-calibration wizard page. While the page is shown it follows the driver's
 * device-state signal, asks the driver about connection and calibration status, and emits view
 * parameters chosen by instrument kind. Back and Next come from the common page model, whose
 * completion is forwarded. The Calibrate button starts a worker thread. Hiding the page ends
 * following, drops any wait cursor and stops the worker, deferring that stop to the thread's
 * finished signal while it still runs.
 */
#include "DeviceCalibrationPageModel.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

DeviceCalibrationPageModel::DeviceCalibrationPageModel(
    IWizardPageModel* basePageModel, BaseWizardBranchData& branchData, IBrondoDriver& driver,
    IBrondoCalibrationThread& calibrationThread, IBrondoSettings* settings,
    IDeviceCalibrationPageModelImpl* pageModelImpl, IDeviceDialModel* dialModel, IUtilities* utilities)
    : mBasePageModel(basePageModel), mBranchData(branchData), mDriver(driver),
      mCalibrationThread(calibrationThread), mSettings(settings), mPageModelImpl(pageModelImpl),
      mDialModel(dialModel), mUtilities(utilities)
{
    // Back and Next are served by the common page model; its completion completes this page.
    if (auto* base = dynamic_cast<QObject*>(mBasePageModel))
        connect(base, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

DeviceCalibrationPageModel::~DeviceCalibrationPageModel()
{
    // The driver may already be gone; its connection goes with this object.
    releaseWaitCursor();
    // Only the strategy is owned here; the dial model and the common page model are not deleted by
    // this object.
    delete mPageModelImpl;
}

bool DeviceCalibrationPageModel::shouldShowPage(PageAction pageAction)
{
    if (mBranchData.deviceSupported == LAPTOP_CALIBRATION_MODULE || !mPageModelImpl)
        return false;
    // Evaluating fills the view before it is shown; a ready instrument passes over the page.
    return mPageModelImpl->shouldShowPage(pageAction) && !onDeviceState();
}

void DeviceCalibrationPageModel::onPageShown(PageAction)
{
    // Following starts before the first evaluation, so a state change right after it is not missed
    // and mFollowing already allows the wait cursor during it.
    startFollowingDevice();
    if (mPageModelImpl)
        emit sgSetBranchName(mPageModelImpl->getBranchTitle());
    onDeviceState();
}

void DeviceCalibrationPageModel::onPreviousPageClicked()
{
    // onPageHiding stops again after this; a second disconnect finds no connection and does
    // nothing.
    stopFollowingDevice();
}

void DeviceCalibrationPageModel::onNextPageClicked()
{
    stopFollowingDevice();
}

void DeviceCalibrationPageModel::onPageHiding()
{
    // Leaving the page in any way (Back, Next, Home) ends following the instrument.
    stopFollowingDevice();
    releaseWaitCursor();
    // The worker is held through its interface, so an implementation that is not a QThread goes
    // straight to waitForThreadStop.
    auto* thread = dynamic_cast<QThread*>(&mCalibrationThread);
    // UniqueConnection means hiding the page twice during one run still schedules only one stop.
    if (thread && thread->isRunning()) {
        // The run only hands the calibration command to the driver: finish its stop once it has ended
        // rather than hold the GUI thread here.
        connect(thread, &QThread::finished, this, &DeviceCalibrationPageModel::onCalibrationThreadFinished,
                Qt::UniqueConnection);
        return;
    }
    mCalibrationThread.waitForThreadStop();
}

void DeviceCalibrationPageModel::onCalibrationThreadFinished()
{
    // The connection is one-shot: it is removed so that a later run's finish does not land here
    // unless the page hides again.
    if (auto* thread = dynamic_cast<QThread*>(&mCalibrationThread))
        disconnect(thread, &QThread::finished, this,
                   &DeviceCalibrationPageModel::onCalibrationThreadFinished);
    // Finished: returns at once.
    mCalibrationThread.waitForThreadStop();
}

void DeviceCalibrationPageModel::onCalibrateButtonClicked()
{
    // Without a strategy there is no instrument to name, so the button does nothing.
    if (mPageModelImpl)
        mCalibrationThread.startThread(mPageModelImpl->getMeasurementDevice());
}

void DeviceCalibrationPageModel::onEnableDevice(bool enable)
{
    // Only enabling is forwarded; a false request is ignored.
    if (enable && mPageModelImpl)
        mDriver.enableDevice(mPageModelImpl->getMeasurementDevice());
}

bool DeviceCalibrationPageModel::onDeviceState()
{
    // Each evaluation starts without the cursor, and only the "being calibrated" branches set it
    // again, so it shows only while the latest status is -1.
    releaseWaitCursor();
    if (!mPageModelImpl)
        return false;
    const MeasurementDevice device = mPageModelImpl->getMeasurementDevice();
    const DeviceDialPosition exitPosition = mPageModelImpl->getCalibrationAllowedExitPositions();
    // Both flags only change texts and arguments of the not-connected and colorimeter messages.
    const bool ignoreNoDevice = mSettings && mSettings->isNoDeviceIgnored();
    const bool edition6 = mUtilities && mUtilities->getAppFlavor() == Kelm2Edition;

    // A disconnected instrument never counts as ready, so the page stays.
    if (!mDriver.isDeviceConnected(device)) {
        evaluateNotConnected(device, ignoreNoDevice, edition6);
        return false;
    }
    switch (device) {
    case DEVICE_TANDREL:
        return evaluateSpectrophotometer(exitPosition);
    case DEVICE_Q9_PRO:
        return evaluateProSpectrophotometer();
    case DEVICE_Q9D3:
        return evaluateThirdGenerationColorimeter(exitPosition);
    // Every other instrument is handled as a self-calibrating colorimeter.
    default:
        return evaluateColorimeter(device, edition6);
    }
}

bool DeviceCalibrationPageModel::evaluateSpectrophotometer(DeviceDialPosition exitPosition)
{
    // Where the dial stands: the first measuring position that holds, else the calibration position.
    DeviceDialPosition position = DIAL_POSITION_CALIBRATION;
    // The order matters: measure wins over projector and ambient when several modes hold; if none
    // holds, the position stays at calibration.
    for (DeviceDialPosition candidate :
         {DIAL_POSITION_MEASURE, DIAL_POSITION_PROJECTOR, DIAL_POSITION_AMBIENT}) {
        if (mDriver.isDeviceInOneOfAllowedModes(DEVICE_TANDREL, candidate)) {
            position = candidate;
            break;
        }
    }
    const int status = mDriver.getCalibrationStatus(DEVICE_TANDREL);
    // Readiness to calibrate is tested before the status, so it takes precedence even over a
    // calibrated status.
    if (mDriver.isDeviceReadyToCalibrate(DEVICE_TANDREL)) {
        emit sgSetCalibrationParameters(tr("Device is Connected. Press Calibrate button to calibrate."),
                                        DIAL_POSITION_CALIBRATION, position, true, false);
        return false;
    }
    // Status codes as used here: 1 calibrated, 0 not calibrated, -1 calibrating. Any other value
    // emits nothing and keeps the page.
    switch (status) {
    case 1:
        // A calibrated instrument is ready only with the dial at the strategy's exit position;
        // otherwise the user is told to turn it there.
        if (mDriver.isDeviceInOneOfAllowedModes(DEVICE_TANDREL, exitPosition)) {
            emit sgSetCalibrationParameters(
                tr("Device is calibrated and ready to measure. Click Next to proceed."), exitPosition,
                position, false, true);
            return true;
        }
        emit sgSetCalibrationParameters(tr("Device is calibrated, but not ready to measure. Turn the device "
                                           "to the indicated position to proceed."),
                                        exitPosition, position, false, false);
        return false;
    case 0:
        emit sgSetCalibrationParameters(tr("Device is Connected, but not ready to calibrate. Please turn the "
                                           "instrument dial into the calibrate position."),
                                        DIAL_POSITION_CALIBRATION, position, false, false);
        return false;
    case -1:
        setWaitCursor();
        emit sgSetCalibrationParameters(tr("Device is being calibrated ... Please wait."),
                                        DIAL_POSITION_CALIBRATION, position, false, false);
        return false;
    default:
        return false;
    }
}

bool DeviceCalibrationPageModel::evaluateProSpectrophotometer()
{
    // There is no dial here; the status alone decides.
    switch (mDriver.getCalibrationStatus(DEVICE_Q9_PRO)) {
    case 1:
        emit sgSetQ9ProConnectionParameter(tr("Device is ready to measure. Please click next to continue."),
                                           true, true, true);
        return true;
    case 0:
        emit sgSetQ9ProConnectionParameter(tr("Device is connected but not calibrated. Place the device on "
                                              "the calibration plate and press the calibrate button."),
                                           true, false, false);
        return false;
    case -1:
        setWaitCursor();
        emit sgSetQ9ProConnectionParameter(tr("Device is being calibrated ... Please wait."), true, false,
                                           false);
        return false;
    default:
        return false;
    }
}

bool DeviceCalibrationPageModel::evaluateThirdGenerationColorimeter(DeviceDialPosition exitPosition)
{
    // Calibration is started on every evaluation that sees neither -1 nor 1, e.g. status 0 or an
    // unknown code.
    const int status = mDriver.getCalibrationStatus(DEVICE_Q9D3);
    // The colorimeter calibrates itself: no plate, no button.
    if (status != -1 && status != 1)
        mDriver.startDeviceCalibration(DEVICE_Q9D3);
    // Readiness rests only on the mode check, not on whether the calibration just started has
    // finished.
    if (mDriver.isDeviceInOneOfAllowedModes(DEVICE_Q9D3, exitPosition)) {
        emit sgSetQ9ConnectionParamter(tr("Device is connected and ready to measure. Click Next to proceed."),
                                       true, true);
        return true;
    }
    // An ambient exit position needs the diffuser over the lens; any other exit position needs it
    // away from the lens.
    if (exitPosition == DIAL_POSITION_AMBIENT) {
        emit sgSetQ9ConnectionParamter(tr("Device is connected, but the ambient diffuser is not in place. "
                                          "Please rotate the diffuser over the lens and push down to lock it "
                                          "into place."),
                                       false, true);
    } else {
        emit sgSetQ9ConnectionParamter(tr("Device is connected, but the ambient diffuser is in the wrong "
                                          "position. Please rotate the diffuser away from the lens."),
                                       false, true);
    }
    return false;
}

bool DeviceCalibrationPageModel::evaluateColorimeter(MeasurementDevice device, bool edition6)
{
    const int status = mDriver.getCalibrationStatus(device);
    // This is the same self-start as the third-generation colorimeter, but the page reports ready
    // at once with no mode check.
    if (status != -1 && status != 1)
        mDriver.startDeviceCalibration(device);
    emit sgSetQ9ConnectionParamter(edition6 ? tr("Instrument found. Click \"Next\" to proceed.")
                                            : tr("Device is connected and ready to measure. Click Next to "
                                                 "proceed."),
                                   true, true);
    return true;
}

void DeviceCalibrationPageModel::evaluateNotConnected(MeasurementDevice device, bool ignoreNoDevice,
                                                      bool edition6)
{
    // The wording is shared; only the default branch swaps in the shorter edition text.
    const QString notConnected = tr("Device is Not Connected. Please connect the device.");
    switch (device) {
    case DEVICE_Q9_PRO:
        emit sgSetQ9ProConnectionParameter(notConnected, false, false, false);
        break;
    case DEVICE_TANDREL:
        // No dial query is made for a disconnected instrument; 0 fills the current-position
        // argument.
        emit sgSetCalibrationParameters(notConnected, DIAL_POSITION_CALIBRATION, 0, false, ignoreNoDevice);
        break;
    default:
        emit sgSetQ9ConnectionParamter(edition6 ? tr("Instrument not found.") : notConnected, ignoreNoDevice,
                                       false);
        break;
    }
}

void DeviceCalibrationPageModel::startFollowingDevice()
{
    // One connection however often the page is shown.
    if (auto* driver = dynamic_cast<QObject*>(&mDriver))
        connect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()), Qt::UniqueConnection);
    // mFollowing gates setWaitCursor, so evaluations made while not following, such as
    // shouldShowPage before showing, never change the cursor.
    mFollowing = true;
}

void DeviceCalibrationPageModel::stopFollowingDevice()
{
    if (auto* driver = dynamic_cast<QObject*>(&mDriver))
        disconnect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
    mFollowing = false;
}

void DeviceCalibrationPageModel::setWaitCursor()
{
    // Only the page on screen shows that the instrument is busy.
    if (!mFollowing || mWaitCursorSet)
        return;
    // Qt stacks override cursors; mWaitCursorSet keeps this page to at most one push, so a single
    // restore undoes it.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    mWaitCursorSet = true;
}

void DeviceCalibrationPageModel::releaseWaitCursor()
{
    if (!mWaitCursorSet)
        return;
    // Pops the one cursor this page pushed.
    QApplication::restoreOverrideCursor();
    mWaitCursorSet = false;
}
