/*
 * Lets the monitor-control library measure through the program's measurement worker across three
 * threads: the DDC worker calls MeasureYxy, the measurement worker measures, and the GUI thread
 * receives each reading and each measurement's end. One mutex guards the counters, the received
 * reading and the cancel and commit flags; the wait condition wakes MeasureYxy on each end or
 * cancel. A cancel is refused once commitRun has succeeded while the thread runs, and commitRun
 * fails after a cancel.
 */
#include "BrondoDDCCalibratorThread.h"

#include "DisplayBranchData.h"
#include "IBrondoMeasureThread.h"
#include "IColorTransform.h"
#include "LogFileNames.h"
#include "Logger.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace {
void logMessage(const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(text);
}
} // namespace

BrondoDDCCalibratorThread::BrondoDDCCalibratorThread(IBrondoMeasureThread* measureThread,
                                                     IColorTransform* colorTransform,
                                                     DisplayBranchData& branchData)
    : QThread(nullptr), mMeasureThread(measureThread), mColorTransform(colorTransform),
      mBranchData(branchData)
{
    // Registered so the measurement signals, which cross threads, can be queued with these
    // argument types.
    qRegisterMetaType<QList<PatchMeasurementData>>("QList<PatchMeasurementData>");
    qRegisterMetaType<MeasurementDevice>("MeasurementDevice");
    // Ends of measurements are counted for the whole life: a run waits for the end of one an earlier
    // run started, because the measurement worker refuses a start while it runs.
    if (auto* worker = dynamic_cast<QThread*>(mMeasureThread))
        connect(worker, &QThread::finished, this, &BrondoDDCCalibratorThread::onMeasureThreadFinished);
    connect(this, &BrondoDDCCalibratorThread::sgRunResult, this, &BrondoDDCCalibratorThread::onRunResult,
            Qt::QueuedConnection);
}

BrondoDDCCalibratorThread::~BrondoDDCCalibratorThread()
{
    unRegisterListeners();
    // The cancel wakes a waiting MeasureYxy so the wait below returns; after a commit the cancel
    // is refused and the wait lasts until the body ends.
    cancel();
    waitForThreadStop();
}

void BrondoDDCCalibratorThread::resetRun()
{
    QMutexLocker locker(&mMutex);
    mCancelled = false;
    mCommitted = false;
    mReceived = false;
    mAdjusted = false;
}

bool BrondoDDCCalibratorThread::commitRun()
{
    QMutexLocker locker(&mMutex);
    if (mCancelled)
        return false;
    mCommitted = true;
    return true;
}

bool BrondoDDCCalibratorThread::cancel()
{
    QMutexLocker locker(&mMutex);
    // A committed run still running keeps its adjustment, so the cancel is refused.
    if (mCommitted && isRunning())
        return false;
    mCancelled = true;
    mChanged.wakeAll();
    return true;
}

bool BrondoDDCCalibratorThread::isCancelled()
{
    QMutexLocker locker(&mMutex);
    return mCancelled;
}

bool BrondoDDCCalibratorThread::MeasureYxy(dYxy* out, short)
{
    if (!mMeasureThread || !out)
        return false;
    QMutexLocker locker(&mMutex);
    // Both waits of this call share one 60-second limit.
    const QDeadlineTimer deadline(MEASURE_LIMIT_MS);
    auto waitFor = [&](quint64 measurement) {
        while (!mCancelled && mEnded < measurement) {
            if (!mChanged.wait(&mMutex, deadline)) {
                logMessage(QStringLiteral("DDC measurement: no result in time."));
                return false;
            }
        }
        return !mCancelled;
    };
    // Waits first for every earlier measurement to end, since the worker refuses a start while
    // running. Example: with 2 started and 1 ended it waits for the second end, then starts
    // measurement 3 and waits until 3 have ended.
    if (!waitFor(mStarted))
        return false;
    // A reading left from an earlier measurement must not count as this one's.
    mReceived = false;
    const quint64 measurement = ++mStarted;
    // The mutex is released while the worker starts, so the GUI-thread slots that take it are not
    // held off.
    locker.unlock();
    mMeasureThread->startThread(mDevice, mMonitor);
    locker.relock();
    // The result reaches the GUI thread before the end of the measurement thread does.
    if (!waitFor(measurement) || !mReceived)
        return false;
    out->Y = mReceivedMeasurement.Yxy_Y;
    out->x = mReceivedMeasurement.Yxy_x;
    out->y = mReceivedMeasurement.Yxy_y;
    mReceived = false;
    return true;
}

void BrondoDDCCalibratorThread::onMeasurementReceived(QList<PatchMeasurementData> patchDataReceived,
                                                      MeasurementDevice device)
{
    if (patchDataReceived.isEmpty())
        return;
    PatchMeasurementData measurement = patchDataReceived.first();
    if (mColorTransform) {
        // Readings from this device are converted from spectral to XYZ first; every reading then
        // gets Yxy.
        if (device == DEVICE_TANDREL)
            mColorTransform->convertSpectral2XYZ_Tessacore_Emissive(measurement, mBranchData.whitePoint());
        mColorTransform->convertXYZ2Yxy_Tessacore_Emissive(measurement);
    }
    if (measurement.isYxyValueAvailable()) {
        logMessage(QStringLiteral("Measured :") + QStringLiteral("Y : %1 x : %2 y : %3")
                                                      .arg(measurement.Yxy_Y, 0, 'g', 6)
                                                      .arg(measurement.Yxy_x, 0, 'g', 6)
                                                      .arg(measurement.Yxy_y, 0, 'g', 6));
    }
    // A reading without chromaticity cannot steer the monitor: the wait ends without a result.
    if (measurement.isYxyValueAvailable()) {
        QMutexLocker locker(&mMutex);
        mReceivedMeasurement = measurement;
        mReceived = true;
    }
}

void BrondoDDCCalibratorThread::onMeasureThreadFinished()
{
    QMutexLocker locker(&mMutex);
    // mEnded never passes mStarted, so an end with no MeasureYxy start behind it cannot count for
    // a measurement started later.
    if (mEnded < mStarted)
        ++mEnded;
    mChanged.wakeAll();
}

void BrondoDDCCalibratorThread::onRunResult(int discoveryResult, int preCalibrationResult, bool adjusted)
{
    mDiscoverResult = discoveryResult;
    mPreCalResult = preCalibrationResult;
    mAdjusted = adjusted;
}

void BrondoDDCCalibratorThread::onMeasurementError(int errorCode)
{
    cancel();
    unRegisterListeners();
    emit sgMeasurementError(errorCode);
}

void BrondoDDCCalibratorThread::onFinished()
{
    logMessage(QStringLiteral("DDC measurement thread finished with precal result: %1 and discoverresult: %2")
                   .arg(mPreCalResult)
                   .arg(mDiscoverResult));
    unRegisterListeners();
    // mAdjusted comes from sgRunResult, which the body sends before it ends; both reach this
    // object queued, so it is set before finished is handled.
    emit sgFinished(mAdjusted);
}

void BrondoDDCCalibratorThread::registerListeners()
{
    if (mConnected)
        return;
    connect(this, &QThread::finished, this, &BrondoDDCCalibratorThread::onFinished);
    if (auto* worker = dynamic_cast<QThread*>(mMeasureThread)) {
        connect(worker, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
        connect(worker, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)),
                this, SLOT(onMeasurementReceived(QList<PatchMeasurementData>, MeasurementDevice)));
    }
    mConnected = true;
}

void BrondoDDCCalibratorThread::unRegisterListeners()
{
    if (!mConnected)
        return;
    disconnect(this, &QThread::finished, this, &BrondoDDCCalibratorThread::onFinished);
    if (auto* worker = dynamic_cast<QThread*>(mMeasureThread)) {
        disconnect(worker, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
        disconnect(worker, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)),
                   this, SLOT(onMeasurementReceived(QList<PatchMeasurementData>, MeasurementDevice)));
    }
    mConnected = false;
}

void BrondoDDCCalibratorThread::waitForThreadStop()
{
    // Waiting from inside the thread itself would never return.
    if (QThread::currentThread() != this)
        wait();
}
