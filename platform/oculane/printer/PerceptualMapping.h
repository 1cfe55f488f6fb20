#pragma once

#include "GamutBoundary.h"
#include "PrinterMath.h"

namespace oculane_printer {

// The perceptual rendering of a printer profile: PCS lightness scaled so that PCS black lands on
// the printer's deepest black, and chroma compressed smoothly into the printer's gamut from 80 % of
// its boundary on (hue kept). expand() undoes compress() for the colours the printer reaches.
class PerceptualMapping
{
public:
    explicit PerceptualMapping(const GamutBoundary& gamut);

    Triple compress(const Triple& lab) const;
    Triple expand(const Triple& lab) const;

private:
    static constexpr double kKnee = 0.8;

    const GamutBoundary& mGamut;
    double mBlackL;
};

} // namespace oculane_printer
