#pragma once

#include "PrinterMath.h"
#include "ResidualCorrection.h"
#include "ToneCurve.h"

#include <array>
#include <vector>

namespace oculane_printer {

// One measured patch: ink coverages 0-1 per channel (0 is bare paper; RGB values are turned into
// coverages as 1 - value) and the measured CIELab (D50, against the perfect diffuser).
struct PrinterSample
{
    Device coverage{};
    Triple lab{};
};

// The printer as a Yule-Nielsen Neugebauer model fitted to the measurements: the 2^n overprints of
// the inks (Neugebauer primaries, XYZ) are mixed by Demichel's weights of the effective coverages,
// each XYZ component under its own Yule-Nielsen exponent, with one monotone tone curve per ink for
// the dot gain. Primaries, exponents and curves are fitted together by Levenberg-Marquardt to all
// patches; a smooth residual correction (ResidualCorrection) then takes up what the physics leaves.
class PrinterModel
{
public:
    // Fits the model; false when there are too few patches or channels are out of range (3 or 4).
    bool fit(int channels, const std::vector<PrinterSample>& samples);

    int channels() const { return mChannels; }
    const ToneCurve& curve(int channel) const { return mCurves[static_cast<std::size_t>(channel)]; }
    const ResidualCorrection& correction() const { return mCorrection; }

    // Effective coverages of the requested ones.
    Device effective(const double* coverage) const;

    // CIELab of effective coverages: the physical model plus the correction.
    Triple labOfEffective(const double* effective) const;
    Triple physicalLabOfEffective(const double* effective) const;
    // CIELab of requested coverages.
    Triple lab(const double* coverage) const;

    // CIELab at the nodes of an even grid of effective coverages (prepareGrid first): the fast way
    // to tabulate the model.
    void prepareGrid(int gridPoints);
    Triple labAtNode(const int* node) const;

    // Mean Lab distance of the physical model and of the corrected model's leave-one-out prediction.
    double physicalError() const { return mPhysicalError; }
    double leaveOneOutError() const
    {
        return mCorrection.isEmpty() ? mPhysicalError : mCorrection.leaveOneOutError();
    }

private:
    int parameterCount() const;
    void setParameters(const std::vector<double>& parameters);
    std::vector<double> parameters() const;
    void residuals(const std::vector<PrinterSample>& samples, std::vector<double>& out) const;
    Triple physicalXyz(const double* effective) const;
    void initialisePrimaries(const std::vector<PrinterSample>& samples);

    int mChannels = 0;
    std::array<ToneCurve, kMaxChannels> mCurves;
    Triple mExponent = {2.0, 2.0, 2.0};
    std::vector<Triple> mPrimaries;      // XYZ, Y = 1 for the perfect diffuser
    std::vector<Triple> mPriorPrimaries; // logarithms of the starting estimates
    std::vector<double> mPriorWeights;   // how firmly each primary keeps its estimate
    std::vector<Triple> mRoots;          // primaries raised to 1 / exponent
    ResidualCorrection mCorrection;
    int mGridPoints = 0;
    double mPhysicalError = 0.0;
};

} // namespace oculane_printer
