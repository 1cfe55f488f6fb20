/*
 * Reads device colours and their measurements through the Zq colour calls, checks each space and
 * range, and turns every pair into a model sample of coverages and Lab while keeping the raw
 * coordinates as a record. append gathers a whole batch into local vectors and copies them into
 * the set only once every pair has passed, so a failing pair leaves the stored samples, records
 * and space untouched. coverageOf and coordinatesOf convert between device coordinates and
 * coverages in both directions, and makeChart uses coordinatesOf to create new device colours for
 * a chart.
 */
#include "PrinterPatchSet.h"

#include "ZqPrinterTypes.h"

#include <algorithm>
#include <cmath>

namespace oculane_printer {

namespace {

// Fetches the space, the coordinate count and the coordinates, stopping at the first non-success
// status. The space is written before any check, so a caller can still tell an unknown space from
// bad values after a failure. Counts outside 1-64 and any non-finite coordinate fail.
bool coordinatesOfColor(const ZqColor* color, ZqColorSpace& space, std::vector<double>& coordinates)
{
    PRStatus status = kPRStatus_Success;
    space = ZqColorGetColorSpace(color, &status);
    const int32_t count = status == kPRStatus_Success ? ZqColorGetNumberOfCoordinates(color, &status) : 0;
    if (status != kPRStatus_Success || count <= 0 || count > 64) {
        return false;
    }
    coordinates.assign(static_cast<std::size_t>(count), 0.0);
    ZqColorGetCoordinates(color, coordinates.data(), &status);
    if (status != kPRStatus_Success) {
        return false;
    }
    for (double value : coordinates) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

} // namespace

// CMYK percent is divided by 100. Any other space is treated as RGB 0-255 and inverted, so 255
// gives coverage 0 and 0 gives 1. Only the first three or four coordinates are read, and the
// remaining Device entries stay zero from the value initialisation.
Device PrinterPatchSet::coverageOf(ZqColorSpace space, const double* coordinates)
{
    Device out{};
    if (space == kZqColorSpace_CMYK) {
        for (int k = 0; k < 4; ++k) {
            out[static_cast<std::size_t>(k)] = clamp01(coordinates[k] / 100.0);
        }
    } else {
        for (int k = 0; k < 3; ++k) {
            out[static_cast<std::size_t>(k)] = clamp01(1.0 - coordinates[k] / 255.0);
        }
    }
    return out;
}

// Inverse of coverageOf, with coverages clamped to 0-1 first. The caller's array must hold four
// values for CMYK and three otherwise.
void PrinterPatchSet::coordinatesOf(ZqColorSpace space, const Device& coverage, double* coordinates)
{
    if (space == kZqColorSpace_CMYK) {
        for (int k = 0; k < 4; ++k) {
            coordinates[k] = clamp01(coverage[static_cast<std::size_t>(k)]) * 100.0;
        }
    } else {
        // Whole values: the program prints RGB patches as 8-bit values.
        for (int k = 0; k < 3; ++k) {
            // Example: coverage 0.5 gives round(0.5 * 255) = round(127.5) = 128.
            coordinates[k] = std::round((1.0 - clamp01(coverage[static_cast<std::size_t>(k)])) * 255.0);
        }
    }
}

// Accepts only four CMYK coordinates in 0-100 or three RGB coordinates in 0-255, with both bounds
// inclusive. Any other space or count fails, with space already set for the caller.
bool PrinterPatchSet::readDevice(const ZqColor* color, ZqColorSpace& space, std::vector<double>& coordinates)
{
    if (!coordinatesOfColor(color, space, coordinates)) {
        return false;
    }
    double top = 0.0;
    if (space == kZqColorSpace_CMYK && coordinates.size() == 4) {
        top = 100.0;
    } else if (space == kZqColorSpace_RGB && coordinates.size() == 3) {
        top = 255.0;
    } else {
        return false;
    }
    for (double value : coordinates) {
        if (value < 0.0 || value > top) {
            return false;
        }
    }
    return true;
}

// Lab is taken as given. XYZ arrives in percent and is scaled so that Y = 100 becomes 1 before
// labFromXyz, and any negative component fails. Every other space fails.
bool PrinterPatchSet::readMeasurement(const ZqColor* color, ZqColorSpace& space,
                                      std::vector<double>& coordinates, Triple& lab)
{
    if (!coordinatesOfColor(color, space, coordinates) || coordinates.size() != 3) {
        return false;
    }
    if (space == kZqColorSpace_CIELab) {
        lab = {coordinates[0], coordinates[1], coordinates[2]};
    } else if (space == kZqColorSpace_XYZ) {
        if (coordinates[1] < 0.0 || coordinates[0] < 0.0 || coordinates[2] < 0.0) {
            return false;
        }
        lab = labFromXyz({coordinates[0] / 100.0, coordinates[1] / 100.0, coordinates[2] / 100.0});
    } else {
        return false;
    }
    // A little below zero lightness is noise on a deep black.
    return lab[0] >= -5.0 && lab[0] <= 120.0 && std::abs(lab[1]) <= 200.0 && std::abs(lab[2]) <= 200.0;
}

// Null arrays, a null element or a negative count give BadArgument. Every pair must match the
// space the set already holds, or the first pair's space when the set is empty. A count of zero
// succeeds and only recomputes channels.
PRStatus PrinterPatchSet::append(ZqColor* const* devices, ZqColor* const* measurements, int32_t count)
{
    if (!devices || !measurements || count < 0) {
        return kPRStatus_BadArgument;
    }
    std::vector<PrinterSample> samples;
    std::vector<MeasuredRecord> records;
    ZqColorSpace space = mSpace;
    for (int32_t i = 0; i < count; ++i) {
        if (!devices[i] || !measurements[i]) {
            return kPRStatus_BadArgument;
        }
        MeasuredRecord record;
        ZqColorSpace deviceSpace = kZqColorSpace_Unknown;
        ZqColorSpace measuredSpace = kZqColorSpace_Unknown;
        Triple lab{};
        // A failed read in CMYK or RGB is a range fault (BadMeasurement); any other space gives
        // BadColorSpace.
        if (!readDevice(devices[i], deviceSpace, record.device)) {
            const bool knownSpace = deviceSpace == kZqColorSpace_CMYK || deviceSpace == kZqColorSpace_RGB;
            return knownSpace ? PRStatus(kPRStatus_BadMeasurement) : PRStatus(kPRStatus_BadColorSpace);
        }
        if (space != kZqColorSpace_Unknown && deviceSpace != space) {
            return kPRStatus_BadColorSpace;
        }
        // Fixing the space at the first pair makes every later pair in the batch have to match it.
        space = deviceSpace;
        if (!readMeasurement(measurements[i], measuredSpace, record.measured, lab)) {
            const bool knownSpace =
                measuredSpace == kZqColorSpace_CIELab || measuredSpace == kZqColorSpace_XYZ;
            return knownSpace ? PRStatus(kPRStatus_BadMeasurement) : PRStatus(kPRStatus_BadColorSpace);
        }
        record.deviceSpace = deviceSpace;
        record.measuredSpace = measuredSpace;
        samples.push_back({coverageOf(deviceSpace, record.device.data()), lab});
        records.push_back(std::move(record));
    }
    // The set changes only here, after every pair has passed.
    mSpace = space;
    mChannels = space == kZqColorSpace_CMYK ? 4 : (space == kZqColorSpace_RGB ? 3 : 0);
    mSamples.insert(mSamples.end(), samples.begin(), samples.end());
    mRecords.insert(mRecords.end(), records.begin(), records.end());
    return kPRStatus_Success;
}

ZqColor** PrinterPatchSet::makeChart(ZqColorSpace space, const std::vector<Device>& coverages, int32_t* count,
                                     PRStatus* status)
{
    const int32_t size = static_cast<int32_t>(coverages.size());
    const int32_t channels = space == kZqColorSpace_CMYK ? 4 : 3;
    ZqColor** chart = ZqChartCreate(size, status);
    if (!chart) {
        return nullptr;
    }
    for (int32_t i = 0; i < size; ++i) {
        double coordinates[kMaxChannels] = {};
        coordinatesOf(space, coverages[static_cast<std::size_t>(i)], coordinates);
        PRStatus made = kPRStatus_Success;
        chart[i] = ZqColorCreate(coordinates, channels, space, nullptr, &made);
        if (!chart[i]) {
            ZqReleaseChart(chart, i);
            if (status) {
                *status = made;
            }
            return nullptr;
        }
    }
    if (count) {
        *count = size;
    }
    if (status) {
        *status = kPRStatus_Success;
    }
    return chart;
}

double PrinterPatchSet::largestTotal() const
{
    double largest = 0.0;
    for (const PrinterSample& sample : mSamples) {
        double total = 0.0;
        for (int k = 0; k < mChannels; ++k) {
            total += sample.coverage[static_cast<std::size_t>(k)];
        }
        largest = std::max(largest, total);
    }
    return largest;
}

} // namespace oculane_printer
