/*
 * Extracts up to a process-wide maximum number of Lab colours from an image file into a caller's
 * buffer. ZqSetMaximumColorCountForImageExtraction sets that maximum, and each extraction reads it
 * once at its start.
 */
#include "ZqImageColors.h"

#include "ImageColorExtractor.h"
#include "VectorUnitState.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <algorithm>
#include <atomic>
#include <new>

using oculane_detail::setStatus;

namespace {

std::atomic<int> maximumColorCount{25};

} // namespace

void ZqSetMaximumColorCountForImageExtraction(int32_t count)
{
    // Out-of-range requests are pulled into 1..kLargestCount, so 0 or a negative count becomes 1
    // rather than being refused.
    maximumColorCount = std::clamp<int32_t>(count, 1, oculane_printer::ImageColorExtractor::kLargestCount);
}

void ZqExtractColorsFromImage(const ZqUniString* path, double* lab, PRStatus* status)
{
    if (!path || !lab) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    oculane_printer::resetVectorUnitState();
    try {
        // The maximum is read once, so a concurrent change of the setting cannot alter this call
        // part-way.
        const int count = maximumColorCount;
        std::vector<oculane_printer::Triple> colours;
        const PRStatus result =
            oculane_printer::ImageColorExtractor::extract(ZqUniStringToUtf8(path, nullptr), count, colours);
        if (result != kPRStatus_Success) {
            setStatus(status, result);
            return;
        }
        // Each Triple fills three consecutive doubles, so colour i lands at lab[3i], lab[3i+1] and
        // lab[3i+2]; the buffer must hold three doubles per returned colour.
        for (std::size_t i = 0; i < colours.size(); ++i) {
            std::copy(colours[i].begin(), colours[i].end(), lab + i * 3);
        }
        setStatus(status, kPRStatus_Success);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
    }
}
