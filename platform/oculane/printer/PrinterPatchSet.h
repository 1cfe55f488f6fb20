#pragma once

#include "MeasuredDataTag.h"
#include "PrinterModel.h"
#include "ZqColor.h"

#include <vector>

namespace oculane_printer {

// Device colours and their measurements as the profiling calls receive them, checked and turned
// into model samples; the records keep the coordinates exactly as given, for the profile.
class PrinterPatchSet
{
public:
    // Appends count pairs. Device colours must all be CMYK (percent) or all RGB (0-255), in range;
    // measurements CIELab or XYZ (percent, D50). A status other than success leaves the set as it was.
    PRStatus append(ZqColor* const* devices, ZqColor* const* measurements, int32_t count);

    int channels() const { return mChannels; }
    ZqColorSpace space() const { return mSpace; }
    const std::vector<PrinterSample>& samples() const { return mSamples; }
    const std::vector<MeasuredRecord>& records() const { return mRecords; }
    double largestTotal() const;

    // Coverages (0-1, 0 bare paper) of a device colour of the space, and back.
    static Device coverageOf(ZqColorSpace space, const double* coordinates);
    static void coordinatesOf(ZqColorSpace space, const Device& coverage, double* coordinates);

    // A new chart array of device colours of the space from coverages; count receives its length.
    static ZqColor** makeChart(ZqColorSpace space, const std::vector<Device>& coverages, int32_t* count,
                               PRStatus* status);

    // Reads one colour; false when it is null or not of an accepted space and range.
    static bool readDevice(const ZqColor* color, ZqColorSpace& space, std::vector<double>& coordinates);
    static bool readMeasurement(const ZqColor* color, ZqColorSpace& space, std::vector<double>& coordinates,
                                Triple& lab);

private:
    int mChannels = 0;
    ZqColorSpace mSpace = kZqColorSpace_Unknown;
    std::vector<PrinterSample> mSamples;
    std::vector<MeasuredRecord> mRecords;
};

} // namespace oculane_printer
