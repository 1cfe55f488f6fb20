/*
 * Fits a physical printer model and evaluates it. Coverages pass through per-channel tone curves
 * to effective coverages, which give Demichel weights over the 2^channels overprint primaries. XYZ
 * is the weighted sum of each primary's root raised back to a per-component exponent, converted to
 * Lab, plus a residual correction in effective coverage when one is fitted. fit() seeds primaries
 * from corner patches, runs Levenberg–Marquardt on log parameters with smoothness and prior terms,
 * then fits the correction. prepareGrid() must precede labAtNode().
 */
#include "PrinterModel.h"

#include <algorithm>
#include <cmath>

namespace oculane_printer {

namespace {

// Coverages within 0.03 of 0 or 1 count as no ink or as solid.
constexpr double kCornerTolerance = 0.03;
constexpr int kIterations = 60;
constexpr double kCurveSmoothness = 0.6; // weight of the curves' second differences
constexpr double kExponentPrior = 0.3;   // weight that keeps the exponents near 2
constexpr double kEstimatedPrimaryPrior = 1.0;
constexpr double kMeasuredPrimaryPrior = 0.0;

int cornerOf(const Device& coverage, int channels)
{
    // Example with four channels: {0.98, 0.01, 1, 0} sets bits 0 and 2, giving corner 5. Any value
    // between 0.03 and 0.97 gives −1.
    int corner = 0;
    for (int k = 0; k < channels; ++k) {
        const double value = coverage[static_cast<std::size_t>(k)];
        if (value >= 1.0 - kCornerTolerance) {
            corner |= 1 << k;
        } else if (value > kCornerTolerance) {
            return -1;
        }
    }
    return corner;
}

void demichel(const double* effective, int channels, double* weights)
{
    // Each ink splits every existing weight into a with-ink part at index + size and a without-ink
    // part, so bit k of an index means ink k, as in cornerOf. Example: e = {0.2, 0.5} gives 0.8,
    // 0.2, then 0.4, 0.1, 0.4, 0.1, which sum to 1. weights needs 1 << channels entries.
    weights[0] = 1.0;
    int size = 1;
    for (int k = 0; k < channels; ++k) {
        const double e = clamp01(effective[k]);
        for (int i = 0; i < size; ++i) {
            weights[i + size] = weights[i] * e;
            weights[i] *= 1.0 - e;
        }
        size *= 2;
    }
}

} // namespace

int PrinterModel::parameterCount() const
{
    // Curve parameters per channel come first, then three exponents, then three XYZ values per
    // primary. parameters() and setParameters() must keep this order.
    return mChannels * ToneCurve::kParameters + 3 + 3 * (1 << mChannels);
}

std::vector<double> PrinterModel::parameters() const
{
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(parameterCount()));
    for (int k = 0; k < mChannels; ++k) {
        const auto rises = mCurves[static_cast<std::size_t>(k)].logRises();
        out.insert(out.end(), rises.begin(), rises.end());
    }
    for (double exponent : mExponent) {
        // Logs keep exponents and primaries positive whatever step the fit takes, and primaries
        // are floored at 1e-5 first.
        out.push_back(std::log(exponent));
    }
    for (const Triple& primary : mPrimaries) {
        for (double value : primary) {
            out.push_back(std::log(std::max(value, 1e-5)));
        }
    }
    return out;
}

void PrinterModel::setParameters(const std::vector<double>& parameters)
{
    std::size_t at = 0;
    for (int k = 0; k < mChannels; ++k) {
        mCurves[static_cast<std::size_t>(k)].setRises(&parameters[at]);
        at += ToneCurve::kParameters;
    }
    for (double& exponent : mExponent) {
        // Exponents are set before the roots because the roots read them. The clamps hold
        // exponents in [0.7, 12] and primaries in [e^−12, e].
        exponent = std::exp(std::clamp(parameters[at++], std::log(0.7), std::log(12.0)));
    }
    const int primaries = 1 << mChannels;
    mPrimaries.resize(static_cast<std::size_t>(primaries));
    mRoots.resize(static_cast<std::size_t>(primaries));
    for (int i = 0; i < primaries; ++i) {
        for (int c = 0; c < 3; ++c) {
            const double value = std::exp(std::clamp(parameters[at++], -12.0, 1.0));
            mPrimaries[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = value;
            // Cached roots spare physicalXyz() a pow per primary, leaving one per component.
            mRoots[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] =
                std::pow(value, 1.0 / mExponent[static_cast<std::size_t>(c)]);
        }
    }
}

Triple PrinterModel::physicalXyz(const double* effective) const
{
    double weights[1 << kMaxChannels];
    demichel(effective, mChannels, weights);
    Triple sum{};
    const int primaries = 1 << mChannels;
    for (int i = 0; i < primaries; ++i) {
        const double w = weights[i];
        const Triple& root = mRoots[static_cast<std::size_t>(i)];
        sum[0] += w * root[0];
        sum[1] += w * root[1];
        sum[2] += w * root[2];
    }
    for (int c = 0; c < 3; ++c) {
        // The floor keeps the base of pow positive.
        sum[static_cast<std::size_t>(c)] = std::pow(std::max(sum[static_cast<std::size_t>(c)], 1e-9),
                                                    mExponent[static_cast<std::size_t>(c)]);
    }
    return sum;
}

Device PrinterModel::effective(const double* coverage) const
{
    Device out{};
    for (int k = 0; k < mChannels; ++k) {
        // Entries from mChannels on stay 0.
        out[static_cast<std::size_t>(k)] = mCurves[static_cast<std::size_t>(k)].value(coverage[k]);
    }
    return out;
}

Triple PrinterModel::physicalLabOfEffective(const double* effective) const
{
    return labFromXyz(physicalXyz(effective));
}

Triple PrinterModel::labOfEffective(const double* effective) const
{
    Triple lab = physicalLabOfEffective(effective);
    if (!mCorrection.isEmpty()) {
        // The correction adds to the physical Lab component by component.
        const Triple correction = mCorrection.value(effective);
        for (int c = 0; c < 3; ++c) {
            lab[static_cast<std::size_t>(c)] += correction[static_cast<std::size_t>(c)];
        }
    }
    return lab;
}

Triple PrinterModel::lab(const double* coverage) const
{
    const Device e = effective(coverage);
    return labOfEffective(e.data());
}

void PrinterModel::prepareGrid(int gridPoints)
{
    // The grid size must match the one the forward table is built with afterwards, because
    // labAtNode() divides by it and reads the correction's nodes.
    mGridPoints = gridPoints;
    if (!mCorrection.isEmpty()) {
        mCorrection.prepareGrid(gridPoints);
    }
}

Triple PrinterModel::labAtNode(const int* node) const
{
    double effective[kMaxChannels] = {};
    for (int k = 0; k < mChannels; ++k) {
        // Example: 17 grid points and node 4 give 0.25. The node is taken directly as effective
        // coverage, and the correction value comes precomputed for that node.
        effective[k] = static_cast<double>(node[k]) / (mGridPoints - 1);
    }
    Triple lab = physicalLabOfEffective(effective);
    if (!mCorrection.isEmpty()) {
        const Triple correction = mCorrection.valueAtNode(node);
        for (int c = 0; c < 3; ++c) {
            lab[static_cast<std::size_t>(c)] += correction[static_cast<std::size_t>(c)];
        }
    }
    return lab;
}

void PrinterModel::initialisePrimaries(const std::vector<PrinterSample>& samples)
{
    const int primaries = 1 << mChannels;
    std::vector<Triple> sums(static_cast<std::size_t>(primaries), Triple{});
    std::vector<int> counts(static_cast<std::size_t>(primaries), 0);
    for (const PrinterSample& sample : samples) {
        // Patches off every corner are skipped, and repeated corner patches are averaged in XYZ.
        const int corner = cornerOf(sample.coverage, mChannels);
        if (corner < 0) {
            continue;
        }
        const Triple xyz = xyzFromLab(sample.lab);
        for (int c = 0; c < 3; ++c) {
            sums[static_cast<std::size_t>(corner)][static_cast<std::size_t>(c)] +=
                xyz[static_cast<std::size_t>(c)];
        }
        ++counts[static_cast<std::size_t>(corner)];
    }
    mPrimaries.assign(static_cast<std::size_t>(primaries), Triple{});
    mPriorPrimaries.assign(static_cast<std::size_t>(primaries), Triple{});
    // Measured primaries get prior weight 0, so residuals() adds no prior term for them.
    mPriorWeights.assign(static_cast<std::size_t>(primaries), kMeasuredPrimaryPrior);
    // Without a bare-paper patch, the paper is taken as 0.85 of D50.
    Triple paper = {0.85 * kD50[0], 0.85, 0.85 * kD50[2]};
    if (counts[0] > 0) {
        for (int c = 0; c < 3; ++c) {
            paper[static_cast<std::size_t>(c)] = sums[0][static_cast<std::size_t>(c)] / counts[0];
        }
    }
    // Unmeasured overprints: the paper filtered by each of their inks in turn.
    for (int i = 0; i < primaries; ++i) {
        Triple& primary = mPrimaries[static_cast<std::size_t>(i)];
        if (counts[static_cast<std::size_t>(i)] > 0) {
            for (int c = 0; c < 3; ++c) {
                primary[static_cast<std::size_t>(c)] =
                    sums[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] /
                    counts[static_cast<std::size_t>(i)];
            }
            continue;
        }
        mPriorWeights[static_cast<std::size_t>(i)] = kEstimatedPrimaryPrior;
        primary = paper;
        for (int k = 0; k < mChannels; ++k) {
            if (!(i & (1 << k))) {
                continue;
            }
            const std::size_t solid = static_cast<std::size_t>(1 << k);
            for (int c = 0; c < 3; ++c) {
                // Example: paper Y 0.85, cyan Y 0.25 and magenta Y 0.17 give filters of about
                // 0.294 and 0.2, so unmeasured cyan plus magenta starts at Y ≈ 0.05. An unmeasured
                // solid filters by 0.3.
                const double filter = counts[solid] > 0
                                          ? sums[solid][static_cast<std::size_t>(c)] / counts[solid] /
                                                paper[static_cast<std::size_t>(c)]
                                          : 0.3;
                primary[static_cast<std::size_t>(c)] *= std::clamp(filter, 0.002, 1.2);
            }
        }
    }
    for (int i = 0; i < primaries; ++i) {
        for (int c = 0; c < 3; ++c) {
            Triple& primary = mPrimaries[static_cast<std::size_t>(i)];
            // The floor of 1e-4 precedes the logs, which become the prior targets for estimated
            // primaries.
            primary[static_cast<std::size_t>(c)] = std::max(primary[static_cast<std::size_t>(c)], 1e-4);
            mPriorPrimaries[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] =
                std::log(primary[static_cast<std::size_t>(c)]);
        }
    }
}

void PrinterModel::residuals(const std::vector<PrinterSample>& samples, std::vector<double>& out) const
{
    out.clear();
    for (const PrinterSample& sample : samples) {
        const Device e = effective(sample.coverage.data());
        const Triple lab = physicalLabOfEffective(e.data());
        for (int c = 0; c < 3; ++c) {
            // Sample residuals are the physical model minus the measurement, without the
            // correction.
            out.push_back(lab[static_cast<std::size_t>(c)] - sample.lab[static_cast<std::size_t>(c)]);
        }
    }
    for (int k = 0; k < mChannels; ++k) {
        const auto& knots = mCurves[static_cast<std::size_t>(k)].knots();
        for (int i = 1; i + 1 < ToneCurve::kKnots; ++i) {
            const double second = knots[static_cast<std::size_t>(i - 1)] -
                                  2.0 * knots[static_cast<std::size_t>(i)] +
                                  knots[static_cast<std::size_t>(i + 1)];
            // Each interior knot's second difference enters scaled by 0.6 · 100, penalising bends
            // in the curve.
            out.push_back(kCurveSmoothness * 100.0 * second);
        }
    }
    for (double exponent : mExponent) {
        // This term is zero at exponent 2 and grows with the log ratio either way.
        out.push_back(kExponentPrior * std::log(exponent / 2.0));
    }
    for (std::size_t i = 0; i < mPrimaries.size(); ++i) {
        const double weight = mPriorWeights[i];
        // The residual count depends only on the samples, the channels and these fixed weights, so
        // it stays constant through a fit, as the Jacobian requires.
        if (weight <= 0.0) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            out.push_back(weight * (std::log(mPrimaries[i][static_cast<std::size_t>(c)]) -
                                    mPriorPrimaries[i][static_cast<std::size_t>(c)]));
        }
    }
}

bool PrinterModel::fit(int channels, const std::vector<PrinterSample>& samples)
{
    // The fit needs 3 or 4 channels and at least one sample per primary, for example 16 for CMYK.
    // Otherwise it returns false with the model untouched.
    if (channels < 3 || channels > kMaxChannels || samples.size() < static_cast<std::size_t>(1 << channels)) {
        return false;
    }
    mChannels = channels;
    // The correction is cleared so the fit works on the physical model alone, and it is refitted
    // at the end.
    mCorrection.clear();
    for (ToneCurve& curve : mCurves) {
        curve = ToneCurve();
    }
    mExponent = {2.0, 2.0, 2.0};
    initialisePrimaries(samples);
    std::vector<double> theta = parameters();
    // This round trip applies the clamps and computes the roots before the first cost is taken.
    setParameters(theta);

    const int n = parameterCount();
    std::vector<double> r;
    residuals(samples, r);
    double cost = 0.0;
    for (double value : r) {
        cost += value * value;
    }
    double damping = 1e-3;
    std::vector<double> jacobian;
    std::vector<double> shifted;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        const std::size_t m = r.size();
        jacobian.assign(m * static_cast<std::size_t>(n), 0.0);
        for (int p = 0; p < n; ++p) {
            // The step is a forward difference of 1e-6 · (1 + |θ|), for example 4e-6 at θ = −3.
            // Each parameter is restored before the next column.
            const double step = 1e-6 + 1e-6 * std::abs(theta[static_cast<std::size_t>(p)]);
            const double saved = theta[static_cast<std::size_t>(p)];
            theta[static_cast<std::size_t>(p)] = saved + step;
            setParameters(theta);
            residuals(samples, shifted);
            theta[static_cast<std::size_t>(p)] = saved;
            for (std::size_t i = 0; i < m; ++i) {
                jacobian[i * static_cast<std::size_t>(n) + static_cast<std::size_t>(p)] =
                    (shifted[i] - r[i]) / step;
            }
        }
        // This restores the model to theta after the last perturbed column.
        setParameters(theta);
        std::vector<double> normal(static_cast<std::size_t>(n * n), 0.0);
        std::vector<double> gradient(static_cast<std::size_t>(n), 0.0);
        for (std::size_t i = 0; i < m; ++i) {
            const double* row = &jacobian[i * static_cast<std::size_t>(n)];
            for (int a = 0; a < n; ++a) {
                // Zero entries are skipped, since prior and smoothness rows touch only a few
                // parameters.
                if (row[a] == 0.0) {
                    continue;
                }
                // gradient holds −Jᵀr, so the solved delta is the damped Levenberg–Marquardt step.
                gradient[static_cast<std::size_t>(a)] -= row[a] * r[i];
                for (int b = 0; b <= a; ++b) {
                    normal[static_cast<std::size_t>(a * n + b)] += row[a] * row[b];
                }
            }
        }
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < a; ++b) {
                normal[static_cast<std::size_t>(b * n + a)] = normal[static_cast<std::size_t>(a * n + b)];
            }
        }
        bool improved = false;
        // The loop makes up to eight attempts, multiplying damping by 8 after each failed solve or
        // rejected step. An accepted step multiplies damping by 0.3, but not below 1e-7.
        for (int attempt = 0; attempt < 8 && !improved; ++attempt) {
            std::vector<double> delta = gradient;
            if (solveDamped(normal, n, damping, delta)) {
                std::vector<double> trial = theta;
                for (int p = 0; p < n; ++p) {
                    trial[static_cast<std::size_t>(p)] += delta[static_cast<std::size_t>(p)];
                }
                setParameters(trial);
                residuals(samples, shifted);
                double trialCost = 0.0;
                for (double value : shifted) {
                    trialCost += value * value;
                }
                if (std::isfinite(trialCost) && trialCost < cost) {
                    const double gain = (cost - trialCost) / std::max(cost, 1e-12);
                    theta = trial;
                    r = shifted;
                    cost = trialCost;
                    damping = std::max(damping * 0.3, 1e-7);
                    improved = true;
                    // A relative gain under 1e-7 pushes iteration to the limit, ending the outer
                    // loop after this pass.
                    if (gain < 1e-7) {
                        iteration = kIterations;
                    }
                    break;
                }
            }
            damping *= 8.0;
        }
        // Eight rejected attempts end the fit at the last accepted parameters.
        if (!improved) {
            break;
        }
    }
    // A rejected trial may have left the model at the trial parameters, so theta is set again.
    setParameters(theta);

    std::vector<Device> points;
    std::vector<Triple> left;
    double error = 0.0;
    for (const PrinterSample& sample : samples) {
        const Device e = effective(sample.coverage.data());
        const Triple lab = physicalLabOfEffective(e.data());
        Triple residual{};
        for (int c = 0; c < 3; ++c) {
            // The sign is measured minus model, the reverse of residuals(), so adding the
            // correction moves predictions toward the measurements.
            residual[static_cast<std::size_t>(c)] =
                sample.lab[static_cast<std::size_t>(c)] - lab[static_cast<std::size_t>(c)];
        }
        error += deltaE76(lab, sample.lab);
        points.push_back(e);
        left.push_back(residual);
    }
    // This is the mean ΔE76 of the physical model, and the sample count is non-zero by the check
    // on entry.
    mPhysicalError = error / static_cast<double>(samples.size());
    // The correction is fitted on effective coverages, the space in which labOfEffective()
    // evaluates it.
    mCorrection.fit(mChannels, points, left);
    return true;
}

} // namespace oculane_printer
