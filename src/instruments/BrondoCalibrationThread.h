#pragma once

#include "IBrondoCalibrationThread.h"
#include "IBrondoDriver.h"

#include <QThread>

// Asks the driver to calibrate the instrument from its own thread; lives only as long as queueing takes.
class BrondoCalibrationThread : public QThread, public IBrondoCalibrationThread
{
    Q_OBJECT

public:
    // Releases a worker without holding the calling thread while a calibration start runs: at once when
    // it is idle, otherwise from its own finished signal. Owners that may let go mid-run use it.
    struct Release
    {
        void operator()(BrondoCalibrationThread* thread) const;
    };

    BrondoCalibrationThread(IBrondoDriver& driver, QObject* parent = nullptr);
    // Waits for a run still ending, logging one that takes over STOP_WAIT_MS; owners that may let go
    // mid-run use Release instead.
    ~BrondoCalibrationThread() override;

    void waitForThreadStop() override;
    void startThread(MeasurementDevice device) override;

    static constexpr int STOP_WAIT_MS = 2000;

protected:
    void run() override;

private:
    IBrondoDriver& mDriver;
    MeasurementDevice mDevice = DEVICE_NONE;
};
