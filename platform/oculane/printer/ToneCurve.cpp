/*
 * Holds seven knot values at x = i/6 and a slope for each knot, and evaluates the monotone cubic
 * through them. Every change of the knots goes through updateSlopes, which value relies on.
 * inverse bisects value, and setRises and logRises convert between the knots and the free
 * parameters.
 */
#include "ToneCurve.h"

#include <algorithm>
#include <cmath>

namespace oculane_printer {

namespace {

constexpr double kStep = 1.0 / (ToneCurve::kKnots - 1);

} // namespace

ToneCurve::ToneCurve()
{
    // Default knots at i/6 give the identity curve.
    for (int i = 0; i < kKnots; ++i) {
        mKnots[static_cast<std::size_t>(i)] = i * kStep;
    }
    updateSlopes();
}

void ToneCurve::setRises(const double* logRises)
{
    std::array<double, kKnots - 1> rises{};
    // Example: all parameters 0 give six rises of 1 and a total of 6, so the knots are i/6, the
    // identity. The clamp bounds each rise to between e^-8 and e^8 times the first.
    rises[0] = 1.0;
    double total = 1.0;
    for (int i = 0; i < kParameters; ++i) {
        const double rise = std::exp(std::clamp(logRises[i], -8.0, 8.0));
        rises[static_cast<std::size_t>(i + 1)] = rise;
        total += rise;
    }
    mKnots[0] = 0.0;
    double sum = 0.0;
    for (int i = 0; i < kKnots - 1; ++i) {
        sum += rises[static_cast<std::size_t>(i)];
        mKnots[static_cast<std::size_t>(i + 1)] = sum / total;
    }
    // Set exactly so that rounding in sum / total cannot leave the end below 1.
    mKnots[kKnots - 1] = 1.0;
    updateSlopes();
}

std::array<double, ToneCurve::kParameters> ToneCurve::logRises() const
{
    std::array<double, kParameters> values{};
    // Rises are taken relative to the first and floored at 1e-9 so a flat piece gives a finite
    // log; parameters clamped in setRises don't come back unchanged.
    const double first = std::max(mKnots[1] - mKnots[0], 1e-9);
    for (int i = 0; i < kParameters; ++i) {
        const double rise =
            std::max(mKnots[static_cast<std::size_t>(i + 2)] - mKnots[static_cast<std::size_t>(i + 1)], 1e-9);
        values[static_cast<std::size_t>(i)] = std::log(rise / first);
    }
    return values;
}

void ToneCurve::updateSlopes()
{
    std::array<double, kKnots - 1> secants{};
    for (int i = 0; i < kKnots - 1; ++i) {
        secants[static_cast<std::size_t>(i)] =
            (mKnots[static_cast<std::size_t>(i + 1)] - mKnots[static_cast<std::size_t>(i)]) / kStep;
    }
    // End slopes are the one-sided secants.
    mSlopes[0] = secants[0];
    mSlopes[kKnots - 1] = secants[kKnots - 2];
    for (int i = 1; i < kKnots - 1; ++i) {
        const double left = secants[static_cast<std::size_t>(i - 1)];
        const double right = secants[static_cast<std::size_t>(i)];
        // Harmonic mean keeps the cubic monotone (Fritsch-Carlson); flat next to a flat piece.
        mSlopes[static_cast<std::size_t>(i)] = left * right > 0.0 ? 2.0 * left * right / (left + right) : 0.0;
    }
}

double ToneCurve::value(double x) const
{
    if (x <= 0.0) {
        return 0.0;
    }
    if (x >= 1.0) {
        return 1.0;
    }
    const double position = x / kStep;
    // The min guards against position rounding up to 6 just below x = 1.
    const int i = std::min(static_cast<int>(position), kKnots - 2);
    const double t = position - i;
    const double y0 = mKnots[static_cast<std::size_t>(i)];
    const double y1 = mKnots[static_cast<std::size_t>(i + 1)];
    // Slopes are per unit of x; multiplied by kStep they become tangents in t.
    const double m0 = mSlopes[static_cast<std::size_t>(i)] * kStep;
    const double m1 = mSlopes[static_cast<std::size_t>(i + 1)] * kStep;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * m1;
}

double ToneCurve::inverse(double y) const
{
    if (y <= 0.0) {
        return 0.0;
    }
    if (y >= 1.0) {
        return 1.0;
    }
    double low = 0.0;
    double high = 1.0;
    // Forty halvings narrow [0, 1] to about 1e-12; on a flat piece the search converges to the
    // smallest x whose value reaches y.
    for (int i = 0; i < 40; ++i) {
        const double middle = 0.5 * (low + high);
        (value(middle) < y ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

bool ToneCurve::isIdentity() const
{
    for (int i = 0; i < kKnots; ++i) {
        // Only the knots are compared, each within 1e-3 of i/6.
        if (std::abs(mKnots[static_cast<std::size_t>(i)] - i * kStep) > 1e-3) {
            return false;
        }
    }
    return true;
}

} // namespace oculane_printer
