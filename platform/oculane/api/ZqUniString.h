#pragma once

// Immutable Unicode strings of the colour library.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new string from NUL-terminated UTF-8 text; malformed sequences become U+FFFD.
ZqUniString* ZqUniStringCreate(const char* utf8, PRStatus* status);

// A new string from NUL-terminated 32-bit wide text; each invalid code point becomes U+FFFD.
ZqUniString* ZqUniStringCreateFromWide(const wchar_t* wide, PRStatus* status);

// Releases a string; null is harmless.
void ZqUniStringRelease(ZqUniString* string);

// A new NUL-terminated UTF-8 copy, freed with ZqUniCStringRelease.
char* ZqUniStringCopyCStringData(const ZqUniString* string, PRStatus* status);

// The same as ZqUniStringCopyCStringData.
char* ZqUniStringCopyCString(const ZqUniString* string, PRStatus* status);

// Frees a copy made by ZqUniStringCopyCStringData or ZqUniStringCopyCString; null is harmless.
void ZqUniCStringRelease(char* cString);

// NUL-terminated views, valid while the string lives.
const wchar_t* ZqUniStringToWide(const ZqUniString* string, PRStatus* status);
const char* ZqUniStringToUtf8(const ZqUniString* string, PRStatus* status);

// Compares code point by code point: 0 when equal, negative or positive as strcmp.
// With a null argument the status is set and the result is non-zero.
int32_t ZqUniStringCompare(const ZqUniString* first, const ZqUniString* second, PRStatus* status);

#ifdef __cplusplus
}
#endif
