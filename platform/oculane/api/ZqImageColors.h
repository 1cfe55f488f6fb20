#pragma once

// Representative colours of a picture.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// How many colours ZqExtractColorsFromImage gives (1 to 1000; 25 until set). Process-wide.
void ZqSetMaximumColorCountForImageExtraction(int32_t count);

// Fills lab (room for 3 x the set count doubles) with that many CIELab colours of the picture at
// path (TIFF, PNG or JPEG; through its own ICC profile, sRGB without one), as L, a, b triples, the
// most common first. kPRStatus_FileError for a missing or unreadable picture, kPRStatus_TooLarge
// over 16 megapixels, kPRStatus_NotFound for one without an opaque pixel; lab is left alone on failure.
void ZqExtractColorsFromImage(const ZqUniString* path, double* lab, PRStatus* status);

#ifdef __cplusplus
}
#endif
