#pragma once

// The video card gamma tag ('vcgt') of a profile: the video LUT that calibrates the display.
//
// Layout (big-endian): 'vcgt', four reserved bytes, the type (0 table, 1 formula). A table gives the
// channel count (1 or 3), the entry count and the entry size (1 or 2 bytes), then the ramps one after
// the other; a formula gives gamma, minimum and maximum per channel as s15Fixed16 numbers.

#include "ZqTypes.h"

#include <lcms2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oculane_icc {

// The LUT as three 16-bit ramps in a row (red, green, blue) at the tag's own entry count (a formula
// gives 256 entries; one table channel serves all three). kPRStatus_NotFound without the tag,
// kPRStatus_BadProfile when it is malformed.
bool readVideoCardGamma(cmsHPROFILE profile, std::vector<uint16_t>& lut, PRStatus* status);

// The same for the profile file at path (UTF-8).
bool readVideoCardGammaFile(const char* utf8Path, std::vector<uint16_t>& lut, PRStatus* status);

// The same for a profile's bytes in memory.
bool readVideoCardGammaData(const void* data, std::size_t size, std::vector<uint16_t>& lut, PRStatus* status);

} // namespace oculane_icc
