#pragma once

// The display-profile object: made from display-profile parameters, it hands out the patch sets to
// measure, takes their readings (and flare readings, and readings of the calibrated grey scale), builds the
// display's ICC profile with the video-card gamma tag that calibrates it to the parameters' target, and saves
// it.

#include "ZqColor.h"
#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new object with its own copy of params.
ZqDisplayProfileObject* ZqDisplayProfileObjectRefCreate(const ZqProfileParams* params, PRStatus* status);

// Releases an object; null is harmless.
void ZqDisplayProfileObjectRefRelease(ZqDisplayProfileObject* object);

// Replaces the object's parameters with a copy of params; a profile built earlier must be built again.
PRStatus ZqDisplayProfileObjectModifyParameters(ZqDisplayProfileObject* object,
                                                const ZqProfileParams* params);

// The next patch set to measure, as RGB colours (0-255), released with ZqReleaseChart(colours, *count):
// the first set until its readings arrive, then the second set (chosen from the first set's readings)
// until its readings arrive, then none (null, *count 0, status 0).
ZqColor** ZqDisplayProfileObjectGetNextTarget(ZqDisplayProfileObject* object, int32_t* count,
                                              PRStatus* status);

// Readings of count patches: RGB targets (0-255) and the XYZ measured for each (cd/m^2). Each call
// completes the set handed out last. Returns the status.
PRStatus ZqDiplayProfileObjectSetPatches(ZqDisplayProfileObject* object, ZqColor* const* targets,
                                         ZqColor* const* measurements, int32_t count);

// The check round, after both sets' readings: the calibration the readings so far give, written to red,
// green and blue (256 entries each, frame-buffer value to 16-bit drive), and the frame-buffer greys to
// read while it is loaded in the video card, released with ZqReleaseChart(colours, *count). Null with
// kZqProfileStatus_NotEnoughPatches before both sets have their readings.
ZqColor** ZqDisplayProfileObjectGetCheckTarget(ZqDisplayProfileObject* object, uint16_t* red, uint16_t* green,
                                               uint16_t* blue, int32_t* count, PRStatus* status);

// Readings of the check set handed out last, in its order, taken with its calibration loaded. The build
// then corrects the calibration by them, and the profile describes the corrected display. Returns the
// status.
PRStatus ZqDisplayProfileObjectSetCheckPatches(ZqDisplayProfileObject* object, ZqColor* const* targets,
                                               ZqColor* const* measurements, int32_t count);

// Flare readings (XYZ, cd/m^2) with the ambient illuminance (lux) they were taken in; their mean veils
// every colour of the profile. Returns the status.
PRStatus ZqDiplayProfileObjectAddFlareMeasurements(ZqDisplayProfileObject* object, ZqColor* const* flare,
                                                   int32_t count, double ambientLux);

// The luminance (cd/m^2) the calibrated white reaches when input cd/m^2 is asked for (input 0 or
// less: the most the display gives at the target white), from the readings so far. Returns the status.
PRStatus ZqDisplayProfileObjectGetTargetLuminance(ZqDisplayProfileObject* object, double input,
                                                  double* luminance);

// Builds the profile from all readings. Returns the status (kZqProfileStatus_NotEnoughPatches without black,
// white and the primaries).
PRStatus ZqDiplayProfileObjectBuildProfile(ZqDisplayProfileObject* object);

// Writes the built profile to path (UTF-8), replacing the file whole, with cxfDocument (CxF3 text, may
// be null) embedded. The description is the file's name without its extension. Returns the status.
PRStatus ZqDisplayProfileObjectSaveProfile(ZqDisplayProfileObject* object, const ZqUniString* cxfDocument,
                                           const ZqUniString* path);

#ifdef __cplusplus
}
#endif
