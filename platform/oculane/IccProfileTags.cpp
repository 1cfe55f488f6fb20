/*
 * Wraps lcms2 for opening ICC profiles and for two custom tags. Profile bytes, given in memory or
 * read whole from a file up to kMaximumProfileSize, are checked against the header's size field
 * before lcms2 opens them. Name–value metadata goes to and from the dictionary meta tag as wide
 * strings converted through Qt. A UTF-8 text payload is stored in a raw tag under
 * kCxfTagSignature, behind an 8-byte "utf8" type header. Calls that take a status pointer report
 * through setStatus.
 */
#include "IccProfileTags.h"

#include "ZqStatusUtil.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

using oculane_detail::setStatus;

namespace oculane_icc {

namespace {

// The type signature "utf8" followed by four zero bytes.
constexpr std::size_t kUtf8TypeHeader = 8;
constexpr std::size_t kIccHeaderSize = 128;

std::wstring toWide(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdWString();
}

std::string fromWide(const wchar_t* wide)
{
    return wide ? QString::fromWCharArray(wide).toStdString() : std::string();
}

} // namespace

cmsHPROFILE openProfileFromMemory(const void* data, std::size_t size, PRStatus* status)
{
    if (!data || size < kIccHeaderSize) {
        setStatus(status, kPRStatus_BadProfile);
        return nullptr;
    }
    if (size > kMaximumProfileSize) {
        setStatus(status, kPRStatus_TooLarge);
        return nullptr;
    }
    // lcms2 quietly drops tags past the end of a short file: a file shorter than its header says is
    // truncated, and refused.
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The first four header bytes give the profile's size, big-endian; for example 00 00 02 00 is
    // 512.
    const std::size_t declared = (std::size_t(bytes[0]) << 24) | (std::size_t(bytes[1]) << 16) |
                                 (std::size_t(bytes[2]) << 8) | std::size_t(bytes[3]);
    // A declared size above the buffer means truncation, and one below 128 cannot hold the header;
    // extra trailing bytes are accepted and passed on with the rest.
    if (declared > size || declared < kIccHeaderSize) {
        setStatus(status, kPRStatus_BadProfile);
        return nullptr;
    }
    cmsHPROFILE profile = cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size));
    setStatus(status, profile ? kPRStatus_Success : kPRStatus_BadProfile);
    return profile;
}

bool readProfileFile(const std::string& utf8Path, std::vector<char>& data, PRStatus* status)
{
    QFile file(QString::fromStdString(utf8Path));
    // An empty path is refused whether or not the open would succeed.
    if (utf8Path.empty() || !file.open(QIODevice::ReadOnly)) {
        setStatus(status, kPRStatus_FileError);
        return false;
    }
    const qint64 size = file.size();
    if (size > static_cast<qint64>(kMaximumProfileSize)) {
        setStatus(status, kPRStatus_TooLarge);
        return false;
    }
    try {
        data.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return false;
    }
    // A short read is an error; an empty file succeeds with empty data.
    if (size > 0 && file.read(data.data(), size) != size) {
        setStatus(status, kPRStatus_FileError);
        return false;
    }
    setStatus(status, kPRStatus_Success);
    return true;
}

bool writeMetaData(cmsHPROFILE profile, const MetaData& pairs)
{
    cmsHANDLE dict = cmsDictAlloc(nullptr);
    if (!dict) {
        return false;
    }
    // lcms2 puts each new entry first: adding in reverse keeps the given order through a save and a read.
    bool ok = true;
    // The loop stops at the first failed add, and ok then keeps the tag from being written.
    for (auto it = pairs.rbegin(); ok && it != pairs.rend(); ++it) {
        const std::wstring name = toWide(it->first);
        const std::wstring value = toWide(it->second);
        ok = cmsDictAddEntry(dict, name.c_str(), value.c_str(), nullptr, nullptr);
    }
    ok = ok && cmsWriteTag(profile, cmsSigMetaTag, dict);
    // The dictionary is freed on every path once allocated, whether or not the write succeeded.
    cmsDictFree(dict);
    return ok;
}

bool readMetaData(cmsHPROFILE profile, MetaData& pairs)
{
    pairs.clear();
    // A profile without the tag gives empty pairs and success.
    if (!cmsIsTag(profile, cmsSigMetaTag)) {
        return true;
    }
    cmsHANDLE dict = cmsReadTag(profile, cmsSigMetaTag);
    if (!dict) {
        return false;
    }
    for (const cmsDICTentry* entry = cmsDictGetEntryList(dict); entry; entry = cmsDictNextEntry(entry)) {
        // A null name or value becomes an empty string.
        pairs.emplace_back(fromWide(entry->Name), fromWide(entry->Value));
    }
    return true;
}

bool writeCxfData(cmsHPROFILE profile, const std::string& utf8)
{
    // The zero fill leaves the header's last four bytes zero; the text follows with no terminating
    // NUL.
    std::vector<unsigned char> data(kUtf8TypeHeader + utf8.size(), 0);
    data[0] = 'u';
    data[1] = 't';
    data[2] = 'f';
    data[3] = '8';
    std::memcpy(data.data() + kUtf8TypeHeader, utf8.data(), utf8.size());
    return cmsWriteRawTag(profile, kCxfTagSignature, data.data(), static_cast<cmsUInt32Number>(data.size()));
}

bool readCxfData(cmsHPROFILE profile, std::string& utf8, PRStatus* status)
{
    if (!cmsIsTag(profile, kCxfTagSignature)) {
        setStatus(status, kPRStatus_NotFound);
        return false;
    }
    // A null buffer asks lcms2 only for the tag's size.
    const cmsUInt32Number size = cmsReadRawTag(profile, kCxfTagSignature, nullptr, 0);
    if (size < kUtf8TypeHeader || size > kMaximumProfileSize) {
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    std::vector<unsigned char> data(size);
    // The second read must return the whole size, and all 8 header bytes must match.
    if (cmsReadRawTag(profile, kCxfTagSignature, data.data(), size) != size ||
        std::memcmp(data.data(), "utf8\0\0\0\0", kUtf8TypeHeader) != 0) {
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    // The text is everything after the header; for example, a 13-byte tag gives 5 bytes.
    utf8.assign(reinterpret_cast<const char*>(data.data()) + kUtf8TypeHeader, size - kUtf8TypeHeader);
    setStatus(status, kPRStatus_Success);
    return true;
}

} // namespace oculane_icc
