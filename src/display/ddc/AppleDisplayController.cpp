/*
 * Drives a built-in backlight toward a target white luminance in two searches, with a patch pass
 * between them. startCalibration begins phase 0, a bisection toward the branch target. Each
 * reading arrives in onMeasurementRecieved, is reduced to XYZ and handed to processMeasurement,
 * which either picks the next level through computeNextBrightness or ends the run. Phase 1
 * measures three primaries and a white, computeTargetLuminance derives a new target, and phase 2
 * searches again. Phase 3 means no run; once a run starts only endRun and onMeasurementError reach
 * it.
 */
#include "AppleDisplayController.h"

#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IColorTransform.h"
#include "IPreCalBrightness.h"
#include "LogFileNames.h"
#include "Logger.h"

#include <cmath>

namespace {
QString g6(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

AppleDisplayController::AppleDisplayController(DisplayBranchData& branchData, IBrondoDriver* driver,
                                               IBrondoMeasureThread* measureThread,
                                               IPreCalBrightness* brightnessCalculator,
                                               IColorTransform* colorTransform, BacklightFinder finder)
    : BaseDisplayController(branchData, driver), mMeasureThread(measureThread),
      mBrightnessCalculator(brightnessCalculator), mColorTransform(colorTransform), mFinder(std::move(finder))
{
    mSettleTimer.setSingleShot(true);
    connect(&mSettleTimer, &QTimer::timeout, this, &AppleDisplayController::onSettled);
}

AppleDisplayController::~AppleDisplayController()
{
    // A run still going when the controller is destroyed gives the backlight back; after a
    // successful run mOriginalKnown is already false, so the found level stays.
    unregisterListeners();
    restoreBacklight();
}

void AppleDisplayController::restoreBacklight()
{
    if (!mOriginalKnown || !mBacklight)
        return;
    // Cleared before setting, so the level is given back at most once per read, even when setLevel
    // fails and a later end calls this again.
    mOriginalKnown = false;
    const int result = mBacklight->setLevel(mOriginalLevel);
    if (result != 0)
        logError(QStringLiteral("Failed to restore the brightness %1 of display %2 (error %3)")
                     .arg(g6(mOriginalLevel))
                     .arg(mBranchData.monitorIndex())
                     .arg(result));
}

void AppleDisplayController::setSettleTimes(int backlightMs, int patchMs)
{
    mBacklightSettleMs = backlightMs;
    mPatchSettleMs = patchMs;
}

void AppleDisplayController::logMessage(const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(text);
}

void AppleDisplayController::logError(const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->error(QStringLiteral("AppleDisplayController.cpp"), text);
}

bool AppleDisplayController::initializeController()
{
    // Gives back any saved level first, because the assignment below replaces the owned backlight
    // and the saved level could no longer reach it.
    restoreBacklight();
    mBacklight = mFinder ? mFinder(mBranchData.monitorIndex()) : nullptr;
    if (!mBacklight) {
        logError(QStringLiteral("No backlight found for display %1").arg(mBranchData.monitorIndex()));
        return false;
    }
    return true;
}

void AppleDisplayController::registerListeners()
{
    auto* driver = dynamic_cast<QObject*>(mDriver);
    // The flag keeps a second call from adding duplicate connections, which would deliver each
    // reading twice and advance the search twice.
    if (mConnected || !driver)
        return;
    connect(driver, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
    connect(driver, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)), this,
            SLOT(onMeasurementRecieved(QList<PatchMeasurementData>, MeasurementDevice)));
    mConnected = true;
}

void AppleDisplayController::unregisterListeners()
{
    auto* driver = dynamic_cast<QObject*>(mDriver);
    if (!mConnected || !driver)
        return;
    disconnect(driver, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
    disconnect(driver, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)), this,
               SLOT(onMeasurementRecieved(QList<PatchMeasurementData>, MeasurementDevice)));
    mConnected = false;
}

void AppleDisplayController::startCalibration()
{
    mFailureText.clear();
    mBranchData.ddcCalibrated = false;
    registerListeners();
    // Search state 1 at the lowest level, so the first reading checks whether the target can be
    // reached at all.
    mSearchState = 1;
    mLower = MIN_BRIGHTNESS;
    mUpper = MAX_BRIGHTNESS;
    mPhase = 0;
    mBrightness = MIN_BRIGHTNESS;
    // The level the user had comes back unless the run completes; one that cannot be read is not touched.
    mOriginalKnown = mBacklight && mBacklight->readLevel(&mOriginalLevel);
    // Without a backlight this is skipped, and adjustBrightnessAndMeasure below reports the
    // failure.
    if (mBacklight && !mOriginalKnown) {
        logError(
            QStringLiteral("The brightness of display %1 cannot be read.").arg(mBranchData.monitorIndex()));
        endRun(false);
        return;
    }
    if (!adjustBrightnessAndMeasure())
        endRun(false);
}

void AppleDisplayController::cancelCalibration()
{
    // Only a run in progress is ended; endRun stops a pending settle, so no measurement starts
    // after the cancel.
    if (mPhase != 3)
        endRun(false);
}

bool AppleDisplayController::adjustBrightnessAndMeasure()
{
    if (!mBacklight) {
        logError(QStringLiteral("io service port not initialized."));
        mSearchState = 0;
        return false;
    }
    const int result = mBacklight->setLevel(mBrightness);
    if (result != 0) {
        logError(QStringLiteral("Failed to set brightness to %1 of display %2 (error %3)")
                     .arg(g6(mBrightness))
                     .arg(mBranchData.monitorIndex())
                     .arg(result));
        mFailureText = tr("The display's backlight could not be set (error %1).").arg(result);
        mSearchState = 0;
        return false;
    }
    measureAfter(mBacklightSettleMs);
    return true;
}

void AppleDisplayController::measureAfter(int settleMs)
{
    // A settle time of zero or less measures at once, inside this call.
    if (settleMs > 0)
        mSettleTimer.start(settleMs);
    else
        onSettled();
}

void AppleDisplayController::onSettled()
{
    if (mPhase != 3 && mDriver)
        mDriver->startMeasurement(MeasurementDevice(mBranchData.deviceSupported));
}

double AppleDisplayController::target() const
{
    return mPhase == 0 ? mBranchData.targetLuminance() : mComputedTarget;
}

void AppleDisplayController::computeNextBrightness(double x)
{
    const double t = target();
    // States: 1 reads the lower end, 2 the upper end, 3 bisects, 4 means found, 0 means failed.
    // Example, target 120 in phase 0: at 0.2 it reads 40, not above 120, so state 2 tries 1.0;
    // that reads 300, not below 120, so state 3 tries 0.5; 160 is more than 2 off and too bright,
    // so the upper bound becomes 0.5 and the next level is (0.5 + 0.2) / 2 = 0.35.
    switch (mSearchState) {
    case 1:
        // The dimmest level is already brighter than the target, so no level can reach it.
        if (x > t) {
            logMessage(
                QStringLiteral("Target luminance too low. The monitor can only go as low as %1").arg(g6(x)));
            mSearchState = 0;
        } else {
            mSearchState = 2;
            mBrightness = mUpper;
        }
        break;
    case 2:
        if (x < t) {
            logMessage(QStringLiteral("Target luminance too high. The monitor can only go as high as %1")
                           .arg(g6(x)));
            mSearchState = 0;
        } else {
            mSearchState = 3;
            mBrightness = 0.5;
        }
        break;
    case 3:
        if (std::fabs(x - t) < TOLERANCE) {
            logMessage(QStringLiteral("Target luminance achieved %1").arg(g6(x)));
            mSearchState = 4;
            break;
        }
        if (x > t)
            mUpper = mBrightness;
        else
            mLower = mBrightness;
        // Once the bounds are under 0.01 apart the search stops at the last level tried, even
        // outside TOLERANCE.
        if (mUpper - mLower < 0.01) {
            logMessage(QStringLiteral("Max Brightness (%1) very close to min brightness(%2)")
                           .arg(g6(mUpper))
                           .arg(g6(mLower)));
            mSearchState = 4;
        } else {
            mBrightness = (mUpper + mLower) * 0.5;
        }
        break;
    default:
        break;
    }
}

void AppleDisplayController::onMeasurementRecieved(QList<PatchMeasurementData> measurements,
                                                   MeasurementDevice)
{
    if (mPhase == 3)
        return;
    if (measurements.isEmpty()) {
        logError(QStringLiteral("Empty measurement set received"));
        endRun(false);
        return;
    }
    PatchMeasurementData m = measurements.first();
    if (m.isXYZDataAvailable()) {
        processMeasurement(m);
    } else if (!m.spectralData.isEmpty()) {
        // A spectral-only reading is converted against the branch white point and counts only if
        // XYZ is present afterwards.
        if (mColorTransform &&
            mColorTransform->convertSpectral2XYZ_Tessacore_Emissive(m, mBranchData.whitePoint()) &&
            m.isXYZDataAvailable()) {
            processMeasurement(m);
        } else {
            logError(QStringLiteral("failed to convert spectrals to XYZ"));
            endRun(false);
        }
    } else {
        logError(QStringLiteral("Neither Spectrals nor XYZ data available in the measurement set."));
        endRun(false);
    }
}

void AppleDisplayController::processMeasurement(PatchMeasurementData& m)
{
    switch (mPhase) {
    case 0:
    case 2:
        computeNextBrightness(m.Y);
        if (mSearchState == 4) {
            // A finished first search leads to the patch pass; a finished second search ends the
            // run with success.
            if (mPhase == 0) {
                mPhase = 1;
                startSecondPhase();
            } else {
                endRun(true);
            }
        } else if (mSearchState == 0) {
            endRun(false);
        } else if (!adjustBrightnessAndMeasure()) {
            endRun(false);
        }
        break;
    case 1:
        // Each reading is stored into the patch shown; after the last one the new target is
        // computed.
        mPatches[mPatchIndex].setMeasuredColor(m);
        if (mPatchIndex == mPatches.size() - 1) {
            computeTargetLuminance();
        } else {
            ++mPatchIndex;
            measureNextPatch();
        }
        break;
    default:
        break;
    }
}

void AppleDisplayController::measureNextPatch()
{
    const QColor colour = mPatches.at(mPatchIndex).color;
    emit sgDisplayPatchForDDC(colour.red(), colour.green(), colour.blue());
    measureAfter(mPatchSettleMs);
}

void AppleDisplayController::startSecondPhase()
{
    mPatches.clear();
    if (mBrightnessCalculator) {
        mPatches = mBrightnessCalculator->getPrimaryPatches();
        mPatches << mBrightnessCalculator->getWhitePatch();
    }
    // Exactly three primaries followed by one white are needed: computeTargetLuminance reads
    // indexes 0 to 2 as primaries and 3 as the white.
    if (mPatches.size() != 4) {
        logError(QStringLiteral("Failed to compute Target luminance"));
        endRun(false);
        return;
    }
    mPatchIndex = 0;
    measureNextPatch();
}

void AppleDisplayController::computeTargetLuminance()
{
    double indicator = 0.0;
    double luminance = 0.0;
    // Four patches are only ever obtained from a calculator in startSecondPhase, so
    // mBrightnessCalculator is present here.
    const QList<PatchInfo> primaries{mPatches.at(0), mPatches.at(1), mPatches.at(2)};
    if (!mBrightnessCalculator->calculateIndicator(indicator, luminance, mPatches.at(3), primaries) ||
        luminance <= 0.0) {
        logError(QStringLiteral("Failed to compute Target luminance"));
        endRun(false);
        return;
    }
    const double whiteY = mPatches.at(3).measuredColor.Y;
    const double factor = whiteY / luminance;
    // The target is the white's luminance squared over the calculated luminance: white 100 and
    // calculated 80 give factor 1.25 and target 125.
    mComputedTarget = whiteY * factor;
    logError(QStringLiteral("Computed the new target luminance = %1; factor = %2")
                 .arg(g6(mComputedTarget))
                 .arg(g6(factor)));
    mPhase = 2;
    // The second search starts at the level phase 0 found, measured again first in state 1, and
    // can only go brighter from there.
    mLower = mBrightness;
    mUpper = MAX_BRIGHTNESS;
    mSearchState = 1;
    if (!adjustBrightnessAndMeasure())
        endRun(false);
}

void AppleDisplayController::endRun(bool success)
{
    mSettleTimer.stop();
    unregisterListeners();
    // Success forgets the saved level, so the found level survives later restores; failure gives
    // the old level back now.
    if (success)
        mOriginalKnown = false;
    else
        restoreBacklight();
    mPhase = 3;
    mBranchData.ddcCalibrated = success;
    emit sgFinished(success);
}

void AppleDisplayController::onMeasurementError(int code)
{
    if (mPhase == 3)
        return;
    // Ends with sgMeasurementError instead of sgFinished, leaving ddcCalibrated false as
    // startCalibration set it.
    mSettleTimer.stop();
    restoreBacklight();
    logError(QStringLiteral("Measurement Error: %1").arg(code));
    unregisterListeners();
    mPhase = 3;
    emit sgMeasurementError(code);
}
