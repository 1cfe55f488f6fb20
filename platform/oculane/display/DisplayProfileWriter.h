#pragma once

// Writes a built display profile as an ICC file: version 2 or 4 as the settings say, creator "ZQTA",
// the description, the calibrated display's colorimetry (shaper/matrix, and lookup tables when the
// display needs them), the video-card gamma tag, the metadata dictionary, the make-and-model tag and
// the embedded CxF3 document.

#include "DisplayProfileBuilder.h"

#include <string>
#include <vector>

namespace oculane_display {

// The profile's bytes; cxf null for a profile without an embedded document.
bool writeDisplayProfile(const BuiltProfile& profile, const std::string& description, const std::string* cxf,
                         std::vector<char>& bytes);

} // namespace oculane_display
