#pragma once

#include <array>

// The CIE tables at 10 nm from 380 nm to 730 nm (36 bands), the instruments' spectral grid:
// the 1931 2-degree colour-matching functions and the relative spectral power of D50 and D65.
class CieTables
{
public:
    static constexpr int BandCount = 36;
    static constexpr int FirstWavelength = 380;
    static constexpr int WavelengthStep = 10;

    using Bands = std::array<double, BandCount>;

    static const Bands& xBar();
    static const Bands& yBar();
    static const Bands& zBar();
    static const Bands& d50();
    static const Bands& d65();

    static constexpr int wavelength(int band) { return FirstWavelength + band * WavelengthStep; }
};
