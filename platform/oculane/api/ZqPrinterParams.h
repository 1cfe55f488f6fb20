#pragma once

// Parameters of printer profiling: ink limits, black generation, illuminants, viewing
// environments and the printer-profile parameter object.

#include "ZqColor.h"
#include "ZqPrinterTypes.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Total ink limit of a chart: the largest sum of the channels' coverages in percent. CMYK (9)
// takes 100 to 400, RGB (5) 100 to 300, where RGB coverage is 100 % minus the value's share of 255;
// the largest value leaves every patch as designed.
ZqInkLimit* ZqInkLimitCreate(ZqColorSpace space, int32_t totalPercent, PRStatus* status);
void ZqInkLimitRelease(ZqInkLimit* inkLimit);

// How CMYK separations use black.
//   method: 0 grey component replacement, 1 under-colour removal (black for near-neutrals only);
//   level: 0 light, 1 medium, 2 heavy, 3 maximum;
//   blackStart: darkness (0 paper, 1 deepest black) where black begins, negative for the level's own;
//   blackWidth: chroma, in half Lab units, at which black fades out; 0 for the level's own;
//   underColourAddition: percent of black given back to the coloured inks in the deepest shadows;
//   totalInkLimit: percent (100-400) the separation never exceeds, -1 for the library's 300 %;
//   blackInkLimit: percent (0-100) of black at most, -1 for 100 %.
// A profile never separates to more ink than its charts printed, whatever the total limit says.
ZqBlackGeneration* ZqBlackGenerationCreate(int32_t method, int32_t level, double blackStart,
                                           int32_t blackWidth, int32_t underColourAddition,
                                           int32_t totalInkLimit, int32_t blackInkLimit, PRStatus* status);
void ZqBlackGenerationRelease(ZqBlackGeneration* blackGeneration);

// A standard illuminant by its ICC code: 1 D50, 2 D65, 3 D93, 4 F2, 5 D55, 6 A, 7 E, 8 F8.
ZqIlluminant* ZqIlluminantCreateForStandard(int32_t standard, PRStatus* status);
void ZqIlluminantRelease(ZqIlluminant* illuminant);

// The environment prints are viewed in: lit by the illuminant (the environment keeps its own copy).
ZqViewingEnvironment* ZqViewingEnvironmentCreateWithIlluminant(const ZqIlluminant* illuminant,
                                                               PRStatus* status);
void ZqViewingEnvironmentRelease(ZqViewingEnvironment* environment);

// Printer-profile parameters, released with ZqProfilePrinterParamsRelease. Unset values take the
// library's own: profile version 4, geometry 45 degrees, reflective measurement (1), device
// filter 2, the colour space of the reference colours, medium grey component replacement, D50.
// The setters copy what they are given; on display parameters they answer
// kPRStatus_WrongParameterKind, on bad values kPRStatus_BadArgument.
ZqProfileParams* ZqProfilePrinterParamsCreate(PRStatus* status);
void ZqProfilePrinterParamsRelease(ZqProfileParams* params);

// 2 or 4.
void ZqProfilePrinterParamsSetProfileVersion(ZqProfileParams* params, int32_t version, PRStatus* status);
// Degrees, 0 to 90.
void ZqProfilePrinterParamsSetGeometry(ZqProfileParams* params, double degrees, PRStatus* status);
// 0 emissive, 1 reflective, 2 transmissive.
void ZqProfilePrinterParamsSetMeasurementType(ZqProfileParams* params, int32_t type, PRStatus* status);
// The instrument's filter condition, 0 to 3.
void ZqProfilePrinterParamsSetDeviceFilterType(ZqProfileParams* params, int32_t filter, PRStatus* status);
void ZqProfilePrinterParamsSetBlackGeneration(ZqProfileParams* params,
                                              const ZqBlackGeneration* blackGeneration, PRStatus* status);
// kZqColorSpace_CMYK or kZqColorSpace_RGB.
void ZqProfilePrinterParamsSetColorSpace(ZqProfileParams* params, ZqColorSpace space, PRStatus* status);
void ZqProfilePrinterParamsSetViewIlluminant(ZqProfileParams* params, const ZqViewingEnvironment* environment,
                                             PRStatus* status);

#ifdef __cplusplus
}
#endif
