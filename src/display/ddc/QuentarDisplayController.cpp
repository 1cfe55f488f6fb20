#include "QuentarDisplayController.h"

#include "CalTargetDisplayBrondo.h"
#include "DisplayBranchData.h"
#include "IColorTransform.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "QuentarDDCCalibratorThread.h"
#include "QuentarDDCWrapper.h"
#include "ScreenPoint.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <memory>

namespace {
constexpr int RefusedWrite = 11;
// The controller whose callbacks the library holds: it keeps one pair for the whole process.
QuentarDisplayController* gRegistered = nullptr;
} // namespace

QuentarDisplayController::QuentarDisplayController(DisplayBranchData& branchData, IBrondoDriver* driver,
                                                   IBrondoMeasureThread* measureThread,
                                                   IColorTransform* colorTransform,
                                                   IQuentarDDCWrapper* wrapper)
    : BaseDisplayController(branchData, driver), mWrapper(wrapper ? wrapper : new QuentarDDCWrapper),
      mMeasureThread(measureThread), mColorTransform(colorTransform),
      mPatchTarget(new CalTargetDisplayBrondo),
      mCalibratorThread(new QuentarDDCCalibratorThread(measureThread, colorTransform, branchData))
{
}

QuentarDisplayController::~QuentarDisplayController()
{
    unregisterListeners();
    // A cancelled worker ends without this thread's help (the library gives the monitor back its
    // controls first), so it is waited for without an event loop, for a while.
    mCalibratorThread->cancel();
    if (!mCalibratorThread->wait(QDeadlineTimer(STOP_LIMIT_MS))) {
        detachWorker();
        return;
    }
    if (gRegistered == this) {
        mWrapper->quentarDDCInit(nullptr, nullptr);
        gRegistered = nullptr;
    }
    delete mCalibratorThread;
    delete mPatchTarget;
    delete mWrapper;
}

void QuentarDisplayController::detachWorker()
{
    // The library is still busy (a rescan of the buses, a slow monitor): the worker ends on its own and
    // what it uses goes with it, freed on the GUI thread once it has ended. It no longer hears the
    // measurement worker, so nothing of the branch is touched after this controller.
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->message(QStringLiteral("DDC worker of display %1 still in the library; left to end on its own.")
                      .arg(mBranchData.monitorIndex()));
    mCalibratorThread->unRegisterListeners();
    if (gRegistered == this)
        gRegistered = nullptr;
    QuentarDDCCalibratorThread* thread = mCalibratorThread;
    CalTargetDisplayBrondo* target = mPatchTarget;
    IQuentarDDCWrapper* wrapper = mWrapper;
    auto done = std::make_shared<bool>(false);
    auto release = [thread, target, wrapper, done] {
        if (*done)
            return;
        *done = true;
        thread->wait();
        // The library still holds these callbacks unless another controller took it meanwhile.
        if (!gRegistered)
            wrapper->quentarDDCInit(nullptr, nullptr);
        delete thread;
        delete wrapper;
        delete target;
    };
    // Run on the GUI thread by the application object, which outlives the worker object it deletes.
    QObject* gui = QCoreApplication::instance();
    connect(thread, &QThread::finished, gui, release, Qt::QueuedConnection);
    // It may have ended before the connection was made.
    if (thread->isFinished())
        QMetaObject::invokeMethod(gui, release, Qt::QueuedConnection);
}

bool QuentarDisplayController::initializeController()
{
    // The library is not entered while this controller's last worker is still in it (a run cancelled
    // a moment ago); the page then takes the manual road.
    if (mCalibratorThread->isRunning()) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->message(
                QStringLiteral("DDC monitor check for display %1 skipped: the last run is still ending.")
                    .arg(mBranchData.monitorIndex()));
        mCheckResult = 0;
        return false;
    }
    // Registered once; again when another monitor's controller took the library meanwhile, or when the
    // library was busy with another worker.
    if (!mInitialized || !mLibraryReady || gRegistered != this) {
        mLibraryReady = mWrapper->quentarDDCInit(mPatchTarget, mCalibratorThread);
        mInitialized = true;
        gRegistered = mLibraryReady ? this : nullptr;
    }
    mCheckResult = 0;
    if (mLibraryReady) {
        const QPoint p = screenPointOf(mBranchData.monitorIndex());
        mCheckResult = mWrapper->quentarDDCCheckMonitor(p.x(), p.y());
    }
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->message(QStringLiteral("DDC monitor check for display %1 returned %2.")
                      .arg(mBranchData.monitorIndex())
                      .arg(mCheckResult));
    return mLibraryReady && mCheckResult == 1;
}

void QuentarDisplayController::registerListeners()
{
    if (mConnected)
        return;
    connect(mPatchTarget, &CalTargetDisplayBrondo::sgDisplayPatchForDDC, this,
            &BaseDisplayController::sgDisplayPatchForDDC);
    connect(mCalibratorThread, &BrondoDDCCalibratorThread::sgMeasurementError, this,
            &QuentarDisplayController::onMeasurementError);
    connect(mCalibratorThread, &BrondoDDCCalibratorThread::sgFinished, this,
            &QuentarDisplayController::onFinished);
    mConnected = true;
}

void QuentarDisplayController::unregisterListeners()
{
    if (!mConnected)
        return;
    disconnect(mPatchTarget, &CalTargetDisplayBrondo::sgDisplayPatchForDDC, this,
               &BaseDisplayController::sgDisplayPatchForDDC);
    disconnect(mCalibratorThread, &BrondoDDCCalibratorThread::sgMeasurementError, this,
               &QuentarDisplayController::onMeasurementError);
    disconnect(mCalibratorThread, &BrondoDDCCalibratorThread::sgFinished, this,
               &QuentarDisplayController::onFinished);
    mConnected = false;
}

void QuentarDisplayController::startCalibration()
{
    mFailureText.clear();
    mBranchData.ddcCalibrated = false;
    if (!mLibraryReady || mCheckResult != 1 || mCalibratorThread->isRunning()) {
        emit sgFinished(false);
        return;
    }
    registerListeners();
    double x = -1.0;
    double y = -1.0;
    bool found = false;
    PatchMeasurementData white;
    const WhitePoint point = mBranchData.whitePoint();
    if (mBranchData.whitePointValue(white) && point == WHITE_POINT_YXY && white.isYxyValueAvailable()) {
        x = white.Yxy_x;
        y = white.Yxy_y;
        found = true;
    } else if (point == WHITE_POINT_XYZ && mBranchData.whitePointValue(white) && white.isXYZDataAvailable() &&
               white.X + white.Y + white.Z > 0.0) {
        const double sum = white.X + white.Y + white.Z;
        x = white.X / sum;
        y = white.Y / sum;
        found = true;
    } else if (mColorTransform) {
        found = mColorTransform->calcColorXYFromWhitePoint(point, &x, &y);
    }
    if (!found) {
        unregisterListeners();
        emit sgFinished(false);
        return;
    }
    // A native luminance reaches the library as -1, whatever number the target still holds.
    const double luminance = mBranchData.isNativeLuminance() ? -1.0 : mBranchData.targetLuminance();
    mRunActive = true;
    mCancelRequested = false;
    mCalibratorThread->startThread(mWrapper, mBranchData.monitorIndex(), luminance, x, y);
}

void QuentarDisplayController::cancelCalibration()
{
    if (!mRunActive)
        return;
    mCancelRequested = true;
    // False when the library had already kept its adjustment: onFinished gives it back.
    mCalibratorThread->cancel();
}

void QuentarDisplayController::onFinished(bool success)
{
    if (success && mCancelRequested) {
        // Cancelled too late for the worker to see it: the adjustment is given back on the worker, and
        // the run ends when that is done.
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->message(QStringLiteral("DDC adjustment of display %1 cancelled after it was made; restoring.")
                          .arg(mBranchData.monitorIndex()));
        mCalibratorThread->waitForThreadStop();
        mCalibratorThread->startRestore(mWrapper, mBranchData.monitorIndex());
        return;
    }
    mRunActive = false;
    if (!success && mCalibratorThread->preCalibrationResult() == RefusedWrite)
        mFailureText = tr("The display refused a setting sent to it over DDC/CI.");
    unregisterListeners();
    // The run's outcome reaches the branch here, on the GUI thread; the worker writes none of it.
    mBranchData.ddcCalibrated = success;
    emit sgFinished(success);
}

void QuentarDisplayController::onMeasurementError(int errorCode)
{
    mRunActive = false;
    unregisterListeners();
    // The error cancelled the calibrator, so the worker no longer needs this thread: a short wait.
    mCalibratorThread->waitForThreadStop();
    emit sgMeasurementError(errorCode);
}
