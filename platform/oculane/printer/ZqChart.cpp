/*
 * C entry points for the charts. The first returns the first chart for a chart kind and an
 * optional ink limit. The second returns the fixed Lab colours that a second pass aims at. The
 * third designs the second chart from measured patches. Each zeroes the caller's count first and
 * maps argument, colour-space and allocation failures to a status.
 */
#include "ZqChart.h"

#include "PrinterChartDesigner.h"
#include "PrinterPatchSet.h"
#include "VectorUnitState.h"
#include "ZqPrinterParamsPrivate.h"
#include "ZqStatusUtil.h"

#include <algorithm>
#include <new>

using oculane_detail::setStatus;
using namespace oculane_printer;

namespace {

// Lab of the colours the second pass makes sure of.
constexpr double kCorrections[][3] = {
    {20.0, 0.0, 0.0},    {35.0, 0.0, 0.0},    {50.0, 0.0, 0.0},   {65.0, 0.0, 0.0},   {80.0, 0.0, 0.0},
    {92.0, 0.0, 0.0},    {72.0, 12.0, 17.0},  {62.0, 17.0, 22.0}, {45.0, 15.0, 20.0}, {62.0, -6.0, -32.0},
    {48.0, -22.0, 28.0}, {35.0, 12.0, -40.0}, {45.0, 52.0, 30.0}, {70.0, 25.0, 60.0},
};

// Forward table grid of the first-pass model the second chart is chosen with.
int forwardGrid(int channels)
{
    // 17^4 = 83521 nodes for CMYK and 33^3 = 35937 for RGB.
    return channels == 4 ? 17 : 33;
}

} // namespace

ZqColor** ZqChartCreate(int32_t kind, const ZqInkLimit* inkLimit, int32_t* count, PRStatus* status)
{
    // Zeroed before validation so that every failure leaves the count at 0.
    if (count) {
        *count = 0;
    }
    if (!count || (kind != kZqChartKind_CMYK && kind != kZqChartKind_RGB)) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    const ZqColorSpace space = kind == kZqChartKind_CMYK ? kZqColorSpace_CMYK : kZqColorSpace_RGB;
    // A limit is optional, but one given for the other colour space is rejected.
    if (inkLimit && inkLimit->space != space) {
        setStatus(status, kPRStatus_BadColorSpace);
        return nullptr;
    }
    const int channels = kind == kZqChartKind_CMYK ? 4 : 3;
    try {
        const std::vector<Device> chart =
            PrinterChartDesigner::firstChart(channels, inkLimitCoverage(inkLimit, channels));
        return PrinterPatchSet::makeChart(space, chart, count, status);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

ZqColor** ZqColorCorrectionValuesLabCreate(int32_t* count, PRStatus* status)
{
    if (!count) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    *count = 0;
    // The number of rows of kCorrections, 14.
    const int32_t size = static_cast<int32_t>(std::size(kCorrections));
    ZqColor** chart = ZqChartCreate(size, status);
    if (!chart) {
        return nullptr;
    }
    for (int32_t i = 0; i < size; ++i) {
        chart[i] = ZqColorCreate(kCorrections[i], 3, kZqColorSpace_CIELab, nullptr, status);
        if (!chart[i]) {
            // Releases the i colours already made; the status that ZqColorCreate set is left for
            // the caller.
            ZqReleaseChart(chart, i);
            return nullptr;
        }
    }
    *count = size;
    setStatus(status, kPRStatus_Success);
    return chart;
}

ZqColor** ZqOptimizedTargetCreate(int32_t kind, ZqColor* const* corrections, int32_t correctionCount,
                                  ZqColor* const* references, ZqColor* const* measured,
                                  int32_t referenceCount, int32_t* answerCount,
                                  const ZqBlackGeneration* blackGeneration, PRStatus* status)
{
    // Clears the vector state before the long model build.
    resetVectorUnitState();
    if (answerCount) {
        *answerCount = 0;
    }
    // Corrections may be absent when their count is 0; references may not.
    if (!answerCount || (kind != kZqChartKind_CMYK && kind != kZqChartKind_RGB) || correctionCount < 0 ||
        (correctionCount > 0 && !corrections) || referenceCount <= 0) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    try {
        PrinterPatchSet patches;
        PRStatus read = patches.append(references, measured, referenceCount);
        if (read != kPRStatus_Success) {
            setStatus(status, read);
            return nullptr;
        }
        const ZqColorSpace space = kind == kZqChartKind_CMYK ? kZqColorSpace_CMYK : kZqColorSpace_RGB;
        if (patches.space() != space) {
            setStatus(status, kPRStatus_BadColorSpace);
            return nullptr;
        }
        const int channels = patches.channels();
        // At least 2^channels patches are needed: 16 for CMYK and 8 for RGB.
        if (referenceCount < (1 << channels)) {
            setStatus(status, kPRStatus_NotEnoughPatches);
            return nullptr;
        }
        std::vector<Triple> aims;
        for (int32_t i = 0; i < correctionCount; ++i) {
            ZqColorSpace correctionSpace = kZqColorSpace_Unknown;
            std::vector<double> coordinates;
            Triple lab{};
            if (!PrinterPatchSet::readMeasurement(corrections[i], correctionSpace, coordinates, lab)) {
                // A null entry is a bad argument; any other unreadable entry is taken as the wrong
                // colour space.
                setStatus(status, corrections[i] ? kPRStatus_BadColorSpace : kPRStatus_BadArgument);
                return nullptr;
            }
            aims.push_back(lab);
        }
        // The caller's black generation counts only for CMYK; otherwise the default rule is used.
        const BlackGenerationRule rule =
            blackGeneration && channels == 4 ? blackGeneration->rule : BlackGenerationRule();
        PrinterCharacterization firstPass;
        if (!firstPass.build(channels, patches.samples(), rule, forwardGrid(channels))) {
            setStatus(status, kPRStatus_ModelFailed);
            return nullptr;
        }
        // For CMYK the limit is the patch set's largest total; 3.0 for RGB is every channel full,
        // which is no limit.
        const double inkLimit = channels == 4 ? patches.largestTotal() : 3.0;
        // The second chart is aimed at the correction colours, using the first-pass model and the
        // measured samples.
        const std::vector<Device> chart = PrinterChartDesigner::secondChart(
            firstPass, patches.samples(), aims, inkLimit, PrinterChartDesigner::kChartSize);
        return PrinterPatchSet::makeChart(space, chart, answerCount, status);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}
