#pragma once

// The display-profile parameters beyond ambient light, CIECAM02 and custom attributes: every
// setting the display branch gives and reads back. Each value is kept by name in the parameters, so
// it travels with them into a CxF3 document, and from a saved profile's document back.
//
// Getters of numbers answer kPRStatus_NotFound (and the value noted) for a value never set;
// getters of switches answer 0 with success.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// ICC version of the profile: 2 or 4; 4 when never set.
void ZqProfileDisplayParamsSetProfileVersion(ZqProfileParams* params, int32_t version, PRStatus* status);
int32_t ZqProfileDisplayParamsGetProfileVersion(const ZqProfileParams* params, PRStatus* status);

// Measurement type (0 emissive), geometry (degrees) and instrument filter; kept, not interpreted. -1 unset.
void ZqProfileDisplayParamsSetMeasurementType(ZqProfileParams* params, int32_t type, PRStatus* status);
int32_t ZqProfileDisplayParamsGetMeasurementType(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSetGeometry(ZqProfileParams* params, double degrees, PRStatus* status);
double ZqProfileDisplayParamsGetGeometry(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSetDeviceFilterType(ZqProfileParams* params, int32_t type, PRStatus* status);
int32_t ZqProfileDisplayParamsGetDeviceFilterType(const ZqProfileParams* params, PRStatus* status);

// Luminance: type 0 (or none set) aims at the target luminosity (cd/m^2), 2 keeps the native luminance;
// the target is reached only with hit-target on. -1 unset.
void ZqProfileDisplayParamsSetLuminanceType(ZqProfileParams* params, int32_t type, PRStatus* status);
int32_t ZqProfileDisplayParamsGetLuminanceType(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSetTargetLuminosity(ZqProfileParams* params, double luminance, PRStatus* status);
double ZqProfileDisplayParamsGetTargetLuminosity(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSetHitTargetLuminosity(ZqProfileParams* params, int32_t hit, PRStatus* status);
int32_t ZqProfileDisplayParamsGetHitTargetLuminosity(const ZqProfileParams* params, PRStatus* status);

// Tone curve: a power (gamma, above 0 and at most 10) or the sRGB curve; the later call wins.
// GetGamma answers kPRStatus_NotFound (-1) when the sRGB curve or nothing is set; GetSRGBGamma 1
// when the sRGB curve is set.
void ZqProfileDisplayParamsSetGamma(ZqProfileParams* params, double gamma, PRStatus* status);
double ZqProfileDisplayParamsGetGamma(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSetSRGBGamma(ZqProfileParams* params, PRStatus* status);
int32_t ZqProfileDisplayParamsGetSRGBGamma(const ZqProfileParams* params, PRStatus* status);

// White point; the later call wins. Type: 0 standard illuminant, 1 native, 2 XYZ, 3 Yxy (-1 unset).
// Illuminant codes: 0 D50, 1 D55, 2 D65, 3 D75. Yxy takes count 3 values (Y, x, y) with y above 0;
// XYZ takes X, Y, Z with Y above 0.
void ZqProfileDisplayParamsSetNativeWhitePoint(ZqProfileParams* params, PRStatus* status);
int32_t ZqProfileDisplayParamsGetWhitePointType(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSetWhitePointCIEIlluminant(ZqProfileParams* params, int32_t code,
                                                      PRStatus* status);
int32_t ZqProfileDisplayParamsGetWhitePointCIEIlluminant(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSetWhiteYxy(ZqProfileParams* params, const double* Yxy, int32_t count,
                                       PRStatus* status);
void ZqProfileDisplayParamsGetWhiteYxy(const ZqProfileParams* params, double Yxy[3], PRStatus* status);
void ZqProfileDisplayParamsSetWhiteXYZ(ZqProfileParams* params, const double xyz[3], PRStatus* status);
void ZqProfileDisplayParamsGetWhiteXYZ(const ZqProfileParams* params, double xyz[3], PRStatus* status);

// Display type (0 projector, 1 any other display) and the contrast ratio; kept. -1 unset.
void ZqProfileDisplayParamsSetDisplayType(ZqProfileParams* params, int32_t type, PRStatus* status);
int32_t ZqProfileDisplayParamsGetDisplayType(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSetContrastRatio(ZqProfileParams* params, double ratio, PRStatus* status);
double ZqProfileDisplayParamsGetContrastRatio(const ZqProfileParams* params, PRStatus* status);

// The make-and-model tag: whether the profile carries it, and its four values (vendor, model,
// serial number, manufacture date), as ZqGet_mmod_TagInfo gives them.
void ZqProfileDisplayParamsSetWrite_mmod_Tag(ZqProfileParams* params, int32_t write, PRStatus* status);
int32_t ZqProfileDisplayParamsGetWrite_mmod_Tag(const ZqProfileParams* params, PRStatus* status);
void ZqProfileDisplayParamsSet_mmod_TagInfo(ZqProfileParams* params, uint32_t vendor, uint32_t model,
                                            uint32_t serial, uint32_t date, PRStatus* status);
void ZqProfileDisplayParamsGet_mmod_TagInfo(const ZqProfileParams* params, uint32_t* vendor, uint32_t* model,
                                            uint32_t* serial, uint32_t* date, PRStatus* status);

// Whether the profile is meant to carry a WCS tag; kept.
void ZqProfileDisplayParamsSetWriteWCSTag(ZqProfileParams* params, int32_t write, PRStatus* status);
int32_t ZqProfileDisplayParamsGetWriteWCSTag(const ZqProfileParams* params, PRStatus* status);

// The pairs of the profile's metadata dictionary ("CreatorApp" and the like), in the map's order.
// The parameters keep their own copy; the getter gives a new map the caller releases (empty when none
// was set).
void ZqProfileDisplayParamsSetDictTagMap(ZqProfileParams* params, const ZqNameValueMap* map,
                                         PRStatus* status);
ZqNameValueMap* ZqProfileDisplayParamsGetDictTagMap(const ZqProfileParams* params, PRStatus* status);

#ifdef __cplusplus
}
#endif
