#pragma once

// ICC profiles opened from files, and what the program asks of them.

#include "ZqColor.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Opens the ICC profile at path (UTF-8). Missing or unreadable files give kPRStatus_FileError,
// files over 64 MiB kPRStatus_TooLarge, anything that is not a usable profile kPRStatus_BadProfile.
ZqProfile* ZqProfileFromPathCreate(const ZqUniString* path, PRStatus* status);

// Releases a profile; null is harmless.
void ZqProfileRelease(ZqProfile* profile);

// The creator signature of the header as four characters (trailing NULs dropped).
ZqUniString* ZqProfileGetCreator(const ZqProfile* profile, PRStatus* status);

// The header's colour space as a library code; spaces without a code give kZqColorSpace_Unknown.
ZqColorSpace ZqProfileGetColorSpace(const ZqProfile* profile, PRStatus* status);

// The device class signature as four characters ("mntr", "prtr", "scnr", "spac", "abst", ...).
ZqUniString* ZqProfileGetDeviceClass(const ZqProfile* profile, PRStatus* status);

// The profile description (English where the tag has several languages).
ZqUniString* ZqProfileGetDescription(const ZqProfile* profile, PRStatus* status);

// The path the profile was opened from.
ZqUniString* ZqProfileGetLocation(const ZqProfile* profile, PRStatus* status);

// A new map of the metadata dictionary's pairs; an empty map when the profile has none.
ZqNameValueMap* ZqProfileGetMetaDataMap(const ZqProfile* profile, PRStatus* status);

// The creation date and time of the header of the profile at path.
void ZqProfileGetCreationTime(const ZqUniString* path, int32_t* year, int32_t* month, int32_t* day,
                              int32_t* hour, int32_t* minute, int32_t* second, PRStatus* status);

// The CxF3 document embedded in the profile at path; kPRStatus_NotFound when there is none.
ZqUniString* ZqProfileGetCxfDataBuffer(const ZqUniString* path, PRStatus* status);

// The white of the profile at path as XYZ: the media white (undone from the chromatic adaptation
// where the profile has one) times the luminance tag's Y, or times 100 without a luminance tag.
void ZqProfileGetWhiteXYZ(const ZqUniString* path, double xyz[3], PRStatus* status);

#ifdef __cplusplus
}
#endif
