#pragma once

#include "ColourMath.h"
#include "PrinterDescription.h"

#include <QColor>
#include <QList>

#include <array>
#include <mutex>
#include <vector>

// The printer, its paper and the charts it printed. A patch's reflectance follows the Yule-Nielsen
// spectral Neugebauer model: the sixteen overprints of the four inks (each ink's density reduced by
// trapping where it lies on another) are mixed by the Demichel weights of the dot-gained coverages.
// RGB device colours pass the printer's own separation (grey component replacement and an ink limit)
// first, as an RGB inkjet driver does. Safe to use from any thread.
class VirtualPrinter
{
public:
    struct Chart
    {
        QList<QColor> patches;
        int patchesPerColumn = 10;
        int columnCount() const;
        // The patches of one column in chart order (the last column may be shorter).
        QList<QColor> column(int index) const;
    };

    explicit VirtualPrinter(const PrinterDescription& description);

    PrinterDescription description() const;

    // Reflectance (0-1) of a device colour: CMYK colours take the inks directly, any other colour
    // is read as RGB and separated by the printer.
    SpectralCurve reflectance(const QColor& deviceColour) const;
    SpectralCurve reflectanceCmyk(double cyan, double magenta, double yellow, double black) const;
    SpectralCurve reflectanceRgb(double red, double green, double blue) const;
    SpectralCurve paperReflectance() const;

    // True colour of a device colour under D50: XYZ with paper-independent Y = 100 for the perfect
    // diffuser, and Lab relative to that diffuser.
    CieXyz trueXyz(const QColor& deviceColour) const;
    CieLab trueLab(const QColor& deviceColour) const;

    // Charts that were printed, kept with their device values by position.
    int printChart(const QList<QColor>& patches, int patchesPerColumn);
    int chartCount() const;
    Chart chart(int index) const;

    static CieTables::Bands defaultPaper();
    static std::array<CieTables::Bands, 4> defaultInks();

private:
    mutable std::mutex mMutex;
    PrinterDescription mDescription;
    SpectralCurve mPaper;
    // The sixteen overprints (bit 0 cyan ... bit 3 black), each raised to 1/n.
    std::array<SpectralCurve, 16> mPrimaries;
    std::vector<Chart> mCharts;
};
