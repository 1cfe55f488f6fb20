/*
 * Maps PCS Lab into the printer's reach and back. compress() lifts lightness onto the printer's
 * black and rolls chroma off exponentially above the knee. expand() applies the inverse formulas
 * and looks the boundary up at the compressed lightness, which is the lightness compress() used.
 */
#include "PerceptualMapping.h"

#include <algorithm>
#include <cmath>

namespace oculane_printer {

// The clamp keeps the divisor 100 - mBlackL in expand() at 50 or more.
PerceptualMapping::PerceptualMapping(const GamutBoundary& gamut)
    : mGamut(gamut), mBlackL(std::clamp(gamut.blackLightness(), 0.0, 50.0))
{
}

Triple PerceptualMapping::compress(const Triple& lab) const
{
    // Example: mBlackL 10 and L 50 give 10 + 50 · 0.9 = 55, and expand() maps 55 back to 50.
    const double lightness = mBlackL + std::clamp(lab[0], 0.0, 100.0) * (100.0 - mBlackL) / 100.0;
    const double chroma = std::hypot(lab[1], lab[2]);
    const double hue = std::atan2(lab[2], lab[1]);
    const double boundary = mGamut.maxChroma(lightness, hue);
    const double knee = kKnee * boundary;
    double mapped = chroma;
    if (chroma > knee) {
        const double room = boundary - knee;
        // Example: boundary 50, knee 40, room 10 and chroma 60 give 40 + 10 · (1 − e^−2) ≈ 48.65,
        // always below the boundary. A vanishing room pins chroma at the knee.
        mapped = room > 1e-6 ? knee + room * (1.0 - std::exp(-(chroma - knee) / room)) : knee;
    }
    return {lightness, mapped * std::cos(hue), mapped * std::sin(hue)};
}

Triple PerceptualMapping::expand(const Triple& lab) const
{
    const double lightness = std::max(0.0, (lab[0] - mBlackL) * 100.0 / (100.0 - mBlackL));
    const double chroma = std::hypot(lab[1], lab[2]);
    const double hue = std::atan2(lab[2], lab[1]);
    const double boundary = mGamut.maxChroma(lab[0], hue);
    const double knee = kKnee * boundary;
    double mapped = chroma;
    if (chroma > knee) {
        const double room = boundary - knee;
        if (room > 1e-6) {
            const double u = std::min((chroma - knee) / room, 0.999);
            mapped = knee - room * std::log(1.0 - u);
        }
    }
    return {lightness, mapped * std::cos(hue), mapped * std::sin(hue)};
}

} // namespace oculane_printer
