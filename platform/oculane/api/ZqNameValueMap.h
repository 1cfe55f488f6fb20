#pragma once

// Name/value maps of Unicode strings, kept in insertion order.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new empty map, released with ZqNameValueMapRelease.
ZqNameValueMap* ZqNameValueMapCreate(PRStatus* status);

// Releases a map; null is harmless.
void ZqNameValueMapRelease(ZqNameValueMap* map);

// Adds a pair (the map keeps its own copies). An existing name keeps its place and gets the new value.
void ZqNameValueMapAddValue(ZqNameValueMap* map, const ZqUniString* name, const ZqUniString* value,
                            PRStatus* status);

// Number of pairs; 0 with a status set for a null map.
int32_t ZqNameValueMapGetCount(const ZqNameValueMap* map, PRStatus* status);

// A new array of new name strings in insertion order, with its length in *count (an empty map
// gives an empty array). The caller releases names and array with ZqNameValueMapReleaseNames.
ZqUniString** ZqNameValueMapGetNames(const ZqNameValueMap* map, int32_t* count, PRStatus* status);

// Releases the first count names of an array from ZqNameValueMapGetNames, then the array;
// null entries and a null array are harmless.
void ZqNameValueMapReleaseNames(ZqUniString** names, int32_t count);

// A new string holding the value of name, released by the caller; kPRStatus_NotFound when absent.
ZqUniString* ZqNameValueMapGetValue(const ZqNameValueMap* map, const ZqUniString* name, PRStatus* status);

#ifdef __cplusplus
}
#endif
