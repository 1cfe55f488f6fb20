#include "BrondoDDCCalibratorThread.h"

#include "DisplayBranchData.h"
#include "IBrondoMeasureThread.h"
#include "IColorTransform.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "WorkerThreadWait.h"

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
    qRegisterMetaType<QList<PatchMeasurementData>>("QList<PatchMeasurementData>");
    qRegisterMetaType<MeasurementDevice>("MeasurementDevice");
}

BrondoDDCCalibratorThread::~BrondoDDCCalibratorThread()
{
    unRegisterListeners();
    cancel();
    waitForThreadStop();
}

void BrondoDDCCalibratorThread::resetRun()
{
    QMutexLocker locker(&mMutex);
    mCancelled = false;
    mReceived = false;
    mWithoutResult = false;
    mEnded = mStarted;
}

void BrondoDDCCalibratorThread::cancel()
{
    QMutexLocker locker(&mMutex);
    mCancelled = true;
    mChanged.wakeAll();
}

bool BrondoDDCCalibratorThread::isCancelled()
{
    QMutexLocker locker(&mMutex);
    return mCancelled;
}

bool BrondoDDCCalibratorThread::MeasureYxy(dYxy* out, short)
{
    {
        QMutexLocker locker(&mMutex);
        if (mCancelled)
            return false;
        mReceived = false;
        mWithoutResult = false;
    }
    if (!mMeasureThread || !out)
        return false;
    const quint64 measurement = ++mStarted;
    mMeasureThread->startThread(MeasurementDevice(mBranchData.deviceSupported), mMonitor);
    mMeasureThread->waitForThreadStop();

    // The result reaches the GUI thread after the measurement thread has ended; the end of that thread
    // is reported there after its result, so an ended measurement without a result has none.
    QMutexLocker locker(&mMutex);
    const QDeadlineTimer deadline(MEASURE_LIMIT_MS);
    while (!mReceived && !mCancelled && mEnded < measurement && !mWithoutResult) {
        if (!mChanged.wait(&mMutex, deadline)) {
            logMessage(QStringLiteral("DDC measurement: no result in time."));
            return false;
        }
    }
    if (mCancelled || !mReceived)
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
    QMutexLocker locker(&mMutex);
    // A reading without chromaticity cannot steer the monitor: the wait ends without a result.
    if (measurement.isYxyValueAvailable()) {
        mReceivedMeasurement = measurement;
        mReceived = true;
    } else {
        mWithoutResult = true;
    }
    mChanged.wakeAll();
}

void BrondoDDCCalibratorThread::onMeasureThreadFinished()
{
    QMutexLocker locker(&mMutex);
    ++mEnded;
    mChanged.wakeAll();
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
    emit sgFinished(mBranchData.ddcCalibrated);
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
        connect(worker, &QThread::finished, this, &BrondoDDCCalibratorThread::onMeasureThreadFinished);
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
        disconnect(worker, &QThread::finished, this, &BrondoDDCCalibratorThread::onMeasureThreadFinished);
    }
    mConnected = false;
}

void BrondoDDCCalibratorThread::waitForThreadStop()
{
    waitForWorkerThread(*this);
}
