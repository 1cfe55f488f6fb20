#include "BrondoCalibrationThread.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "WorkerThreadWait.h"

#include <QDeadlineTimer>

void BrondoCalibrationThread::Release::operator()(BrondoCalibrationThread* thread) const
{
    if (!thread)
        return;
    if (thread->isRunning()) {
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        // A run that ended before the connection was made gives no more signal.
        if (!thread->isFinished())
            return;
    }
    delete thread;
}

BrondoCalibrationThread::BrondoCalibrationThread(IBrondoDriver& driver, QObject* parent)
    : QThread(parent), mDriver(driver)
{
}

BrondoCalibrationThread::~BrondoCalibrationThread()
{
    if (wait(QDeadlineTimer(STOP_WAIT_MS)))
        return;
    // A thread object cannot go while its thread runs; the run only hands a command to the driver.
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->message(QStringLiteral("Calibration start still running after %1 ms").arg(STOP_WAIT_MS));
    wait();
}

void BrondoCalibrationThread::startThread(MeasurementDevice device)
{
    mDevice = device;
    start(InheritPriority);
}

void BrondoCalibrationThread::run()
{
    mDriver.startDeviceCalibration(mDevice);
}

void BrondoCalibrationThread::waitForThreadStop()
{
    waitForWorkerThread(*this);
}
