/*
 * Inverts a forward table: for a Lab target it searches for device coverages inside the ink bounds
 * whose predicted Lab is nearest, with a penalty drawing CMYK black toward the rule's aim. The
 * constructor samples the device cube on a coarse grid once and caches each sample's Lab and black
 * in four flat runs. separate refines from the caller's neighbour first and returns early when
 * that lands close enough. Otherwise it scans the cached samples for the lowest cost, refines from
 * that sample too, and keeps whichever result ends cheaper. The table is held by reference and
 * must outlive the object.
 */
#include "PrinterSeparation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oculane_printer {

namespace {

// Squared in the cost: black 0.1 from its aim costs 0.15 squared, as much as a Lab miss of 0.15.
constexpr double kBlackWeight = 1.5; // Lab units per unit of black away from the aim
constexpr int kIterations = 25;
// Compared with the plain Lab distance of the result, not with the cost that includes the black
// term.
constexpr double kGoodEnough = 0.02; // Lab distance at which a neighbour's answer is kept

} // namespace

// The rule is dropped unless there are four channels, so RGB always gets aim -1 and no black term.
PrinterSeparation::PrinterSeparation(const ForwardTable& table, const InkBounds& bounds,
                                     const BlackGenerationRule* rule, double blackL)
    : mTable(table), mBounds(bounds), mRule(table.channels() == 4 ? rule : nullptr), mBlackL(blackL),
      mChannels(table.channels())
{
    // 5^4 = 625 samples for CMYK and 9^3 = 729 for RGB, so both scans cost about the same.
    const int levels = mChannels == 4 ? 5 : 9;
    int total = 1;
    for (int k = 0; k < mChannels; ++k) {
        total *= levels;
    }
    mCoarse.reserve(static_cast<std::size_t>(total));
    for (int index = 0; index < total; ++index) {
        Device device{};
        int rest = index;
        // Decodes index as base-levels digits, last channel fastest: with 9 levels, index 10 = 1·9
        // + 1 gives (0, 0.125, 0.125).
        for (int k = mChannels - 1; k >= 0; --k) {
            device[static_cast<std::size_t>(k)] = static_cast<double>(rest % levels) / (levels - 1);
            rest /= levels;
        }
        device = mBounds.project(device);
        mCoarse.push_back(device);
    }
    // Lightness, a*, b* and black of the samples, each in a run of its own.
    const std::size_t samples = mCoarse.size();
    mCoarseValues.assign(samples * 4, 0.0);
    for (std::size_t i = 0; i < samples; ++i) {
        const Triple lab = mTable.value(mCoarse[i].data());
        mCoarseValues[i] = lab[0];
        mCoarseValues[samples + i] = lab[1];
        mCoarseValues[2 * samples + i] = lab[2];
        mCoarseValues[3 * samples + i] = mChannels == 4 ? mCoarse[i][3] : 0.0;
    }
}

double PrinterSeparation::blackAim(const Triple& target) const
{
    // A negative aim means no black preference; cost and refine both test aim >= 0.
    return mRule ? mRule->aim(target, mBlackL) : -1.0;
}

// Squared Lab distance plus, when aim >= 0, the squared weighted black offset; refine minimises
// exactly this sum.
double PrinterSeparation::cost(const Triple& lab, const Triple& target, const Device& device,
                               double aim) const
{
    double sum = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double d = lab[static_cast<std::size_t>(c)] - target[static_cast<std::size_t>(c)];
        sum += d * d;
    }
    if (aim >= 0.0) {
        const double d = kBlackWeight * (device[3] - aim);
        sum += d * d;
    }
    return sum;
}

PrinterSeparation::Result PrinterSeparation::refine(const Triple& target, double aim,
                                                    const Device& start) const
{
    const int n = mChannels;
    Device x = mBounds.project(start);
    Triple f = mTable.value(x.data());
    double currentCost = cost(f, target, x, aim);
    double damping = 1e-3;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        double jacobian[3][kMaxChannels] = {};
        for (int k = 0; k < n; ++k) {
            // One-sided difference that steps toward the middle of [0, 1], so a coverage near 0 or
            // 1 is probed from the inside.
            const double step = x[static_cast<std::size_t>(k)] < 0.5 ? 1e-3 : -1e-3;
            Device probe = x;
            probe[static_cast<std::size_t>(k)] += step;
            const Triple g = mTable.value(probe.data());
            for (int c = 0; c < 3; ++c) {
                jacobian[c][k] = (g[static_cast<std::size_t>(c)] - f[static_cast<std::size_t>(c)]) / step;
            }
        }
        // Normal equations of the linearised problem: normal is J^T J, row-major n by n, and
        // gradient is J^T (f - target).
        double normal[kMaxChannels * kMaxChannels] = {};
        double gradient[kMaxChannels] = {};
        for (int a = 0; a < n; ++a) {
            for (int c = 0; c < 3; ++c) {
                gradient[a] +=
                    jacobian[c][a] * (f[static_cast<std::size_t>(c)] - target[static_cast<std::size_t>(c)]);
            }
            for (int b = 0; b < n; ++b) {
                for (int c = 0; c < 3; ++c) {
                    normal[a * n + b] += jacobian[c][a] * jacobian[c][b];
                }
            }
        }
        if (aim >= 0.0) {
            // The black term is linear in coverage 3, so it adds its exact weight squared to that
            // diagonal entry and to the gradient.
            normal[3 * n + 3] += kBlackWeight * kBlackWeight;
            gradient[3] += kBlackWeight * kBlackWeight * (x[3] - aim);
        }
        // Coverages held at a bound that the gradient pushes against stay out of the step.
        bool free[kMaxChannels] = {};
        for (int k = 0; k < n; ++k) {
            const double value = x[static_cast<std::size_t>(k)];
            // Example: black at 0 with a positive gradient would be driven negative by the step
            // -gradient, so it is frozen for this iteration.
            const bool atLow = value <= 1e-9 && gradient[k] > 0.0;
            const bool atHigh = value >= mBounds.upper(k) - 1e-9 && gradient[k] < 0.0;
            free[k] = !(atLow || atHigh);
        }
        bool improved = false;
        double bestStep = 0.0;
        int index[kMaxChannels] = {};
        int m = 0;
        for (int a = 0; a < n; ++a) {
            if (free[a]) {
                index[m++] = a;
            }
        }
        double reduced[kMaxChannels * kMaxChannels];
        double rhs[kMaxChannels];
        // Up to eight tries per iteration, with damping raised tenfold after each failure; a
        // success breaks out before that raise and instead cuts damping fivefold, not below 1e-7.
        for (int attempt = 0; m > 0 && attempt < 8 && !improved; ++attempt) {
            for (int a = 0; a < m; ++a) {
                rhs[a] = -gradient[index[a]];
                for (int b = 0; b < m; ++b) {
                    reduced[a * m + b] = normal[index[a] * n + index[b]];
                }
            }
            // When this returns true, rhs holds the step; a failed solve only raises the damping.
            if (solveDampedSmall(reduced, m, damping, rhs)) {
                Device trial = x;
                double stepSize = 0.0;
                for (int a = 0; a < m; ++a) {
                    trial[static_cast<std::size_t>(index[a])] += rhs[a];
                    stepSize = std::max(stepSize, std::abs(rhs[a]));
                }
                // Clipping can undo part of the step, so the projected trial is evaluated again
                // and judged by its own cost.
                trial = mBounds.project(trial);
                const Triple g = mTable.value(trial.data());
                const double trialCost = cost(g, target, trial, aim);
                if (trialCost < currentCost) {
                    // A gain of 1e-12 or less is still taken, but it ends the iterations below.
                    improved = currentCost - trialCost > 1e-12;
                    x = trial;
                    f = g;
                    currentCost = trialCost;
                    damping = std::max(damping * 0.2, 1e-7);
                    bestStep = stepSize;
                    break;
                }
            }
            damping *= 10.0;
        }
        // Also stops when every channel is pinned (m is 0) or when the accepted step moved no
        // coverage by 1e-6.
        if (!improved || bestStep < 1e-6) {
            break;
        }
    }
    return Result{x, f, deltaE76(f, target)};
}

PrinterSeparation::Result PrinterSeparation::separate(const Triple& target, const Device* start) const
{
    const double aim = blackAim(target);
    Result best;
    double bestCost = std::numeric_limits<double>::max();
    if (start) {
        best = refine(target, aim, *start);
        bestCost = cost(best.lab, target, best.coverage, aim);
        if (best.error < kGoodEnough) {
            return best;
        }
    }
    // The best coarse sample, by the same cost, over plain arrays.
    const std::size_t samples = mCoarse.size();
    const double* l = mCoarseValues.data();
    const double* a = l + samples;
    const double* b = a + samples;
    const double* black = b + samples;
    // With no aim the weight is 0, so the -1 aim against the stored black never counts.
    const double weight = aim >= 0.0 ? kBlackWeight * kBlackWeight : 0.0;
    std::size_t nearest = 0;
    double nearestCost = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < samples; ++i) {
        const double dl = l[i] - target[0];
        const double da = a[i] - target[1];
        const double db = b[i] - target[2];
        const double dk = black[i] - aim;
        const double value = dl * dl + da * da + db * db + weight * dk * dk;
        if (value < nearestCost) {
            nearestCost = value;
            nearest = i;
        }
    }
    // A neighbour's answer that beats every coarse sample by far is kept: refining from the best
    // sample would only find the same minimum again.
    if (start && nearestCost > 2.0 * bestCost) {
        return best;
    }
    // Example: a neighbour cost of 1.0 with a best sample of 2.5 keeps the neighbour above, while
    // 1.5 refines from the sample. Without a start, bestCost is the largest double, so this result
    // wins.
    const Result other = refine(target, aim, mCoarse[nearest]);
    if (cost(other.lab, target, other.coverage, aim) < bestCost) {
        best = other;
    }
    return best;
}

} // namespace oculane_printer
