#pragma once

// Colours read from a measurement file.

#include "ZqColor.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The colours of a plain-text measurement file (UTF-8, at most 4 MiB) in space: XYZ (0), CIELab
// (1), Yxy (4), RGB 0-255 (5) or CMYK percent (9). Each line holding only numbers (separated by
// spaces, tabs, commas or semicolons) is one colour: its numbers are the coordinates, or, with one
// number more, a patch number and then the coordinates. Lines with words (headers, CGATS keywords)
// and everything after a '#' are skipped. kPRStatus_ParseError for a numeric line of another
// length, a device value out of range, or a file without colours. Released with ZqReleaseChart.
ZqColor** ZqColorMeasuredPatchesCreateFromFile(const ZqUniString* path, ZqColorSpace space, int32_t* count,
                                               PRStatus* status);

#ifdef __cplusplus
}
#endif
