#include "QuentarDDCCalibratorThread.h"

#include "DisplayBranchData.h"
#include "IQuentarDDCWrapper.h"
#include "LogFileNames.h"
#include "Logger.h"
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
    if (isRunning())
        return;
    for (MonitorInfo* monitor : mBranchData.monitors) {
        if (monitor && int(monitor->monitorDisplayId) == monitorIndex) {
            mMonitor = monitor;
            break;
        }
    }
    mWrapper = wrapper;
    mMonitorIndex = monitorIndex;
    mLuminance = luminance;
    mWhiteX = x;
    mWhiteY = y;
    mBranchData.ddcCalibrated = false;
    mPreCalResult = 0;
    mDiscoverResult = 0;
    resetRun();
    registerListeners();
    start(InheritPriority);
}

void QuentarDDCCalibratorThread::run()
{
    if (!mWrapper)
        return;
    const QPoint p = screenPointOf(mMonitorIndex);
    Logger* log = Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
    const int check = mWrapper->quentarDDCCheckMonitor(p.x(), p.y());
    log->message(QStringLiteral("DDC measurement thread: quentarDDCCheckMonitor returned %1.").arg(check));
    if (check != 1 || isCancelled())
        return;
    mDiscoverResult = mWrapper->quentarDiscoverMonitor(p.x(), p.y(), float(mWhiteX), float(mWhiteY));
    if (mDiscoverResult == 1 && !isCancelled()) {
        mPreCalResult = mWrapper->quentarDoPrecalibration(p.x(), p.y(), float(mLuminance), float(mWhiteX),
                                                          float(mWhiteY));
        if (mPreCalResult == 1 || mPreCalResult == 8 || mPreCalResult == 9 || mPreCalResult == 10)
            mBranchData.ddcCalibrated = !isCancelled();
        if (mPreCalResult == 7)
            emit sgDeviceOffScreen();
    }
    if (mDiscoverResult == 7)
        emit sgDeviceOffScreen();
}
