#pragma once

// The colour library's maths routines and colour value classes (namespace qmx).

#include "CieSpectralTables.h"

#include <cstdint>

namespace qmx {

// Tristimulus values; the standard whites below have Y = 1.
class XYZColor
{
public:
    constexpr XYZColor() = default;
    constexpr XYZColor(double x, double y, double z) : X(x), Y(y), Z(z) {}

    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// A display drive; linear components, not clipped.
class rgbColor
{
public:
    constexpr rgbColor() = default;
    constexpr rgbColor(double r_, double g_, double b_) : r(r_), g(g_), b(b_) {}
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

class LabColor
{
public:
    constexpr LabColor() = default;
    constexpr LabColor(double l, double a_, double b_) : L(l), a(a_), b(b_) {}

    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};

// CIE 15:2004 white points of the 2-degree observer, Y = 1.
extern const XYZColor XYZBlack;
extern const XYZColor D50White;
extern const XYZColor D55White;
extern const XYZColor D65White;
extern const XYZColor AWhite;
extern const XYZColor CWhite;
extern const XYZColor F2White;

// Per-band weights that turn a spectrum into tristimulus values.
struct NormWeights
{
    double x[kSpectralBands];
    double y[kSpectralBands];
    double z[kSpectralBands];
};

// The 2-degree observer times 683 lm/W times the 10 nm band width: a spectral radiance in
// W/(sr m^2 nm) gives XYZ in cd/m^2, a spectral irradiance in W/(m^2 nm) gives Y in lux.
extern const NormWeights NormWeightsTwoDegrees;

// ICC colour-space signatures accepted by Emission2CIE.
constexpr uint32_t kSignatureXYZ = 0x58595A20; // 'XYZ '
constexpr uint32_t kSignatureLab = 0x4C616220; // 'Lab '
constexpr uint32_t kSignatureYxy = 0x59787920; // 'Yxy '

// CIELAB of xyz against white (same units). lab is left alone when white has no positive Y or a
// value is not a number.
void XYZ2Lab(const XYZColor& xyz, LabColor& lab, const XYZColor& white);

// The inverse of XYZ2Lab.
void Lab2XYZ(const LabColor& lab, XYZColor& xyz, const XYZColor& white);

// Luminance and chromaticity; 0 on success, 1 (outputs untouched) when X + Y + Z is not positive.
int16_t XYZ2Yxy(double X, double Y, double Z, double& outY, double& outX, double& outSmallY);

// Tristimulus values of the first kSpectralBands samples; 0 on success, 1 for a null spectrum.
int16_t Emission2XYZ(const double* spectrum, const NormWeights& weights, XYZColor& out);

// Emission2XYZ followed by a conversion to the space named by signature: XYZ as is; Yxy as
// (Y, x, y); Lab against the D50 white with Y = 100, so luminance in cd/m^2 reads as percent.
// 0 on success; 1 for a null spectrum, 2 for another signature, 3 when the conversion fails.
int16_t Emission2CIE(const double* spectrum, const NormWeights& weights, uint32_t signature, double out[3]);

// CIE daylight at the given correlated colour temperature (4000 K to 25000 K), Y = 1; black outside.
XYZColor CalcDaylightXYZNorms(double kelvin);

// Chromaticity of CIE daylight; false (outputs untouched) outside 4000 K to 25000 K.
bool DaylightChromaticity(double kelvin, double& x, double& y);

} // namespace qmx
