#pragma once

// Small vector and matrix maths of the display-profile builder.

#include <array>
#include <vector>

namespace oculane_display {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>; // row-major

inline Vec3 add(const Vec3& a, const Vec3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

inline Vec3 subtract(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline Vec3 scale(const Vec3& a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}

inline double dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline Vec3 multiply(const Mat3& m, const Vec3& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

Mat3 multiply(const Mat3& a, const Mat3& b);

// False (inverse untouched) for a singular matrix.
bool invert(const Mat3& m, Mat3& inverse);

// Solves the n x n system a x = b in place (partial pivoting; the answer in b); false when singular.
bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n);

// The matrix whose columns are a, b, c.
Mat3 fromColumns(const Vec3& a, const Vec3& b, const Vec3& c);

// XYZ of a chromaticity at luminance Y.
Vec3 xyzOfChromaticity(double x, double y, double Y);

// Bradford adaptation from a white to another (any luminance; only their ratios count).
Mat3 bradford(const Vec3& fromWhite, const Vec3& toWhite);

// CIELab of xyz against white, and the CIEDE2000 difference.
Vec3 lab(const Vec3& xyz, const Vec3& white);
double deltaE2000(const Vec3& lab1, const Vec3& lab2);

// The ICC D50 white, Y = 1.
inline constexpr Vec3 kD50 = {0.9642, 1.0, 0.8249};

} // namespace oculane_display
