#pragma once

// Calibration answers from a display's readings without building a profile: the video-card gamma
// ramps for a set of parameters, and the luminance the calibrated white can reach.
//
// The readings are the XYZ (cd/m^2) measured for the first patch set that
// ZqDisplayProfileObjectGetNextTarget hands out, in its order.

#include "ZqColor.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Three new ramps of *size entries (frame-buffer value to 16-bit drive) that calibrate the display
// to params' white point, tone curve and luminance; released with ZqDisplayProfileReleaseVideoLuts.
void ZqDisplayProfileGetVideoLuts(ZqColor* const* measurements, int32_t count, const ZqProfileParams* params,
                                  uint16_t** red, uint16_t** green, uint16_t** blue, int32_t* size,
                                  PRStatus* status);
void ZqDisplayProfileReleaseVideoLuts(uint16_t* red, uint16_t* green, uint16_t* blue);

// The luminance (cd/m^2) the calibrated white reaches at params' white point when luminance is asked
// for: luminance, or less when the display gives less there.
void ZqDisplayGetTargetLuminance(ZqColor* const* measurements, int32_t count, const ZqProfileParams* params,
                                 double luminance, double* answer, PRStatus* status);

#ifdef __cplusplus
}
#endif
