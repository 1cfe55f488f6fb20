#pragma once

// Profile parameters: the settings a display profile is built from, kept by name so that a CxF3
// document can carry them all.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// New empty display-profile parameters, released with ZqProfileDisplayParamsRelease.
ZqProfileParams* ZqProfileDisplayParamsCreate(PRStatus* status);

// Releases parameters; null is harmless.
void ZqProfileDisplayParamsRelease(ZqProfileParams* params);

// Ambient illuminance in lux; kPRStatus_NotFound (and -1) when it was never set.
void ZqProfileDisplayParamsSetAmbient(ZqProfileParams* params, double lux, PRStatus* status);
double ZqProfileDisplayParamsGetAmbient(const ZqProfileParams* params, PRStatus* status);

// Whether the profile uses the CIECAM02 appearance model; 0 when never set.
void ZqProfileDisplayParamsSetUseCIECAM02(ZqProfileParams* params, int32_t use, PRStatus* status);
int32_t ZqProfileDisplayParamsGetUseCIECAM02(const ZqProfileParams* params, PRStatus* status);

// Custom attributes: the parameters keep their own copy of map. The getter gives a new map that
// the caller releases (an empty map when none was set).
void ZqProfileDisplayParamsSetCustomAttributes(ZqProfileParams* params, const ZqNameValueMap* map,
                                               PRStatus* status);
ZqNameValueMap* ZqProfileDisplayParamsGetCustomAttributes(const ZqProfileParams* params, PRStatus* status);

#ifdef __cplusplus
}
#endif
