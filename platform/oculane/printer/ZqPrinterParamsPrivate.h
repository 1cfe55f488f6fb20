#pragma once

#include "BlackGenerationRule.h"
#include "ZqPrinterTypes.h"

struct _ZqInkLimit
{
    int space = 9;
    int totalPercent = 400;
};

struct _ZqBlackGeneration
{
    oculane_printer::BlackGenerationRule rule;
};

struct _ZqIlluminant
{
    int standard = 1;
};

struct _ZqViewingEnvironment
{
    int illuminant = 1;
};

namespace oculane_printer {

// What a printer-profile parameter object holds, with the library's defaults where nothing was set.
struct PrinterParameters
{
    int version = 4;
    double geometry = 45.0;
    int measurementType = 1;
    int deviceFilter = 2;
    int colorSpace = -1; // from the reference colours
    BlackGenerationRule blackGeneration;
    int illuminant = 1;
};

// The values of params (defaults for null); false for display parameters.
bool readPrinterParameters(const ZqProfileParams* params, PrinterParameters& out);

// The total ink limit of an ink-limit object as a sum of coverages (4.0 for none).
double inkLimitCoverage(const ZqInkLimit* inkLimit, int channels);

} // namespace oculane_printer
