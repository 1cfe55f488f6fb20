/*
 * Collects display measurements over several calls, then builds and saves an ICC display profile
 * from them. A session creates the object with parameters, fetches the first patch chart with
 * GetNextTarget and sends its readings with SetPatches. It then fetches and reads the second
 * chart, which is derived from the first readings. Flare readings and a check round are optional:
 * GetCheckTarget hands out a provisional calibration with its chart, and SetCheckPatches returns
 * the readings measured through it. BuildProfile combines everything into the stored profile and
 * SaveProfile writes it; any change of input clears built, so saving again needs a rebuild.
 */
#include "ZqDisplayProfileObject.h"

#include "AtomicFile.h"
#include "DisplayCalibration.h"
#include "DisplayPatchSets.h"
#include "DisplayProfileBuilder.h"
#include "DisplayProfileWriter.h"
#include "ZqProfileParamsPrivate.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <new>

using oculane_detail::setStatus;
using namespace oculane_display;

namespace {

// Bounds on what one object takes in.
constexpr int32_t kMaximumPatchesPerCall = 4096;
// Total patches kept over all SetPatches calls; with 65000 stored, a call adding 1000 more is
// refused as TooLarge.
constexpr std::size_t kMaximumPatches = 65536;
// Total flare readings kept across calls.
constexpr std::size_t kMaximumFlareReadings = 1024;

// Accepts only a colour in the given space with exactly three finite coordinates. out may be
// partly written before a non-finite value is found, so callers discard it on false.
bool readColor(const ZqColor* color, ZqColorSpace space, Vec3& out)
{
    PRStatus status = kPRStatus_Success;
    if (ZqColorGetColorSpace(color, &status) != space || status != kPRStatus_Success ||
        ZqColorGetNumberOfCoordinates(color, &status) != 3 || status != kPRStatus_Success) {
        return false;
    }
    double values[3];
    ZqColorGetCoordinates(color, values, &status);
    if (status != kPRStatus_Success) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
        out[static_cast<std::size_t>(i)] = values[i];
    }
    return true;
}

// Turns a colour list into a chart of RGB colours for the caller. If a colour cannot be created,
// the chart goes to ZqReleaseChart with the i colours made so far, and count is left untouched.
ZqColor** chartOf(const std::vector<Vec3>& set, int32_t* count, PRStatus* status)
{
    const auto size = static_cast<int32_t>(set.size());
    ZqColor** chart = ZqChartCreate(size, status);
    if (!chart) {
        return nullptr;
    }
    for (int32_t i = 0; i < size; ++i) {
        chart[i] =
            ZqColorCreate(set[static_cast<std::size_t>(i)].data(), 3, kZqColorSpace_RGB, nullptr, status);
        if (!chart[i]) {
            ZqReleaseChart(chart, i);
            return nullptr;
        }
    }
    *count = size;
    setStatus(status, kPRStatus_Success);
    return chart;
}

} // namespace

struct _ZqDisplayProfileObject
{
    _ZqProfileParams params;
    std::vector<Patch> patches;
    // Counts SetPatches calls; the count also selects the chart GetNextTarget returns.
    int setsReceived = 0;
    // Derived from the patches stored by the first SetPatches call.
    std::vector<Vec3> secondSet;
    // Readings are clamped to non-negative when added and averaged by meanFlare.
    std::vector<Vec3> flare;
    double ambientLux = -1.0;
    // Cleared by every change of input; SaveProfile requires it to be set.
    bool built = false;
    BuiltProfile profile;
    // The check round: the calibration handed out with its set, and the set's readings once they arrive.
    bool checkHandedOut = false;
    CheckReadings check;
    bool checkRead = false;

    Vec3 meanFlare() const
    {
        Vec3 mean = {0.0, 0.0, 0.0};
        for (const Vec3& reading : flare) {
            mean = add(mean, reading);
        }
        // With no readings the flare is zero, and no division by zero happens.
        return flare.empty() ? mean : scale(mean, 1.0 / static_cast<double>(flare.size()));
    }
};

ZqDisplayProfileObject* ZqDisplayProfileObjectRefCreate(const ZqProfileParams* params, PRStatus* status)
{
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    auto* object = new (std::nothrow) _ZqDisplayProfileObject;
    if (!object) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    // The parameters are copied, so the caller's struct may be released afterwards.
    object->params = *params;
    setStatus(status, kPRStatus_Success);
    return object;
}

void ZqDisplayProfileObjectRefRelease(ZqDisplayProfileObject* object)
{
    delete object;
}

PRStatus ZqDisplayProfileObjectModifyParameters(ZqDisplayProfileObject* object, const ZqProfileParams* params)
{
    if (!object || !params) {
        return kPRStatus_BadArgument;
    }
    object->params = *params;
    object->built = false;
    return kPRStatus_Success;
}

ZqColor** ZqDisplayProfileObjectGetNextTarget(ZqDisplayProfileObject* object, int32_t* count,
                                              PRStatus* status)
{
    if (count) {
        *count = 0;
    }
    if (!object || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    // After two sets there are no more targets, signalled by null with Success rather than by an
    // error.
    switch (object->setsReceived) {
    case 0:
        return chartOf(firstPatchSet(), count, status);
    case 1:
        return chartOf(object->secondSet, count, status);
    default:
        setStatus(status, kPRStatus_Success);
        return nullptr;
    }
}

PRStatus ZqDiplayProfileObjectSetPatches(ZqDisplayProfileObject* object, ZqColor* const* targets,
                                         ZqColor* const* measurements, int32_t count)
{
    if (!object || !targets || !measurements || count <= 0) {
        return kPRStatus_BadArgument;
    }
    // These limits are checked before any reading, so a refused call stores nothing.
    if (count > kMaximumPatchesPerCall ||
        object->patches.size() + static_cast<std::size_t>(count) > kMaximumPatches) {
        return kPRStatus_TooLarge;
    }
    std::vector<Patch> received;
    for (int32_t i = 0; i < count; ++i) {
        Patch patch{};
        if (!readColor(targets[i], kZqColorSpace_RGB, patch.rgb) ||
            !readColor(measurements[i], kZqColorSpace_XYZ, patch.xyz)) {
            return kPRStatus_BadColorSpace;
        }
        // Targets are RGB on the 0-255 scale.
        for (double v : patch.rgb) {
            if (v < 0.0 || v > 255.0) {
                return kPRStatus_BadArgument;
            }
        }
        received.push_back(patch);
    }
    // Readings are appended only after all of the call's readings have passed the checks, so a
    // failed call changes nothing.
    object->patches.insert(object->patches.end(), received.begin(), received.end());
    object->built = false;
    // The second chart depends on the first set's readings, so it is derived once, right after
    // they arrive.
    if (object->setsReceived == 0) {
        object->secondSet = secondPatchSet(object->patches);
    }
    ++object->setsReceived;
    return kPRStatus_Success;
}

ZqColor** ZqDisplayProfileObjectGetCheckTarget(ZqDisplayProfileObject* object, uint16_t* red, uint16_t* green,
                                               uint16_t* blue, int32_t* count, PRStatus* status)
{
    if (count) {
        *count = 0;
    }
    if (!object || !red || !green || !blue || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    // The provisional calibration needs both sets.
    if (object->setsReceived < 2) {
        setStatus(status, kZqProfileStatus_NotEnoughPatches);
        return nullptr;
    }
    BuiltProfile provisional;
    // The flare mean collected so far enters the provisional calibration; no check readings are
    // passed.
    if (!calibrateDisplay(object->patches, object->meanFlare(), readProfileSettings(&object->params), nullptr,
                          provisional, status)) {
        return nullptr;
    }
    // The chart is made before the ramps are copied, so on failure the caller's buffers stay
    // untouched.
    ZqColor** chart = chartOf(checkPatchSet(), count, status);
    if (!chart) {
        return nullptr;
    }
    // Each buffer must hold as many entries as the calibration's ramps.
    uint16_t* outputs[3] = {red, green, blue};
    for (std::size_t c = 0; c < 3; ++c) {
        std::copy(provisional.calibration.ramps[c].begin(), provisional.calibration.ramps[c].end(),
                  outputs[c]);
    }
    // A new round replaces the loaded calibration and drops earlier readings, so readings are only
    // ever paired with the calibration they were measured through.
    object->check.loaded = provisional.calibration;
    object->check.readings.clear();
    object->checkHandedOut = true;
    object->checkRead = false;
    object->built = false;
    return chart;
}

PRStatus ZqDisplayProfileObjectSetCheckPatches(ZqDisplayProfileObject* object, ZqColor* const* targets,
                                               ZqColor* const* measurements, int32_t count)
{
    if (!object || !targets || !measurements || count <= 0) {
        return kPRStatus_BadArgument;
    }
    const std::vector<Vec3> set = checkPatchSet();
    // Readings are accepted only after a check chart has been handed out, and only for the full
    // set.
    if (!object->checkHandedOut || count != static_cast<int32_t>(set.size())) {
        return kPRStatus_BadArgument;
    }
    std::vector<Patch> received;
    for (int32_t i = 0; i < count; ++i) {
        Patch patch{};
        if (!readColor(targets[i], kZqColorSpace_RGB, patch.rgb) ||
            !readColor(measurements[i], kZqColorSpace_XYZ, patch.xyz)) {
            return kPRStatus_BadColorSpace;
        }
        const Vec3& wanted = set[static_cast<std::size_t>(i)];
        for (std::size_t c = 0; c < 3; ++c) {
            // Each target must be within 0.5 of the set's value in every channel, such as 127.6
            // for 128; the exact set value is then stored.
            if (std::fabs(patch.rgb[c] - wanted[c]) > 0.5) {
                return kPRStatus_BadArgument;
            }
        }
        patch.rgb = wanted;
        received.push_back(patch);
    }
    // The readings replace any earlier ones rather than being appended, so the latest check round
    // wins.
    object->check.readings = std::move(received);
    object->checkRead = true;
    object->built = false;
    return kPRStatus_Success;
}

PRStatus ZqDiplayProfileObjectAddFlareMeasurements(ZqDisplayProfileObject* object, ZqColor* const* flare,
                                                   int32_t count, double ambientLux)
{
    if (!object || !flare || count <= 0) {
        return kPRStatus_BadArgument;
    }
    if (object->flare.size() + static_cast<std::size_t>(count) > kMaximumFlareReadings) {
        return kPRStatus_TooLarge;
    }
    std::vector<Vec3> readings;
    for (int32_t i = 0; i < count; ++i) {
        Vec3 xyz{};
        if (!readColor(flare[i], kZqColorSpace_XYZ, xyz)) {
            return kPRStatus_BadColorSpace;
        }
        // Negative components are clamped to zero before storing.
        readings.push_back({std::max(xyz[0], 0.0), std::max(xyz[1], 0.0), std::max(xyz[2], 0.0)});
    }
    object->flare.insert(object->flare.end(), readings.begin(), readings.end());
    // Each call overwrites the lux given by earlier calls.
    object->ambientLux = ambientLux;
    object->built = false;
    return kPRStatus_Success;
}

PRStatus ZqDisplayProfileObjectGetTargetLuminance(ZqDisplayProfileObject* object, double input,
                                                  double* luminance)
{
    if (!object || !luminance || !std::isfinite(input)) {
        return kPRStatus_BadArgument;
    }
    DisplayModel model;
    PRStatus status = kPRStatus_Success;
    // The model is fitted from all patches stored so far; flare is not passed to the fit.
    if (!DisplayModel::fit(object->patches, model, &status)) {
        return status;
    }
    double x = 0.0;
    double y = 0.0;
    const ProfileSettings settings = readProfileSettings(&object->params);
    targetChromaticity(model, settings, x, y);
    const double most = maximumLuminanceAt(model, x, y);
    // The negated test also catches NaN. A positive input is capped at the most the display
    // reaches at that chromaticity, and any other input gives that maximum: 300 with a maximum of
    // 250 gives 250.
    if (!(most > 0.0)) {
        return kZqProfileStatus_BuildFailed;
    }
    *luminance = input > 0.0 ? std::min(input, most) : most;
    return kPRStatus_Success;
}

PRStatus ZqDiplayProfileObjectBuildProfile(ZqDisplayProfileObject* object)
{
    if (!object) {
        return kPRStatus_BadArgument;
    }
    PRStatus status = kPRStatus_Success;
    // Check readings are used only once a full check round has come back.
    object->built =
        buildDisplayProfile(object->patches, object->meanFlare(), readProfileSettings(&object->params),
                            object->profile, &status, object->checkRead ? &object->check : nullptr);
    return object->built ? kPRStatus_Success : status;
}

PRStatus ZqDisplayProfileObjectSaveProfile(ZqDisplayProfileObject* object, const ZqUniString* cxfDocument,
                                           const ZqUniString* path)
{
    if (!object || !path) {
        return kPRStatus_BadArgument;
    }
    if (!object->built) {
        // The profile must have been built from the current inputs.
        return kZqProfileStatus_NotBuilt;
    }
    const QString fileName = QString::fromUtf8(ZqUniStringToUtf8(path, nullptr));
    if (fileName.isEmpty()) {
        return kPRStatus_BadArgument;
    }
    std::string document;
    if (cxfDocument) {
        document = ZqUniStringToUtf8(cxfDocument, nullptr);
    }
    std::vector<char> bytes;
    // The writer is given the file's complete base name, such as "office.v2" for "office.v2.icc";
    // the document is passed only when one was given.
    if (!writeDisplayProfile(object->profile, QFileInfo(fileName).completeBaseName().toStdString(),
                             cxfDocument ? &document : nullptr, bytes)) {
        return kZqProfileStatus_WriteFailed;
    }
    // The file is written only after the whole profile has been produced in memory.
    if (!AtomicFile::write(fileName, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))).ok()) {
        return kPRStatus_FileError;
    }
    return kPRStatus_Success;
}
