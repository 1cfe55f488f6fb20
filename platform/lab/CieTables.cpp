/*
 * Copies the colour library's CIE observer and illuminant tables into fixed 36-band arrays. Each
 * array is built on its first call and returned by reference after that.
 */
#include "CieTables.h"

#include "CieSpectralTables.h"

#include <algorithm>

namespace {

// The build fails if the library's grid differs in band count, first wavelength or step, so a band
// index means the same wavelength in both.
static_assert(CieTables::BandCount == qmx::kSpectralBands &&
                  CieTables::FirstWavelength == qmx::kFirstWavelength &&
                  CieTables::WavelengthStep == qmx::kWavelengthStep,
              "the lab measures on the colour library's spectral grid");

CieTables::Bands bandsOf(const qmx::SpectralTable& table)
{
    CieTables::Bands bands{};
    std::copy(std::begin(table.values), std::end(table.values), bands.begin());
    return bands;
}

} // namespace

// The published tables are typed in once, in the colour library.
const CieTables::Bands& CieTables::xBar()
{
    // Function-local statics are built once, on the first call, with thread-safe initialisation,
    // and are shared after that.
    static const Bands bands = bandsOf(qmx::Cie1931TwoDegree10nmX);
    return bands;
}

const CieTables::Bands& CieTables::yBar()
{
    static const Bands bands = bandsOf(qmx::Cie1931TwoDegree10nmY);
    return bands;
}

const CieTables::Bands& CieTables::zBar()
{
    static const Bands bands = bandsOf(qmx::Cie1931TwoDegree10nmZ);
    return bands;
}

const CieTables::Bands& CieTables::d50()
{
    static const Bands bands = bandsOf(qmx::IlluminantD50);
    return bands;
}

const CieTables::Bands& CieTables::d65()
{
    static const Bands bands = bandsOf(qmx::IlluminantD65);
    return bands;
}
