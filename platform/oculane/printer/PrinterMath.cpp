/*
 * Wraps the LittleCMS CIEDE2000 and provides dense Cholesky routines on row-major arrays.
 * choleskyFactor and choleskySolve handle any size. solveDamped adds diagonal damping before both.
 * solveDampedSmall repeats the same steps in a stack buffer for systems of at most kMaxChannels
 * unknowns.
 */
#include "PrinterMath.h"

#include <lcms2.h>

namespace oculane_printer {

double deltaE2000(const Triple& a, const Triple& b)
{
    const cmsCIELab first{a[0], a[1], a[2]};
    const cmsCIELab second{b[0], b[1], b[2]};
    // The three 1.0 arguments are the unit weights for lightness, chroma and hue.
    return cmsCIE2000DeltaE(&first, &second, 1.0, 1.0, 1.0);
}

bool choleskyFactor(std::vector<double>& matrix, int n)
{
    // Only the lower triangle is read and overwritten, and the upper triangle keeps its input
    // values.
    for (int j = 0; j < n; ++j) {
        double diagonal = matrix[static_cast<std::size_t>(j * n + j)];
        for (int k = 0; k < j; ++k) {
            const double value = matrix[static_cast<std::size_t>(j * n + k)];
            diagonal -= value * value;
        }
        // Writing the test as !(diagonal > 0) makes NaN fail as well.
        if (!(diagonal > 0.0) || !std::isfinite(diagonal)) {
            return false;
        }
        const double root = std::sqrt(diagonal);
        matrix[static_cast<std::size_t>(j * n + j)] = root;
        for (int i = j + 1; i < n; ++i) {
            double value = matrix[static_cast<std::size_t>(i * n + j)];
            for (int k = 0; k < j; ++k) {
                value -=
                    matrix[static_cast<std::size_t>(i * n + k)] * matrix[static_cast<std::size_t>(j * n + k)];
            }
            matrix[static_cast<std::size_t>(i * n + j)] = value / root;
        }
    }
    return true;
}

void choleskySolve(const std::vector<double>& factor, int n, double* b)
{
    // Forward substitution with L comes first, then back substitution with Lᵀ, which is read from
    // L through the index k·n+i.
    for (int i = 0; i < n; ++i) {
        double value = b[i];
        for (int k = 0; k < i; ++k) {
            value -= factor[static_cast<std::size_t>(i * n + k)] * b[k];
        }
        b[i] = value / factor[static_cast<std::size_t>(i * n + i)];
    }
    for (int i = n - 1; i >= 0; --i) {
        double value = b[i];
        for (int k = i + 1; k < n; ++k) {
            value -= factor[static_cast<std::size_t>(k * n + i)] * b[k];
        }
        b[i] = value / factor[static_cast<std::size_t>(i * n + i)];
    }
}

// The matrix is passed by value, so the caller's copy stays unfactored for another damping
// attempt.
bool solveDamped(std::vector<double> matrix, int n, double damping, std::vector<double>& b)
{
    for (int i = 0; i < n; ++i) {
        double& diagonal = matrix[static_cast<std::size_t>(i * n + i)];
        // Example: diagonal 4 with damping 0.5 becomes 6. The 1e-12 makes an all-zero row still
        // factor at zero damping.
        diagonal += damping * diagonal + 1e-12;
    }
    if (!choleskyFactor(matrix, n)) {
        return false;
    }
    choleskySolve(matrix, n, b.data());
    return true;
}

bool solveDampedSmall(const double* matrix, int n, double damping, double* b)
{
    // The buffer holds n up to kMaxChannels. b is written only after factoring succeeds, so it is
    // unchanged when false is returned.
    double factor[kMaxChannels * kMaxChannels];
    for (int i = 0; i < n * n; ++i) {
        factor[i] = matrix[i];
    }
    for (int i = 0; i < n; ++i) {
        factor[i * n + i] += damping * factor[i * n + i] + 1e-12;
    }
    for (int j = 0; j < n; ++j) {
        double diagonal = factor[j * n + j];
        for (int k = 0; k < j; ++k) {
            diagonal -= factor[j * n + k] * factor[j * n + k];
        }
        if (!(diagonal > 0.0) || !std::isfinite(diagonal)) {
            return false;
        }
        const double root = std::sqrt(diagonal);
        factor[j * n + j] = root;
        for (int i = j + 1; i < n; ++i) {
            double value = factor[i * n + j];
            for (int k = 0; k < j; ++k) {
                value -= factor[i * n + k] * factor[j * n + k];
            }
            factor[i * n + j] = value / root;
        }
    }
    for (int i = 0; i < n; ++i) {
        double value = b[i];
        for (int k = 0; k < i; ++k) {
            value -= factor[i * n + k] * b[k];
        }
        b[i] = value / factor[i * n + i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double value = b[i];
        for (int k = i + 1; k < n; ++k) {
            value -= factor[k * n + i] * b[k];
        }
        b[i] = value / factor[i * n + i];
    }
    return true;
}

} // namespace oculane_printer
