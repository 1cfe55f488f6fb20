/*
 * Builds and evaluates a table that maps device coverages to three output values. build calls the
 * sampler once per grid node and stores the results with the first channel varying slowest. It
 * also tabulates each channel's tone curve at kCurveEntries points. value passes each coverage
 * through effective, which interpolates linearly in that curve. valueOfEffective then finds the
 * grid cell and interpolates: tetrahedrally for three channels, or as two tetrahedral slices
 * blended along the first channel for four. build must run before any lookup, because the lookups
 * index mNodes and mCurves without checks.
 */
#include "ForwardTable.h"

#include <algorithm>

namespace oculane_printer {

void ForwardTable::build(int channels, int gridPoints, const Sampler& sampler, const Curve& curve)
{
    mChannels = channels;
    mGrid = gridPoints;
    // The node count is gridPoints raised to the channel count; for example 17^4 = 83521 nodes,
    // each holding three doubles.
    std::size_t total = 1;
    for (int k = 0; k < channels; ++k) {
        total *= static_cast<std::size_t>(gridPoints);
    }
    mNodes.assign(total * 3, 0.0);
    double effective[kMaxChannels] = {};
    int node[kMaxChannels] = {};
    for (std::size_t index = 0; index < total; ++index) {
        std::size_t rest = index;
        // Decodes the flat index with the last channel fastest. With a grid of 3 and three
        // channels, index 5 becomes node (0, 1, 2), the same layout valueOfEffective addresses.
        for (int k = channels - 1; k >= 0; --k) {
            node[k] = static_cast<int>(rest % static_cast<std::size_t>(gridPoints));
            // Nodes are evenly spaced from 0 to 1, so gridPoints must be at least 2.
            effective[k] = static_cast<double>(node[k]) / (gridPoints - 1);
            rest /= static_cast<std::size_t>(gridPoints);
        }
        const Triple value = sampler(node, effective);
        std::copy(value.begin(), value.end(), mNodes.begin() + static_cast<std::ptrdiff_t>(index * 3));
    }
    // Each curve is sampled at 1024 evenly spaced coverages, from 0 to 1 inclusive.
    mCurves.assign(static_cast<std::size_t>(channels), std::vector<double>(kCurveEntries));
    for (int k = 0; k < channels; ++k) {
        for (int i = 0; i < kCurveEntries; ++i) {
            mCurves[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] =
                clamp01(curve(k, static_cast<double>(i) / (kCurveEntries - 1)));
        }
    }
}

double ForwardTable::effective(int channel, double coverage) const
{
    const std::vector<double>& table = mCurves[static_cast<std::size_t>(channel)];
    const double position = clamp01(coverage) * (kCurveEntries - 1);
    // Capping i at 1022 makes coverage 1 use the last segment with t = 1 instead of reading past
    // the end. Coverage 0.5 gives position 511.5, so i = 511 and t = 0.5.
    const int i = std::min(static_cast<int>(position), kCurveEntries - 2);
    const double t = position - i;
    return table[static_cast<std::size_t>(i)] * (1.0 - t) + table[static_cast<std::size_t>(i + 1)] * t;
}

Triple ForwardTable::value(const double* coverage) const
{
    double effectiveValues[kMaxChannels] = {};
    for (int k = 0; k < mChannels; ++k) {
        effectiveValues[k] = effective(k, coverage[k]);
    }
    return valueOfEffective(effectiveValues);
}

Triple ForwardTable::interpolate3(const double* fractions, std::size_t base, std::size_t strideX,
                                  std::size_t strideY, std::size_t strideZ) const
{
    // Kuhn's tetrahedra: walk from the base corner along the axes in order of falling fraction.
    const double rx = fractions[0];
    const double ry = fractions[1];
    const double rz = fractions[2];
    std::size_t order[3];
    double r[3];
    // The six branches cover the six orderings of the three fractions. When fractions tie,
    // whichever matching branch comes first gives the same point.
    if (rx >= ry && ry >= rz) {
        order[0] = strideX, order[1] = strideY, order[2] = strideZ, r[0] = rx, r[1] = ry, r[2] = rz;
    } else if (rx >= rz && rz >= ry) {
        order[0] = strideX, order[1] = strideZ, order[2] = strideY, r[0] = rx, r[1] = rz, r[2] = ry;
    } else if (rz >= rx && rx >= ry) {
        order[0] = strideZ, order[1] = strideX, order[2] = strideY, r[0] = rz, r[1] = rx, r[2] = ry;
    } else if (ry >= rx && rx >= rz) {
        order[0] = strideY, order[1] = strideX, order[2] = strideZ, r[0] = ry, r[1] = rx, r[2] = rz;
    } else if (ry >= rz && rz >= rx) {
        order[0] = strideY, order[1] = strideZ, order[2] = strideX, r[0] = ry, r[1] = rz, r[2] = rx;
    } else {
        order[0] = strideZ, order[1] = strideY, order[2] = strideX, r[0] = rz, r[1] = ry, r[2] = rx;
    }
    // v0 to v3 step from the base corner along one axis stride at a time; v3 is always the cell's
    // opposite corner.
    const double* v0 = &mNodes[base * 3];
    const double* v1 = &mNodes[(base + order[0]) * 3];
    const double* v2 = &mNodes[(base + order[0] + order[1]) * 3];
    const double* v3 = &mNodes[(base + order[0] + order[1] + order[2]) * 3];
    Triple out{};
    for (int c = 0; c < 3; ++c) {
        // For rx = 0.5, ry = 0.2, rz = 0 this is v0 + 0.5(v1 - v0) + 0.2(v2 - v1), which stays
        // within the cell's tetrahedron.
        out[static_cast<std::size_t>(c)] =
            v0[c] + (v1[c] - v0[c]) * r[0] + (v2[c] - v1[c]) * r[1] + (v3[c] - v2[c]) * r[2];
    }
    return out;
}

Triple ForwardTable::valueOfEffective(const double* effectiveValues) const
{
    int cell[kMaxChannels] = {};
    double fraction[kMaxChannels] = {};
    for (int k = 0; k < mChannels; ++k) {
        const double position = clamp01(effectiveValues[k]) * (mGrid - 1);
        // Capping the cell at mGrid - 2 puts an effective value of 1 in the last cell with
        // fraction 1, so cell + 1 stays on the grid.
        cell[k] = std::min(static_cast<int>(position), mGrid - 2);
        fraction[k] = position - cell[k];
    }
    const std::size_t grid = static_cast<std::size_t>(mGrid);
    if (mChannels == 3) {
        const std::size_t base =
            (static_cast<std::size_t>(cell[0]) * grid + static_cast<std::size_t>(cell[1])) * grid +
            static_cast<std::size_t>(cell[2]);
        // The strides grid², grid and 1 match channels 0, 1 and 2 in the first-slowest layout.
        return interpolate3(fraction, base, grid * grid, grid, 1);
    }
    // One step of the first of four channels skips a whole three-channel cube of grid³ nodes.
    const std::size_t slice = grid * grid * grid;
    const std::size_t base =
        static_cast<std::size_t>(cell[0]) * slice +
        (static_cast<std::size_t>(cell[1]) * grid + static_cast<std::size_t>(cell[2])) * grid +
        static_cast<std::size_t>(cell[3]);
    // fraction + 1 hands over the fractions of channels 1 to 3. low lies at cell[0] and high one
    // slice further on.
    const Triple low = interpolate3(fraction + 1, base, grid * grid, grid, 1);
    const Triple high = interpolate3(fraction + 1, base + slice, grid * grid, grid, 1);
    Triple out{};
    // The two slices are blended linearly by the first channel's fraction.
    for (int c = 0; c < 3; ++c) {
        out[static_cast<std::size_t>(c)] =
            low[static_cast<std::size_t>(c)] +
            (high[static_cast<std::size_t>(c)] - low[static_cast<std::size_t>(c)]) * fraction[0];
    }
    return out;
}

} // namespace oculane_printer
