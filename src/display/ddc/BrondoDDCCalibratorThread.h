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
// one measurement on the measurement worker and waits, on a wait condition with a time limit, for the
// GUI-thread slot that stores the result. A measurement error, a cancel or a measurement that ends
// without a result make MeasureYxy answer false, and every later call too until the next run.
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

    // Waits until the thread body has ended; on the GUI thread the event loop keeps running.
    virtual void waitForThreadStop();
    virtual void registerListeners();
    void unRegisterListeners();
    // Ends the run: a waiting MeasureYxy answers false at once, and so does every later one.
    void cancel();
    bool isCancelled();

    int preCalibrationResult() const { return mPreCalResult; }
    int discoveryResult() const { return mDiscoverResult; }

    // How long MeasureYxy waits for a measurement's result.
    static constexpr int MEASURE_LIMIT_MS = 60000;

signals:
    void sgFinished(bool success);
    void sgMeasurementError(int errorCode);
    void sgDeviceOffScreen();

public slots:
    virtual void onFinished();
    virtual void onMeasurementError(int errorCode);
    virtual void onMeasurementReceived(QList<PatchMeasurementData> patchDataReceived,
                                       MeasurementDevice device);

private slots:
    void onMeasureThreadFinished();

protected:
    IBrondoMeasureThread* mMeasureThread;
    IColorTransform* mColorTransform;
    DisplayBranchData& mBranchData;
    MonitorInfo* mMonitor = nullptr;
    int mPreCalResult = 0;
    int mDiscoverResult = 0;

    // Starts a run: clears the cancel and the outcome of the last measurement.
    void resetRun();

private:
    QMutex mMutex;
    QWaitCondition mChanged;
    PatchMeasurementData mReceivedMeasurement;
    bool mReceived = false;
    bool mWithoutResult = false;
    // Measurements started by MeasureYxy, and ends of the measurement thread seen on the GUI thread.
    quint64 mStarted = 0;
    quint64 mEnded = 0;
    bool mCancelled = false;
    bool mConnected = false;
};
