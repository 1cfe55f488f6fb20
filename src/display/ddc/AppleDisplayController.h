#pragma once

#include "BaseDisplayController.h"
#include "IBacklight.h"
#include "MeasurementDevice.h"
#include "PatchInfo.h"
#include "PatchMeasurementData.h"

#include <QList>
#include <QTimer>

#include <functional>
#include <memory>

class IBrondoMeasureThread;
class IColorTransform;
class IPreCalBrightness;

// The controller of a built-in panel whose backlight the program sets (the lab's panel, or the
// kernel's backlight), found through the finder it is given. It searches the level at which white has the
// target luminance, measures the primaries and the white, and searches again for the luminance the white
// needs before its later white-point correction. Runs on the GUI thread; each backlight change and each patch
// settles on a timer before measuring, so the window keeps answering and a cancel ends the wait at once. The
// level found is kept only when the run completes; every other end gives back the level it had.
class AppleDisplayController : public BaseDisplayController
{
    Q_OBJECT

public:
    static constexpr double MIN_BRIGHTNESS = 0.2;
    static constexpr double MAX_BRIGHTNESS = 1.0;
    static constexpr double TOLERANCE = 2.0;
    // The backlight settles this long before each measurement (milliseconds).
    static constexpr int BACKLIGHT_SETTLE_MS = 5000;

    // Finds the backlight of a monitor index (none without a finder).
    using BacklightFinder = std::function<std::unique_ptr<IBacklight>(int monitorIndex)>;

    AppleDisplayController(DisplayBranchData& branchData, IBrondoDriver* driver,
                           IBrondoMeasureThread* measureThread, IPreCalBrightness* brightnessCalculator,
                           IColorTransform* colorTransform, BacklightFinder finder = {});
    // A run still going gives the backlight back.
    ~AppleDisplayController() override;

    bool initializeController() override;
    void startCalibration() override;
    void cancelCalibration() override;

    void registerListeners();
    void unregisterListeners();

    // Settle times after a backlight change and after painting a patch (milliseconds).
    void setSettleTimes(int backlightMs, int patchMs);
    double brightness() const { return mBrightness; }
    int searchState() const { return mSearchState; }
    int phase() const { return mPhase; }

public slots:
    void onMeasurementRecieved(QList<PatchMeasurementData> measurements, MeasurementDevice device);
    void onMeasurementError(int code);

private:
    bool adjustBrightnessAndMeasure();
    void computeNextBrightness(double measured);
    void processMeasurement(PatchMeasurementData& m);
    void measureNextPatch();
    // Starts the measurement once the settle time has passed.
    void measureAfter(int settleMs);
    void onSettled();
    void startSecondPhase();
    void computeTargetLuminance();
    void endRun(bool success);
    // Sets the level the backlight had before the run, once.
    void restoreBacklight();
    double target() const;
    void logMessage(const QString& text);
    void logError(const QString& text);

    IBrondoMeasureThread* mMeasureThread;
    IPreCalBrightness* mBrightnessCalculator;
    IColorTransform* mColorTransform;
    BacklightFinder mFinder;
    std::unique_ptr<IBacklight> mBacklight;
    int mSearchState = 0;
    int mPhase = 3;
    double mUpper = MAX_BRIGHTNESS;
    double mLower = MIN_BRIGHTNESS;
    double mBrightness = -1.0;
    QList<PatchInfo> mPatches;
    int mPatchIndex = 0;
    double mComputedTarget = 0.0;
    bool mConnected = false;
    double mOriginalLevel = 1.0;
    bool mOriginalKnown = false;
    int mBacklightSettleMs = BACKLIGHT_SETTLE_MS;
    int mPatchSettleMs = 200;
    QTimer mSettleTimer;
};
