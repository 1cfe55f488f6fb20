/*
 * Holds one reading of a patch as Lab, XYZ, Yxy, lux and spectral values, with -1 marking a value
 * not measured. Each availability test looks at a single field of its group. setMeasuredColor
 * reads a ZqColor's space and coordinates and fills only the group of that space.
 */
#include "PatchMeasurementData.h"

#include "ZqColor.h"

#include <vector>

namespace {
constexpr double NOT_AVAILABLE = -1.0;
} // namespace

void PatchMeasurementData::reset()
{
    L = a = b = NOT_AVAILABLE;
    X = Y = Z = NOT_AVAILABLE;
    lux = NOT_AVAILABLE;
    Yxy_Y = Yxy_x = Yxy_y = NOT_AVAILABLE;
}

bool PatchMeasurementData::isLabDataAvailable() const
{
    return L != NOT_AVAILABLE;
}

bool PatchMeasurementData::isXYZDataAvailable() const
{
    return X != NOT_AVAILABLE;
}

bool PatchMeasurementData::isLuxValueAvailable() const
{
    return lux != NOT_AVAILABLE;
}

bool PatchMeasurementData::isYxyValueAvailable() const
{
    return Yxy_x != NOT_AVAILABLE;
}

bool PatchMeasurementData::isSpectralDataAvailable() const
{
    return !spectralData.isEmpty();
}

bool PatchMeasurementData::operator==(const PatchMeasurementData& other) const
{
    // Compares the ten scalar values only; spectralData takes no part.
    return L == other.L && a == other.a && b == other.b && X == other.X && Y == other.Y && Z == other.Z &&
           Yxy_Y == other.Yxy_Y && Yxy_x == other.Yxy_x && Yxy_y == other.Yxy_y && lux == other.lux;
}

bool PatchMeasurementData::operator!=(const PatchMeasurementData& other) const
{
    return !(*this == other);
}

bool PatchMeasurementData::setMeasuredColor(ZqColor* color)
{
    // Each query reports through status, and any failure returns false before a field changes.
    PRStatus status = kPRStatus_Success;
    const ZqColorSpace space = ZqColorGetColorSpace(color, &status);
    if (status != kPRStatus_Success)
        return false;

    const int32_t count = ZqColorGetNumberOfCoordinates(color, &status);
    if (status != kPRStatus_Success)
        return false;

    // A negative count gives an empty buffer instead of a huge size_t.
    std::vector<double> coordinates(count > 0 ? size_t(count) : 0);
    ZqColorGetCoordinates(color, coordinates.data(), &status);
    if (status != kPRStatus_Success)
        return false;

    // A three-coordinate space needs at least three values; with fewer, false comes back and the
    // record is unchanged.
    const bool threeCoordinates = coordinates.size() >= 3;
    switch (space) {
    case kZqColorSpace_XYZ:
        if (!threeCoordinates)
            return false;
        X = coordinates[0];
        Y = coordinates[1];
        Z = coordinates[2];
        break;
    case kZqColorSpace_CIELab:
        if (!threeCoordinates)
            return false;
        // For example, Lab coordinates 50, 10, -20 give L 50, a 10 and b -20, and
        // isLabDataAvailable() turns true.
        L = coordinates[0];
        a = coordinates[1];
        b = coordinates[2];
        break;
    case kZqColorSpace_Yxy:
        if (!threeCoordinates)
            return false;
        Yxy_Y = coordinates[0];
        Yxy_x = coordinates[1];
        Yxy_y = coordinates[2];
        break;
    case kZqColorSpace_Spectral:
        // Spectral values replace the whole list, one entry per coordinate.
        spectralData.clear();
        spectralData.reserve(qsizetype(coordinates.size()));
        for (double value : coordinates)
            spectralData.append(value);
        break;
    default:
        // Other spaces have no field in the record.
        break;
    }
    return true;
}
