#pragma once

// Video-card gamma tables: the ramps a screen's video card applies (three channels of 16-bit values),
// read from a screen or from the video-card gamma tag of an ICC profile; and a 3 x 3 matrix inverse.

#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new empty table for a screen, released with QmxReleaseGammaTable.
QmxGammaTable* QmxNewGammaTable(int32_t screenId);
void QmxReleaseGammaTable(QmxGammaTable* table);

// Fills the table with the screen's current ramps (the video LUT of the display at that index, as
// ZqGetCurrentLUTs gives it); the table is unchanged on failure.
PRStatus QmxGetGammaTable(QmxGammaTable* table, int32_t screenId);

// Fills the table with the ramps of the profile's video-card gamma tag, 256 entries a channel;
// kPRStatus_NotFound when the profile has none.
PRStatus QmxGetGammaTableFromProfile(QmxGammaTable* table, const ZqUniString* path);

// Entries per channel; 0 for an empty or null table.
int32_t QmxGetGammaCount(const QmxGammaTable* table);

// Copies the red, then the green, then the blue ramp into buffer (3 x QmxGetGammaCount values).
PRStatus QmxGetLuts(const QmxGammaTable* table, uint16_t* buffer);

// The inverse of a 3 x 3 matrix (row-major); 0 on success, non-zero (out unchanged) when singular.
int32_t InvertMatrix3D(const double in[9], double out[9]);

#ifdef __cplusplus
}
#endif
