#pragma once

#include "IBrondoDriver.h"
#include "IBrondoMeasureThread.h"
#include "PatchMeasurementData.h"

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// Starts one measurement on the driver from its own thread and waits until its result, an error or
// the loss of the instrument arrives. The slots run on the thread that owns the worker object; the
// run ends with one signal at most: the error when one came, else the readings, none for a lost
// instrument. A start while a run is still going is refused: the running one keeps its outcome.
// Callers on the GUI thread continue from QThread::finished (or the two signals) instead of waiting.
class BrondoMeasureThread : public QThread, public IBrondoMeasureThread
{
    Q_OBJECT

public:
    BrondoMeasureThread(IBrondoDriver& driver, QObject* parent = nullptr);
    // Ends a running wait and waits for the thread.
    ~BrondoMeasureThread() override;

    void waitForThreadStop() override;
    void startThread(MeasurementDevice device, MonitorInfo const* monitor) override;
    void initDevice() override {}

signals:
    void sgMeasurementError(int err);
    void sgMeasurementSetReceived(QList<PatchMeasurementData> patchMeasurements, MeasurementDevice device);

protected:
    void run() override;

private slots:
    void onMeasurementRecieved(QList<PatchMeasurementData> patchMeasurements, MeasurementDevice device);
    void onDeviceState();
    void onMeasurementError(int errorCode);

private:
    void logMessage(const QString& text);
    void connectDriver();
    void disconnectDriver();
    // A loss notice has ended the current run; a result or an error after it comes too late. Under
    // the mutex.
    bool lossDecided() const;

    IBrondoDriver& mDriver;
    MeasurementDevice mDevice = DEVICE_NONE;
    MonitorInfo const* mMonitor = nullptr;

    QMutex mMutex;
    QWaitCondition mChanged;
    bool mReceived = false;
    bool mDeviceLost = false;
    bool mEndAtOnce = false;
    bool mError = false;
    int mErrorCode = 0;
    bool mStopping = false;
    // Whether the driver's signals reach this worker. startThread runs on whichever thread measures (the
    // DDC worker too), waitForThreadStop on the GUI thread: both under their own mutex.
    QMutex mConnectionMutex;
    bool mConnected = false;
    QList<PatchMeasurementData> mMeasurements;
    MeasurementDevice mMeasuredDevice = DEVICE_NONE;
};
