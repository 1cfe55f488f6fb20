/*
 * Estimates the printer's gamut boundary and its darkest lightness from the forward table. build
 * samples an even device grid, with 11 levels per channel for four channels and 21 otherwise. It
 * moves each point into the ink bounds, evaluates it, and keeps the largest chroma seen in each
 * 2-L* by 5-degree band. It then fills the bands no sample reached by interpolating along each
 * lightness row's hue circle. maxChroma reads the bands bilinearly, and returns 0 until build has
 * run.
 */
#include "GamutBoundary.h"

#include <algorithm>
#include <cmath>

namespace oculane_printer {

namespace {

constexpr double kTwoPi = 6.283185307179586;

} // namespace

void GamutBoundary::build(const ForwardTable& table, const InkBounds& bounds)
{
    const int channels = table.channels();
    // This gives 11^4 = 14641 samples for four channels and 21^3 = 9261 for three.
    const int levels = channels == 4 ? 11 : 21;
    // A value of -1 marks a band that no sample has reached yet.
    mChroma.assign(static_cast<std::size_t>(kLightnessBands * kHueBands), -1.0);
    mBlackL = 100.0;
    int total = 1;
    for (int k = 0; k < channels; ++k) {
        total *= levels;
    }
    for (int index = 0; index < total; ++index) {
        Device device{};
        int rest = index;
        for (int k = channels - 1; k >= 0; --k) {
            device[static_cast<std::size_t>(k)] = static_cast<double>(rest % levels) / (levels - 1);
            rest /= levels;
        }
        device = bounds.project(device);
        const Triple lab = table.value(device.data());
        mBlackL = std::min(mBlackL, lab[0]);
        const int l = std::clamp(static_cast<int>(std::lround(lab[0] / 2.0)), 0, kLightnessBands - 1);
        double hue = std::atan2(lab[2], lab[1]);
        if (hue < 0.0) {
            hue += kTwoPi;
        }
        // atan2 is shifted into [0, 2π), so each hue band covers 5 degrees; a hue of 100 degrees
        // lands in band 20.
        const int h = std::clamp(static_cast<int>(hue / kTwoPi * kHueBands), 0, kHueBands - 1);
        double& slot = mChroma[static_cast<std::size_t>(l * kHueBands + h)];
        slot = std::max(slot, std::hypot(lab[1], lab[2]));
    }
    // Bands the sampling missed take the circular interpolation of their lightness row.
    for (int l = 0; l < kLightnessBands; ++l) {
        double* row = &mChroma[static_cast<std::size_t>(l * kHueBands)];
        std::vector<int> filled;
        for (int h = 0; h < kHueBands; ++h) {
            if (row[h] >= 0.0) {
                filled.push_back(h);
            }
        }
        // A lightness row that no sample reached reports chroma 0 at every hue.
        if (filled.empty()) {
            std::fill(row, row + kHueBands, 0.0);
            continue;
        }
        for (int h = 0; h < kHueBands; ++h) {
            if (row[h] >= 0.0) {
                continue;
            }
            // The defaults wrap around the circle: a gap before the first filled band, or after
            // the last, interpolates across 0 degrees.
            int before = filled.back() - kHueBands;
            int after = filled.front() + kHueBands;
            for (int f : filled) {
                if (f < h) {
                    before = f;
                } else if (f > h) {
                    after = f;
                    break;
                }
            }
            const double left = row[(before + kHueBands) % kHueBands];
            const double right = row[after % kHueBands];
            const double t = static_cast<double>(h - before) / (after - before);
            // Stored as -(value) - 1, which is always negative because chroma is never below 0; 40
            // is kept as -41 and restored by the next loop.
            row[h] = -(left + (right - left) * t) - 1.0; // marked, resolved below
        }
        for (int h = 0; h < kHueBands; ++h) {
            if (row[h] < 0.0) {
                row[h] = -row[h] - 1.0;
            }
        }
    }
}

double GamutBoundary::band(int l, int h) const
{
    l = std::clamp(l, 0, kLightnessBands - 1);
    // Hue indices wrap, so 72 reads band 0 and -1 reads band 71.
    h = ((h % kHueBands) + kHueBands) % kHueBands;
    return mChroma[static_cast<std::size_t>(l * kHueBands + h)];
}

double GamutBoundary::maxChroma(double lightness, double hue) const
{
    if (mChroma.empty()) {
        return 0.0;
    }
    const double lPosition = std::clamp(lightness / 2.0, 0.0, kLightnessBands - 1.0);
    // l is capped at 49 so that l + 1 is still a band.
    const int l = std::min(static_cast<int>(lPosition), kLightnessBands - 2);
    const double tl = lPosition - l;
    // Band h is centred at (h + 0.5) × 5 degrees, hence the -0.5. A hue of 2.5 degrees sits
    // exactly on band 0, and a hue of 0 wraps to 71.5, halfway between band 71 and band 0.
    double hPosition = hue / kTwoPi * kHueBands - 0.5;
    hPosition -= std::floor(hPosition / kHueBands) * kHueBands;
    const int h = static_cast<int>(hPosition);
    const double th = hPosition - h;
    const double low = band(l, h) * (1.0 - th) + band(l, h + 1) * th;
    const double high = band(l + 1, h) * (1.0 - th) + band(l + 1, h + 1) * th;
    return low * (1.0 - tl) + high * tl;
}

} // namespace oculane_printer
