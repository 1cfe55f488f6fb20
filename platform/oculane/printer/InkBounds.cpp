#include "InkBounds.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace oculane_printer {

InkBounds::InkBounds(int channels, double totalLimit, double blackUpper)
    // A device has at most kMaxChannels coverages; every loop below runs over mChannels of them.
    : mChannels(std::clamp(channels, 1, kMaxChannels)), mTotalLimit(std::max(totalLimit, 0.0))
{
    if (mChannels == 4) {
        mUpper[3] = clamp01(blackUpper);
    }
}

double InkBounds::total(const Device& value) const
{
    double sum = 0.0;
    for (int k = 0; k < mChannels; ++k) {
        sum += value[static_cast<std::size_t>(k)];
    }
    return sum;
}

Device InkBounds::project(const Device& value) const
{
    Device out{};
    for (int k = 0; k < mChannels; ++k) {
        out[static_cast<std::size_t>(k)] =
            std::clamp(value[static_cast<std::size_t>(k)], 0.0, mUpper[static_cast<std::size_t>(k)]);
    }
    if (!hasTotalLimit() || total(out) <= mTotalLimit) {
        return out;
    }
    // Shift every coverage down by the same amount (clipped at its bounds) until the sum fits: the
    // Euclidean projection onto the box cut by the limit's plane. The clipped sum is piecewise linear
    // in the shift, with kinks where a coverage reaches a bound; solve it exactly on its piece.
    std::array<double, 2 * kMaxChannels> kinks{};
    std::size_t kinkCount = 0;
    for (int k = 0; k < mChannels && k < kMaxChannels; ++k) {
        kinks[kinkCount++] = value[static_cast<std::size_t>(k)];
        kinks[kinkCount++] = value[static_cast<std::size_t>(k)] - mUpper[static_cast<std::size_t>(k)];
    }
    std::sort(kinks.begin(), kinks.begin() + static_cast<std::ptrdiff_t>(kinkCount));
    auto shifted = [&](double shift) {
        double sum = 0.0;
        for (int k = 0; k < mChannels; ++k) {
            sum += std::clamp(value[static_cast<std::size_t>(k)] - shift, 0.0,
                              mUpper[static_cast<std::size_t>(k)]);
        }
        return sum;
    };
    double low = kinks[0];
    double lowSum = shifted(low);
    double shift = kinks[kinkCount - 1];
    for (std::size_t i = 1; i < kinkCount; ++i) {
        const double high = kinks[i];
        const double highSum = shifted(high);
        if (highSum <= mTotalLimit) {
            shift =
                lowSum > highSum ? low + (lowSum - mTotalLimit) / (lowSum - highSum) * (high - low) : high;
            break;
        }
        low = high;
        lowSum = highSum;
    }
    for (int k = 0; k < mChannels; ++k) {
        out[static_cast<std::size_t>(k)] =
            std::clamp(value[static_cast<std::size_t>(k)] - shift, 0.0, mUpper[static_cast<std::size_t>(k)]);
    }
    return out;
}

bool InkBounds::contains(const Device& value, double tolerance) const
{
    for (int k = 0; k < mChannels; ++k) {
        const double v = value[static_cast<std::size_t>(k)];
        if (v < -tolerance || v > mUpper[static_cast<std::size_t>(k)] + tolerance) {
            return false;
        }
    }
    return !hasTotalLimit() || total(value) <= mTotalLimit + tolerance;
}

} // namespace oculane_printer
