#pragma once

// Small numeric helpers of the printer-profiling engine: colour conversions on plain arrays and
// dense symmetric solvers for the model fits.

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace oculane_printer {

constexpr int kMaxChannels = 4;
using Device = std::array<double, kMaxChannels>;
using Triple = std::array<double, 3>;

// The ICC D50 white with Y = 1.
constexpr Triple kD50 = {0.9642, 1.0, 0.8249};

inline double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

inline double labFInverse(double f)
{
    constexpr double k = 24389.0 / 27.0;
    const double cube = f * f * f;
    return cube > 216.0 / 24389.0 ? cube : (116.0 * f - 16.0) / k;
}

// CIELab of XYZ (Y = 1 for the white) against white.
inline Triple labFromXyz(const Triple& xyz, const Triple& white = kD50)
{
    const double fx = labF(xyz[0] / white[0]);
    const double fy = labF(xyz[1] / white[1]);
    const double fz = labF(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

inline Triple xyzFromLab(const Triple& lab, const Triple& white = kD50)
{
    const double fy = (lab[0] + 16.0) / 116.0;
    const double fx = fy + lab[1] / 500.0;
    const double fz = fy - lab[2] / 200.0;
    return {white[0] * labFInverse(fx), white[1] * labFInverse(fy), white[2] * labFInverse(fz)};
}

inline double deltaE76(const Triple& a, const Triple& b)
{
    const double dl = a[0] - b[0];
    const double da = a[1] - b[1];
    const double db = a[2] - b[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

// CIEDE2000 with unit weights.
double deltaE2000(const Triple& a, const Triple& b);

inline double clamp01(double value)
{
    return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

// Cholesky factor of a symmetric positive definite n x n matrix (row-major), in place in the lower
// triangle; false when the matrix is not positive definite.
bool choleskyFactor(std::vector<double>& matrix, int n);

// Solves L L^T x = b in place with the factor of choleskyFactor.
void choleskySolve(const std::vector<double>& factor, int n, double* b);

// Solves (A + damping * diag(A)) x = b for a small symmetric system; false when singular.
bool solveDamped(std::vector<double> matrix, int n, double damping, std::vector<double>& b);

// The same for at most kMaxChannels unknowns, without allocating.
bool solveDampedSmall(const double* matrix, int n, double damping, double* b);

} // namespace oculane_printer
