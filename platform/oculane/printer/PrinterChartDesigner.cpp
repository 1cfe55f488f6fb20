/*
 * Designs the two measurement charts. firstChart() projects fixed patches into the ink bounds,
 * tops them up with Halton points already inside, rounds RGB to 8 bits and orders the result by
 * rough lightness. secondChart() tracks measured points, correction patches and candidates in
 * effective coverage, and weights each candidate by the leave-one-out error nearby. It then
 * greedily picks the largest weighted kernel posterior variance, and conditions on each pick with
 * a rank-one Cholesky update so later picks move elsewhere.
 */
#include "PrinterChartDesigner.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace oculane_printer {

namespace {

// Offset 0 uses the first four primes and offset 4 the last four, so channels + offset must stay
// at most 8.
constexpr int kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19};
constexpr int kUniformCandidates = 1500;
constexpr int kSeparatedCandidates = 400;
constexpr double kTooClose = 0.04; // effective-coverage distance at which a correction patch adds nothing

double radicalInverse(int index, int base)
{
    // The base-b digits of the index are mirrored behind the point. Example: 6 is 110 in base 2,
    // giving 0.011 = 0.375.
    double fraction = 1.0;
    double result = 0.0;
    while (index > 0) {
        fraction /= base;
        result += fraction * (index % base);
        index /= base;
    }
    return result;
}

// Point index of the Halton sequence in the given dimensions, starting at prime offset.
Device halton(int index, int channels, int offset)
{
    Device out{};
    for (int k = 0; k < channels; ++k) {
        out[static_cast<std::size_t>(k)] = radicalInverse(index, kPrimes[k + offset]);
    }
    return out;
}

double distance(const Device& a, const Device& b, int channels)
{
    // The sum runs over the first channels only, so the unused fourth entry of RGB patches never
    // counts.
    double sum = 0.0;
    for (int k = 0; k < channels; ++k) {
        const double d = a[static_cast<std::size_t>(k)] - b[static_cast<std::size_t>(k)];
        sum += d * d;
    }
    return std::sqrt(sum);
}

void addUnique(std::vector<Device>& patches, const Device& patch, int channels)
{
    // Projection can send distinct patches to the same point, and this 1e-6 test drops such
    // repeats at a cost linear in the chart size.
    for (const Device& existing : patches) {
        if (distance(existing, patch, channels) < 1e-6) {
            return;
        }
    }
    patches.push_back(patch);
}

// RGB patches are printed as 8-bit values: coverages on that grid, rounded toward less ink so
// that the ink limit still holds.
void quantiseRgb(std::vector<Device>& patches, int channels)
{
    if (channels != 3) {
        return;
    }
    for (Device& patch : patches) {
        for (int k = 0; k < 3; ++k) {
            double& value = patch[static_cast<std::size_t>(k)];
            // Example: 0.5 gives floor(127.5) = 127, that is 0.498. The 1e-9 keeps exact grid
            // values such as 1.0 from dropping a step through rounding error.
            value = std::floor(value * 255.0 + 1e-9) / 255.0;
        }
    }
}

} // namespace

double PrinterChartDesigner::roughLightness(const Device& coverage, int channels)
{
    // How much of the light each solid ink takes away from the paper, roughly.
    constexpr double absorption[kMaxChannels] = {0.55, 0.75, 0.12, 0.95};
    // Bare paper starts at Y 0.9, and each ink multiplies by what it lets through. With no ink, L
    // = 116 · ∛0.9 − 16 ≈ 96.
    double y = 0.9;
    for (int k = 0; k < channels; ++k) {
        y *= 1.0 - absorption[k] * clamp01(coverage[static_cast<std::size_t>(k)]);
    }
    return 116.0 * labF(y) - 16.0;
}

void PrinterChartDesigner::orderForReading(std::vector<Device>& patches, const std::vector<double>& lightness)
{
    std::vector<std::size_t> order(patches.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps equal lightnesses in input order. lightness needs an entry for every
    // patch.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lightness[a] > lightness[b]; });
    // The lighter half and the darker half, interleaved: every neighbour is half the chart apart.
    const std::size_t half = (order.size() + 1) / 2;
    std::vector<Device> ordered;
    ordered.reserve(patches.size());
    for (std::size_t i = 0; i < half; ++i) {
        ordered.push_back(patches[order[i]]);
        if (half + i < order.size()) {
            ordered.push_back(patches[order[half + i]]);
        }
    }
    patches = std::move(ordered);
}

std::vector<Device> PrinterChartDesigner::firstChart(int channels, double inkLimit)
{
    // The black upper bound keeps its default of 1.0 here, so only the total limit restricts.
    const InkBounds bounds(channels, inkLimit);
    std::vector<Device> patches;
    // Each fixed patch is projected, not rejected, so overprints such as four solids land on the
    // ink limit.
    auto add = [&](const Device& patch) { addUnique(patches, bounds.project(patch), channels); };
    // Paper and every overprint of solids: the model's primaries.
    for (int corner = 0; corner < (1 << channels); ++corner) {
        Device patch{};
        for (int k = 0; k < channels; ++k) {
            patch[static_cast<std::size_t>(k)] = (corner >> k) & 1 ? 1.0 : 0.0;
        }
        add(patch);
    }
    if (channels == 4) {
        // Tone ramps of each ink, greys of the three colours, pairs, and black under colour.
        for (int k = 0; k < 4; ++k) {
            for (double level : {0.12, 0.3, 0.5, 0.75}) {
                Device patch{};
                patch[static_cast<std::size_t>(k)] = level;
                add(patch);
            }
        }
        for (double level : {0.25, 0.5, 0.75}) {
            add({level, level, level, 0.0});
        }
        add({0.5, 0.5, 0.0, 0.0});
        add({0.5, 0.0, 0.5, 0.0});
        add({0.0, 0.5, 0.5, 0.0});
        add({0.5, 0.5, 0.5, 0.5});
    } else {
        for (int k = 0; k < 3; ++k) {
            for (double level : {0.2, 0.4, 0.6, 0.8}) {
                Device patch{};
                patch[static_cast<std::size_t>(k)] = level;
                add(patch);
            }
        }
        for (double level : {0.1, 0.25, 0.4, 0.55, 0.7, 0.85}) {
            add({level, level, level, 0.0});
        }
        add({0.5, 0.5, 0.0, 0.0});
        add({0.5, 0.0, 0.5, 0.0});
        add({0.0, 0.5, 0.5, 0.0});
        add({1.0, 1.0, 0.5, 0.0});
        add({1.0, 0.5, 1.0, 0.0});
        add({0.5, 1.0, 1.0, 0.0});
        // RGB drivers separate the shadows their own way (black, ink limiting): more of them.
        add({0.93, 0.93, 0.93, 0.0});
        add({1.0, 0.8, 0.8, 0.0});
        add({0.8, 1.0, 0.8, 0.0});
        add({0.8, 0.8, 1.0, 0.0});
    }
    // The rest spread evenly over the allowed device values.
    for (int index = 1; static_cast<int>(patches.size()) < kChartSize && index < 100000; ++index) {
        const Device patch = halton(index, channels, 0);
        if (bounds.contains(patch)) {
            addUnique(patches, patch, channels);
        }
    }
    // Rounding comes before the lightness estimate, so ordering sees the values that will be
    // printed.
    quantiseRgb(patches, channels);
    std::vector<double> lightness;
    for (const Device& patch : patches) {
        lightness.push_back(roughLightness(patch, channels));
    }
    orderForReading(patches, lightness);
    return patches;
}

std::vector<Device> PrinterChartDesigner::secondChart(const PrinterCharacterization& firstPass,
                                                      const std::vector<PrinterSample>& measured,
                                                      const std::vector<Triple>& corrections, double inkLimit,
                                                      int count)
{
    const int channels = firstPass.channels();
    const PrinterModel& model = firstPass.model();
    const ResidualCorrection& residual = model.correction();
    const InkBounds bounds(channels, inkLimit);
    // Without a fitted correction these defaults are 0.25 and 0.05. Otherwise the correction's own
    // length scale and noise ratio are used, clamped.
    const double length = residual.isEmpty() ? 0.25 : std::clamp(residual.lengthScale(), 0.15, 0.35);
    const double noise = residual.isEmpty() ? 0.05 : std::clamp(residual.noiseRatio(), 0.01, 0.1);

    // Tracked points, in effective coverages: the measured ones, then the chosen correction
    // patches, then the candidates.
    std::vector<Device> tracked;
    for (const PrinterSample& sample : measured) {
        // Indices of tracked: [0, measuredCount) are measured, then come the accepted corrections
        // up to fixedCount, then the candidates, with tracked[t] matching candidates[t −
        // fixedCount].
        tracked.push_back(model.effective(sample.coverage.data()));
    }
    const std::size_t measuredCount = tracked.size();

    std::vector<Device> chosen;
    for (const Triple& lab : corrections) {
        if (static_cast<int>(chosen.size()) >= count) {
            break;
        }
        // Each correction colour is separated as the first-pass profile would print it, then
        // projected into this chart's bounds. It is skipped within kTooClose of any measured or
        // already chosen point.
        const Device coverage = bounds.project(firstPass.separation().separate(lab, nullptr).coverage);
        const Device effective = model.effective(coverage.data());
        bool known = false;
        for (const Device& point : tracked) {
            known = known || distance(point, effective, channels) < kTooClose;
        }
        if (!known) {
            chosen.push_back(coverage);
            tracked.push_back(effective);
        }
    }
    const std::size_t fixedCount = tracked.size();

    std::vector<Device> candidates;
    // Uniform candidates are Halton points inside the bounds, at most 1500, with the index capped
    // at 200000.
    for (int index = 1; static_cast<int>(candidates.size()) < kUniformCandidates && index < 200000; ++index) {
        const Device patch = halton(index, channels, 0);
        if (bounds.contains(patch)) {
            candidates.push_back(patch);
        }
    }
    if (channels == 4) {
        // Mixes as the profile's separation makes them: where its colours will be printed.
        const PrinterSeparation& separation = firstPass.separation();
        for (int index = 1; index <= kSeparatedCandidates; ++index) {
            // The start is projected into the separation's own bounds, turned into Lab by the
            // forward table and separated again from that start, so the candidate carries the
            // profile's black generation. Offset 4 keeps these points apart from the uniform ones.
            const Device start = separation.bounds().project(halton(index, channels, 4));
            const Triple lab = firstPass.table().value(start.data());
            candidates.push_back(bounds.project(separation.separate(lab, &start).coverage));
        }
    }
    for (const Device& candidate : candidates) {
        tracked.push_back(model.effective(candidate.data()));
    }

    // How badly the model predicted measurements near each candidate (leave-one-out).
    const std::vector<Triple>& loo = residual.leaveOneOutResiduals();
    double meanError = 0.0;
    std::vector<double> errors(measuredCount, 0.0);
    // Measured points past the end of the leave-one-out list keep error 0 but still count in the
    // mean.
    for (std::size_t i = 0; i < measuredCount && i < loo.size(); ++i) {
        errors[i] = std::sqrt(loo[i][0] * loo[i][0] + loo[i][1] * loo[i][1] + loo[i][2] * loo[i][2]);
        meanError += errors[i];
    }
    meanError = measuredCount > 0 ? meanError / static_cast<double>(measuredCount) : 0.0;
    std::vector<double> weight(tracked.size(), 1.0);
    for (std::size_t t = fixedCount; t < tracked.size(); ++t) {
        double sum = 0.0;
        // The 1e-9 keeps the division finite when every kernel value is zero.
        double total = 1e-9;
        for (std::size_t i = 0; i < measuredCount; ++i) {
            const double k =
                ResidualCorrection::kernel(tracked[t].data(), tracked[i].data(), channels, length);
            sum += k * errors[i];
            total += k;
        }
        // Example: mean error 1.0 and a kernel-weighted local error of 3.0 give (1 + 3)² = 16.
        // Fixed points keep weight 1, which the selection never reads.
        const double local = std::max(meanError, 0.2) + sum / total;
        weight[t] = local * local;
    }

    // Posterior variance of every tracked point, updated as points join (incremental Cholesky).
    std::vector<double> variance(tracked.size(), 1.0);
    std::vector<std::vector<double>> columns;
    // The column of p is its kernel row minus its projections on earlier columns, divided by
    // √(variance of p + noise). Subtracting its square from each variance conditions every point
    // on p, so columns must be added in the order the points join.
    auto condition = [&](std::size_t p) {
        const double own = variance[p] + noise;
        std::vector<double> column(tracked.size());
        for (std::size_t t = 0; t < tracked.size(); ++t) {
            double covariance =
                ResidualCorrection::kernel(tracked[t].data(), tracked[p].data(), channels, length);
            for (const std::vector<double>& previous : columns) {
                covariance -= previous[t] * previous[p];
            }
            column[t] = covariance / std::sqrt(own);
        }
        for (std::size_t t = 0; t < tracked.size(); ++t) {
            // The floor at 0 absorbs rounding.
            variance[t] = std::max(variance[t] - column[t] * column[t], 0.0);
        }
        columns.push_back(std::move(column));
    };
    // Measured points and accepted corrections are conditioned first, so candidate variances start
    // from what is already known.
    for (std::size_t p = 0; p < fixedCount; ++p) {
        condition(p);
    }
    std::vector<bool> taken(tracked.size(), false);
    while (static_cast<int>(chosen.size()) < count) {
        std::size_t best = tracked.size();
        double bestScore = -1.0;
        for (std::size_t t = fixedCount; t < tracked.size(); ++t) {
            const double score = variance[t] * weight[t];
            // taken excludes a candidate after it is chosen, since conditioning lowers its
            // variance but not to zero.
            if (!taken[t] && score > bestScore) {
                bestScore = score;
                best = t;
            }
        }
        // The loop ends with fewer than count patches once every candidate is taken.
        if (best == tracked.size()) {
            break;
        }
        taken[best] = true;
        chosen.push_back(candidates[best - fixedCount]);
        condition(best);
    }

    quantiseRgb(chosen, channels);
    std::vector<double> lightness;
    for (const Device& patch : chosen) {
        // Once a model exists, its predicted lightness replaces roughLightness() for ordering.
        lightness.push_back(model.lab(patch.data())[0]);
    }
    orderForReading(chosen, lightness);
    return chosen;
}

} // namespace oculane_printer
