/*
 * Gives the 3x3 matrix and linear-system helpers, chromaticity to XYZ, Bradford white adaptation,
 * CIELab and the CIEDE2000 difference used by the display model and calibration code. Matrices are
 * row-major arrays of nine, so element (r, c) sits at r * 3 + c. The inverse and the solver report
 * a singular system through their bool result instead of returning infinities.
 */
#include "DisplayMath.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>

namespace oculane_display {

Mat3 multiply(const Mat3& a, const Mat3& b)
{
    Mat3 out{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Row r of a starts at r * 3, and column c of b steps by 3.
            out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
        }
    }
    return out;
}

bool invert(const Mat3& m, Mat3& inverse)
{
    // Cofactors of the first row give both the determinant and the inverse's first column.
    const double c0 = m[4] * m[8] - m[5] * m[7];
    const double c1 = m[5] * m[6] - m[3] * m[8];
    const double c2 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c0 + m[1] * c1 + m[2] * c2;
    double norm = 0.0;
    for (double v : m) {
        norm = std::max(norm, std::fabs(v));
    }
    // The test is relative to the largest entry cubed, so multiplying every entry by 10 scales
    // both sides by 1000 and leaves the verdict unchanged.
    if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * norm * norm * norm || norm == 0.0) {
        return false;
    }
    const double f = 1.0 / det;
    // Transposed cofactors divided by the determinant.
    inverse = {c0 * f, (m[2] * m[7] - m[1] * m[8]) * f, (m[1] * m[5] - m[2] * m[4]) * f,
               c1 * f, (m[0] * m[8] - m[2] * m[6]) * f, (m[2] * m[3] - m[0] * m[5]) * f,
               c2 * f, (m[1] * m[6] - m[0] * m[7]) * f, (m[0] * m[4] - m[1] * m[3]) * f};
    return true;
}

bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n)
{
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row) {
            if (std::fabs(a[static_cast<std::size_t>(row * n + col)]) >
                std::fabs(a[static_cast<std::size_t>(pivot * n + col)])) {
                pivot = row;
            }
        }
        // Fails only when even the largest remaining entry in the column is (nearly) zero.
        if (std::fabs(a[static_cast<std::size_t>(pivot * n + col)]) < 1e-300) {
            return false;
        }
        if (pivot != col) {
            for (int k = 0; k < n; ++k) {
                std::swap(a[static_cast<std::size_t>(col * n + k)],
                          a[static_cast<std::size_t>(pivot * n + k)]);
            }
            std::swap(b[static_cast<std::size_t>(col)], b[static_cast<std::size_t>(pivot)]);
        }
        for (int row = col + 1; row < n; ++row) {
            const double f =
                a[static_cast<std::size_t>(row * n + col)] / a[static_cast<std::size_t>(col * n + col)];
            for (int k = col; k < n; ++k) {
                a[static_cast<std::size_t>(row * n + k)] -= f * a[static_cast<std::size_t>(col * n + k)];
            }
            b[static_cast<std::size_t>(row)] -= f * b[static_cast<std::size_t>(col)];
        }
    }
    // Back substitution from the last row turns b into the answer.
    for (int row = n - 1; row >= 0; --row) {
        double sum = b[static_cast<std::size_t>(row)];
        for (int k = row + 1; k < n; ++k) {
            sum -= a[static_cast<std::size_t>(row * n + k)] * b[static_cast<std::size_t>(k)];
        }
        b[static_cast<std::size_t>(row)] = sum / a[static_cast<std::size_t>(row * n + row)];
    }
    return true;
}

Mat3 fromColumns(const Vec3& a, const Vec3& b, const Vec3& c)
{
    return {a[0], b[0], c[0], a[1], b[1], c[1], a[2], b[2], c[2]};
}

Vec3 xyzOfChromaticity(double x, double y, double Y)
{
    // Zero, negative or NaN y gives black rather than a division by it. Example: x 0.3127, y
    // 0.3290, Y 1 gives about (0.9505, 1, 1.0891).
    if (!(y > 0.0)) {
        return {0.0, 0.0, 0.0};
    }
    return {x * Y / y, Y, (1.0 - x - y) * Y / y};
}

Mat3 bradford(const Vec3& fromWhite, const Vec3& toWhite)
{
    static const Mat3 cone = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
    static const Mat3 coneInverse = [] {
        Mat3 inverse{};
        invert(cone, inverse);
        return inverse;
    }();
    // Both whites scaled to Y = 1, so only their chromaticities set the cone ratios.
    const Vec3 from = multiply(cone, scale(fromWhite, 1.0 / fromWhite[1]));
    const Vec3 to = multiply(cone, scale(toWhite, 1.0 / toWhite[1]));
    const Mat3 diagonal = {to[0] / from[0], 0, 0, 0, to[1] / from[1], 0, 0, 0, to[2] / from[2]};
    return multiply(coneInverse, multiply(diagonal, cone));
}

Vec3 lab(const Vec3& xyz, const Vec3& white)
{
    auto f = [](double t) {
        constexpr double epsilon = 216.0 / 24389.0;
        constexpr double kappa = 24389.0 / 27.0;
        // Ratios at or below epsilon take the linear segment; a ratio of 0 gives f = 16/116 and so
        // L = 0.
        return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
    };
    const double fx = f(xyz[0] / white[0]);
    const double fy = f(xyz[1] / white[1]);
    const double fz = f(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double deltaE2000(const Vec3& lab1, const Vec3& lab2)
{
    const cmsCIELab a = {lab1[0], lab1[1], lab1[2]};
    const cmsCIELab b = {lab2[0], lab2[1], lab2[2]};
    // Weights of 1 for lightness, chroma and hue.
    return cmsCIE2000DeltaE(&a, &b, 1.0, 1.0, 1.0);
}

} // namespace oculane_display
