#pragma once

#include <array>
#include <vector>

namespace oculane_printer {

// A monotone tone curve on [0, 1] through evenly spaced knots, from 0 at 0 to 1 at 1: the
// effective coverage of one ink against the requested coverage (dot gain). Between the knots it is
// the monotone piecewise cubic of Fritsch and Carlson, so it never overshoots.
class ToneCurve
{
public:
    static constexpr int kKnots = 7;

    ToneCurve();

    static constexpr int kParameters = kKnots - 2;

    // Knot values from kParameters free parameters: the rise between the first two knots is 1, the
    // others are exp(parameter), all scaled to end at 1.
    void setRises(const double* logRises);
    // The free parameters that give the current knots.
    std::array<double, kParameters> logRises() const;

    double value(double x) const;
    // The coverage whose value is y (y in [0, 1]).
    double inverse(double y) const;
    // Whether the curve is the identity within a tenth of a percent.
    bool isIdentity() const;

    const std::array<double, kKnots>& knots() const { return mKnots; }

private:
    void updateSlopes();

    std::array<double, kKnots> mKnots;
    std::array<double, kKnots> mSlopes;
};

} // namespace oculane_printer
