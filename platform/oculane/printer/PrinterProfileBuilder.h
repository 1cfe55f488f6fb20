#pragma once

#include "MeasuredDataTag.h"
#include "PrinterCharacterization.h"

#include <string>
#include <vector>

namespace oculane_printer {

struct PrinterProfileSettings
{
    int version = 4;         // ICC major version, 2 or 4
    int illuminant = 1;      // ICC standard illuminant code of the viewing environment (1 = D50)
    double geometry = 45.0;  // measurement geometry in degrees
    std::string description; // the profile description
};

// Writes an ICC output profile ("prtr", PCS Lab) from a printer characterisation: A2B1 and B2A1
// relative colorimetric; A2B0 and B2A0 perceptual (black-point scaling and chroma compression),
// with A2B2 and B2A2 sharing them; a gamut tag; media white, measurement and viewing conditions;
// and the measured patches in the private tag of MeasuredDataTag.h. The separation tables never
// exceed the characterisation's ink bounds.
class PrinterProfileBuilder
{
public:
    static constexpr int kInverseGridPoints = 33;
    static constexpr double kOutOfGamut = 1.5; // Lab distance beyond which the gamut tag flags a colour

    // The profile's bytes; false when lcms2 refused a table or tag.
    static bool build(const PrinterCharacterization& printer, const PrinterProfileSettings& settings,
                      const std::vector<MeasuredRecord>& records, std::vector<char>& bytes);
};

} // namespace oculane_printer
