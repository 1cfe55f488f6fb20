/*
 * Colour-science helpers in namespace qmx: reference whites, CIE Lab conversion both ways, XYZ to
 * Yxy, integration of a sampled emission spectrum against CIE 1931 two-degree weights, and the CIE
 * daylight locus. Emission2CIE feeds Emission2XYZ into XYZ2Yxy or XYZ2Lab by signature, taking Lab
 * against D50 scaled to Y = 100. Failures come back as nonzero codes or false, and the functions
 * that refuse leave their outputs as they were.
 */
#include "Qmx.h"

#include <cmath>

namespace qmx {

const XYZColor XYZBlack(0.0, 0.0, 0.0);
// D50 as the ICC profile connection space has it, the CIE value rounded to four decimals.
const XYZColor D50White(0.9642, 1.0, 0.8249);
const XYZColor D55White(0.95682, 1.0, 0.92149);
const XYZColor D65White(0.95047, 1.0, 1.08883);
const XYZColor AWhite(1.09850, 1.0, 0.35585);
const XYZColor CWhite(0.98074, 1.0, 1.18232);
const XYZColor F2White(0.99186, 1.0, 0.67393);

namespace {

constexpr double kMaximumLuminousEfficacy = 683.0;

NormWeights makeTwoDegreeWeights()
{
    NormWeights weights{};
    // Each weight is a colour-matching value times 683 lm/W and the band width, so Emission2XYZ's
    // plain sum over the bands is a Riemann integral and its Y a photometric quantity.
    const double scale = kMaximumLuminousEfficacy * kWavelengthStep;
    for (int i = 0; i < kSpectralBands; ++i) {
        weights.x[i] = Cie1931TwoDegree10nmX.values[i] * scale;
        weights.y[i] = Cie1931TwoDegree10nmY.values[i] * scale;
        weights.z[i] = Cie1931TwoDegree10nmZ.values[i] * scale;
    }
    return weights;
}

// CIE Lab companding: the cube root above epsilon (about 0.008856), the straight segment (kappa·t
// + 16) / 116 below, the two meeting at t = epsilon.
double labCurve(double t)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

} // namespace

const NormWeights NormWeightsTwoDegrees = makeTwoDegreeWeights();

void XYZ2Lab(const XYZColor& xyz, LabColor& lab, const XYZColor& white)
{
    // A non-positive or NaN white component, or a NaN input, returns with lab unchanged, which is
    // why callers pre-fill lab with -1. Example: xyz equal to white gives fx = fy = fz = 1, so L =
    // 100 and a = b = 0.
    if (!(white.X > 0.0) || !(white.Y > 0.0) || !(white.Z > 0.0) || std::isnan(xyz.X) || std::isnan(xyz.Y) ||
        std::isnan(xyz.Z)) {
        return;
    }
    const double fx = labCurve(xyz.X / white.X);
    const double fy = labCurve(xyz.Y / white.Y);
    const double fz = labCurve(xyz.Z / white.Z);
    lab.L = 116.0 * fy - 16.0;
    lab.a = 500.0 * (fx - fy);
    lab.b = 200.0 * (fy - fz);
}

void Lab2XYZ(const LabColor& lab, XYZColor& xyz, const XYZColor& white)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double fy = (lab.L + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    const auto inverse = [&](double f) {
        return f * f * f > epsilon ? f * f * f : (116.0 * f - 16.0) / kappa;
    };
    xyz.X = white.X * inverse(fx);
    // Y is recovered from L rather than fy: above kappa·epsilon (L = 8) it cubes fy, below it
    // takes L / kappa, matching labCurve's straight segment.
    xyz.Y = white.Y * (lab.L > kappa * epsilon ? fy * fy * fy : lab.L / kappa);
    xyz.Z = white.Z * inverse(fz);
}

int16_t XYZ2Yxy(double X, double Y, double Z, double& outY, double& outX, double& outSmallY)
{
    const double sum = X + Y + Z;
    // A non-positive or NaN sum returns 1 with the outputs untouched. Example: X = Y = Z = 1 gives
    // Y = 1 and x = y = 1/3.
    if (!(sum > 0.0)) {
        return 1;
    }
    outY = Y;
    outX = X / sum;
    outSmallY = Y / sum;
    return 0;
}

int16_t Emission2XYZ(const double* spectrum, const NormWeights& weights, XYZColor& out)
{
    if (!spectrum) {
        return 1;
    }
    XYZColor sum;
    for (int i = 0; i < kSpectralBands; ++i) {
        sum.X += spectrum[i] * weights.x[i];
        sum.Y += spectrum[i] * weights.y[i];
        sum.Z += spectrum[i] * weights.z[i];
    }
    out = sum;
    return 0;
}

// Returns 1 for a null spectrum or out, 2 for an unknown signature and 3 when Yxy refuses a
// non-positive sum. For Lab the white is D50 times 100, so the spectrum's XYZ must be on a Y = 100
// scale; if XYZ2Lab refuses, out receives the -1 fill and 0 is returned.
int16_t Emission2CIE(const double* spectrum, const NormWeights& weights, uint32_t signature, double out[3])
{
    XYZColor xyz;
    if (!out || Emission2XYZ(spectrum, weights, xyz) != 0) {
        return 1;
    }
    switch (signature) {
    case kSignatureXYZ:
        out[0] = xyz.X;
        out[1] = xyz.Y;
        out[2] = xyz.Z;
        return 0;
    case kSignatureYxy:
        return XYZ2Yxy(xyz.X, xyz.Y, xyz.Z, out[0], out[1], out[2]) == 0 ? 0 : 3;
    case kSignatureLab: {
        const XYZColor white(D50White.X * 100.0, 100.0, D50White.Z * 100.0);
        LabColor lab(-1.0, -1.0, -1.0);
        XYZ2Lab(xyz, lab, white);
        out[0] = lab.L;
        out[1] = lab.a;
        out[2] = lab.b;
        return 0;
    }
    default:
        return 2;
    }
}

bool DaylightChromaticity(double kelvin, double& x, double& y)
{
    // Only 4000 K to 25000 K, the range of the CIE daylight-locus formula; NaN fails as well.
    // Example: 6500 K gives x ≈ 0.3128 and y ≈ 0.3292.
    if (!(kelvin >= 4000.0 && kelvin <= 25000.0)) {
        return false;
    }
    const double t = kelvin;
    const double dx = t <= 7000.0 ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                                  : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
    x = dx;
    y = -3.0 * dx * dx + 2.87 * dx - 0.275;
    return true;
}

XYZColor CalcDaylightXYZNorms(double kelvin)
{
    double x = 0.0;
    double y = 0.0;
    if (!DaylightChromaticity(kelvin, x, y)) {
        return XYZBlack;
    }
    // XYZ with Y normalised to 1; a temperature outside the range gives XYZBlack.
    return XYZColor(x / y, 1.0, (1.0 - x - y) / y);
}

} // namespace qmx
