#pragma once

// Video LUTs (video card gamma ramps): a display's current ones, loading them, and those a profile carries.

#include "ZqDisplayTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The display's current LUT: *values (released with ZqReleaseLUTs) holds *count values, three ramps of
// count / 3 entries.
void ZqGetCurrentLUTs(int32_t displayIndex, uint16_t** values, int32_t* count, PRStatus* status);

// Releases values given by ZqGetCurrentLUTs; null is harmless.
void ZqReleaseLUTs(uint16_t* values);

// Loads a LUT of count values (three ramps of count / 3 entries, at least 2 each) into the display.
void ZqSetLUTs(int32_t displayIndex, const uint16_t* values, int32_t count, PRStatus* status);

// Loads the identity LUT into the display.
void ZqResetLUTs(int32_t displayIndex, PRStatus* status);

// The LUT of the profile's video card gamma tag ('vcgt') at its own size: with null values, *count
// receives the number of values; otherwise values has room for *count values, receives them and *count
// their number (kZqDisplayStatus_LutSize, nothing written, when they do not fit). A profile without the
// tag gives kPRStatus_NotFound.
void ZqProfileExtractDisplayLutData(const ZqUniString* path, uint16_t* values, int32_t* count,
                                    PRStatus* status);

// The LUT of the profile's video card gamma tag into values, which has room for kZqVideoLutSize values.
// *count receives the number of values the tag has; a tag of another size writes nothing and gives
// kZqDisplayStatus_LutSize.
void ZqProfileExtractLutData(const ZqUniString* path, uint16_t* values, int32_t* count, PRStatus* status);

#ifdef __cplusplus
}
#endif
