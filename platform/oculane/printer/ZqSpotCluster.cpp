/*
 * For each spot colour, builds a small cluster of printer patches: the spot's own Lab plus
 * neighbours offset around it in Lab, each mapped through a Lab-to-printer transform. Neighbours
 * that land on a patch already collected are dropped, and the result is returned as a chart in the
 * printer's CMYK or RGB space.
 */
#include "ZqSpotCluster.h"

#include "IccProfileTags.h"
#include "PrinterPatchSet.h"
#include "ZqPrinterTypes.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <lcms2.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

using oculane_detail::setStatus;
using namespace oculane_printer;

namespace {

constexpr int kChartBudget = 25;   // patches of all clusters together: 50 with their separators
constexpr int kLargestCluster = 9; // a spot and eight neighbours
// Lab distance of each neighbour from its spot; every kOffsets row is scaled by this, e.g. {1, 0,
// 0} moves L by 4.
constexpr double kNeighbourStep = 4.0;
// Upper bound on the number of spots one call accepts.
constexpr int32_t kLargestSpotCount = 1000;

// Lab offsets of a spot's neighbours, most telling first.
constexpr double kOffsets[][3] = {
    {1.0, 0.0, 0.0}, {-1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, -1.0, 0.0},
    {0.0, 0.0, 1.0}, {0.0, 0.0, -1.0}, {0.0, 0.7, 0.7}, {0.0, -0.7, -0.7},
};

using oculane_icc::ProfileHandle;

} // namespace

ZqColor** ZqSpotClusterCreate(const ZqUniString* printerProfile, const ZqUniString* labProfile,
                              ZqColor* const* spots, int32_t spotCount, int32_t* count, PRStatus* status)
{
    if (count) {
        *count = 0;
    }
    // count must be given and spotCount must lie in 1..1000.
    if (!count || !spots || spotCount <= 0 || spotCount > kLargestSpotCount) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    try {
        std::vector<Triple> colours;
        for (int32_t i = 0; i < spotCount; ++i) {
            ZqColorSpace space = kZqColorSpace_Unknown;
            std::vector<double> coordinates;
            Triple lab{};
            // Only the Lab value is kept; a null spot reports BadArgument, and any other
            // unreadable spot reports BadColorSpace.
            if (!PrinterPatchSet::readMeasurement(spots[i], space, coordinates, lab)) {
                setStatus(status, spots[i] ? kPRStatus_BadColorSpace : kPRStatus_BadArgument);
                return nullptr;
            }
            colours.push_back(lab);
        }
        const ProfileHandle printer = oculane_icc::openProfilePath(printerProfile, status);
        if (!printer) {
            return nullptr;
        }
        const ProfileHandle lab = oculane_icc::openProfilePath(labProfile, status);
        if (!lab) {
            return nullptr;
        }
        const cmsColorSpaceSignature printerSpace = cmsGetColorSpace(printer.get());
        // The printer profile must be CMYK or RGB and the second profile must be Lab.
        if ((printerSpace != cmsSigCmykData && printerSpace != cmsSigRgbData) ||
            cmsGetColorSpace(lab.get()) != cmsSigLabData) {
            setStatus(status, kPRStatus_BadColorSpace);
            return nullptr;
        }
        const bool cmyk = printerSpace == cmsSigCmykData;
        cmsHTRANSFORM transform =
            cmsCreateTransform(lab.get(), TYPE_Lab_DBL, printer.get(), cmyk ? TYPE_CMYK_DBL : TYPE_RGB_DBL,
                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        if (!transform) {
            setStatus(status, kPRStatus_TransformFailed);
            return nullptr;
        }
        const ZqColorSpace space = cmyk ? kZqColorSpace_CMYK : kZqColorSpace_RGB;
        const int channels = cmyk ? 4 : 3;
        // 25 patches shared among spots, clamped to 1..9: one spot gives 9 (itself and all eight
        // offsets), three spots give 8, ten give 2, thirty give 0 and so 1.
        const int perSpot = std::clamp(kChartBudget / spotCount, 1, kLargestCluster);
        std::vector<Device> patches;
        for (const Triple& colour : colours) {
            for (int i = 0; i < perSpot; ++i) {
                cmsCIELab target{colour[0], colour[1], colour[2]};
                if (i > 0) {
                    target.L += kNeighbourStep * kOffsets[i - 1][0];
                    target.a += kNeighbourStep * kOffsets[i - 1][1];
                    target.b += kNeighbourStep * kOffsets[i - 1][2];
                }
                // Sized for four channels so the same buffers serve CMYK and RGB output.
                double device[4] = {};
                cmsDoTransform(transform, &target, device, 1);
                double coordinates[4] = {};
                for (int k = 0; k < channels; ++k) {
                    // The doubles from lcms are percentages for CMYK and 0..1 for RGB, so only RGB
                    // is scaled to 0..255 before coverageOf.
                    coordinates[k] = cmyk ? device[k] : device[k] * 255.0;
                }
                const Device coverage = PrinterPatchSet::coverageOf(space, coordinates);
                // A neighbour the gamut clips onto another patch adds nothing.
                const bool known = std::any_of(patches.begin(), patches.end(), [&](const Device& other) {
                    double distance = 0.0;
                    for (int k = 0; k < channels; ++k) {
                        distance += std::abs(other[static_cast<std::size_t>(k)] -
                                             coverage[static_cast<std::size_t>(k)]);
                    }
                    return distance < 0.004;
                });
                // The spot's own patch is always kept, even when it repeats an earlier one.
                if (i == 0 || !known) {
                    patches.push_back(coverage);
                }
            }
        }
        cmsDeleteTransform(transform);
        return PrinterPatchSet::makeChart(space, patches, count, status);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}
