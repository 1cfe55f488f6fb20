#pragma once

#include "SpectralCurve.h"

#include <array>

// CIE XYZ tristimulus values.
struct CieXyz
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// CIELAB (1976) values.
struct CieLab
{
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};

// The colorimetry the lab needs, on the 36-band grid with the 1931 2-degree observer.
class ColourMath
{
public:
    using Matrix3 = std::array<double, 9>; // row-major

    // Photometric constant: lumens per watt at 555 nm.
    static constexpr double Km = 683.0;

    // XYZ of a spectral radiance in W/(sr m^2 nm), Y in cd/m^2; of an irradiance in W/(m^2 nm), Y in lux.
    static CieXyz emissionXyz(const SpectralCurve& radiance);
    // XYZ of a reflectance (0-1) under an illuminant, scaled so that the perfect diffuser has Y = 100.
    static CieXyz reflectanceXyz(const SpectralCurve& reflectance, const SpectralCurve& illuminant);
    // The perfect diffuser under D50 (Y = 100), the white of reflective Lab values.
    static CieXyz d50White();

    static CieLab lab(const CieXyz& xyz, const CieXyz& white);
    static double deltaE76(const CieLab& first, const CieLab& second);
    static CieXyz fromChromaticity(double x, double y, double Y);

    // Relative spectral power of a black body (Planck) of the given colour temperature, 1.0 at 560 nm.
    static SpectralCurve blackBody(double kelvin);
    // A band-shaped curve: a Gaussian of the given centre and width (standard deviation) in nm.
    static SpectralCurve gaussian(double centre, double width);

    static bool invert(const Matrix3& matrix, Matrix3* inverse);
    static std::array<double, 3> multiply(const Matrix3& matrix, const std::array<double, 3>& vector);
};
