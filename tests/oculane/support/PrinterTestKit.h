/*
 * Wraps library chart arrays in owners that release them when they go out of scope, copies charts
 * out as plain coordinate vectors, and simulates measurement by computing the D50 Lab of device
 * values on a VirtualPrinter. firstChart builds a chart for a kind under that kind's full ink
 * limit. secondChart measures a first chart through MeasuredPatches. It then hands the device and
 * Lab arrays, the library's correction values and, for CMYK, a black generation to the
 * optimized-target call. Both functions return copies of the coordinates, so every library array
 * is released before the caller sees the result.
 */
#pragma once

// Printer-profiling test helpers: charts as plain values, measured through the virtual lab's printer.

#include "Oculane.h"
#include "VirtualPrinter.h"

#include <array>
#include <vector>

using Coordinates = std::vector<double>;
using LabValue = std::array<double, 3>;

// A chart array owned by the test.
class ChartHolder
{
public:
    // A default holder keeps a null array and a count of 0.
    ChartHolder() = default;
    // The count is read once the call that fills it has returned.
    ChartHolder(ZqColor** colours, const int32_t* count) : mColours(colours), mCount(colours ? *count : 0) {}
    // Releases with the count captured at construction, so the array and the count must come from
    // the same create call.
    ~ChartHolder() { ZqReleaseChart(mColours, mCount); }
    // Copying is deleted so that no two holders release the same array.
    ChartHolder(const ChartHolder&) = delete;
    ChartHolder& operator=(const ChartHolder&) = delete;

    ZqColor** colours() const { return mColours; }
    int32_t count() const { return mCount; }

private:
    ZqColor** mColours = nullptr;
    int32_t mCount = 0;
};

inline Coordinates coordinatesOf(const ZqColor* colour)
{
    PRStatus status = kPRStatus_Success;
    // Sizes the output from the colour's own coordinate count before the library fills it in
    // place, so each vector is exactly as long as that colour's space needs.
    Coordinates out(static_cast<std::size_t>(ZqColorGetNumberOfCoordinates(colour, &status)));
    ZqColorGetCoordinates(colour, out.data(), &status);
    return out;
}

// Copies each colour's coordinates in array order; a count of 0 gives an empty vector.
inline std::vector<Coordinates> coordinatesOf(ZqColor* const* colours, int32_t count)
{
    std::vector<Coordinates> out;
    for (int32_t i = 0; i < count; ++i) {
        out.push_back(coordinatesOf(colours[i]));
    }
    return out;
}

// True colour of device coordinates (CMYK percent, RGB 0-255) on the lab's printer, D50.
inline LabValue printedLab(const VirtualPrinter& printer, const Coordinates& device)
{
    // Chooses the printer model by coordinate count. Four values are CMYK percentages scaled to
    // 0..1, and any other count is read as three RGB bytes. For example, {50,0,0,0} drives cyan at
    // 0.5, and {255,128,0} drives 1.0, about 0.502 and 0.
    const SpectralCurve reflectance =
        device.size() == 4 ? printer.reflectanceCmyk(device[0] / 100.0, device[1] / 100.0, device[2] / 100.0,
                                                     device[3] / 100.0)
                           : printer.reflectanceRgb(device[0] / 255.0, device[1] / 255.0, device[2] / 255.0);
    // The reflectance is integrated under D50 to XYZ and then converted to Lab relative to the D50
    // white.
    const CieLab lab = ColourMath::lab(
        ColourMath::reflectanceXyz(reflectance, SpectralCurve(CieTables::d50())), ColourMath::d50White());
    return {lab.L, lab.a, lab.b};
}

// Device colours with their measured Lab, as library arrays owned here.
class MeasuredPatches
{
public:
    // The count comes from devices, and one count serves both arrays, so labs must be exactly as
    // long as devices.
    MeasuredPatches(const std::vector<Coordinates>& devices, const std::vector<LabValue>& labs)
        : mDevices(makeArray(devices)), mMeasured(makeLabArray(labs)),
          mCount(static_cast<int32_t>(devices.size()))
    {
    }
    // Measures every device on the printer first, then builds both library arrays from the results
    // through the constructor above.
    MeasuredPatches(const VirtualPrinter& printer, const std::vector<Coordinates>& devices)
        : MeasuredPatches(devices, measure(printer, devices))
    {
    }
    // Both arrays are released with the shared count.
    ~MeasuredPatches()
    {
        ZqReleaseChart(mDevices, mCount);
        ZqReleaseChart(mMeasured, mCount);
    }
    MeasuredPatches(const MeasuredPatches&) = delete;
    MeasuredPatches& operator=(const MeasuredPatches&) = delete;

    ZqColor** devices() const { return mDevices; }
    ZqColor** measured() const { return mMeasured; }
    int32_t count() const { return mCount; }

    // Public so that a test can get Lab values in device order without building library arrays.
    static std::vector<LabValue> measure(const VirtualPrinter& printer,
                                         const std::vector<Coordinates>& devices)
    {
        std::vector<LabValue> out;
        for (const Coordinates& device : devices) {
            out.push_back(printedLab(printer, device));
        }
        return out;
    }

private:
    // Allocates an array of the device count and fills each slot with a colour whose space follows
    // its coordinate count: 4 gives CMYK, anything else gives RGB. A mixed input therefore yields
    // a mixed array.
    static ZqColor** makeArray(const std::vector<Coordinates>& devices)
    {
        ZqColor** out = ZqChartCreate(static_cast<int32_t>(devices.size()), nullptr);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const ZqColorSpace space = devices[i].size() == 4 ? kZqColorSpace_CMYK : kZqColorSpace_RGB;
            out[i] = ZqColorCreate(devices[i].data(), static_cast<int32_t>(devices[i].size()), space, nullptr,
                                   nullptr);
        }
        return out;
    }
    // Every entry becomes a three-value CIELab colour.
    static ZqColor** makeLabArray(const std::vector<LabValue>& labs)
    {
        ZqColor** out = ZqChartCreate(static_cast<int32_t>(labs.size()), nullptr);
        for (std::size_t i = 0; i < labs.size(); ++i) {
            out[i] = ZqColorCreate(labs[i].data(), 3, kZqColorSpace_CIELab, nullptr, nullptr);
        }
        return out;
    }

    ZqColor** mDevices;
    ZqColor** mMeasured;
    int32_t mCount;
};

// The first chart of a kind under the program's ink limit (CMYK 400 %, RGB 300 %).
inline std::vector<Coordinates> firstChart(int32_t kind)
{
    PRStatus status = kPRStatus_Success;
    ZqInkLimit* limit = ZqInkLimitCreate(kind == kZqChartKind_CMYK ? kZqColorSpace_CMYK : kZqColorSpace_RGB,
                                         kind == kZqChartKind_CMYK ? 400 : 300, &status);
    int32_t count = 0;
    // count starts at 0 and is read by the holder only if the chart comes back non-null.
    ChartHolder chart(ZqChartCreate(kind, limit, &count, &status), &count);
    // The limit is only needed while the chart is made, so it is released before the coordinates
    // are copied.
    ZqInkLimitRelease(limit);
    return coordinatesOf(chart.colours(), chart.count());
}

// The second chart computed from the first one measured on the printer.
inline std::vector<Coordinates> secondChart(const VirtualPrinter& printer, int32_t kind,
                                            const std::vector<Coordinates>& first, PRStatus* status)
{
    int32_t correctionCount = 0;
    // The library's Lab correction values, owned for the whole call.
    ChartHolder corrections(ZqColorCorrectionValuesLabCreate(&correctionCount, status), &correctionCount);
    ZqBlackGeneration* black =
        kind == kZqChartKind_CMYK ? ZqBlackGenerationCreate(0, 1, -1.0, 0, 0, -1, -1, status) : nullptr;
    // measured must outlive the create call below, because the call reads its arrays.
    const MeasuredPatches measured(printer, first);
    int32_t count = 0;
    // On failure the holder gets a null array and a count of 0. The function then returns an empty
    // vector, and the reason is left in status.
    ChartHolder chart(ZqOptimizedTargetCreate(kind, corrections.colours(), corrections.count(),
                                              measured.devices(), measured.measured(), measured.count(),
                                              &count, black, status),
                      &count);
    ZqBlackGenerationRelease(black);
    return coordinatesOf(chart.colours(), chart.count());
}

// Sums the coordinates. For CMYK this is the ink coverage in percent: {100,100,100,0} gives 300.
inline double totalInk(const Coordinates& device)
{
    double total = 0.0;
    for (double value : device) {
        total += value;
    }
    return total;
}
