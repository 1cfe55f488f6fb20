#pragma once

// A printer whose colours are known: device coordinates in the library's units (CMYK 0-100, RGB 0-255)
// to Lab (D50), as printed (exact) or as the instrument reads them (with its noise).

#include "ZqColor.h"

#include <array>
#include <vector>

class PrinterTruth
{
public:
    using Lab = std::array<double, 3>;
    using Coordinates = std::vector<double>;

    virtual ~PrinterTruth() = default;
    virtual ZqColorSpace space() const = 0;
    virtual Lab lab(const Coordinates& device, bool measured) = 0;
    int channels() const { return space() == kZqColorSpace_CMYK ? 4 : 3; }
};
