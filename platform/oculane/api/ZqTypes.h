#pragma once

// Basic types shared by every Zq call of the colour library.

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

// Status of a call: 0 is success, anything else an error code.
typedef int32_t PRStatus;

enum
{
    kPRStatus_Success = 0,
    kPRStatus_BadArgument = 1001,        // null reference, null buffer or negative count
    kPRStatus_NotFound = 1002,           // no entry of that name
    kPRStatus_OutOfMemory = 1003,        // an allocation failed
    kPRStatus_BadColorSpace = 1004,      // unknown colour-space code
    kPRStatus_BadCoordinateCount = 1005, // coordinate count does not fit the colour space
    kPRStatus_FileError = 1006,          // a file could not be opened or read
    kPRStatus_BadProfile = 1007,         // not a readable ICC profile, or a corrupt tag
    kPRStatus_ParseError = 1008,         // malformed or refused document text
    kPRStatus_TooLarge = 1009,           // input over the size the library accepts
    kPRStatus_TransformFailed = 1010,    // no transform between these profiles or colours
    kPRStatus_NoDocument = 1011          // a stream without a document
};

// Opaque references; each is released with its own Release call.
typedef struct _ZqUniString ZqUniString;
typedef struct _ZqNameValueMap ZqNameValueMap;
typedef struct _ZqColor ZqColor;
typedef struct _ZqProfile ZqProfile;
typedef struct _ZqTransform ZqTransform;
typedef struct _ZqProfileParams ZqProfileParams;
typedef struct _ZqCxf3Stream ZqCxf3Stream;

#ifdef __cplusplus
}
#endif
