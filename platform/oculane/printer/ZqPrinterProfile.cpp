/*
 * Builds a printer ICC profile from pairs of reference and measured patch colours and writes it to
 * a file, returning a small handle that records the path, colour space and patch count. Both
 * create functions gather their patches into one PrinterPatchSet and then share buildProfile,
 * which checks the parameters, fits a PrinterCharacterization, serializes the profile and writes
 * it. ZqProfileExtractMeasuredData works the other way, reading the measurement records stored in
 * a profile file back into two parallel colour charts.
 */
#include "ZqPrinterProfile.h"

#include "AtomicFile.h"
#include "IccProfileTags.h"
#include "PrinterPatchSet.h"
#include "PrinterProfileBuilder.h"
#include "VectorUnitState.h"
#include "ZqPrinterParamsPrivate.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <QFileInfo>
#include <QString>

#include <memory>
#include <new>
#include <string>

using oculane_detail::setStatus;
using namespace oculane_printer;

// What a profile build leaves the caller: where the profile went and what it holds.
struct _ZqDeviceProfile
{
    std::string path;
    ZqColorSpace space = kZqColorSpace_Unknown;
    int32_t patchCount = 0;
};

namespace {

// Grid points per axis of the forward table: 17 for four channels (17^4 = 83521 nodes) and 33
// otherwise (33^3 = 35937 for RGB).
int forwardGrid(int channels)
{
    return channels == 4 ? 17 : 33;
}

bool writeAtomically(const std::string& path, const std::vector<char>& bytes)
{
    return AtomicFile::write(QString::fromStdString(path),
                             QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
        .ok();
}

ZqDeviceProfile* buildProfile(const PrinterPatchSet& patches, const ZqUniString* path,
                              const ZqProfileParams* params, PRStatus* status)
{
    // A null path or an empty UTF-8 string is refused; the converted text is reused for the
    // description and the write.
    const char* utf8 = path ? ZqUniStringToUtf8(path, nullptr) : nullptr;
    if (!utf8 || !*utf8) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    PrinterParameters parameters;
    if (!readPrinterParameters(params, parameters)) {
        setStatus(status, kPRStatus_WrongParameterKind);
        return nullptr;
    }
    // A negative colorSpace (the default -1) means the space is taken from the patches; any set
    // value must match them.
    if (parameters.colorSpace >= 0 && parameters.colorSpace != patches.space()) {
        setStatus(status, kPRStatus_BadColorSpace);
        return nullptr;
    }
    const int channels = patches.channels();
    // At least 2^channels + channels samples are needed: 20 for CMYK (16 + 4) and 11 for RGB (8 +
    // 3); zero channels means no usable patches.
    if (channels == 0 || patches.samples().size() < static_cast<std::size_t>((1 << channels) + channels)) {
        setStatus(status, kPRStatus_NotEnoughPatches);
        return nullptr;
    }
    PrinterCharacterization printer;
    if (!printer.build(channels, patches.samples(), parameters.blackGeneration, forwardGrid(channels))) {
        setStatus(status, kPRStatus_ModelFailed);
        return nullptr;
    }
    PrinterProfileSettings settings;
    settings.version = parameters.version;
    settings.illuminant = parameters.illuminant;
    settings.geometry = parameters.geometry;
    // completeBaseName drops the directory and only the last suffix, so "/out/press.v2.icc" gives
    // the description "press.v2".
    settings.description = QFileInfo(QString::fromUtf8(utf8)).completeBaseName().toStdString();
    std::vector<char> bytes;
    if (!PrinterProfileBuilder::build(printer, settings, patches.records(), bytes)) {
        setStatus(status, kPRStatus_BadProfile);
        return nullptr;
    }
    // The file is written only after the profile bytes were built, so a model or serialization
    // failure writes nothing.
    if (!writeAtomically(utf8, bytes)) {
        setStatus(status, kPRStatus_FileError);
        return nullptr;
    }
    // Plain new here throws bad_alloc on failure, which the calling create functions catch and
    // report as OutOfMemory.
    auto* profile =
        new _ZqDeviceProfile{utf8, patches.space(), static_cast<int32_t>(patches.samples().size())};
    setStatus(status, kPRStatus_Success);
    return profile;
}

} // namespace

ZqDeviceProfile* ZqProfileCreate(ZqColor* const* references, ZqColor* const* measured,
                                 const ZqUniString* path, int32_t count, const ZqProfileParams* params,
                                 PRStatus* status)
{
    resetVectorUnitState();
    try {
        PrinterPatchSet patches;
        const PRStatus read = patches.append(references, measured, count);
        if (read != kPRStatus_Success) {
            setStatus(status, read);
            return nullptr;
        }
        return buildProfile(patches, path, params, status);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

ZqDeviceProfile* ZqProfileCreateOptimizedFromPatches(ZqColor* const* references1, ZqColor* const* measured1,
                                                     ZqColor* const* references2, ZqColor* const* measured2,
                                                     const ZqUniString* path, int32_t count1, int32_t count2,
                                                     const ZqProfileParams* params, PRStatus* status)
{
    resetVectorUnitState();
    try {
        PrinterPatchSet patches;
        // The second set is appended only if the first succeeded, so the first failure's status is
        // what the caller sees; both sets then build one profile together.
        PRStatus read = patches.append(references1, measured1, count1);
        if (read == kPRStatus_Success) {
            read = patches.append(references2, measured2, count2);
        }
        if (read != kPRStatus_Success) {
            setStatus(status, read);
            return nullptr;
        }
        return buildProfile(patches, path, params, status);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

void ZqDeviceProfileRelease(ZqDeviceProfile* profile)
{
    delete profile;
}

void ZqProfileExtractMeasuredData(const ZqUniString* path, ZqColor*** measured, ZqColor*** devices,
                                  int32_t* count, PRStatus* status)
{
    // Outputs are cleared before any check, so every failure path leaves the caller with null
    // charts and a zero count.
    if (measured) {
        *measured = nullptr;
    }
    if (devices) {
        *devices = nullptr;
    }
    if (count) {
        *count = 0;
    }
    if (!path || !measured || !devices || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    try {
        std::vector<char> data;
        if (!oculane_icc::readProfileFile(ZqUniStringToUtf8(path, nullptr), data, status)) {
            return;
        }
        cmsHPROFILE profile = oculane_icc::openProfileFromMemory(data.data(), data.size(), status);
        if (!profile) {
            return;
        }
        std::vector<MeasuredRecord> records;
        const bool read = readMeasuredData(profile, records, status);
        // The profile is closed as soon as the records are read, before chart allocation can fail.
        cmsCloseProfile(profile);
        if (!read) {
            return;
        }
        const int32_t size = static_cast<int32_t>(records.size());
        ZqColor** measuredChart = ZqChartCreate(size, status);
        // The device chart is made only when the measured chart was, so a null deviceChart below
        // marks an allocation failure.
        ZqColor** deviceChart = measuredChart ? ZqChartCreate(size, status) : nullptr;
        bool ok = deviceChart != nullptr;
        PRStatus made = kPRStatus_Success;
        // The loop stops at the first colour that cannot be made; the per-colour status in made is
        // not consulted.
        for (int32_t i = 0; ok && i < size; ++i) {
            const MeasuredRecord& record = records[static_cast<std::size_t>(i)];
            measuredChart[i] =
                ZqColorCreate(record.measured.data(), static_cast<int32_t>(record.measured.size()),
                              static_cast<ZqColorSpace>(record.measuredSpace), nullptr, &made);
            deviceChart[i] = ZqColorCreate(record.device.data(), static_cast<int32_t>(record.device.size()),
                                           static_cast<ZqColorSpace>(record.deviceSpace), nullptr, &made);
            ok = measuredChart[i] && deviceChart[i];
        }
        // A non-null deviceChart means both charts existed and a stored colour failed; otherwise
        // allocation failed.
        if (!ok) {
            ZqReleaseChart(measuredChart, size);
            ZqReleaseChart(deviceChart, size);
            // A stored colour the library cannot make means a corrupt tag.
            setStatus(status, deviceChart ? kPRStatus_BadProfile : kPRStatus_OutOfMemory);
            return;
        }
        *measured = measuredChart;
        *devices = deviceChart;
        *count = size;
        setStatus(status, kPRStatus_Success);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
    }
}
