#pragma once

#include "MeasurementDevice.h"
#include "PatchMeasurementData.h"
#include "QuentarDDC.h"

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class DisplayBranchData;
class IBrondoMeasureThread;
class IColorTransform;
struct MonitorInfo;

// The instrument of the monitor-control library. MeasureYxy runs on the DDC worker thread: it starts
// one measurement on the measurement worker and waits, on a wait condition with a time limit, until the
// GUI thread has seen that measurement end (its result, if any, arrives there first). A measurement
// error, a cancel or a measurement that ends without a result make MeasureYxy answer false, and a
// cancel makes every later call answer false at once until the next run: a cancelled run never waits
// for the GUI thread, so it can be waited for without an event loop. The run's results reach the GUI
// thread by a queued signal; the worker writes nothing the GUI thread reads.
class BrondoDDCCalibratorThread : public QThread, public CGenericCalibrator
{
    Q_OBJECT

public:
    BrondoDDCCalibratorThread(IBrondoMeasureThread* measureThread, IColorTransform* colorTransform,
                              DisplayBranchData& branchData);
    ~BrondoDDCCalibratorThread() override;

    int InitializeCalibrator(void*) override { return 1; }
    int CloseCalibrator() override { return 1; }
    bool MeasureYxy(dYxy* out, short) override;
    int AutoAttach() override { return 1; }
    int AddExisting(void*) override { return 1; }
    int GetRGBfromYxy(dYxy*, dRGB*) override { return 0; }
    int GetRGB2XYZmatrix(double*) override { return 0; }
    int GetCalibratorType() override { return 9999; }
    int SupportsTechnology(CAL_DISPLAY_TECHNOLOGY) override { return 1; }
    int SetDisplayTechnologyType(CAL_DISPLAY_TECHNOLOGY) override { return 1; }

    // Waits until the thread body has ended, without an event loop: only after a cancel, or when the
    // body no longer measures.
    virtual void waitForThreadStop();
    virtual void registerListeners();
    void unRegisterListeners();
    // Ends the run: a waiting MeasureYxy answers false at once, and so does every later one. False
    // when it came too late: the run had already kept the monitor's adjustment.
    bool cancel();
    bool isCancelled();

    int preCalibrationResult() const { return mPreCalResult; }
    int discoveryResult() const { return mDiscoverResult; }

    // How long MeasureYxy waits for a measurement's result.
    static constexpr int MEASURE_LIMIT_MS = 60000;

signals:
    void sgFinished(bool success);
    void sgMeasurementError(int errorCode);
    void sgDeviceOffScreen();
    // From the thread body, queued to the GUI thread: what the run came to.
    void sgRunResult(int discoveryResult, int preCalibrationResult, bool adjusted);

public slots:
    virtual void onFinished();
    virtual void onMeasurementError(int errorCode);
    virtual void onMeasurementReceived(QList<PatchMeasurementData> patchDataReceived,
                                       MeasurementDevice device);

private slots:
    void onMeasureThreadFinished();
    void onRunResult(int discoveryResult, int preCalibrationResult, bool adjusted);

protected:
    IBrondoMeasureThread* mMeasureThread;
    IColorTransform* mColorTransform;
    DisplayBranchData& mBranchData;
    // Taken from the branch data on the GUI thread when a run starts.
    MonitorInfo* mMonitor = nullptr;
    MeasurementDevice mDevice = DEVICE_NONE;

    // Starts a run: clears the cancel and the outcome of the last one.
    void resetRun();
    // On the worker: the run keeps what it did, unless it was cancelled first (false).
    bool commitRun();

private:
    // Written on the GUI thread from the run's result.
    int mPreCalResult = 0;
    int mDiscoverResult = 0;
    bool mAdjusted = false;

    QMutex mMutex;
    QWaitCondition mChanged;
    PatchMeasurementData mReceivedMeasurement;
    bool mReceived = false;
    // Measurements started by MeasureYxy, and their ends seen on the GUI thread.
    quint64 mStarted = 0;
    quint64 mEnded = 0;
    bool mCancelled = false;
    bool mCommitted = false;
    bool mConnected = false;
};
