/*
 * Stores the measured patch records in the private 'ZqMd' tag and reads them back exactly.
 * writeMeasuredData builds the whole byte image in memory and hands it to lcms2 as one raw tag.
 * readMeasuredData fetches the raw bytes and checks the 16-byte header. It then walks the records
 * with a Reader whose every read is bounds-checked. Any short read, broken limit, wrong signature
 * or version, or leftover byte empties the output and reports kPRStatus_BadProfile.
 */
#include "MeasuredDataTag.h"

#include "IccProfileTags.h"
#include "ZqStatusUtil.h"

#include <cstring>

using oculane_detail::setStatus;

namespace oculane_printer {

namespace {

constexpr uint32_t kFormatVersion = 1;
// Four 32-bit header words: type signature, reserved, version, record count.
constexpr std::size_t kHeaderSize = 16;
// Caps each coordinate list so that a corrupt count can never drive a large resize in
// readCoordinates.
constexpr uint32_t kMaximumCoordinates = 64;

// Most significant byte first, so 0x5A714D64 is written as 5A 71 4D 64 whatever the host byte
// order.
void putWord(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
}

// memcpy takes the double's bit pattern without breaking aliasing rules; the 64 bits are then
// emitted big-endian like putWord.
void putDouble(std::vector<unsigned char>& out, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 56; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>((bits >> shift) & 0xFF));
    }
}

// Cursor over a borrowed buffer, which must outlive the Reader. Each read checks the bytes left
// before advancing, so mAt never passes mData.size() and a failed read leaves the cursor where it
// was.
class Reader
{
public:
    Reader(const std::vector<unsigned char>& data) : mData(data) {}

    bool word(uint32_t& value)
    {
        if (mData.size() - mAt < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value = (value << 8) | mData[mAt++];
        }
        return true;
    }

    bool number(double& value)
    {
        if (mData.size() - mAt < 8) {
            return false;
        }
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = (bits << 8) | mData[mAt++];
        }
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }

    std::size_t remaining() const { return mData.size() - mAt; }

private:
    const std::vector<unsigned char>& mData;
    std::size_t mAt = 0;
};

// out is resized before reading, so on failure it holds partly filled values; the caller discards
// the whole result.
bool readCoordinates(Reader& reader, uint32_t count, std::vector<double>& out)
{
    out.resize(count);
    for (double& value : out) {
        if (!reader.number(value)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool writeMeasuredData(cmsHPROFILE profile, const std::vector<MeasuredRecord>& records)
{
    std::vector<unsigned char> data;
    putWord(data, static_cast<uint32_t>(kMeasuredDataTag));
    putWord(data, 0);
    putWord(data, kFormatVersion);
    putWord(data, static_cast<uint32_t>(records.size()));
    for (const MeasuredRecord& record : records) {
        putWord(data, static_cast<uint32_t>(record.deviceSpace));
        putWord(data, static_cast<uint32_t>(record.device.size()));
        putWord(data, static_cast<uint32_t>(record.measuredSpace));
        putWord(data, static_cast<uint32_t>(record.measured.size()));
        for (double value : record.device) {
            putDouble(data, value);
        }
        for (double value : record.measured) {
            putDouble(data, value);
        }
    }
    // The tag is written raw, so lcms2 stores these bytes as they are and cmsReadRawTag returns
    // them unchanged.
    return cmsWriteRawTag(profile, kMeasuredDataTag, data.data(), static_cast<cmsUInt32Number>(data.size()));
}

bool readMeasuredData(cmsHPROFILE profile, std::vector<MeasuredRecord>& records, PRStatus* status)
{
    records.clear();
    if (!cmsIsTag(profile, kMeasuredDataTag)) {
        setStatus(status, kPRStatus_NotFound);
        return false;
    }
    // With a null buffer, lcms2 returns the raw tag's size without copying anything.
    const cmsUInt32Number size = cmsReadRawTag(profile, kMeasuredDataTag, nullptr, 0);
    // Rejects data too short for the header, or larger than any accepted profile, before
    // allocating.
    if (size < kHeaderSize || size > oculane_icc::kMaximumProfileSize) {
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    std::vector<unsigned char> data(size);
    // The second read must return exactly the size just reported; anything else counts as
    // corruption.
    if (cmsReadRawTag(profile, kMeasuredDataTag, data.data(), size) != size) {
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    Reader reader(data);
    uint32_t signature = 0;
    uint32_t reserved = 0;
    uint32_t version = 0;
    uint32_t count = 0;
    // Short-circuit order matters: the comparisons only run once all four words were read. Every
    // record needs at least 16 bytes for its four words, so the count is checked against what is
    // left before reserve. For example, 40 bytes left allow at most 2 records.
    bool ok = reader.word(signature) && reader.word(reserved) && reader.word(version) && reader.word(count) &&
              signature == static_cast<uint32_t>(kMeasuredDataTag) && version == kFormatVersion &&
              count <= reader.remaining() / 16;
    if (ok) {
        records.reserve(count);
    }
    for (uint32_t i = 0; ok && i < count; ++i) {
        MeasuredRecord record;
        uint32_t deviceSpace = 0;
        uint32_t deviceCount = 0;
        uint32_t measuredSpace = 0;
        uint32_t measuredCount = 0;
        ok = reader.word(deviceSpace) && reader.word(deviceCount) && reader.word(measuredSpace) &&
             reader.word(measuredCount) && deviceCount <= kMaximumCoordinates &&
             measuredCount <= kMaximumCoordinates;
        ok = ok && readCoordinates(reader, deviceCount, record.device) &&
             readCoordinates(reader, measuredCount, record.measured);
        // A record is pushed even when this iteration failed; the failure check after the loop
        // clears the list anyway.
        record.deviceSpace = static_cast<int32_t>(deviceSpace);
        record.measuredSpace = static_cast<int32_t>(measuredSpace);
        records.push_back(std::move(record));
    }
    // Trailing bytes are refused as well, so only a tag consumed exactly is accepted.
    if (!ok || reader.remaining() != 0) {
        records.clear();
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    setStatus(status, kPRStatus_Success);
    return true;
}

} // namespace oculane_printer
