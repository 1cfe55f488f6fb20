#pragma once

#include "BlackGenerationRule.h"
#include "ForwardTable.h"
#include "InkBounds.h"

#include <vector>

namespace oculane_printer {

// Device values for PCS Lab colours: the inverse of a forward table within the ink bounds. The
// colour difference is minimised (exact inside the gamut, the nearest reachable colour outside);
// for CMYK a light second term draws the black toward the black generation's aim, which picks one
// mix out of the many that print the same colour. Solved by projected Levenberg-Marquardt from a
// neighbour's answer and from the best of a coarse sampling.
class PrinterSeparation
{
public:
    struct Result
    {
        Device coverage{};
        Triple lab{};
        double error = 0.0; // Lab distance of what prints to the target
    };

    // rule is used for CMYK only and may be null (no black preference); blackL is the gamut's
    // deepest lightness.
    PrinterSeparation(const ForwardTable& table, const InkBounds& bounds, const BlackGenerationRule* rule,
                      double blackL);

    // start, when given, is tried first (a neighbour's answer).
    Result separate(const Triple& target, const Device* start) const;

    const InkBounds& bounds() const { return mBounds; }
    double blackAim(const Triple& target) const;

private:
    Result refine(const Triple& target, double aim, const Device& start) const;
    double cost(const Triple& lab, const Triple& target, const Device& device, double aim) const;

    const ForwardTable& mTable;
    InkBounds mBounds;
    const BlackGenerationRule* mRule;
    double mBlackL;
    int mChannels;
    std::vector<Device> mCoarse;
    std::vector<double> mCoarseValues;
};

} // namespace oculane_printer
