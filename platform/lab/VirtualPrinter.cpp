/*
 * Models the spectral reflectance of printed patches and keeps the charts the printer has printed.
 * The constructor builds the sixteen overprint spectra once from the paper and ink densities,
 * using built-in curves where the description gives none, and stores each raised to 1/n.
 * reflectanceCmyk dot-gains the four coverages, mixes those spectra by their Demichel weights and
 * raises the mix back to n. reflectanceRgb first separates RGB into CMYK and then takes the same
 * path, and trueXyz and trueLab integrate the result under D50. Charts are appended and read under
 * the mutex.
 */
#include "VirtualPrinter.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

double band(int i)
{
    return CieTables::wavelength(i);
}

// Unit height at the centre; one width away it is exp(-0.5), about 0.607.
double gauss(double nm, double centre, double width)
{
    const double d = (nm - centre) / width;
    return std::exp(-0.5 * d * d);
}

// Full above the centre, Gaussian below it: an absorption band that runs to the red end.
double shoulder(double nm, double centre, double width)
{
    return nm >= centre ? 1.0 : gauss(nm, centre, width);
}

double clamp01(double value)
{
    return qBound(0.0, value, 1.0);
}

} // namespace

// Ceiling division: 25 patches at 10 per column give (25 + 9) / 10 = 3 columns. A non-positive
// column size gives 0.
int VirtualPrinter::Chart::columnCount() const
{
    if (patchesPerColumn <= 0) {
        return 0;
    }
    return (static_cast<int>(patches.size()) + patchesPerColumn - 1) / patchesPerColumn;
}

// Out-of-range indexes give an empty list; mid stops at the end, so column 2 of 25 patches holds
// 5.
QList<QColor> VirtualPrinter::Chart::column(int index) const
{
    if (index < 0 || index >= columnCount()) {
        return {};
    }
    return patches.mid(index * patchesPerColumn, patchesPerColumn);
}

CieTables::Bands VirtualPrinter::defaultPaper()
{
    // Bright paper without optical brighteners: the coating absorbs a little in the violet.
    CieTables::Bands paper{};
    for (int i = 0; i < CieTables::BandCount; ++i) {
        paper[static_cast<size_t>(i)] = 0.905 - 0.22 * gauss(band(i), 380.0, 28.0);
    }
    return paper;
}

// Densities, not reflectances, indexed cyan, magenta, yellow, black to match the overprint bit
// order.
std::array<CieTables::Bands, 4> VirtualPrinter::defaultInks()
{
    std::array<CieTables::Bands, 4> inks{};
    for (int i = 0; i < CieTables::BandCount; ++i) {
        const double nm = band(i);
        const auto at = static_cast<size_t>(i);
        inks[0][at] =
            1.55 * shoulder(nm, 617.0, 46.0) + 0.12 * gauss(nm, 545.0, 30.0) + 0.14 * gauss(nm, 440.0, 35.0);
        inks[1][at] =
            1.45 * gauss(nm, 540.0, 33.0) + 0.60 * gauss(nm, 450.0, 30.0) + 0.06 * gauss(nm, 620.0, 40.0);
        inks[2][at] = 1.55 * (nm <= 440.0 ? 1.0 : gauss(nm, 440.0, 34.0)) + 0.03 * gauss(nm, 540.0, 40.0);
        inks[3][at] = 1.60 + 0.05 * gauss(nm, 450.0, 80.0);
    }
    return inks;
}

// Any paper or ink curve the description leaves unset falls back to the built-in one.
VirtualPrinter::VirtualPrinter(const PrinterDescription& description) : mDescription(description)
{
    mPaper = SpectralCurve(description.paperReflectance.value_or(defaultPaper()));
    const std::array<CieTables::Bands, 4> builtIn = defaultInks();
    std::array<SpectralCurve, 4> density;
    for (size_t ink = 0; ink < 4; ++ink) {
        density[ink] = SpectralCurve(description.inkDensity[ink].value_or(builtIn[ink]));
    }
    const double n = description.yuleNielsen;
    // Overprint is a bit mask over the inks; for example 5 is cyan plus yellow. Inks are added
    // from cyan upward, so only the second and later inks are scaled by trapping. Mask 0 has zero
    // density and gives the paper plus surface reflection.
    for (int overprint = 0; overprint < 16; ++overprint) {
        SpectralCurve total;
        bool first = true;
        for (size_t ink = 0; ink < 4; ++ink) {
            if (overprint & (1 << ink)) {
                total.addScaled(density[ink], first ? 1.0 : description.trapping);
                first = false;
            }
        }
        SpectralCurve& primary = mPrimaries[static_cast<size_t>(overprint)];
        for (int i = 0; i < CieTables::BandCount; ++i) {
            const double reflectance = mPaper[i] * std::pow(10.0, -total[i]) + description.surfaceReflection;
            primary[i] = std::pow(reflectance, 1.0 / n);
        }
    }
}

PrinterDescription VirtualPrinter::description() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDescription;
}

SpectralCurve VirtualPrinter::reflectance(const QColor& deviceColour) const
{
    if (deviceColour.spec() == QColor::Cmyk) {
        return reflectanceCmyk(deviceColour.cyanF(), deviceColour.magentaF(), deviceColour.yellowF(),
                               deviceColour.blackF());
    }
    const QColor rgb = deviceColour.toRgb();
    return reflectanceRgb(rgb.redF(), rgb.greenF(), rgb.blueF());
}

SpectralCurve VirtualPrinter::reflectanceCmyk(double cyan, double magenta, double yellow, double black) const
{
    // The primaries and parameters never change after construction, so no lock is needed here.
    const double gain = mDescription.dotGain;
    std::array<double, 4> coverage{cyan, magenta, yellow, black};
    for (double& value : coverage) {
        value = clamp01(value);
        value = clamp01(value + gain * 4.0 * value * (1.0 - value));
    }
    SpectralCurve mixed;
    for (int overprint = 0; overprint < 16; ++overprint) {
        double weight = 1.0;
        for (size_t ink = 0; ink < 4; ++ink) {
            weight *= (overprint & (1 << ink)) ? coverage[ink] : 1.0 - coverage[ink];
        }
        if (weight > 0.0) {
            mixed.addScaled(mPrimaries[static_cast<size_t>(overprint)], weight);
        }
    }
    // The primaries were stored at 1/n, so this power returns the mix to reflectance.
    for (int i = 0; i < CieTables::BandCount; ++i) {
        mixed[i] = std::pow(mixed[i], mDescription.yuleNielsen);
    }
    return mixed;
}

// Black comes from a smoothstep of the grey component above 0.35, at most 0.9 of it. Pure RGB
// black gives grey 1, black 0.9 and cyan (1 - 0.9) / 0.1 = 1. At grey 0.35 or below black is 0 and
// the CMY values are left as they are.
SpectralCurve VirtualPrinter::reflectanceRgb(double red, double green, double blue) const
{
    double cyan = 1.0 - clamp01(red);
    double magenta = 1.0 - clamp01(green);
    double yellow = 1.0 - clamp01(blue);
    // Black replaces the grey component in the shadows only.
    const double grey = std::min({cyan, magenta, yellow});
    const double ramp = clamp01((grey - 0.35) / 0.65);
    const double black = 0.9 * ramp * ramp * (3.0 - 2.0 * ramp) * grey;
    if (black < 1.0) {
        cyan = clamp01((cyan - black) / (1.0 - black));
        magenta = clamp01((magenta - black) / (1.0 - black));
        yellow = clamp01((yellow - black) / (1.0 - black));
    }
    const double total = cyan + magenta + yellow + black;
    // Only the coloured inks are scaled, to fill what the limit leaves above black. With black
    // 0.9, CMY of 1 each and a limit of 3.0, the scale is (3.0 - 0.9) / 3 = 0.7.
    if (total > mDescription.rgbInkLimit) {
        const double scale = (mDescription.rgbInkLimit - black) / (cyan + magenta + yellow);
        cyan *= scale;
        magenta *= scale;
        yellow *= scale;
    }
    return reflectanceCmyk(cyan, magenta, yellow, black);
}

// Zero coverage puts all weight on overprint 0, so this includes surface reflection and the 1/n
// then n round trip.
SpectralCurve VirtualPrinter::paperReflectance() const
{
    return reflectanceCmyk(0.0, 0.0, 0.0, 0.0);
}

CieXyz VirtualPrinter::trueXyz(const QColor& deviceColour) const
{
    return ColourMath::reflectanceXyz(reflectance(deviceColour), SpectralCurve(CieTables::d50()));
}

CieLab VirtualPrinter::trueLab(const QColor& deviceColour) const
{
    return ColourMath::lab(trueXyz(deviceColour), ColourMath::d50White());
}

// A column size below 1 becomes 1. The returned index counts from 0 in print order.
int VirtualPrinter::printChart(const QList<QColor>& patches, int patchesPerColumn)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCharts.push_back(Chart{patches, std::max(1, patchesPerColumn)});
    return static_cast<int>(mCharts.size()) - 1;
}

int VirtualPrinter::chartCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(mCharts.size());
}

// An out-of-range index gives a default Chart with no patches.
VirtualPrinter::Chart VirtualPrinter::chart(int index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (index < 0 || index >= static_cast<int>(mCharts.size())) {
        return {};
    }
    return mCharts[static_cast<size_t>(index)];
}
