/*
 * Builds 16-bit per-channel calibration ramps for a display model. The target white chromaticity
 * comes from the display's native white or from the settings, and the brightest luminance the
 * display reaches there is found by bisection, optionally capped by a target luminance. Each ramp
 * step aims at a point between black and that white along the tone curve, which is inverted
 * through the model to linear channel light and then through each channel curve to a drive value.
 * Calibration::drive and forward replay the ramps.
 */
#include "DisplayCalibration.h"

#include <algorithm>
#include <cmath>

namespace oculane_display {

namespace {

// Lets rounding noise just outside the 0 to 1 light range still count as reachable.
constexpr double kRangeTolerance = 1e-9;

bool reachable(const DisplayModel& model, const Vec3& xyz, Vec3& light)
{
    if (!model.inverseLinear(xyz, light)) {
        return false;
    }
    for (double l : light) {
        if (l > 1.0 + kRangeTolerance || l < -kRangeTolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

double Calibration::drive(int channel, double value) const
{
    const std::vector<uint16_t>& ramp = ramps[static_cast<std::size_t>(channel)];
    if (ramp.size() < 2) {
        return std::clamp(value, 0.0, 1.0);
    }
    const double position = std::clamp(value, 0.0, 1.0) * static_cast<double>(ramp.size() - 1);
    const std::size_t below = std::min(static_cast<std::size_t>(position), ramp.size() - 2);
    const double fraction = position - static_cast<double>(below);
    return (ramp[below] * (1.0 - fraction) + ramp[below + 1] * fraction) / 65535.0;
}

Vec3 Calibration::forward(const DisplayModel& model, const Vec3& values) const
{
    return model.forward({drive(0, values[0]), drive(1, values[1]), drive(2, values[2])});
}

// With gamma 2.2, an input of 0.5 gives about 0.218 of the span from black to white.
double toneTarget(const ProfileSettings& settings, double value)
{
    const double v = std::clamp(value, 0.0, 1.0);
    if (settings.srgbCurve) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return std::pow(v, settings.gamma);
}

void targetChromaticity(const DisplayModel& model, const ProfileSettings& settings, double& x, double& y)
{
    if (settings.whiteKind == WhiteKind::Native) {
        const Vec3 white = model.white();
        const double sum = white[0] + white[1] + white[2];
        x = white[0] / sum;
        y = white[1] / sum;
        return;
    }
    x = settings.whiteX;
    y = settings.whiteY;
}

// Bisects 60 times between 0 and 1.5 times the native white luminance, keeping the largest
// luminance at which no channel needs more than full light. Returns 0 when the chromaticity has no
// positive luminance or lies outside the gamut.
double maximumLuminanceAt(const DisplayModel& model, double x, double y)
{
    const Vec3 unit = xyzOfChromaticity(x, y, 1.0);
    if (!(unit[1] > 0.0)) {
        return 0.0;
    }
    // Channel light grows with luminance: the top is where the first channel reaches full drive.
    auto withinTop = [&](double luminance, Vec3& light) {
        return model.inverseLinear(scale(unit, luminance), light) &&
               std::max({light[0], light[1], light[2]}) <= 1.0 + kRangeTolerance;
    };
    Vec3 light{};
    double low = 0.0;
    double high = model.white()[1] * 1.5;
    for (int i = 0; i < 60; ++i) {
        const double middle = 0.5 * (low + high);
        if (withinTop(middle, light)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    // A chromaticity outside the display's gamut needs negative light somewhere.
    if (!reachable(model, scale(unit, low), light)) {
        return 0.0;
    }
    return low;
}

bool computeCalibration(const DisplayModel& model, const ProfileSettings& settings, Calibration& calibration)
{
    double x = 0.0;
    double y = 0.0;
    targetChromaticity(model, settings, x, y);
    calibration.maximumLuminance = maximumLuminanceAt(model, x, y);
    // Fails when the reachable white is no brighter than black, since the ramps would have no
    // span.
    if (!(calibration.maximumLuminance > model.black()[1])) {
        return false;
    }
    double luminance = calibration.maximumLuminance;
    // A target luminance only lowers the white, and only when it lies above black.
    if (settings.hitTargetLuminance && settings.targetLuminance > model.black()[1]) {
        luminance = std::min(luminance, settings.targetLuminance);
    }
    calibration.targetWhite = xyzOfChromaticity(x, y, luminance);

    const Vec3 black = model.black();
    const Vec3 span = subtract(calibration.targetWhite, black);
    for (auto& ramp : calibration.ramps) {
        ramp.assign(Calibration::kRampSize, 0);
    }
    std::array<double, 3> previous = {0.0, 0.0, 0.0};
    Vec3 light = {0.0, 0.0, 0.0};
    // Entry 0 stays at zero drive. The running maximum in previous keeps each ramp non-decreasing
    // even where the inverted model dips.
    for (int i = 1; i < Calibration::kRampSize; ++i) {
        const double value = static_cast<double>(i) / (Calibration::kRampSize - 1);
        const Vec3 target = add(black, scale(span, toneTarget(settings, value)));
        if (!model.inverseLinear(target, light)) {
            return false;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // Light is clamped before the curve inverse because the model inverse may return
            // values just outside 0 to 1.
            const double drive = model.curves[c].inverse(std::clamp(light[c], 0.0, 1.0));
            previous[c] = std::max(previous[c], drive);
            calibration.ramps[c][static_cast<std::size_t>(i)] =
                static_cast<uint16_t>(std::lround(std::clamp(previous[c], 0.0, 1.0) * 65535.0));
        }
    }
    return true;
}

} // namespace oculane_display
