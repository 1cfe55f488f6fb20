#pragma once

#include "PrinterMath.h"
#include "ZqTypes.h"

#include <string>
#include <vector>

namespace oculane_printer {

// Representative colours of a picture: its pixels in CIELab (D50, through the picture's own ICC
// profile, sRGB without one), clustered by k-means; the clusters' mean colours, the most populous
// first. TIFF through libtiff, other formats through Qt's image readers.
class ImageColorExtractor
{
public:
    static constexpr int kLargestCount = 1000;

    // Exactly count colours (a picture with fewer distinct colours repeats some); the status says
    // why there are none: kPRStatus_FileError, kPRStatus_TooLarge, kPRStatus_BadProfile, or
    // kPRStatus_NotFound for a picture without an opaque pixel.
    static PRStatus extract(const std::string& utf8Path, int count, std::vector<Triple>& colours);
};

} // namespace oculane_printer
