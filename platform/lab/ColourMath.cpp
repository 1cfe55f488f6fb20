/*
 * Computes colorimetry on the 36-band grid. Spectra are summed against the CIE matching functions
 * to give XYZ, XYZ is turned into CIELAB relative to a white, and helpers build test spectra and
 * invert or apply 3x3 matrices. Reflective results are normalised so that a perfect diffuser has Y
 * = 100, and emissive results are given in absolute photometric units through Km.
 */
#include "ColourMath.h"

#include <cmath>

CieXyz ColourMath::emissionXyz(const SpectralCurve& radiance)
{
    // A sum over bands stands in for the integral, so each weighted sum is multiplied by the 10 nm
    // step and by Km, a factor of 6830.
    const double k = Km * CieTables::WavelengthStep;
    return {k * radiance.weightedSum(CieTables::xBar()), k * radiance.weightedSum(CieTables::yBar()),
            k * radiance.weightedSum(CieTables::zBar())};
}

CieXyz ColourMath::reflectanceXyz(const SpectralCurve& reflectance, const SpectralCurve& illuminant)
{
    // Dividing by the illuminant's own Y sum makes a reflectance of 1.0 in every band come out at
    // exactly Y = 100.
    const double k = 100.0 / illuminant.weightedSum(CieTables::yBar());
    const SpectralCurve stimulus = reflectance * illuminant;
    return {k * stimulus.weightedSum(CieTables::xBar()), k * stimulus.weightedSum(CieTables::yBar()),
            k * stimulus.weightedSum(CieTables::zBar())};
}

CieXyz ColourMath::d50White()
{
    static const CieXyz white = reflectanceXyz(SpectralCurve::constant(1.0), SpectralCurve(CieTables::d50()));
    return white;
}

CieLab ColourMath::lab(const CieXyz& xyz, const CieXyz& white)
{
    auto f = [](double t) {
        constexpr double epsilon = 216.0 / 24389.0;
        constexpr double kappa = 24389.0 / 27.0;
        // Above epsilon the cube root is used; below it, a linear segment that meets the root at t
        // = epsilon avoids the root's steep slope near zero.
        return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
    };
    const double fx = f(xyz.X / white.X);
    const double fy = f(xyz.Y / white.Y);
    const double fz = f(xyz.Z / white.Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ColourMath::deltaE76(const CieLab& first, const CieLab& second)
{
    return std::sqrt((first.L - second.L) * (first.L - second.L) +
                     (first.a - second.a) * (first.a - second.a) +
                     (first.b - second.b) * (first.b - second.b));
}

CieXyz ColourMath::fromChromaticity(double x, double y, double Y)
{
    // A zero or negative y would divide by zero, so the result is all-zero XYZ.
    if (y <= 0.0) {
        return {};
    }
    return {x / y * Y, Y, (1.0 - x - y) / y * Y};
}

SpectralCurve ColourMath::blackBody(double kelvin)
{
    constexpr double c2 = 1.4388e7; // second radiation constant in nm K
    auto planck = [kelvin](double nm) {
        return 1.0 / (std::pow(nm, 5.0) * (std::exp(c2 / (nm * kelvin)) - 1.0));
    };
    // Dividing by the value at 560 nm makes the curve 1.0 there at any temperature.
    const double reference = planck(560.0);
    SpectralCurve curve;
    for (int i = 0; i < CieTables::BandCount; ++i) {
        curve[i] = planck(CieTables::wavelength(i)) / reference;
    }
    return curve;
}

SpectralCurve ColourMath::gaussian(double centre, double width)
{
    SpectralCurve curve;
    for (int i = 0; i < CieTables::BandCount; ++i) {
        const double d = (CieTables::wavelength(i) - centre) / width;
        curve[i] = std::exp(-0.5 * d * d);
    }
    return curve;
}

bool ColourMath::invert(const Matrix3& m, Matrix3* inverse)
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    // A determinant this close to zero is reported as singular, and inverse is left untouched.
    if (std::fabs(det) < 1e-15) {
        return false;
    }
    const double s = 1.0 / det;
    *inverse = {
        (m[4] * m[8] - m[5] * m[7]) * s, (m[2] * m[7] - m[1] * m[8]) * s, (m[1] * m[5] - m[2] * m[4]) * s,
        (m[5] * m[6] - m[3] * m[8]) * s, (m[0] * m[8] - m[2] * m[6]) * s, (m[2] * m[3] - m[0] * m[5]) * s,
        (m[3] * m[7] - m[4] * m[6]) * s, (m[1] * m[6] - m[0] * m[7]) * s, (m[0] * m[4] - m[1] * m[3]) * s};
    return true;
}

std::array<double, 3> ColourMath::multiply(const Matrix3& m, const std::array<double, 3>& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}
