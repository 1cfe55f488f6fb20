/*
 * Implements the library's colour objects: a colour-space code with an owned vector of
 * coordinates, checked on creation against the count each space allows. Colours are created,
 * deep-copied and released one at a time, while ZqChartCreate and ZqReleaseChart manage arrays of
 * colour pointers that the caller fills and the chart release frees. Each getter reports
 * kPRStatus_BadArgument for null input through setStatus.
 */
#include "ZqColor.h"

#include "ZqStatusUtil.h"

#include <algorithm>
#include <new>
#include <vector>

// The opaque colour: coordinates.size() is the count checkCoordinateCount accepted for space at
// creation.
struct _ZqColor
{
    ZqColorSpace space;
    std::vector<double> coordinates;
};

using oculane_detail::setStatus;

namespace {

// Whether count coordinates fit space; the status tells which of the two is wrong.
PRStatus checkCoordinateCount(ZqColorSpace space, int32_t count)
{
    switch (space) {
    case kZqColorSpace_XYZ:
    case kZqColorSpace_CIELab:
    case kZqColorSpace_Yxy:
    case kZqColorSpace_RGB:
        return count == 3 ? kPRStatus_Success : kPRStatus_BadCoordinateCount;
    case kZqColorSpace_CMYK:
        return count == 4 ? kPRStatus_Success : kPRStatus_BadCoordinateCount;
    case kZqColorSpace_Spectral:
        return count >= 1 ? kPRStatus_Success : kPRStatus_BadCoordinateCount;
    case kZqColorSpace_Device5:
    case kZqColorSpace_Device6:
    case kZqColorSpace_Device7:
    case kZqColorSpace_Device8:
        // Relies on Device5 to Device8 being consecutive codes, so Device7 needs 5 + 2 = 7
        // coordinates.
        return count == 5 + (space - kZqColorSpace_Device5) ? kPRStatus_Success
                                                            : kPRStatus_BadCoordinateCount;
    // Unknown, and any value outside the enumerators, falls through to kPRStatus_BadColorSpace.
    case kZqColorSpace_Unknown:
        break;
    }
    return kPRStatus_BadColorSpace;
}

} // namespace

ZqColor* ZqColorCreate(const double* coordinates, int32_t count, ZqColorSpace space, void* /*reserved*/,
                       PRStatus* status)
{
    const PRStatus fit = checkCoordinateCount(space, count);
    if (fit != kPRStatus_Success) {
        setStatus(status, fit);
        return nullptr;
    }
    // Checked after space and count, so a bad space with null coordinates reports the space error.
    if (!coordinates) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    try {
        // Copies count values, so the caller keeps its buffer; the reserved argument is ignored.
        auto* color = new _ZqColor{space, std::vector<double>(coordinates, coordinates + count)};
        setStatus(status, kPRStatus_Success);
        return color;
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

ZqColor* ZqColorCopy(const ZqColor* color, PRStatus* status)
{
    if (!color) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    try {
        auto* copy = new _ZqColor(*color);
        setStatus(status, kPRStatus_Success);
        return copy;
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

void ZqColorRelease(ZqColor* color)
{
    delete color;
}

ZqColorSpace ZqColorGetColorSpace(const ZqColor* color, PRStatus* status)
{
    if (!color) {
        setStatus(status, kPRStatus_BadArgument);
        return kZqColorSpace_Unknown;
    }
    setStatus(status, kPRStatus_Success);
    return color->space;
}

int32_t ZqColorGetNumberOfCoordinates(const ZqColor* color, PRStatus* status)
{
    if (!color) {
        setStatus(status, kPRStatus_BadArgument);
        return 0;
    }
    setStatus(status, kPRStatus_Success);
    return static_cast<int32_t>(color->coordinates.size());
}

void ZqColorGetCoordinates(const ZqColor* color, double* buffer, PRStatus* status)
{
    if (!color || !buffer) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // Writes as many values as ZqColorGetNumberOfCoordinates reports, with no size check: buffer
    // must have room for all of them.
    std::copy(color->coordinates.begin(), color->coordinates.end(), buffer);
    setStatus(status, kPRStatus_Success);
}

ZqColor** ZqChartCreate(int32_t count, PRStatus* status)
{
    if (count < 0) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    // The trailing () value-initialises every slot to null, so ZqReleaseChart can free a partly
    // filled chart. A count of 0 still gives a non-null array.
    ZqColor** chart = new (std::nothrow) ZqColor*[static_cast<std::size_t>(count)]();
    setStatus(status, chart ? kPRStatus_Success : kPRStatus_OutOfMemory);
    return chart;
}

void ZqReleaseChart(ZqColor** chart, int32_t count)
{
    if (!chart) {
        return;
    }
    // Releases the first count entries; null entries cost nothing since deleting null does
    // nothing.
    for (int32_t i = 0; i < count; ++i) {
        ZqColorRelease(chart[i]);
    }
    delete[] chart;
}
