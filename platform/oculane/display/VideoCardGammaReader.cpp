/*
 * Extracts the video card gamma tag from an ICC profile, held in memory or read from a file, and
 * turns it into three consecutive 16-bit ramps. readVideoCardGamma reads the raw tag bytes through
 * lcms2, checks the signature and dispatches on the type field to the table or the formula parser.
 * The file and memory entry points open a profile and delegate to it. Each failure is reported
 * through the optional status.
 */
#include "VideoCardGammaReader.h"

#include "IccProfileTags.h"
#include "ZqStatusUtil.h"

#include <algorithm>
#include <cmath>
#include <string>

using oculane_detail::setStatus;

namespace oculane_icc {

namespace {

constexpr cmsTagSignature kVcgtSignature = static_cast<cmsTagSignature>(0x76636774); // 'vcgt'
constexpr uint32_t kTableType = 0;
constexpr uint32_t kFormulaType = 1;
// Signature, reserved bytes and type take 12 bytes; channel count, entry count and entry size
// follow at 2 bytes each.
constexpr std::size_t kTableHeader = 18;
// Three channels follow the 12-byte header, each with gamma, minimum and maximum as 4-byte
// fixed-point numbers: 48 bytes in all.
constexpr std::size_t kFormulaSize = 12 + 9 * 4;
constexpr uint32_t kMaximumEntries = 65536;

// Big-endian; callers have already checked that offset + 4 lies within the data.
uint32_t read32(const std::vector<unsigned char>& data, std::size_t offset)
{
    return (uint32_t(data[offset]) << 24) | (uint32_t(data[offset + 1]) << 16) |
           (uint32_t(data[offset + 2]) << 8) | uint32_t(data[offset + 3]);
}

uint16_t read16(const std::vector<unsigned char>& data, std::size_t offset)
{
    return static_cast<uint16_t>((data[offset] << 8) | data[offset + 1]);
}

// s15Fixed16: the 32 bits are read as signed and divided by 65536, so 0x00028000 gives 2.5.
double readFixed(const std::vector<unsigned char>& data, std::size_t offset)
{
    return static_cast<int32_t>(read32(data, offset)) / 65536.0;
}

bool readTable(const std::vector<unsigned char>& data, std::vector<uint16_t>& lut)
{
    if (data.size() < kTableHeader)
        return false;
    const uint32_t channels = read16(data, 12);
    const uint32_t entries = read16(data, 14);
    const uint32_t entrySize = read16(data, 16);
    if ((channels != 1 && channels != 3) || entries < 2 || entries > kMaximumEntries ||
        (entrySize != 1 && entrySize != 2))
        return false;
    // Checks that every ramp lies inside the tag before any is read; for example 3 channels of 256
    // two-byte entries need 18 + 1536 bytes.
    if (data.size() < kTableHeader + std::size_t(channels) * entries * entrySize)
        return false;
    lut.assign(3 * std::size_t(entries), 0);
    for (uint32_t channel = 0; channel < 3; ++channel) {
        // A one-channel table fills all three outputs from channel 0.
        const uint32_t source = channels == 1 ? 0 : channel;
        for (uint32_t i = 0; i < entries; ++i) {
            const std::size_t offset = kTableHeader + (std::size_t(source) * entries + i) * entrySize;
            // One-byte entries are scaled by 257 so that 255 becomes 65535.
            lut[std::size_t(channel) * entries + i] =
                entrySize == 2 ? read16(data, offset) : static_cast<uint16_t>(data[offset] * 257);
        }
    }
    return true;
}

bool readFormula(const std::vector<unsigned char>& data, std::vector<uint16_t>& lut)
{
    if (data.size() < kFormulaSize)
        return false;
    lut.assign(3 * 256, 0);
    for (int channel = 0; channel < 3; ++channel) {
        const std::size_t base = 12 + std::size_t(channel) * 12;
        const double gamma = readFixed(data, base);
        const double minimum = readFixed(data, base + 4);
        const double maximum = readFixed(data, base + 8);
        // The negated comparison also rejects a NaN gamma.
        if (!(gamma > 0.0) || !std::isfinite(minimum) || !std::isfinite(maximum))
            return false;
        for (int i = 0; i < 256; ++i) {
            // For example gamma 2.2, minimum 0, maximum 1 at i = 255 gives 1.0, stored as 65535;
            // results outside 0-1 are clamped before scaling.
            const double value = minimum + (maximum - minimum) * std::pow(i / 255.0, gamma);
            lut[std::size_t(channel) * 256 + std::size_t(i)] =
                static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
        }
    }
    return true;
}

} // namespace

bool readVideoCardGamma(cmsHPROFILE profile, std::vector<uint16_t>& lut, PRStatus* status)
{
    if (!profile) {
        setStatus(status, kPRStatus_BadArgument);
        return false;
    }
    if (!cmsIsTag(profile, kVcgtSignature)) {
        setStatus(status, kPRStatus_NotFound);
        return false;
    }
    // A call with no buffer returns the tag's size, which sizes the buffer for the second read.
    const cmsUInt32Number size = cmsReadRawTag(profile, kVcgtSignature, nullptr, 0);
    std::vector<unsigned char> data(size);
    // The size check keeps the reads of the signature and of the type at offset 8 within the data.
    if (size < 12 || cmsReadRawTag(profile, kVcgtSignature, data.data(), size) != size ||
        read32(data, 0) != static_cast<uint32_t>(kVcgtSignature)) {
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    const uint32_t type = read32(data, 8);
    std::vector<uint16_t> values;
    const bool ok = (type == kTableType && readTable(data, values)) ||
                    (type == kFormulaType && readFormula(data, values));
    if (!ok) {
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    // The caller's vector changes only on success.
    lut.swap(values);
    setStatus(status, kPRStatus_Success);
    return true;
}

bool readVideoCardGammaFile(const char* utf8Path, std::vector<uint16_t>& lut, PRStatus* status)
{
    if (!utf8Path) {
        setStatus(status, kPRStatus_BadArgument);
        return false;
    }
    std::vector<char> data;
    if (!readProfileFile(std::string(utf8Path), data, status))
        return false;
    return readVideoCardGammaData(data.data(), data.size(), lut, status);
}

bool readVideoCardGammaData(const void* data, std::size_t size, std::vector<uint16_t>& lut, PRStatus* status)
{
    cmsHPROFILE profile = openProfileFromMemory(data, size, status);
    if (!profile)
        return false;
    const bool ok = readVideoCardGamma(profile, lut, status);
    // The profile is closed whether or not reading succeeded.
    cmsCloseProfile(profile);
    return ok;
}

} // namespace oculane_icc
