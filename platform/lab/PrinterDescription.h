#pragma once

#include "CieTables.h"

#include <QString>

#include <array>
#include <optional>

// The virtual printer and its paper as the lab file describes them; without curves the built-in
// ones make a plausible four-ink inkjet on glossy paper.
struct PrinterDescription
{
    QString name = QStringLiteral("Lab Inkjet");
    QString paper = QStringLiteral("Lab Glossy");
    std::optional<CieTables::Bands> paperReflectance; // 0-1
    // Optical density of a full layer of cyan, magenta, yellow and black ink, per band.
    std::array<std::optional<CieTables::Bands>, 4> inkDensity;
    double dotGain = 0.12;            // added coverage at 50 %
    double yuleNielsen = 1.6;         // the halftone's optical dot gain factor n
    double trapping = 0.85;           // share of an ink's density that takes on top of another ink
    double surfaceReflection = 0.004; // light that never enters the ink layers
    double rgbInkLimit = 2.8;         // total ink of the printer's own RGB separation
    // The print queue takes RGB pictures through a raster driver instead of CMYK PostScript.
    bool rgbDriver = false;
};
