#include "DisplayToneCurve.h"

#include "DisplayMath.h"

#include <algorithm>
#include <cmath>

namespace oculane_display {

namespace {

// How far (relative) the fitted slope at full drive must leave the last secant to replace it.
constexpr double kTopBend = 0.01;

// Slopes of a monotone piecewise cubic through the points (Fritsch-Carlson).
std::vector<double> monotoneSlopes(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = x.size();
    std::vector<double> secant(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        secant[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    }
    std::vector<double> slope(n);
    slope[0] = secant[0];
    slope[n - 1] = secant[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (secant[i - 1] * secant[i] <= 0.0) {
            slope[i] = 0.0;
        } else {
            // Weighted harmonic mean: keeps the cubic monotone and follows uneven spacing.
            const double h0 = x[i] - x[i - 1];
            const double h1 = x[i + 1] - x[i];
            const double w0 = 2.0 * h1 + h0;
            const double w1 = h1 + 2.0 * h0;
            slope[i] = (w0 + w1) / (w0 / secant[i - 1] + w1 / secant[i]);
        }
    }
    return slope;
}

// In the upper part of the curve u (light^(1/exponent)) runs smoothly with drive, and the grey scale's
// gamma near white rests on its slope there: each sample's u becomes the value of a quadratic fitted to
// its neighbours (and to full drive, which is exact), so that one reading's noise does not bend the
// curve. Lower samples keep their values: the shadows may hold a real toe.
std::vector<double> smoothUpper(const std::vector<std::pair<double, double>>& samples,
                                const std::vector<double>& u)
{
    constexpr double kFrom = 0.3;
    constexpr double kReach = 0.25;
    constexpr double kEndWeight = 2.0;
    std::vector<double> out = u;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double at = samples[i].first;
        if (at < kFrom) {
            continue;
        }
        // Normal equations of u = a + b t + c t^2, t = x - at.
        std::vector<double> a(9, 0.0);
        std::vector<double> b(3, 0.0);
        int count = 0;
        auto add = [&](double x, double value, double weight) {
            const double t = x - at;
            const double d = std::fabs(t) / kReach;
            if (d >= 1.0) {
                return;
            }
            const double w = weight * std::pow(1.0 - d * d * d, 3.0);
            const double row[3] = {1.0, t, t * t};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    a[static_cast<std::size_t>(r * 3 + c)] += w * row[r] * row[c];
                }
                b[static_cast<std::size_t>(r)] += w * row[r] * value;
            }
            ++count;
        };
        for (std::size_t j = 0; j < samples.size(); ++j) {
            add(samples[j].first, u[j], 1.0);
        }
        add(1.0, 1.0, kEndWeight);
        if (count >= 5 && solveLinear(a, b, 3) && std::isfinite(b[0])) {
            out[i] = b[0];
        }
    }
    return out;
}

// The slope of u at full drive from a quadratic through full drive fitted to the samples near it; 0 when
// there are too few.
double topSlope(const std::vector<double>& x, const std::vector<double>& u)
{
    constexpr double kReach = 0.25;
    // u - 1 = b t + c t^2, t = x - 1.
    double a11 = 0.0;
    double a12 = 0.0;
    double a22 = 0.0;
    double r1 = 0.0;
    double r2 = 0.0;
    int count = 0;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        const double t = x[i] - 1.0;
        const double d = std::fabs(t) / kReach;
        if (d >= 1.0) {
            continue;
        }
        const double w = std::pow(1.0 - d * d * d, 3.0);
        a11 += w * t * t;
        a12 += w * t * t * t;
        a22 += w * t * t * t * t;
        r1 += w * t * (u[i] - 1.0);
        r2 += w * t * t * (u[i] - 1.0);
        ++count;
    }
    const double det = a11 * a22 - a12 * a12;
    if (count < 3 || !(std::fabs(det) > 0.0)) {
        return 0.0;
    }
    return (r1 * a22 - r2 * a12) / det;
}

} // namespace

ToneCurve::ToneCurve() : mX{0.0, 1.0}, mU{0.0, 1.0}, mSlope{1.0, 1.0} {}

ToneCurve ToneCurve::fromSamples(std::vector<std::pair<double, double>> samples)
{
    // Only inner samples count; the ends are fixed.
    samples.erase(std::remove_if(samples.begin(), samples.end(),
                                 [](const std::pair<double, double>& s) {
                                     return !(s.first > 1e-6 && s.first < 1.0 - 1e-6) ||
                                            !std::isfinite(s.second);
                                 }),
                  samples.end());
    std::sort(samples.begin(), samples.end());
    // Samples at the same drive become their mean.
    std::vector<std::pair<double, double>> merged;
    for (std::size_t i = 0; i < samples.size();) {
        std::size_t j = i;
        double sum = 0.0;
        while (j < samples.size() && samples[j].first - samples[i].first < 1e-6) {
            sum += samples[j].second;
            ++j;
        }
        merged.emplace_back(samples[i].first, sum / static_cast<double>(j - i));
        i = j;
    }

    // Exponent of the power law through the origin closest to the mid-tone samples.
    double sxy = 0.0;
    double sxx = 0.0;
    for (const auto& s : merged) {
        if (s.first >= 0.1 && s.first <= 0.95 && s.second > 0.0) {
            const double lx = std::log(s.first);
            sxy += lx * std::log(s.second);
            sxx += lx * lx;
        }
    }
    ToneCurve curve;
    curve.mExponent = sxx > 0.0 ? std::clamp(sxy / sxx, 1.0, 4.0) : 2.2;
    const double inverseExponent = 1.0 / curve.mExponent;

    std::vector<double> raw;
    for (const auto& s : merged) {
        raw.push_back(std::pow(std::clamp(s.second, 0.0, 1.0), inverseExponent));
    }
    const std::vector<double> smooth = smoothUpper(merged, raw);

    std::vector<double> x{0.0};
    std::vector<double> u{0.0};
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const auto& s = merged[i];
        const double value = smooth[i];
        // Keep the curve increasing: a sample below its predecessor is lifted to it.
        x.push_back(s.first);
        u.push_back(std::max(value, u.back()));
    }
    x.push_back(1.0);
    u.push_back(1.0);
    for (std::size_t i = 1; i + 1 < u.size(); ++i) {
        u[i] = std::min(u[i], 1.0);
    }
    // The toe: the local exponent of the two lowest samples, when they lie near black.
    constexpr double kToeRegion = 0.1;
    if (merged.size() >= 2 && merged[0].first < kToeRegion && merged[1].first < 2.0 * kToeRegion &&
        merged[0].second > 0.0 && merged[1].second > merged[0].second && merged[1].second < 1.0) {
        curve.mToeDrive = merged[0].first;
        curve.mToeLight = merged[0].second;
        curve.mToeExponent = std::clamp(std::log(merged[1].second / merged[0].second) /
                                            std::log(merged[1].first / merged[0].first),
                                        1.0, 4.0);
    }
    curve.mSlope = monotoneSlopes(x, u);
    if (x.size() >= 3) {
        // A curve that bends near full drive (a shoulder) ends with the slope of a quadratic fitted to the
        // samples there: the last secant alone is the slope half way along the last interval, and the
        // calibrated white and the greys near it rest on the slope at the end. On a straight top the
        // secant is the steadier of the two.
        const double last = (u[u.size() - 1] - u[u.size() - 2]) / (x[x.size() - 1] - x[x.size() - 2]);
        const double fitted = topSlope(x, u);
        if (fitted > 0.0 && last > 0.0 && std::fabs(fitted - last) > kTopBend * last) {
            curve.mSlope.back() = std::min(fitted, 3.0 * last);
        }
    }
    curve.mX = std::move(x);
    curve.mU = std::move(u);
    return curve;
}

double ToneCurve::exact(double drive) const
{
    const double t = std::clamp(drive, 0.0, 1.0);
    if (t < mToeDrive) {
        return mToeLight * std::pow(t / mToeDrive, mToeExponent);
    }
    const auto upper = std::upper_bound(mX.begin() + 1, mX.end() - 1, t);
    const auto segment = static_cast<std::size_t>(upper - mX.begin()) - 1;
    const double h = mX[segment + 1] - mX[segment];
    const double s = (t - mX[segment]) / h;
    const double h00 = (1 + 2 * s) * (1 - s) * (1 - s);
    const double h10 = s * (1 - s) * (1 - s);
    const double h01 = s * s * (3 - 2 * s);
    const double h11 = s * s * (s - 1);
    const double u =
        h00 * mU[segment] + h10 * h * mSlope[segment] + h01 * mU[segment + 1] + h11 * h * mSlope[segment + 1];
    return u <= 0.0 ? 0.0 : u >= 1.0 ? 1.0 : std::pow(u, mExponent);
}

void ToneCurve::tabulate()
{
    std::vector<double> table(kTableSize);
    table.front() = 0.0;
    for (int i = 1; i < kTableSize - 1; ++i) {
        table[static_cast<std::size_t>(i)] = std::max(exact(static_cast<double>(i) / (kTableSize - 1)),
                                                      table[static_cast<std::size_t>(i) - 1]);
    }
    table.back() = 1.0;
    mTable = std::move(table);
}

double ToneCurve::operator()(double drive) const
{
    if (mTable.empty()) {
        return exact(drive);
    }
    const double position = std::clamp(drive, 0.0, 1.0) * (kTableSize - 1);
    const int below = std::min(static_cast<int>(position), kTableSize - 2);
    const double fraction = position - below;
    return mTable[static_cast<std::size_t>(below)] * (1.0 - fraction) +
           mTable[static_cast<std::size_t>(below) + 1] * fraction;
}

double ToneCurve::inverse(double light) const
{
    if (light <= 0.0) {
        return 0.0;
    }
    if (light >= 1.0) {
        return 1.0;
    }
    if (mTable.empty()) {
        double low = 0.0;
        double high = 1.0;
        for (int i = 0; i < 48; ++i) {
            const double middle = 0.5 * (low + high);
            (exact(middle) < light ? low : high) = middle;
        }
        return high;
    }
    const auto it = std::lower_bound(mTable.begin(), mTable.end(), light);
    const auto index = static_cast<int>(it - mTable.begin());
    if (index <= 0) {
        return 0.0;
    }
    const double low = mTable[static_cast<std::size_t>(index - 1)];
    const double high = mTable[static_cast<std::size_t>(index)];
    const double fraction = high > low ? (light - low) / (high - low) : 0.0;
    return (index - 1 + fraction) / (kTableSize - 1);
}

} // namespace oculane_display
