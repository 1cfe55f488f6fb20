#pragma once

// Make-and-model values of a display for the profile's make-and-model tag.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The vendor, model, serial number and manufacture date of the display at index (the order of the
// application's screens), as four 32-bit values: the EDID's codes where the screen reports them as
// codes, a stable 32-bit hash of the reported text otherwise, 0 where nothing is reported.
// kPRStatus_NotFound for an index without a screen.
void ZqGet_mmod_TagInfo(int32_t displayIndex, uint32_t* vendor, uint32_t* model, uint32_t* serial,
                        uint32_t* date, PRStatus* status);

#ifdef __cplusplus
}
#endif
