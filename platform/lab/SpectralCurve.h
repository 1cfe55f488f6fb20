#pragma once

#include "CieTables.h"

#include <array>
#include <cstddef>
#include <vector>

// Values on the instruments' 36-band grid (380-730 nm, 10 nm): radiance, irradiance or reflectance.
class SpectralCurve
{
public:
    SpectralCurve() { mValues.fill(0.0); }
    explicit SpectralCurve(const CieTables::Bands& values) : mValues(values) {}

    static SpectralCurve constant(double value);

    double& operator[](int band) { return mValues[static_cast<std::size_t>(band)]; }
    double operator[](int band) const { return mValues[static_cast<std::size_t>(band)]; }
    const CieTables::Bands& values() const { return mValues; }
    std::vector<double> toVector() const { return {mValues.begin(), mValues.end()}; }

    SpectralCurve& operator+=(const SpectralCurve& other);
    SpectralCurve& operator*=(double factor);
    SpectralCurve operator+(const SpectralCurve& other) const;
    SpectralCurve operator*(double factor) const;
    // Band by band.
    SpectralCurve operator*(const SpectralCurve& other) const;

    // Adds factor * other in place (the common step of mixing spectra).
    void addScaled(const SpectralCurve& other, double factor);

    // Sum over the bands of the curve weighted with a table.
    double weightedSum(const CieTables::Bands& weights) const;

private:
    CieTables::Bands mValues;
};
