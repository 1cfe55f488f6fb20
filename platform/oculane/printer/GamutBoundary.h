#pragma once

#include "ForwardTable.h"
#include "InkBounds.h"

#include <vector>

namespace oculane_printer {

// The printer's gamut in PCS Lab, as the largest chroma per lightness and hue band that a dense
// sampling of the allowed device values reaches; with the lightness of its deepest black.
class GamutBoundary
{
public:
    void build(const ForwardTable& table, const InkBounds& bounds);

    // Largest chroma at a lightness and hue (radians), interpolated between bands; 0 outside.
    double maxChroma(double lightness, double hue) const;
    double blackLightness() const { return mBlackL; }

private:
    static constexpr int kLightnessBands = 51; // 2 L* each
    static constexpr int kHueBands = 72;       // 5 degrees each

    double band(int l, int h) const;

    std::vector<double> mChroma;
    double mBlackL = 0.0;
};

} // namespace oculane_printer
