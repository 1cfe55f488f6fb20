/*
 * Entry points that take a measured first patch set, fit a display model to it and derive either
 * calibration video LUTs or a target luminance from the profile parameters. Both share
 * firstSetPatches, which pairs each reading with the set's RGB values in order and rejects
 * readings that are not finite XYZ colours. Results go to caller-supplied outputs, and the
 * optional status reports the first failure.
 */
#include "ZqDisplayCalibration.h"

#include "DisplayCalibration.h"
#include "DisplayModel.h"
#include "DisplayPatchSets.h"
#include "ZqStatusUtil.h"

#include <algorithm>
#include <cmath>
#include <new>

using oculane_detail::setStatus;
using namespace oculane_display;

namespace {

// The first set's patches with their readings; false when the readings do not fit the set.
bool firstSetPatches(ZqColor* const* measurements, int32_t count, std::vector<Patch>& patches,
                     PRStatus* status)
{
    // The readings must come in the same order and number as this set, so patch i gets the set's
    // colour i.
    const std::vector<Vec3> set = firstPatchSet();
    if (!measurements || count != static_cast<int32_t>(set.size())) {
        setStatus(status, kPRStatus_BadArgument);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        PRStatus local = kPRStatus_Success;
        double xyz[3];
        // A failed colour-space query counts as a wrong colour space.
        if (ZqColorGetColorSpace(measurements[i], &local) != kZqColorSpace_XYZ ||
            local != kPRStatus_Success) {
            setStatus(status, kPRStatus_BadColorSpace);
            return false;
        }
        ZqColorGetCoordinates(measurements[i], xyz, &local);
        if (local != kPRStatus_Success || !std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) ||
            !std::isfinite(xyz[2])) {
            setStatus(status, kPRStatus_BadArgument);
            return false;
        }
        // Patches are appended, so callers pass an empty vector.
        patches.push_back({set[static_cast<std::size_t>(i)], {xyz[0], xyz[1], xyz[2]}});
    }
    return true;
}

} // namespace

void ZqDisplayProfileGetVideoLuts(ZqColor* const* measurements, int32_t count, const ZqProfileParams* params,
                                  uint16_t** red, uint16_t** green, uint16_t** blue, int32_t* size,
                                  PRStatus* status)
{
    // These outputs are required, unlike status; measurements and count are checked later by
    // firstSetPatches.
    if (!params || !red || !green || !blue || !size) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    *red = *green = *blue = nullptr;
    *size = 0;
    std::vector<Patch> patches;
    DisplayModel model;
    Calibration calibration;
    // On failure, the status set by the helper or by the fit is kept.
    if (!firstSetPatches(measurements, count, patches, status) ||
        !DisplayModel::fit(patches, model, status)) {
        return;
    }
    if (!computeCalibration(model, readProfileSettings(params), calibration)) {
        setStatus(status, kZqProfileStatus_BuildFailed);
        return;
    }
    uint16_t** outputs[3] = {red, green, blue};
    // Each ramp gets its own array of kRampSize values. If one allocation fails, the arrays
    // already made are freed; delete[] on the still-null rest does nothing.
    for (std::size_t c = 0; c < 3; ++c) {
        *outputs[c] = new (std::nothrow) uint16_t[Calibration::kRampSize];
        if (!*outputs[c]) {
            ZqDisplayProfileReleaseVideoLuts(*red, *green, *blue);
            *red = *green = *blue = nullptr;
            setStatus(status, kPRStatus_OutOfMemory);
            return;
        }
        std::copy(calibration.ramps[c].begin(), calibration.ramps[c].end(), *outputs[c]);
    }
    *size = Calibration::kRampSize;
    setStatus(status, kPRStatus_Success);
}

// Frees the arrays from ZqDisplayProfileGetVideoLuts; null pointers are accepted.
void ZqDisplayProfileReleaseVideoLuts(uint16_t* red, uint16_t* green, uint16_t* blue)
{
    delete[] red;
    delete[] green;
    delete[] blue;
}

void ZqDisplayGetTargetLuminance(ZqColor* const* measurements, int32_t count, const ZqProfileParams* params,
                                 double luminance, double* answer, PRStatus* status)
{
    if (!params || !answer) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    std::vector<Patch> patches;
    DisplayModel model;
    if (!firstSetPatches(measurements, count, patches, status) ||
        !DisplayModel::fit(patches, model, status)) {
        return;
    }
    double x = 0.0;
    double y = 0.0;
    targetChromaticity(model, readProfileSettings(params), x, y);
    // The brightest white the model can reach at the target chromaticity.
    const double most = maximumLuminanceAt(model, x, y);
    // The negated test also catches NaN. A positive request is capped at that maximum, and
    // anything else asks for the maximum itself: 120 with a maximum of 100 gives 100, and 0 gives
    // 100.
    if (!(most > 0.0)) {
        setStatus(status, kZqProfileStatus_BuildFailed);
        return;
    }
    *answer = luminance > 0.0 ? std::min(luminance, most) : most;
    setStatus(status, kPRStatus_Success);
}
