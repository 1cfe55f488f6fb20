#pragma once

// Colours of the colour library: coordinates in one colour space.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum
{
    kZqColorSpace_Unknown = -1,
    kZqColorSpace_XYZ = 0,       // 3 coordinates
    kZqColorSpace_CIELab = 1,    // 3 coordinates
    kZqColorSpace_Yxy = 4,       // 3 coordinates
    kZqColorSpace_RGB = 5,       // 3 coordinates, 0-255
    kZqColorSpace_CMYK = 9,      // 4 coordinates, percent
    kZqColorSpace_Spectral = 12, // one or more coordinates
    kZqColorSpace_Device5 = 13,  // 5 channels
    kZqColorSpace_Device6 = 14,  // 6 channels
    kZqColorSpace_Device7 = 15,  // 7 channels
    kZqColorSpace_Device8 = 16   // 8 channels
} ZqColorSpace;

// A new colour from count coordinates in space; count must fit the space. reserved is always null.
ZqColor* ZqColorCreate(const double* coordinates, int32_t count, ZqColorSpace space, void* reserved,
                       PRStatus* status);

// A new independent copy, released with ZqColorRelease.
ZqColor* ZqColorCopy(const ZqColor* color, PRStatus* status);

// Releases a colour; null is harmless.
void ZqColorRelease(ZqColor* color);

// kZqColorSpace_Unknown with a status set for a null colour.
ZqColorSpace ZqColorGetColorSpace(const ZqColor* color, PRStatus* status);

// 0 with a status set for a null colour.
int32_t ZqColorGetNumberOfCoordinates(const ZqColor* color, PRStatus* status);

// Writes the coordinates into buffer, which holds at least ZqColorGetNumberOfCoordinates doubles.
void ZqColorGetCoordinates(const ZqColor* color, double* buffer, PRStatus* status);

// A new array of count colour slots, all null, for handing colours out; released with ZqReleaseChart.
ZqColor** ZqChartCreate(int32_t count, PRStatus* status);

// Releases the first count colours of an array (null entries skipped), then the array itself.
// A null array is harmless; a negative count releases the array only.
void ZqReleaseChart(ZqColor** chart, int32_t count);

#ifdef __cplusplus
}
#endif
