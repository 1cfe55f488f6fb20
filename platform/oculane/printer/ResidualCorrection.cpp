/*
 * Fits Gaussian-process weights to Lab residuals over device points and evaluates the smooth
 * correction they give. fit copies the data and tries all 49 pairs of length scale and noise
 * ratio. For each pair, solve factors the kernel matrix, solves it for the weights and derives
 * leave-one-out residuals in closed form; the pair with the least mean leave-one-out Lab distance
 * is kept. value sums kernel-weighted weights at any point. prepareGrid needs a completed fit and
 * must be called again after each fit, since fit clears the cached per-axis factors that
 * valueAtNode reads.
 */
#include "ResidualCorrection.h"

#include <limits>

namespace oculane_printer {

namespace {

// Lengths are in coverage units and grow by about √2 each step; ratios grow about fourfold.
constexpr double kLengths[] = {0.1, 0.14, 0.2, 0.28, 0.4, 0.56, 0.8};
constexpr double kRatios[] = {0.001, 0.004, 0.016, 0.06, 0.25, 1.0, 4.0};

double norm(const Triple& value)
{
    return std::sqrt(value[0] * value[0] + value[1] * value[1] + value[2] * value[2]);
}

} // namespace

void ResidualCorrection::clear()
{
    mDimensions = 0;
    mPoints.clear();
    mResiduals.clear();
    mAlpha.clear();
    mLoo.clear();
    mLooError = 0.0;
    mGridPoints = 0;
    mGridFactors.clear();
}

double ResidualCorrection::kernel(const double* a, const double* b, int dimensions, double length)
{
    double distance = 0.0;
    for (int i = 0; i < dimensions; ++i) {
        const double d = a[i] - b[i];
        distance += d * d;
    }
    // Unit signal variance: at a distance of one length the weight is exp(-0.5) ≈ 0.61.
    return std::exp(-0.5 * distance / (length * length));
}

bool ResidualCorrection::solve(double length, double ratio, std::vector<Triple>& alpha,
                               std::vector<Triple>& loo) const
{
    const int n = static_cast<int>(mPoints.size());
    std::vector<double> matrix(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            const double value = kernel(mPoints[static_cast<std::size_t>(i)].data(),
                                        mPoints[static_cast<std::size_t>(j)].data(), mDimensions, length);
            matrix[static_cast<std::size_t>(i * n + j)] = value;
            matrix[static_cast<std::size_t>(j * n + i)] = value;
        }
        // The ratio is the noise variance against that unit signal; it also keeps the matrix
        // positive definite when points coincide.
        matrix[static_cast<std::size_t>(i * n + i)] += ratio;
    }
    // A failed factor makes fit skip this pair; after a success the lower triangle holds the
    // factor L.
    if (!choleskyFactor(matrix, n)) {
        return false;
    }
    alpha.assign(static_cast<std::size_t>(n), Triple{});
    std::vector<double> column(static_cast<std::size_t>(n));
    // Each Lab channel is a separate right-hand side solved against the same factor.
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < n; ++i) {
            column[static_cast<std::size_t>(i)] =
                mResiduals[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
        }
        choleskySolve(matrix, n, column.data());
        for (int i = 0; i < n; ++i) {
            alpha[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] =
                column[static_cast<std::size_t>(i)];
        }
    }
    // Diagonal of the inverse, for the closed-form leave-one-out residuals: entry i is the squared
    // norm of column i of the inverse factor, which forward substitution gives (zero above row i).
    loo.assign(static_cast<std::size_t>(n), Triple{});
    // Forward substitution of L y = e_i, started at row i. diagonal accumulates the squared length
    // of y, which equals entry i of the inverse's diagonal because K^-1 = L^-T L^-1.
    for (int i = 0; i < n; ++i) {
        column[static_cast<std::size_t>(i)] = 1.0 / matrix[static_cast<std::size_t>(i * n + i)];
        double diagonal = column[static_cast<std::size_t>(i)] * column[static_cast<std::size_t>(i)];
        for (int r = i + 1; r < n; ++r) {
            double value = 0.0;
            for (int k = i; k < r; ++k) {
                value -= matrix[static_cast<std::size_t>(r * n + k)] * column[static_cast<std::size_t>(k)];
            }
            value /= matrix[static_cast<std::size_t>(r * n + r)];
            column[static_cast<std::size_t>(r)] = value;
            diagonal += value * value;
        }
        // Closed-form leave-one-out residual: alpha_i divided by that diagonal entry is the miss
        // at point i of the fit made without that point.
        for (int c = 0; c < 3; ++c) {
            loo[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] =
                alpha[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] / diagonal;
        }
    }
    return true;
}

void ResidualCorrection::fit(int dimensions, const std::vector<Device>& points,
                             const std::vector<Triple>& residuals)
{
    clear();
    // Fewer than four points or mismatched counts leave the correction empty, and value then
    // returns zero.
    if (points.size() < 4 || points.size() != residuals.size()) {
        return;
    }
    mDimensions = dimensions;
    mPoints = points;
    mResiduals = residuals;
    double best = std::numeric_limits<double>::max();
    std::vector<Triple> alpha;
    std::vector<Triple> loo;
    for (double length : kLengths) {
        for (double ratio : kRatios) {
            if (!solve(length, ratio, alpha, loo)) {
                continue;
            }
            double error = 0.0;
            for (const Triple& value : loo) {
                // Averaged as Lab distances rather than squared ones, so a few large misses weigh
                // less.
                error += norm(value);
            }
            error /= static_cast<double>(loo.size());
            // Strict, so on ties the earlier pair, with the shorter length and smaller ratio, is
            // kept.
            if (error < best) {
                best = error;
                mLength = length;
                mRatio = ratio;
                mAlpha = alpha;
                mLoo = loo;
            }
        }
    }
    // Every pair failed to factor, so clear makes isEmpty report no correction.
    if (mAlpha.empty()) {
        clear();
        return;
    }
    mLooError = best;
}

Triple ResidualCorrection::value(const double* point) const
{
    Triple sum{};
    for (std::size_t i = 0; i < mPoints.size(); ++i) {
        const double weight = kernel(point, mPoints[i].data(), mDimensions, mLength);
        sum[0] += weight * mAlpha[i][0];
        sum[1] += weight * mAlpha[i][1];
        sum[2] += weight * mAlpha[i][2];
    }
    return sum;
}

void ResidualCorrection::prepareGrid(int gridPoints)
{
    mGridPoints = gridPoints;
    const std::size_t points = mPoints.size();
    mGridFactors.assign(static_cast<std::size_t>(mDimensions * gridPoints) * points, 0.0);
    for (int axis = 0; axis < mDimensions; ++axis) {
        for (int level = 0; level < gridPoints; ++level) {
            // Node k sits at k / (gridPoints - 1), so gridPoints must be at least 2.
            const double position = static_cast<double>(level) / (gridPoints - 1);
            double* factors = &mGridFactors[static_cast<std::size_t>(axis * gridPoints + level) * points];
            for (std::size_t i = 0; i < points; ++i) {
                const double d = position - mPoints[i][static_cast<std::size_t>(axis)];
                // The kernel factorises over the axes, since the exp of a sum is a product of
                // exps, so each axis and level needs one exponential per point.
                factors[i] = std::exp(-0.5 * d * d / (mLength * mLength));
            }
        }
    }
}

Triple ResidualCorrection::valueAtNode(const int* node) const
{
    Triple sum{};
    const std::size_t points = mPoints.size();
    const double* factors[kMaxChannels] = {};
    for (int axis = 0; axis < mDimensions; ++axis) {
        // node holds one level per axis, each in [0, gridPoints); the product below equals
        // kernel() at that node's position.
        factors[axis] = &mGridFactors[static_cast<std::size_t>(axis * mGridPoints + node[axis]) * points];
    }
    for (std::size_t i = 0; i < points; ++i) {
        double weight = factors[0][i];
        for (int axis = 1; axis < mDimensions; ++axis) {
            weight *= factors[axis][i];
        }
        sum[0] += weight * mAlpha[i][0];
        sum[1] += weight * mAlpha[i][1];
        sum[2] += weight * mAlpha[i][2];
    }
    return sum;
}

} // namespace oculane_printer
