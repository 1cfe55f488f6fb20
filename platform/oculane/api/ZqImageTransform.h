#pragma once

// Converting an image through its embedded ICC profile to another profile.

#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Converts the 8-bit TIFF or PNG image at source (RGB, RGBA, CMYK or grey), through the ICC profile it
// carries, to the RGB profile at profile (perceptual intent, alpha kept), and writes the result to
// destination: TIFF for a ".tif" or ".tiff" name, otherwise the format the name's suffix gives (PNG by
// default), with the profile embedded. Status: 0 success, kZqImageStatus_NoEmbeddedProfile (100) without an
// embedded profile, kZqImageStatus_SixteenBit (46) for a 16-bit image, kZqImageStatus_Unsupported for
// other layouts, kPRStatus_FileError, kPRStatus_BadProfile, kPRStatus_TooLarge (over 100 megapixels),
// kPRStatus_TransformFailed or kZqImageStatus_WriteFailed.
void ZqImageTransform(const ZqUniString* source, const ZqUniString* profile, const ZqUniString* destination,
                      PRStatus* status);

#ifdef __cplusplus
}
#endif
