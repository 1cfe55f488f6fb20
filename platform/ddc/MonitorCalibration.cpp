/*
 * Adjusts a monitor's contrast, RGB gains and brightness by showing patches through the Measure
 * callback and changing controls through MonitorControls. precalibrate runs the steps in a fixed
 * order: contrast, then the white's chromaticity through the gains, then luminance through
 * brightness, then one last white measurement to grade the result. After every control change a
 * step waits settleMs and measures again. The first failed measurement sets mFailed, so every
 * later one fails at once.
 */
#include "MonitorCalibration.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace {
struct Xyz
{
    double X = 0.0, Y = 0.0, Z = 0.0;
};

// Computes X = xY/y and Z = (1-x-y)Y/y; for x 0.3127, y 0.3290 and Y 1 this gives about (0.950, 1,
// 1.089). A y of zero or below yields all zeros instead of a division.
Xyz toXyz(const dYxy& v)
{
    if (v.y <= 0.0)
        return {};
    return {v.x * v.Y / v.y, v.Y, (1.0 - v.x - v.y) * v.Y / v.y};
}

// Solves m * s = w for s (m's columns are the primaries); false when m is singular.
bool solve(const Xyz (&m)[3], const Xyz& w, double s[3])
{
    const double a = m[0].X, b = m[1].X, c = m[2].X;
    const double d = m[0].Y, e = m[1].Y, f = m[2].Y;
    const double g = m[0].Z, h = m[1].Z, i = m[2].Z;
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (std::fabs(det) < 1e-12)
        return false;
    s[0] = (w.X * (e * i - f * h) - b * (w.Y * i - f * w.Z) + c * (w.Y * h - e * w.Z)) / det;
    s[1] = (a * (w.Y * i - f * w.Z) - w.X * (d * i - f * g) + c * (d * w.Z - w.Y * g)) / det;
    s[2] = (a * (e * w.Z - w.Y * h) - b * (d * w.Z - w.Y * g) + w.X * (d * h - e * g)) / det;
    return true;
}

constexpr int NearWhite = 230;
constexpr int MaxWhiteRounds = 8;
constexpr int MaxLuminanceSteps = 12;
} // namespace

MonitorCalibration::MonitorCalibration(MonitorControls& controls, Measure measure)
    : mControls(controls), mMeasure(std::move(measure))
{
}

bool MonitorCalibration::measure(int red, int green, int blue, dYxy* out)
{
    // Once mFailed is set the callback is not called again, so a cancelled run stays cancelled for
    // the rest of this calibration.
    if (mFailed || !mMeasure(red, green, blue, out)) {
        mFailed = true;
        return false;
    }
    return true;
}

void MonitorCalibration::settle()
{
    if (mControls.settleMs() > 0)
        QThread::msleep(static_cast<unsigned long>(mControls.settleMs()));
}

QuentarDDC_Status_e MonitorCalibration::discover()
{
    double brightness = 0.0;
    std::array<double, 3> gains{};
    if (!mControls.readBrightness(&brightness) || !mControls.readGains(&gains))
        return QUENTAR_DDC_NOT_SUPPORTED;
    dYxy white, black;
    // Both patches are measured before the check below: white 100 with black 0.3 passes, while
    // white 10 with black 9 fails. A negative black counts as zero.
    if (!measure(255, 255, 255, &white) || !measure(0, 0, 0, &black))
        return QUENTAR_DDC_MEASURE_FAILED;
    // Off the screen the instrument sees the room, the same for both patches.
    if (white.Y < 1.0 || white.Y < 5.0 * std::max(black.Y, 0.0))
        return QUENTAR_DDC_INSTRUMENT_OFF;
    return QUENTAR_DDC_OK;
}

QuentarDDC_Status_e MonitorCalibration::adjustContrast()
{
    double contrast = 0.0;
    if (!mControls.readContrast(&contrast))
        return QUENTAR_DDC_NOT_SUPPORTED;
    // Near-white's share of white on a 2.2 display; much more means the top of the scale clips.
    const double expected = std::pow(NearWhite / 255.0, 2.2);
    // The expected share is (230/255)^2.2, about 0.797, so a step is taken only while near-white
    // exceeds about 0.847 of white. Contrast drops by 5 per step and never below 30. The loop ends
    // with OK when the ratio falls under the limit, when contrast reaches 30, or after 12 steps.
    for (int step = 0; step < 12; ++step) {
        dYxy white, near;
        if (!measure(255, 255, 255, &white) || !measure(NearWhite, NearWhite, NearWhite, &near))
            return QUENTAR_DDC_MEASURE_FAILED;
        if (white.Y <= 0.0 || near.Y / white.Y < expected + 0.05 || contrast <= 30.0)
            return QUENTAR_DDC_OK;
        contrast = std::max(30.0, contrast - 5.0);
        if (!mControls.setContrast(contrast))
            return QUENTAR_DDC_WRITE_REFUSED;
        settle();
    }
    return QUENTAR_DDC_OK;
}

QuentarDDC_Status_e MonitorCalibration::adjustWhite(double whiteX, double whiteY)
{
    std::array<double, 3> gains{};
    if (!mControls.readGains(&gains))
        return QUENTAR_DDC_NOT_SUPPORTED;
    // A channel switched off cannot be steered back from its measured primary.
    for (double& gain : gains)
        gain = std::max(gain, 5.0);
    dYxy primaries[3];
    if (!measure(255, 0, 0, &primaries[0]) || !measure(0, 255, 0, &primaries[1]) ||
        !measure(0, 0, 255, &primaries[2]))
        return QUENTAR_DDC_MEASURE_FAILED;
    // The primaries' chromaticities stay as the gains change; only their size does.
    Xyz basis[3];
    for (int c = 0; c < 3; ++c) {
        dYxy unit = primaries[c];
        unit.Y = 1.0;
        basis[c] = toXyz(unit);
    }
    // This is the mix of unit primaries that gives the target white at Y 1. A target outside the
    // primaries' triangle needs a negative amount and answers BAD_TARGET.
    const Xyz target = toXyz(dYxy{1.0, whiteX, whiteY});
    double wanted[3];
    if (!solve(basis, target, wanted) || wanted[0] <= 0.0 || wanted[1] <= 0.0 || wanted[2] <= 0.0)
        return QUENTAR_DDC_BAD_TARGET;
    // This is the largest current gain, after gains below 5 were raised to 5, and at least 50.
    // Each round rescales the new gains so that their largest equals top.
    const double top = std::max({gains[0], gains[1], gains[2], 50.0});
    for (int round = 0; round < MaxWhiteRounds; ++round) {
        dYxy white;
        if (!measure(255, 255, 255, &white))
            return QUENTAR_DDC_MEASURE_FAILED;
        if (std::hypot(white.x - whiteX, white.y - whiteY) < WhiteTolerance / 2.0)
            return QUENTAR_DDC_OK;
        double now[3];
        if (!solve(basis, toXyz(white), now) || now[0] <= 0.0 || now[1] <= 0.0 || now[2] <= 0.0)
            return QUENTAR_DDC_BAD_TARGET;
        std::array<double, 3> next{};
        double largest = 0.0;
        for (size_t c = 0; c < 3; ++c) {
            // Each channel's output is taken as proportional to its gain. Because the loop below
            // divides by the largest, only the ratios between channels matter, which is why wanted
            // at Y 1 can be set against now at the measured Y. Example: gains {80, 90, 100},
            // ratios {1.1, 1.0, 0.9} and top 100 give {88, 90, 90}; dividing by the largest, 90,
            // writes {97.8, 100, 100}.
            next[c] = gains[c] * wanted[c] / now[c];
            largest = std::max(largest, next[c]);
        }
        for (size_t c = 0; c < 3; ++c)
            next[c] = std::clamp(next[c] * top / largest, 0.0, 100.0);
        if (!mControls.setGains(next))
            return QUENTAR_DDC_WRITE_REFUSED;
        gains = next;
        settle();
    }
    // Running out of rounds still answers OK; the last measurement in precalibrate grades how
    // close the white came.
    return QUENTAR_DDC_OK;
}

QuentarDDC_Status_e MonitorCalibration::adjustLuminance(double luminance)
{
    auto luminanceAt = [this](double level, double* Y) -> QuentarDDC_Status_e {
        if (!mControls.setBrightness(level))
            return QUENTAR_DDC_WRITE_REFUSED;
        settle();
        dYxy white;
        if (!measure(255, 255, 255, &white))
            return QUENTAR_DDC_MEASURE_FAILED;
        *Y = white.Y;
        return QUENTAR_DDC_OK;
    };
    double low = 0.0, high = 100.0, lowY = 0.0, highY = 0.0;
    // If even full brightness falls more than 1 % short of the target, the brightness is left at
    // 100 and AT_MAXIMUM is returned.
    QuentarDDC_Status_e status = luminanceAt(high, &highY);
    if (status != QUENTAR_DDC_OK)
        return status;
    if (highY < luminance * (1.0 - LuminanceTolerance))
        return QUENTAR_DDC_ADJUSTED_AT_MAXIMUM;
    status = luminanceAt(low, &lowY);
    if (status != QUENTAR_DDC_OK)
        return status;
    // Likewise, if zero brightness is still more than 1 % too bright, the brightness is left at 0
    // and AT_MINIMUM is returned.
    if (lowY > luminance * (1.0 + LuminanceTolerance)) {
        return QUENTAR_DDC_ADJUSTED_AT_MINIMUM;
    }
    for (int step = 0; step < MaxLuminanceSteps; ++step) {
        // Interpolated inside the bracket, kept away from its ends so that the bracket shrinks.
        double level = low + (luminance - lowY) * (high - low) / std::max(highY - lowY, 1e-9);
        // Example: target 120, bracket 0..100 measuring 20..250, gives level = 100 * 100 / 230 =
        // 43.5, which lies inside the margins 5..95. The 1e-9 floor keeps a flat response from
        // dividing by zero.
        const double margin = (high - low) * 0.05;
        level = std::clamp(level, low + margin, high - margin);
        double Y = 0.0;
        status = luminanceAt(level, &Y);
        if (status != QUENTAR_DDC_OK)
            return status;
        if (std::fabs(Y - luminance) <= luminance * LuminanceTolerance)
            return QUENTAR_DDC_OK;
        if (Y < luminance) {
            low = level;
            lowY = Y;
        } else {
            high = level;
            highY = Y;
        }
        // A bracket narrower than 0.5 also answers OK, as does running out of steps, with the last
        // level left set.
        if (high - low < 0.5)
            return QUENTAR_DDC_OK;
    }
    return QUENTAR_DDC_OK;
}

QuentarDDC_Status_e MonitorCalibration::precalibrate(double luminance, double whiteX, double whiteY)
{
    // Either coordinate at zero or below, such as (-1, -1), keeps the native white and skips
    // adjustWhite. Otherwise the target must satisfy x + y < 1.
    const bool nativeWhite = whiteX <= 0.0 || whiteY <= 0.0;
    if (!nativeWhite && (whiteX >= 1.0 || whiteY >= 1.0 || whiteX + whiteY >= 1.0))
        return QUENTAR_DDC_BAD_TARGET;
    QuentarDDC_Status_e status = adjustContrast();
    if (status != QUENTAR_DDC_OK)
        return status;
    if (!nativeWhite) {
        status = adjustWhite(whiteX, whiteY);
        if (status != QUENTAR_DDC_OK)
            return status;
    }
    QuentarDDC_Status_e luminanceStatus = QUENTAR_DDC_OK;
    if (luminance > 0.0) {
        luminanceStatus = adjustLuminance(luminance);
        if (luminanceStatus != QUENTAR_DDC_OK && luminanceStatus != QUENTAR_DDC_ADJUSTED_AT_MAXIMUM &&
            luminanceStatus != QUENTAR_DDC_ADJUSTED_AT_MINIMUM)
            return luminanceStatus;
    }
    // AT_MAXIMUM and AT_MINIMUM return here, before the final white check, so they never become
    // ADJUSTED_NEAR.
    if (luminanceStatus != QUENTAR_DDC_OK)
        return luminanceStatus;
    if (!nativeWhite) {
        dYxy white;
        if (!measure(255, 255, 255, &white))
            return QUENTAR_DDC_MEASURE_FAILED;
        if (std::hypot(white.x - whiteX, white.y - whiteY) > WhiteTolerance)
            return QUENTAR_DDC_ADJUSTED_NEAR;
    }
    return QUENTAR_DDC_OK;
}
