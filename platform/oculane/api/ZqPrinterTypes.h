#pragma once

// Types of the colour library's printer-profiling calls.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum
{
    kPRStatus_NotEnoughPatches = 1101,  // too few patches to characterise the printer
    kPRStatus_BadMeasurement = 1102,    // a device value or measurement out of range, or not a number
    kPRStatus_ModelFailed = 1103,       // the printer model could not be fitted to the measurements
    kPRStatus_WrongParameterKind = 1104 // display parameters where printer parameters are needed
};

// Opaque references; each is released with its own Release call.
typedef struct _ZqInkLimit ZqInkLimit;
typedef struct _ZqBlackGeneration ZqBlackGeneration;
typedef struct _ZqIlluminant ZqIlluminant;
typedef struct _ZqViewingEnvironment ZqViewingEnvironment;
typedef struct _ZqDeviceProfile ZqDeviceProfile;

#ifdef __cplusplus
}
#endif
