#pragma once

// Correction patches for spot colours: the device colours that print each spot colour through a
// printer profile, and a small cluster around each, for a second pass that refines the profile
// where those colours lie.

#include "ZqColor.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// For spotCount spot colours (CIELab, or XYZ in percent, D50) taken from the Lab profile at
// labProfile through the printer profile at printerProfile (relative colorimetric): per spot, the
// device colour that prints it followed by its neighbours at 4 Lab units' distance (lighter,
// darker, then along a* and b*), as many as keep the whole chart within 25 patches (at most nine a
// spot). Device colours are in the printer profile's space (CMYK percent or RGB 0-255, whole
// values); count receives the number. Released with ZqReleaseChart.
ZqColor** ZqSpotClusterCreate(const ZqUniString* printerProfile, const ZqUniString* labProfile,
                              ZqColor* const* spots, int32_t spotCount, int32_t* count, PRStatus* status);

#ifdef __cplusplus
}
#endif
