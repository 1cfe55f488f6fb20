#pragma once

// Colour conversions, spectra and colour differences of the colour library.
//
// Units: XYZ in percent (a perfect diffuser under D50 has Y = 100); CIELab against the ICC D50 white
// (0.9642, 1, 0.8249) x 100; Yxy as (Y, x, y) with Y in the units of XYZ. Spectra are emissive,
// one value per 10 nm band from 380 nm; samples past 730 nm are not used.

#include "ZqColor.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new colour in target from an XYZ, CIELab or Yxy colour; other spaces give kPRStatus_BadColorSpace.
ZqColor* ZqConvertColor(const ZqColor* color, ZqColorSpace target, PRStatus* status);

// XYZ of an emissive spectrum with the 2-degree observer: W/(sr m^2 nm) give cd/m^2.
ZqColor* ZqConvertSpectralToXyz(const double* spectrum, int32_t count, PRStatus* status);

// CIELab of an emissive spectrum against white, an XYZ colour in the unit-Y scale: the spectrum's
// XYZ divided by 100, so a white measured in the same units and divided by 100 gives L = 100.
ZqColor* ZqConvertSpectralToLab(const double* spectrum, int32_t count, const ZqColor* white,
                                PRStatus* status);

// Illuminance in lux of a spectral irradiance in W/(m^2 nm); 0 with a status on bad input.
double ZqGetLUXFromSpectral(const double* spectrum, int32_t count, PRStatus* status);

// CIEDE2000 difference of two CIELab colours with the weights kL, kC, kH; -1 with a status on bad input.
double ZqCalculateDeltaE2000(const ZqColor* first, const ZqColor* second, double kL, double kC, double kH,
                             PRStatus* status);

#ifdef __cplusplus
}
#endif
