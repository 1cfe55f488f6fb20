#pragma once

// Types of the display-profile calls: the display-profile object, gamma tables and their status codes.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The display-profile object of one calibration run, released with ZqDisplayProfileObjectRefRelease.
typedef struct _ZqDisplayProfileObject ZqDisplayProfileObject;

// A video-card gamma table (three ramps of 16-bit values), released with QmxReleaseGammaTable.
typedef struct _QmxGammaTable QmxGammaTable;

// The standard illuminants a display profile's white point can be set to.
typedef enum
{
    kZqWhitePointCIEIlluminant_D50 = 0,
    kZqWhitePointCIEIlluminant_D55 = 1,
    kZqWhitePointCIEIlluminant_D65 = 2,
    kZqWhitePointCIEIlluminant_D75 = 3
} ZqWhitePointCIEIlluminant;

enum
{
    kZqImageStatus_SixteenBit = 46,         // image transforms take 8-bit images only
    kZqImageStatus_NoEmbeddedProfile = 100, // the image carries no ICC profile
    kZqImageStatus_Unsupported = 1201,      // an image format or layout the transform does not take
    kZqImageStatus_WriteFailed = 1202,      // the converted image could not be written
    kZqProfileStatus_NotEnoughPatches =
        1211,                            // the readings lack what a build needs (black, white, primaries)
    kZqProfileStatus_NotBuilt = 1212,    // a save before a successful build
    kZqProfileStatus_BuildFailed = 1213, // the readings give no usable model, or the target is out of reach
    kZqProfileStatus_WriteFailed = 1214  // the profile could not be made
};

#ifdef __cplusplus
}
#endif
