/*
 * Runs the DDC work on a worker thread while the GUI thread sets it up: startThread and
 * startRestore copy every input into members on the GUI thread, then start() hands them to run().
 * A normal run checks, discovers and pre-calibrates in that order, each step only when the
 * previous one returned 1 and no cancel was seen. Its outcome leaves the worker only as signals
 * (sgDeviceOffScreen, then one sgRunResult), and a restore run ends with the same signal as a run
 * that adjusted nothing.
 */
#include "QuentarDDCCalibratorThread.h"

#include "DisplayBranchData.h"
#include "IQuentarDDCWrapper.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "MonitorControls.h"
#include "ScreenPoint.h"

QuentarDDCCalibratorThread::QuentarDDCCalibratorThread(IBrondoMeasureThread* measureThread,
                                                       IColorTransform* colorTransform,
                                                       DisplayBranchData& branchData)
    : BrondoDDCCalibratorThread(measureThread, colorTransform, branchData)
{
}

void QuentarDDCCalibratorThread::startThread(IQuentarDDCWrapper* wrapper, int monitorIndex, double luminance,
                                             double x, double y)
{
    // A second start during a run is ignored, so run() never sees its fields change underneath it.
    if (isRunning())
        return;
    // The first monitor whose display id equals the screen index is kept.
    for (MonitorInfo* monitor : mBranchData.monitors) {
        if (monitor && int(monitor->monitorDisplayId) == monitorIndex) {
            mMonitor = monitor;
            break;
        }
    }
    // Everything the body needs from the screens, the lab and the branch is taken here, on the GUI thread.
    refreshMonitorLayout();
    mPoint = screenPointOf(monitorIndex);
    mDevice = MeasurementDevice(mBranchData.deviceSupported);
    mWrapper = wrapper;
    mMonitorIndex = monitorIndex;
    mLuminance = luminance;
    mWhiteX = x;
    mWhiteY = y;
    mRestoreOnly = false;
    mBranchData.ddcCalibrated = false;
    // Every field is written before start(); run() reads them on the worker without locking.
    resetRun();
    registerListeners();
    start(InheritPriority);
}

void QuentarDDCCalibratorThread::startRestore(IQuentarDDCWrapper* wrapper, int monitorIndex)
{
    if (isRunning())
        return;
    // A restore needs only the point: luminance and white point keep whatever the last run left.
    mPoint = screenPointOf(monitorIndex);
    mWrapper = wrapper;
    mMonitorIndex = monitorIndex;
    mRestoreOnly = true;
    resetRun();
    registerListeners();
    start(InheritPriority);
}

void QuentarDDCCalibratorThread::run()
{
    if (mRestoreOnly) {
        // Without a wrapper nothing is restored and the log shows 0.
        const int restored = mWrapper ? mWrapper->quentarDDCRestoreMonitor(mPoint.x(), mPoint.y()) : 0;
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->message(QStringLiteral("DDC measurement thread: quentarDDCRestoreMonitor returned %1.")
                          .arg(restored));
        emit sgRunResult(0, 0, false);
        return;
    }
    // Stages not reached stay 0, so a failed check reports (0, 0, false).
    int discovery = 0;
    int preCalibration = 0;
    bool adjusted = false;
    if (mWrapper) {
        const QPoint p = mPoint;
        Logger* log = Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
        const int check = mWrapper->quentarDDCCheckMonitor(p.x(), p.y());
        log->message(
            QStringLiteral("DDC measurement thread: quentarDDCCheckMonitor returned %1.").arg(check));
        // Each library call can take long, so a cancel is seen only between calls.
        if (check == 1 && !isCancelled()) {
            discovery = mWrapper->quentarDiscoverMonitor(p.x(), p.y(), float(mWhiteX), float(mWhiteY));
            if (discovery == 1 && !isCancelled()) {
                preCalibration = mWrapper->quentarDoPrecalibration(p.x(), p.y(), float(mLuminance),
                                                                   float(mWhiteX), float(mWhiteY));
                // 1, 8, 9 and 10 all mean the monitor was adjusted; commitRun then decides whether
                // the adjustment is kept.
                if (preCalibration == 1 || preCalibration == 8 || preCalibration == 9 ||
                    preCalibration == 10) {
                    adjusted = commitRun();
                    // Cancelled while the library finished: the monitor gets back what it had.
                    if (!adjusted)
                        mWrapper->quentarDDCRestoreMonitor(p.x(), p.y());
                }
                // 7 can come from either stage; sgRunResult still follows it.
                if (preCalibration == 7)
                    emit sgDeviceOffScreen();
            }
            if (discovery == 7)
                emit sgDeviceOffScreen();
        }
    }
    // Example: check 1, discovery 7 gives sgDeviceOffScreen, then sgRunResult(7, 0, false).
    emit sgRunResult(discovery, preCalibration, adjusted);
}
