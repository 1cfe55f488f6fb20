/*
 * Band-by-band arithmetic on fixed-length spectra: each operator loops over all
 * CieTables::BandCount bands, and the copying operators reuse the in-place ones.
 */
#include "SpectralCurve.h"

SpectralCurve SpectralCurve::constant(double value)
{
    SpectralCurve curve;
    curve.mValues.fill(value);
    return curve;
}

SpectralCurve& SpectralCurve::operator+=(const SpectralCurve& other)
{
    for (int i = 0; i < CieTables::BandCount; ++i) {
        (*this)[i] += other[i];
    }
    return *this;
}

SpectralCurve& SpectralCurve::operator*=(double factor)
{
    for (double& value : mValues) {
        value *= factor;
    }
    return *this;
}

SpectralCurve SpectralCurve::operator+(const SpectralCurve& other) const
{
    SpectralCurve sum = *this;
    sum += other;
    return sum;
}

SpectralCurve SpectralCurve::operator*(double factor) const
{
    SpectralCurve product = *this;
    product *= factor;
    return product;
}

// Multiplies matching bands, e.g. 2.0 and 0.5 in one band give 1.0 there; it is not a dot product.
SpectralCurve SpectralCurve::operator*(const SpectralCurve& other) const
{
    SpectralCurve product;
    for (int i = 0; i < CieTables::BandCount; ++i) {
        product[i] = (*this)[i] * other[i];
    }
    return product;
}

void SpectralCurve::addScaled(const SpectralCurve& other, double factor)
{
    for (int i = 0; i < CieTables::BandCount; ++i) {
        (*this)[i] += factor * other[i];
    }
}

// A dot product with the table: weighting with a colour-matching table gives one tristimulus
// value, with no band-width factor applied.
double SpectralCurve::weightedSum(const CieTables::Bands& weights) const
{
    double sum = 0.0;
    for (int i = 0; i < CieTables::BandCount; ++i) {
        sum += (*this)[i] * weights[static_cast<std::size_t>(i)];
    }
    return sum;
}
