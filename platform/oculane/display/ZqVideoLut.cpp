/*
 * Reads, sets and resets a display's video-card LUT through DisplayServices, and extracts the LUT
 * stored in a profile file. Every DisplayServices result is turned into a status by displayStatus.
 * ZqGetCurrentLUTs returns an array allocated with new[], which the caller must free with
 * ZqReleaseLUTs. The profile extractors copy into caller-supplied buffers instead.
 */
#include "ZqVideoLut.h"

#include "DisplayServices.h"
#include "VideoCardGammaReader.h"
#include "ZqDisplayStatusUtil.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <QVector>

#include <algorithm>
#include <new>
#include <vector>

using oculane_detail::displayStatus;
using oculane_detail::setStatus;

namespace {

bool readProfileLut(const ZqUniString* path, std::vector<uint16_t>& lut, PRStatus* status)
{
    // A null path, or a path with no UTF-8 form, is reported as BadArgument before any file is
    // read.
    const char* utf8 = path ? ZqUniStringToUtf8(path, nullptr) : nullptr;
    if (!utf8) {
        setStatus(status, kPRStatus_BadArgument);
        return false;
    }
    return oculane_icc::readVideoCardGammaFile(utf8, lut, status);
}

} // namespace

void ZqGetCurrentLUTs(int32_t displayIndex, uint16_t** values, int32_t* count, PRStatus* status)
{
    if (!values || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    *values = nullptr;
    *count = 0;
    QVector<quint16> lut;
    const DisplayServices::Status result = DisplayServices::videoLut(displayIndex, lut);
    if (result != DisplayServices::Success) {
        setStatus(status, displayStatus(result));
        return;
    }
    // A nothrow allocation turns memory exhaustion into OutOfMemory instead of an exception
    // crossing the C interface.
    auto* copy = new (std::nothrow) uint16_t[static_cast<size_t>(lut.size())];
    if (!copy) {
        setStatus(status, kPRStatus_OutOfMemory);
        return;
    }
    std::copy(lut.cbegin(), lut.cend(), copy);
    *values = copy;
    *count = static_cast<int32_t>(lut.size());
    setStatus(status, kPRStatus_Success);
}

void ZqReleaseLUTs(uint16_t* values)
{
    // Pairs only with ZqGetCurrentLUTs, whose array comes from new[]. Null is accepted, as
    // delete[] allows.
    delete[] values;
}

void ZqSetLUTs(int32_t displayIndex, const uint16_t* values, int32_t count, PRStatus* status)
{
    // The entry count must be a multiple of 3 and at least 6.
    if (!values || count < 6 || count % 3 != 0) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    const QVector<quint16> lut(values, values + count);
    setStatus(status, displayStatus(DisplayServices::setVideoLut(displayIndex, lut)));
}

void ZqResetLUTs(int32_t displayIndex, PRStatus* status)
{
    setStatus(status, displayStatus(DisplayServices::resetVideoLut(displayIndex)));
}

void ZqProfileExtractDisplayLutData(const ZqUniString* path, uint16_t* values, int32_t* count,
                                    PRStatus* status)
{
    if (!count) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    std::vector<uint16_t> lut;
    if (!readProfileLut(path, lut, status))
        return;
    const auto size = static_cast<int32_t>(lut.size());
    // A null buffer is a size query: only the needed count is returned, so callers can allocate
    // and call again.
    if (!values) {
        *count = size;
        setStatus(status, kPRStatus_Success);
        return;
    }
    // A buffer smaller than the profile's LUT gets LutSize, and count is left unchanged.
    if (*count < size) {
        setStatus(status, kZqDisplayStatus_LutSize);
        return;
    }
    std::copy(lut.cbegin(), lut.cend(), values);
    *count = size;
    setStatus(status, kPRStatus_Success);
}

void ZqProfileExtractLutData(const ZqUniString* path, uint16_t* values, int32_t* count, PRStatus* status)
{
    if (!values || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    std::vector<uint16_t> lut;
    if (!readProfileLut(path, lut, status))
        return;
    *count = static_cast<int32_t>(lut.size());
    if (lut.size() != kZqVideoLutSize) {
        setStatus(status, kZqDisplayStatus_LutSize);
        return;
    }
    std::copy(lut.cbegin(), lut.cend(), values);
    setStatus(status, kPRStatus_Success);
}
