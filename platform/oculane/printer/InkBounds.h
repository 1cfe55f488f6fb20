#pragma once

#include "PrinterMath.h"

namespace oculane_printer {

// The device values a printer may be sent: every coverage in [0, its upper bound] and, for CMYK,
// the sum of the coverages at most the total ink limit (coverages 0-1, so 3.0 is 300 %).
class InkBounds
{
public:
    InkBounds() = default;
    InkBounds(int channels, double totalLimit, double blackUpper = 1.0);

    int channels() const { return mChannels; }
    double totalLimit() const { return mTotalLimit; }
    double upper(int channel) const { return mUpper[static_cast<std::size_t>(channel)]; }
    bool hasTotalLimit() const { return mTotalLimit < mChannels; }

    // The nearest allowed value (Euclidean).
    Device project(const Device& value) const;
    bool contains(const Device& value, double tolerance = 1e-9) const;
    double total(const Device& value) const;

private:
    int mChannels = 4;
    double mTotalLimit = 4.0;
    Device mUpper = {1.0, 1.0, 1.0, 1.0};
};

} // namespace oculane_printer
