#include "BrondoMeasureThread.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "WorkerThreadWait.h"

#include "ZqDeviceTypes.h"

#include <QMutexLocker>

BrondoMeasureThread::BrondoMeasureThread(IBrondoDriver& driver, QObject* parent)
    : QThread(parent), mDriver(driver)
{
    // The readings leave from the worker's thread.
    qRegisterMetaType<QList<PatchMeasurementData>>("QList<PatchMeasurementData>");
    qRegisterMetaType<MeasurementDevice>("MeasurementDevice");
}

BrondoMeasureThread::~BrondoMeasureThread()
{
    {
        QMutexLocker locker(&mMutex);
        mStopping = true;
        mChanged.wakeAll();
    }
    wait();
}

void BrondoMeasureThread::logMessage(const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(text);
}

void BrondoMeasureThread::startThread(MeasurementDevice device, MonitorInfo const* monitor)
{
    // Restarting a running worker would clear the outcome its caller waits for.
    if (isRunning()) {
        logMessage(QStringLiteral("BrondoMeasureThread: start refused, a measurement is still running."));
        return;
    }
    {
        QMutexLocker locker(&mMutex);
        mDevice = device;
        mMonitor = monitor;
        mError = false;
        mErrorCode = 0;
        // A result or loss notice left over from the previous run must not end this one at once.
        mReceived = false;
        mStopping = false;
        mMeasurements.clear();
        mMeasuredDevice = DEVICE_NONE;
        // Back but still lost (not calibrated): the run ends at once, before a measurement is sent
        // whose late error could reach a later run. Decided here, not when the thread gets to run: a
        // notice handled meanwhile on this thread must not change what this run does.
        mEndAtOnce = mDeviceLost && mDriver.isDeviceConnected(device);
    }
    connectDriver();
    start(InheritPriority);
}

void BrondoMeasureThread::connectDriver()
{
    QMutexLocker locker(&mConnectionMutex);
    if (mConnected) {
        return;
    }
    if (QObject* driver = dynamic_cast<QObject*>(&mDriver)) {
        connect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
        connect(driver, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
        connect(driver, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)),
                this, SLOT(onMeasurementRecieved(QList<PatchMeasurementData>, MeasurementDevice)));
    }
    mConnected = true;
}

void BrondoMeasureThread::disconnectDriver()
{
    QMutexLocker locker(&mConnectionMutex);
    if (QObject* driver = dynamic_cast<QObject*>(&mDriver)) {
        disconnect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
        disconnect(driver, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
        disconnect(driver, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)),
                   this, SLOT(onMeasurementRecieved(QList<PatchMeasurementData>, MeasurementDevice)));
    }
    mConnected = false;
}

void BrondoMeasureThread::run()
{
    MeasurementDevice device;
    {
        QMutexLocker locker(&mMutex);
        device = mDevice;
        // Not connected at all goes on to the not-connected error.
        if (mEndAtOnce) {
            mReceived = false;
            locker.unlock();
            logMessage(QStringLiteral("BrondoMeasureThread: got measurements; ending forever loop."));
            return;
        }
    }
    logMessage(QStringLiteral("BrondoMeasureThread: brondoDriver->startMeasurement"));
    const bool started = mDriver.startMeasurement(device);
    // Not connected: nothing will answer this run, so it ends on the error path.
    const bool neverStarts = !started && !mDriver.isDeviceConnected(device);

    QMutexLocker locker(&mMutex);
    if (neverStarts && !mError) {
        mError = true;
        mErrorCode = kZqDeviceErrorNotConnected;
    }
    while (true) {
        if (mError) {
            const int code = mErrorCode;
            mMeasurements.clear();
            locker.unlock();
            emit sgMeasurementError(code);
            return;
        }
        if (mReceived || mDeviceLost) {
            const bool hasMeasurements = mReceived && mMeasuredDevice != DEVICE_NONE;
            const QList<PatchMeasurementData> measurements = mMeasurements;
            const MeasurementDevice measuredDevice = mMeasuredDevice;
            mMeasurements.clear();
            mMeasuredDevice = DEVICE_NONE;
            mReceived = false;
            locker.unlock();
            if (hasMeasurements) {
                emit sgMeasurementSetReceived(measurements, measuredDevice);
                logMessage(QStringLiteral("BrondoMeasureThread emitted measurements."));
            }
            logMessage(QStringLiteral("BrondoMeasureThread: got measurements; ending forever loop."));
            return;
        }
        if (mStopping) {
            return;
        }
        mChanged.wait(&mMutex);
    }
}

void BrondoMeasureThread::onMeasurementRecieved(QList<PatchMeasurementData> patchMeasurements,
                                                MeasurementDevice device)
{
    QMutexLocker locker(&mMutex);
    // The loss already decided this run, whether or not its thread has woken to see it yet.
    if (lossDecided()) {
        return;
    }
    mMeasurements = patchMeasurements;
    mMeasuredDevice = device;
    mReceived = true;
    mChanged.wakeAll();
}

void BrondoMeasureThread::onMeasurementError(int errorCode)
{
    logMessage(
        QStringLiteral("BrondoMeasureThread got error - %1 while taking measurements.").arg(errorCode));
    QMutexLocker locker(&mMutex);
    if (lossDecided()) {
        return;
    }
    mReceived = false;
    mError = true;
    mErrorCode = errorCode;
    mChanged.wakeAll();
}

bool BrondoMeasureThread::lossDecided() const
{
    return mDeviceLost && mReceived && mMeasuredDevice == DEVICE_NONE && !mError;
}

void BrondoMeasureThread::onDeviceState()
{
    QMutexLocker locker(&mMutex);
    if (mDriver.isDeviceConnected(mDevice) && mDriver.getCalibrationStatus(mDevice) != 0) {
        mDeviceLost = false;
    } else {
        mDeviceLost = true;
        mReceived = true;
    }
    mChanged.wakeAll();
}

void BrondoMeasureThread::waitForThreadStop()
{
    waitForWorkerThread(*this);
    disconnectDriver();
}
