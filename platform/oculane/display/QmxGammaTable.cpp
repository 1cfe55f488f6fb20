/*
 * Holds a screen's video card gamma ramps as three 16-bit channel vectors. They are filled either
 * from the screen's current LUTs or from the calibration tag of a profile file, and handed back as
 * one contiguous red-green-blue buffer. A table is created with QmxNewGammaTable, filled by one of
 * the two getters, read with QmxGetGammaCount and QmxGetLuts, and freed with QmxReleaseGammaTable.
 * InvertMatrix3D is a separate helper that wraps the 3×3 inversion of DisplayMath, returning 0 on
 * success and 1 on failure.
 */
#include "QmxGammaTable.h"

#include "DisplayMath.h"
#include "IccProfileTags.h"
#include "ZqUniString.h"
#include "ZqVideoLut.h"

#include <lcms2.h>

#include <memory>
#include <new>
#include <vector>

namespace {

// A screen's ramps are at most this long.
constexpr int32_t kMaximumEntries = 65536;
// Profile curves are sampled at this many evenly spaced inputs per channel, whatever resolution
// the tag itself holds.
constexpr int32_t kProfileEntries = 256;

using oculane_icc::ProfileCloser;

} // namespace

struct _QmxGammaTable
{
    int32_t screenId = -1;
    // After a successful fill the three ramps have the same length; QmxGetGammaCount reports the
    // red one's size as that length.
    std::vector<uint16_t> red;
    std::vector<uint16_t> green;
    std::vector<uint16_t> blue;
};

QmxGammaTable* QmxNewGammaTable(int32_t screenId)
{
    // With nothrow, a failed allocation gives the caller null instead of throwing across the C
    // interface.
    auto* table = new (std::nothrow) _QmxGammaTable;
    if (table) {
        table->screenId = screenId;
    }
    return table;
}

void QmxReleaseGammaTable(QmxGammaTable* table)
{
    delete table;
}

PRStatus QmxGetGammaTable(QmxGammaTable* table, int32_t screenId)
{
    if (!table) {
        return kPRStatus_BadArgument;
    }
    uint16_t* values = nullptr;
    int32_t count = 0;
    PRStatus status = kPRStatus_Success;
    ZqGetCurrentLUTs(screenId, &values, &count, &status);
    // The screen returns all ramps in one block, so the count must split into three equal ramps of
    // at least two entries each; for example 768 values give 256 per channel. The values are
    // released on every exit path.
    if (status != kPRStatus_Success || !values || count < 6 || count % 3 != 0 ||
        count > 3 * kMaximumEntries) {
        ZqReleaseLUTs(values);
        // A reported failure is passed through; a malformed block with a success status becomes
        // BadArgument.
        return status != kPRStatus_Success ? status : kPRStatus_BadArgument;
    }
    const auto entries = static_cast<std::size_t>(count / 3);
    table->screenId = screenId;
    table->red.assign(values, values + entries);
    table->green.assign(values + entries, values + 2 * entries);
    table->blue.assign(values + 2 * entries, values + 3 * entries);
    ZqReleaseLUTs(values);
    return kPRStatus_Success;
}

PRStatus QmxGetGammaTableFromProfile(QmxGammaTable* table, const ZqUniString* path)
{
    if (!table || !path) {
        return kPRStatus_BadArgument;
    }
    PRStatus status = kPRStatus_Success;
    std::vector<char> data;
    if (!oculane_icc::readProfileFile(ZqUniStringToUtf8(path, nullptr), data, &status)) {
        return status;
    }
    std::unique_ptr<void, ProfileCloser> profile(
        oculane_icc::openProfileFromMemory(data.data(), data.size(), &status));
    if (!profile) {
        return status;
    }
    const auto* curves = static_cast<cmsToneCurve* const*>(cmsReadTag(profile.get(), cmsSigVcgtTag));
    // For this tag cmsReadTag yields the three channel curves; if any one is missing, the profile
    // is treated as having no calibration.
    if (!curves || !curves[0] || !curves[1] || !curves[2]) {
        return kPRStatus_NotFound;
    }
    std::vector<uint16_t>* ramps[3] = {&table->red, &table->green, &table->blue};
    std::vector<uint16_t> values[3];
    for (int c = 0; c < 3; ++c) {
        values[c].resize(kProfileEntries);
        for (int i = 0; i < kProfileEntries; ++i) {
            // i * 257 spreads 0-255 over the full 16-bit input range: 0 maps to 0 and 255 to
            // 65535.
            values[c][static_cast<std::size_t>(i)] =
                cmsEvalToneCurve16(curves[c], static_cast<cmsUInt16Number>(i * 257));
        }
    }
    // The ramps are swapped in only after all three are built, so any earlier return leaves the
    // table unchanged.
    for (int c = 0; c < 3; ++c) {
        ramps[c]->swap(values[c]);
    }
    return kPRStatus_Success;
}

int32_t QmxGetGammaCount(const QmxGammaTable* table)
{
    return table ? static_cast<int32_t>(table->red.size()) : 0;
}

PRStatus QmxGetLuts(const QmxGammaTable* table, uint16_t* buffer)
{
    if (!table || !buffer) {
        return kPRStatus_BadArgument;
    }
    const std::size_t count = table->red.size();
    // The buffer must hold three times QmxGetGammaCount entries, written red, then green, then
    // blue.
    std::copy(table->red.begin(), table->red.end(), buffer);
    std::copy(table->green.begin(), table->green.end(), buffer + count);
    std::copy(table->blue.begin(), table->blue.end(), buffer + 2 * count);
    return kPRStatus_Success;
}

int32_t InvertMatrix3D(const double in[9], double out[9])
{
    if (!in || !out) {
        return 1;
    }
    oculane_display::Mat3 matrix{};
    std::copy(in, in + 9, matrix.begin());
    oculane_display::Mat3 inverse{};
    if (!oculane_display::invert(matrix, inverse)) {
        return 1;
    }
    std::copy(inverse.begin(), inverse.end(), out);
    return 0;
}
