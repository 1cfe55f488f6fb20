#pragma once

// Reference counting and the value types of the device framework: strings, arrays, dictionaries, data.

#include "ZqDeviceTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Adds a reference and returns the object; null is harmless.
const void* ZqRetain(const void* object);

// Drops a reference; the object goes when the last one is dropped. Null is harmless, and so are
// constant strings, which are never freed.
void ZqRelease(const void* object);

// True when both objects are of the same kind and equal: strings by text, receipts when they stand
// for the same sending of a command, other objects by identity. False when either is null.
bool ZqEqual(const void* first, const void* second);

// A new string from NUL-terminated UTF-8 text (null gives null).
__ZqString* ZqStringCreateWithCString(const char* utf8);

// A constant string: the same object for the same text for the whole run; never released.
__ZqString* ZqConstStringCreateWithCString(const char* utf8);

// NUL-terminated UTF-8 view, valid while the string lives; null for a null string.
const char* ZqStringGetCString(const __ZqString* string);

// The text read as a number in the C locale; 0.0 when it is not a number.
double ZqStringGetDoubleValue(const __ZqString* string);

// Number of values; 0 for null.
int32_t ZqArrayGetCount(const __ZqArray* array);

// Borrowed value at index, or null when the index is outside the array.
const void* ZqArrayGetValueAtIndex(const __ZqArray* array, int32_t index);

// Number of keys; 0 for null.
int32_t ZqDictionaryGetCount(const __ZqDictionary* dictionary);

// Borrowed value stored under key, or null.
const void* ZqDictionaryGetObjectForKey(const __ZqDictionary* dictionary, const __ZqString* key);

// Size and bytes of coded data.
int32_t ZqDataGetLength(const __ZqData* data);
const uint8_t* ZqDataGetBytePtr(const __ZqData* data);

// Decodes coded data into a new object (an array or a dictionary); null when the data is
// not well formed. The caller releases the result.
const void* ZqCoderCopyDecodedObjectFromData(const __ZqData* data);

#ifdef __cplusplus
}
#endif
