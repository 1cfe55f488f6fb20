#pragma once

// Printer profiles built from measured patches, and the patches kept in them.

#include "ZqColor.h"
#include "ZqPrinterTypes.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Builds an ICC output profile ("prtr", PCS Lab, creator "ZQTA", described by the file's base name)
// from count device colours (all CMYK percent or all RGB 0-255) and their measurements (CIELab,
// or XYZ in percent, D50), and writes it to path (UTF-8; replaced atomically). params are printer
// parameters or null for the library's own. The profile holds perceptual, relative colorimetric
// and saturation tables both ways, a gamut tag and the patches themselves
// (ZqProfileExtractMeasuredData). Returns the device profile, null with the status on failure:
// kPRStatus_NotEnoughPatches below 2^n + n patches for n channels, kPRStatus_FileError when the
// file cannot be written.
ZqDeviceProfile* ZqProfileCreate(ZqColor* const* references, ZqColor* const* measured,
                                 const ZqUniString* path, int32_t count, const ZqProfileParams* params,
                                 PRStatus* status);

// The same from two passes: the first chart's patches and the second chart's, modelled together.
ZqDeviceProfile* ZqProfileCreateOptimizedFromPatches(ZqColor* const* references1, ZqColor* const* measured1,
                                                     ZqColor* const* references2, ZqColor* const* measured2,
                                                     const ZqUniString* path, int32_t count1, int32_t count2,
                                                     const ZqProfileParams* params, PRStatus* status);

// Releases a device profile; null is harmless. The file stays.
void ZqDeviceProfileRelease(ZqDeviceProfile* profile);

// The patches stored in a printer profile made by this library, in the order they were given (a
// two-pass profile: the first pass, then the second): two new arrays of count colours each, the
// measurements as given and the device colours, both released by the caller with
// ZqReleaseChart(array, count). kPRStatus_NotFound for a profile without stored patches; on any
// failure both arrays are null and count 0.
void ZqProfileExtractMeasuredData(const ZqUniString* path, ZqColor*** measured, ZqColor*** devices,
                                  int32_t* count, PRStatus* status);

#ifdef __cplusplus
}
#endif
