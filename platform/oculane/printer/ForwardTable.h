#pragma once

#include "PrinterMath.h"

#include <functional>
#include <vector>

namespace oculane_printer {

// The device-to-PCS table of a printer profile: the model sampled on an even grid of effective
// coverages, reached from the requested coverages through per-ink tone curves. It interpolates the
// way lcms2 evaluates such a table (tetrahedral in three inputs; with four, linear along the first
// and tetrahedral in the other three), so that separations computed on it agree with the profile.
class ForwardTable
{
public:
    // The value at a node: its grid indices and its effective coverages.
    using Sampler = std::function<Triple(const int* node, const double* effective)>;
    using Curve = std::function<double(int channel, double coverage)>;

    // Samples the grid (gridPoints per channel) and tabulates the tone curves.
    void build(int channels, int gridPoints, const Sampler& sampler, const Curve& curve);

    int channels() const { return mChannels; }
    int gridPoints() const { return mGrid; }
    // Node values, first channel slowest, three values a node.
    const std::vector<double>& nodes() const { return mNodes; }
    // Tabulated tone curve of a channel: kCurveEntries values from 0 to 1.
    const std::vector<double>& curve(int channel) const { return mCurves[static_cast<std::size_t>(channel)]; }
    static constexpr int kCurveEntries = 1024;

    double effective(int channel, double coverage) const;
    Triple value(const double* coverage) const;
    Triple valueOfEffective(const double* effective) const;

private:
    Triple interpolate3(const double* effective, std::size_t base, std::size_t strideX, std::size_t strideY,
                        std::size_t strideZ) const;

    int mChannels = 0;
    int mGrid = 0;
    std::vector<double> mNodes;
    std::vector<std::vector<double>> mCurves;
};

} // namespace oculane_printer
