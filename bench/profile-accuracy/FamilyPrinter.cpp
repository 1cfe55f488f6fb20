/*
 * Draws a printer from a seed, builds its paper and four inks' density spectra, and precomputes
 * the 16 ink overprint reflectances, each raised to 1 / n. lab() turns device values into ink
 * coverages, directly from CMYK percent or through separate() from RGB 0-255, and reflectance()
 * applies dot gain and mixes the overprints by coverage before raising back to n. All parameters
 * come from one generator in a fixed order, so adding or moving a draw changes every member of
 * every seed.
 */
#include "FamilyPrinter.h"

#include "ColourMath.h"
#include "VirtualPrinter.h"

#include <algorithm>
#include <cmath>

namespace {

// Unnormalised bell curve: 1 at the centre, about 0.61 one width away.
double gauss(double nm, double centre, double width)
{
    const double d = (nm - centre) / width;
    return std::exp(-0.5 * d * d);
}

// A density spectrum moved along the wavelengths by shift nm (linear between bands, ends held).
CieTables::Bands shifted(const CieTables::Bands& density, double shift)
{
    // position = i - shift / step, clamped to the band range; with bands 10 nm apart and shift 5,
    // band i gets the mean of bands i-1 and i, so a positive shift moves features to longer
    // wavelengths. below is capped so below + 1 stays in range when position is the last band
    // (fraction is then 1).
    CieTables::Bands out{};
    const double step = CieTables::wavelength(1) - CieTables::wavelength(0);
    for (int i = 0; i < CieTables::BandCount; ++i) {
        const double position = std::clamp(i - shift / step, 0.0, CieTables::BandCount - 1.0);
        const int below = std::min(static_cast<int>(position), CieTables::BandCount - 2);
        const double fraction = position - below;
        out[static_cast<std::size_t>(i)] = density[static_cast<std::size_t>(below)] * (1.0 - fraction) +
                                           density[static_cast<std::size_t>(below) + 1] * fraction;
    }
    return out;
}

} // namespace

FamilyPrinter::FamilyPrinter(quint64 seed, quint64 noiseSeed) : m_noise(noiseSeed * 7777781u + 5u)
{
    std::mt19937_64 draw(seed * 40503u + 1234567u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto between = [&](double low, double high) { return low + (high - low) * unit(draw); };

    // Odds: coated press 30 %, uncoated press 25 %, CMYK inkjet 25 %, RGB inkjet 20 %.
    const double kind = unit(draw);
    m_kind = kind < 0.3    ? Kind::CoatedPress
             : kind < 0.55 ? Kind::UncoatedPress
             : kind < 0.8  ? Kind::Inkjet
                           : Kind::RgbInkjet;
    const bool press = m_kind == Kind::CoatedPress || m_kind == Kind::UncoatedPress;
    const bool uncoated = m_kind == Kind::UncoatedPress;

    // Paper: its white, a yellowish cast on uncoated stock, and the optical brightener that absorbs in the
    // violet and glows blue under D50.
    const double base = uncoated ? between(0.80, 0.88) : between(0.86, 0.93);
    const double cast = uncoated ? between(0.0, 0.06) : between(0.0, 0.02);
    m_brightener = between(0.0, uncoated ? 0.06 : 0.12);
    CieTables::Bands paper{};
    for (int i = 0; i < CieTables::BandCount; ++i) {
        const double nm = CieTables::wavelength(i);
        // Base white, less a violet dip near 380 nm that deepens with more brightener, less the
        // yellow cast near 430 nm, plus the brightener's glow near 445 nm; never below 0.02.
        paper[static_cast<std::size_t>(i)] =
            std::max(0.02, base - (0.22 + 2.0 * m_brightener) * gauss(nm, 380.0, 28.0) -
                               cast * gauss(nm, 430.0, 45.0) + m_brightener * gauss(nm, 445.0, 20.0));
    }

    // Inks: the lab's set, each stronger or weaker and moved in hue; thinner films on a press, thinner
    // still where uncoated paper soaks them up.
    const std::array<CieTables::Bands, 4> builtIn = VirtualPrinter::defaultInks();
    std::array<SpectralCurve, 4> density;
    for (std::size_t ink = 0; ink < 4; ++ink) {
        const double strength =
            press ? (uncoated ? between(0.55, 0.75) : between(0.7, 0.9)) : between(0.9, 1.15);
        // Black (index 3) keeps its hue; it draws no shift.
        const double shift = ink == 3 ? 0.0 : between(-8.0, 8.0);
        density[ink] = SpectralCurve(shifted(builtIn[ink], shift)) * strength;
    }
    std::array<double, 4> trapping{};
    for (double& t : trapping) {
        t = press ? between(0.7, 0.92) : between(0.85, 1.0);
    }
    // Light reflected by the surface before it reaches the ink, added to every overprint.
    const double surface = uncoated ? between(0.008, 0.02) : between(0.002, 0.006);
    m_yuleNielsen = press ? (uncoated ? between(1.8, 2.6) : between(1.5, 1.9)) : between(1.2, 1.7);
    for (std::size_t ink = 0; ink < 4; ++ink) {
        m_dotGain[ink] = press ? (uncoated ? between(0.12, 0.2) : between(0.08, 0.15)) : between(0.02, 0.1);
        m_gainSkew[ink] = between(-0.3, 0.3);
    }
    // Black first, then cyan, magenta, yellow: a later ink takes less well on earlier ones.
    constexpr std::array<std::size_t, 4> order = {3, 0, 1, 2};
    // Bit k of overprint means ink k is printed. The first ink printed in the black, cyan,
    // magenta, yellow order adds its full density and each later one its density times its
    // trapping; for cyan plus black (bits 0 and 3) black is full and cyan takes trapping[0].
    // Overprint 0 is bare paper plus the surface term.
    for (int overprint = 0; overprint < 16; ++overprint) {
        SpectralCurve total;
        bool first = true;
        for (std::size_t ink : order) {
            if (overprint & (1 << ink)) {
                total.addScaled(density[ink], first ? 1.0 : trapping[ink]);
                first = false;
            }
        }
        SpectralCurve& primary = m_overprints[static_cast<std::size_t>(overprint)];
        for (int i = 0; i < CieTables::BandCount; ++i) {
            primary[i] = std::pow(paper[static_cast<std::size_t>(i)] * std::pow(10.0, -total[i]) + surface,
                                  1.0 / m_yuleNielsen);
        }
    }
    // The total limit in percent, 300-340.
    m_inkLimit = static_cast<int>(std::lround(between(300.0, 340.0)));
    m_driverGamma = between(0.85, 1.25);
    m_blackStart = between(0.15, 0.5);
    m_blackStrength = between(0.5, 1.0);
    m_driverInkLimit = between(2.4, 3.2);
}

ZqColorSpace FamilyPrinter::space() const
{
    return m_kind == Kind::RgbInkjet ? kZqColorSpace_RGB : kZqColorSpace_CMYK;
}

SpectralCurve FamilyPrinter::reflectance(std::array<double, 4> ink) const
{
    for (std::size_t k = 0; k < 4; ++k) {
        // Dot gain 4v(1-v) is zero at 0 and 1 and greatest at half coverage, where the skew term
        // is 1: gain 0.1 turns 0.5 into 0.6. A positive skew puts more of the gain in the
        // highlights, a negative one in the shadows.
        const double v = std::clamp(ink[k], 0.0, 1.0);
        ink[k] = std::clamp(v + m_dotGain[k] * 4.0 * v * (1.0 - v) * (1.0 + m_gainSkew[k] * (1.0 - 2.0 * v)),
                            0.0, 1.0);
    }
    SpectralCurve mixed;
    // Each overprint is weighted by the product of its inks' coverage and the others' uncovered
    // share; the 16 weights add up to 1.
    for (int overprint = 0; overprint < 16; ++overprint) {
        double weight = 1.0;
        for (std::size_t k = 0; k < 4; ++k) {
            weight *= (overprint & (1 << k)) ? ink[k] : 1.0 - ink[k];
        }
        if (weight > 0.0) {
            mixed.addScaled(m_overprints[static_cast<std::size_t>(overprint)], weight);
        }
    }
    for (int i = 0; i < CieTables::BandCount; ++i) {
        mixed[i] = std::pow(mixed[i], m_yuleNielsen);
    }
    return mixed;
}

std::array<double, 4> FamilyPrinter::separate(double red, double green, double blue) const
{
    // The driver's own curve, then grey component replacement from its black start on, then its ink limit.
    std::array<double, 3> cmy = {1.0 - std::pow(std::clamp(red, 0.0, 1.0), m_driverGamma),
                                 1.0 - std::pow(std::clamp(green, 0.0, 1.0), m_driverGamma),
                                 1.0 - std::pow(std::clamp(blue, 0.0, 1.0), m_driverGamma)};
    const double grey = std::min({cmy[0], cmy[1], cmy[2]});
    // Smoothstep from the black start at grey = blackStart to full at grey = 1, scaled by the
    // black strength and by grey itself.
    const double ramp = std::clamp((grey - m_blackStart) / (1.0 - m_blackStart), 0.0, 1.0);
    const double black = m_blackStrength * ramp * ramp * (3.0 - 2.0 * ramp) * grey;
    // Black reaches 1 only with strength 1 and white-free grey 1; the guard keeps the division by
    // 1 - black from being by zero.
    if (black < 1.0) {
        for (double& v : cmy) {
            v = std::clamp((v - black) / (1.0 - black), 0.0, 1.0);
        }
    }
    const double colour = cmy[0] + cmy[1] + cmy[2];
    // The limit is a fraction (2.4-3.2) and trims only the colour inks: black 0.3 and colour 2.8
    // against 2.6 scale each colour ink by (2.6 - 0.3) / 2.8 = 0.82.
    if (colour + black > m_driverInkLimit && colour > 0.0) {
        const double factor = (m_driverInkLimit - black) / colour;
        for (double& v : cmy) {
            v *= factor;
        }
    }
    return {cmy[0], cmy[1], cmy[2], black};
}

PrinterTruth::Lab FamilyPrinter::lab(const Coordinates& device, bool measured)
{
    // RGB printers take device values 0-255 through the driver; CMYK printers take ink percentages
    // 0-100.
    SpectralCurve r =
        m_kind == Kind::RgbInkjet
            ? reflectance(separate(device[0] / 255.0, device[1] / 255.0, device[2] / 255.0))
            : reflectance({device[0] / 100.0, device[1] / 100.0, device[2] / 100.0, device[3] / 100.0});
    if (measured) {
        for (int i = 0; i < CieTables::BandCount; ++i) {
            // Measured readings add noise to every band of the reflectance before the D50
            // conversion; unmeasured ones return the noiseless colour.
            r[i] += 0.001 * m_normal(m_noise);
        }
    }
    const CieLab value = ColourMath::lab(ColourMath::reflectanceXyz(r, SpectralCurve(CieTables::d50())),
                                         ColourMath::d50White());
    return {value.L, value.a, value.b};
}

QString FamilyPrinter::description() const
{
    static const char* const kinds[] = {"coated-press", "uncoated-press", "inkjet", "rgb-inkjet"};
    return QStringLiteral("%1 ink-limit %2 n %3 gain %4/%5/%6/%7 brightener %8")
        .arg(QLatin1String(kinds[static_cast<int>(m_kind)]))
        .arg(m_inkLimit)
        .arg(m_yuleNielsen, 0, 'f', 2)
        .arg(m_dotGain[0], 0, 'f', 3)
        .arg(m_dotGain[1], 0, 'f', 3)
        .arg(m_dotGain[2], 0, 'f', 3)
        .arg(m_dotGain[3], 0, 'f', 3)
        .arg(m_brightener, 0, 'f', 3);
}
