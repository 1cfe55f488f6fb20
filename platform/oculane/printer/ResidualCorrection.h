#pragma once

#include "PrinterMath.h"

#include <vector>

namespace oculane_printer {

// A smooth correction of what the printer model leaves over: Gaussian-process regression (squared
// exponential kernel) of Lab residuals over the effective ink coverages. Its length and smoothing
// are chosen by the leave-one-out error, so that it follows real structure and not the noise; far
// from the measurements it fades to zero and the model stands alone.
class ResidualCorrection
{
public:
    void clear();

    // Fits the residuals at the points (dimensions coordinates each).
    void fit(int dimensions, const std::vector<Device>& points, const std::vector<Triple>& residuals);

    bool isEmpty() const { return mPoints.empty(); }
    Triple value(const double* point) const;

    double lengthScale() const { return mLength; }
    // Noise variance against the kernel's unit signal variance.
    double noiseRatio() const { return mRatio; }
    // Mean leave-one-out error (Lab distance) of the chosen fit.
    double leaveOneOutError() const { return mLooError; }
    // The leave-one-out residual of each point.
    const std::vector<Triple>& leaveOneOutResiduals() const { return mLoo; }

    static double kernel(const double* a, const double* b, int dimensions, double length);

    // The correction at the nodes of an even grid (gridPoints per axis, node k at k / (gridPoints - 1)):
    // the kernel factors along each axis are computed once, so a node costs no exponential.
    void prepareGrid(int gridPoints);
    Triple valueAtNode(const int* node) const;

private:
    bool solve(double length, double ratio, std::vector<Triple>& alpha, std::vector<Triple>& loo) const;

    int mDimensions = 0;
    std::vector<Device> mPoints;
    std::vector<Triple> mResiduals;
    std::vector<Triple> mAlpha;
    std::vector<Triple> mLoo;
    int mGridPoints = 0;
    std::vector<double> mGridFactors; // [axis][level][point]
    double mLength = 0.3;
    double mRatio = 0.1;
    double mLooError = 0.0;
};

} // namespace oculane_printer
