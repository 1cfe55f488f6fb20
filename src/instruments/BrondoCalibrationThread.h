#pragma once

#include "IBrondoCalibrationThread.h"
#include "IBrondoDriver.h"

#include <QThread>

// Asks the driver to calibrate the instrument from its own thread; lives only as long as queueing takes.
class BrondoCalibrationThread : public QThread, public IBrondoCalibrationThread
{
    Q_OBJECT

public:
    BrondoCalibrationThread(IBrondoDriver& driver, QObject* parent = nullptr);
    ~BrondoCalibrationThread() override;

    void waitForThreadStop() override;
    void startThread(MeasurementDevice device) override;

protected:
    void run() override;

private:
    IBrondoDriver& mDriver;
    MeasurementDevice mDevice = DEVICE_NONE;
};
