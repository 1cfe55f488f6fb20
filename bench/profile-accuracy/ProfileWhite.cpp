/*
 * Computes the row-major matrix that takes a profile's D50 connection-space XYZ back to the
 * device's own white. connectionToOwnWhite inverts the 'chad' tag when one is present, otherwise
 * builds the adaptation from D50 to the media white with bradfordAdaptation, and otherwise returns
 * the identity.
 */
#include "ProfileWhite.h"

#include "ColourMath.h"

#include <algorithm>
#include <cmath>

std::array<double, 9> bradfordAdaptation(const std::array<double, 3>& from, const std::array<double, 3>& to)
{
    const ColourMath::Matrix3 cone = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135,
                                      0.0367, 0.0389, -0.0685, 1.0296};
    ColourMath::Matrix3 coneInverse{};
    ColourMath::invert(cone, &coneInverse);
    // Each white is divided by its Y, so only its chromaticity counts; a white with Y = 0 would
    // divide by zero.
    const auto source = ColourMath::multiply(cone, {from[0] / from[1], 1.0, from[2] / from[1]});
    const auto target = ColourMath::multiply(cone, {to[0] / to[1], 1.0, to[2] / to[1]});
    std::array<double, 9> out{};
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (std::size_t k = 0; k < 3; ++k) {
                // This forms cone⁻¹ · diag(target / source) · cone one element at a time, without
                // building the diagonal matrix.
                sum += coneInverse[r * 3 + k] * target[k] / source[k] * cone[k * 3 + c];
            }
            out[r * 3 + c] = sum;
        }
    }
    return out;
}

std::array<double, 9> connectionToOwnWhite(cmsHPROFILE profile)
{
    ColourMath::Matrix3 out = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const auto* chad = static_cast<const double*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag));
    if (chad) {
        ColourMath::Matrix3 matrix{};
        std::copy(chad, chad + 9, matrix.begin());
        ColourMath::Matrix3 inverse{};
        // A singular 'chad' matrix leaves the identity, and the media white is then not consulted
        // because the function returns here.
        if (ColourMath::invert(matrix, &inverse)) {
            out = inverse;
        }
        return out;
    }
    const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigMediaWhitePointTag));
    // A missing white, a zero or negative Y, or a non-finite X or Z leaves the identity.
    if (white && white->Y > 0.0 && std::isfinite(white->X) && std::isfinite(white->Z)) {
        const cmsCIEXYZ* d50 = cmsD50_XYZ();
        out = bradfordAdaptation({d50->X, d50->Y, d50->Z}, {white->X, white->Y, white->Z});
    }
    return out;
}
