#pragma once

#include "BaseDisplayController.h"

class CalTargetDisplayBrondo;
class IBrondoMeasureThread;
class IColorTransform;
class IQuentarDDCWrapper;
class QuentarDDCCalibratorThread;

// The automatic controller of every monitor that is not a backlight display: checks that the monitor
// answers DDC/CI and runs the library's discovery and pre-calibration on the DDC worker thread.
class QuentarDisplayController : public BaseDisplayController
{
    Q_OBJECT

public:
    QuentarDisplayController(DisplayBranchData& branchData, IBrondoDriver* driver,
                             IBrondoMeasureThread* measureThread, IColorTransform* colorTransform,
                             IQuentarDDCWrapper* wrapper = nullptr);
    // How long destruction waits for a cancelled worker before leaving it to end on its own.
    static constexpr int STOP_LIMIT_MS = 2000;

    // Cancels a running worker, waits for it (at most STOP_LIMIT_MS) and takes the callbacks back from
    // the library.
    ~QuentarDisplayController() override;

    bool initializeController() override;
    void startCalibration() override;
    void cancelCalibration() override;

    void registerListeners();
    void unregisterListeners();

    QuentarDDCCalibratorThread* calibratorThread() const { return mCalibratorThread; }
    CalTargetDisplayBrondo* patchTarget() const { return mPatchTarget; }
    int checkResult() const { return mCheckResult; }

public slots:
    void onFinished(bool success);
    void onMeasurementError(int errorCode);

private:
    void detachWorker();

    IQuentarDDCWrapper* mWrapper;
    IBrondoMeasureThread* mMeasureThread;
    IColorTransform* mColorTransform;
    CalTargetDisplayBrondo* mPatchTarget;
    QuentarDDCCalibratorThread* mCalibratorThread;
    int mCheckResult = 0;
    bool mInitialized = false;
    bool mLibraryReady = false;
    bool mConnected = false;
    // A run was started and has not reached the page yet; the user cancelled it.
    bool mRunActive = false;
    bool mCancelRequested = false;
};
