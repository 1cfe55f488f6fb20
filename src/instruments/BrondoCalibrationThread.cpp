#include "BrondoCalibrationThread.h"

#include "WorkerThreadWait.h"

BrondoCalibrationThread::BrondoCalibrationThread(IBrondoDriver& driver, QObject* parent)
    : QThread(parent), mDriver(driver)
{
}

BrondoCalibrationThread::~BrondoCalibrationThread()
{
    // The run only queues a command; it ends on its own.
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
