#pragma once

// The measured patches a printer profile was built from, kept in the profile so that they can be
// read back exactly (to optimise the profile later with more patches).
//
// Private tag 'ZqMd' (0x5A714D64). Its data, all integers unsigned 32-bit big-endian:
//   'ZqMd' type signature, four reserved zero bytes, format version 1, record count n;
//   then n records: device colour-space code, device coordinate count, measured colour-space code,
//   measured coordinate count, then the device coordinates and the measured coordinates as IEEE 754
//   binary64, big-endian.
// Colour-space codes are the library's (9 CMYK, 5 RGB, 1 CIELab, 0 XYZ); coordinates as given.

#include "ZqTypes.h"

#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace oculane_printer {

constexpr cmsTagSignature kMeasuredDataTag = static_cast<cmsTagSignature>(0x5A714D64); // 'ZqMd'

struct MeasuredRecord
{
    int32_t deviceSpace = 0;
    std::vector<double> device;
    int32_t measuredSpace = 0;
    std::vector<double> measured;
};

bool writeMeasuredData(cmsHPROFILE profile, const std::vector<MeasuredRecord>& records);

// kPRStatus_NotFound without the tag, kPRStatus_BadProfile when its layout is wrong.
bool readMeasuredData(cmsHPROFILE profile, std::vector<MeasuredRecord>& records, PRStatus* status);

} // namespace oculane_printer
