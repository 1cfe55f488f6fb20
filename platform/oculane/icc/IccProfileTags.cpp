/*
 * Opens ICC profiles from memory or from a file, and reads and writes two kinds of tags. The
 * dictionary tag is written with lcms2 but parsed here from its raw bytes. The kCxfTagSignature
 * tag holds UTF-8 text behind an 8-byte type header. Sizes are bounded by kMaximumProfileSize
 * throughout. openProfilePath reads the file with readProfileFile and then passes the bytes
 * through openProfileFromMemory's checks.
 */
#include "IccProfileTags.h"

#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

using oculane_detail::setStatus;

namespace oculane_icc {

namespace {

// Four type-signature bytes followed by four zero bytes; readCxfData requires all eight.
constexpr std::size_t kUtf8TypeHeader = 8;
constexpr std::size_t kIccHeaderSize = 128;

std::wstring toWide(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdWString();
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
    // The first four header bytes hold the profile's big-endian declared length: 00 00 02 00
    // declares 512 bytes, so a 400-byte buffer is refused.
    const std::size_t declared = (std::size_t(bytes[0]) << 24) | (std::size_t(bytes[1]) << 16) |
                                 (std::size_t(bytes[2]) << 8) | std::size_t(bytes[3]);
    if (declared > size || declared < kIccHeaderSize) {
        setStatus(status, kPRStatus_BadProfile);
        return nullptr;
    }
    cmsHPROFILE profile = cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size));
    setStatus(status, profile ? kPRStatus_Success : kPRStatus_BadProfile);
    return profile;
}

ProfileHandle openProfilePath(const ZqUniString* path, PRStatus* status)
{
    if (!path) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    std::vector<char> data;
    // A file that opens but holds fewer than 128 bytes passes readProfileFile and is then refused
    // as BadProfile.
    if (!readProfileFile(ZqUniStringToUtf8(path, nullptr), data, status)) {
        return nullptr;
    }
    return ProfileHandle(openProfileFromMemory(data.data(), data.size(), status));
}

bool readProfileFile(const std::string& utf8Path, std::vector<char>& data, PRStatus* status)
{
    QFile file(QString::fromStdString(utf8Path));
    // An empty path is refused before opening, as FileError.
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
        // resize can throw bad_alloc for a large file below the size limit, which is reported as
        // OutOfMemory.
        data.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return false;
    }
    // A zero-length file skips the read and succeeds with empty data.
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
    // lcms2 puts each new entry first and writes its list from the end, so entries added in order are
    // stored in order.
    bool ok = true;
    // The loop stops at the first entry lcms2 refuses, and the tag is then not written. The
    // dictionary is freed on every path after allocation.
    for (auto it = pairs.begin(); ok && it != pairs.end(); ++it) {
        const std::wstring name = toWide(it->first);
        const std::wstring value = toWide(it->second);
        ok = cmsDictAddEntry(dict, name.c_str(), value.c_str(), nullptr, nullptr);
    }
    ok = ok && cmsWriteTag(profile, cmsSigMetaTag, dict);
    cmsDictFree(dict);
    return ok;
}

namespace {

// Reads a big-endian 32-bit field.
quint32 bigEndian32(const unsigned char* bytes)
{
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
}

// One UTF-16BE string of the dictionary tag; false when it lies outside the tag.
bool dictString(const std::vector<unsigned char>& tag, quint32 offset, quint32 size, std::string& out)
{
    out.clear();
    // An offset and size that are both zero mean an empty string, not an error.
    if (offset == 0 && size == 0)
        return true;
    // The size is checked against the space left after the offset, so offset plus size cannot
    // overflow. With a 100-byte tag, offset 90 and size 12 fail because only 10 bytes remain.
    if (size % 2 != 0 || offset > tag.size() || size > tag.size() - offset)
        return false;
    QString text;
    text.reserve(int(size / 2));
    for (quint32 i = 0; i < size; i += 2)
        text.append(QChar(char16_t((tag[offset + i] << 8) | tag[offset + i + 1])));
    out = text.toStdString();
    return true;
}

} // namespace

// The dictionary tag is parsed here rather than by lcms2, whose reader crashes on some corrupt tags.
bool readMetaData(cmsHPROFILE profile, MetaData& pairs)
{
    pairs.clear();
    if (!cmsIsTag(profile, cmsSigMetaTag)) {
        return true;
    }
    const cmsUInt32Number size = cmsReadRawTag(profile, cmsSigMetaTag, nullptr, 0);
    constexpr std::size_t kDictHeader = 16;
    if (size < kDictHeader || size > kMaximumProfileSize) {
        return false;
    }
    std::vector<unsigned char> tag(size);
    if (cmsReadRawTag(profile, cmsSigMetaTag, tag.data(), size) != size ||
        std::memcmp(tag.data(), "dict", 4) != 0) {
        return false;
    }
    // The entry count is at byte 8 and the record length at byte 12. Each record begins with name
    // offset, name size, value offset and value size; longer records' extra fields are ignored.
    const quint32 count = bigEndian32(&tag[8]);
    const quint32 recordLength = bigEndian32(&tag[12]);
    if (recordLength != 16 && recordLength != 24 && recordLength != 32) {
        return false;
    }
    // Dividing avoids overflow: a 100-byte tag with 16-byte records can hold at most (100 - 16) /
    // 16 = 5 records.
    if (count > (tag.size() - kDictHeader) / recordLength) {
        return false;
    }
    for (quint32 i = 0; i < count; ++i) {
        const unsigned char* record = &tag[kDictHeader + std::size_t(i) * recordLength];
        std::string name;
        std::string value;
        if (!dictString(tag, bigEndian32(record), bigEndian32(record + 4), name) ||
            !dictString(tag, bigEndian32(record + 8), bigEndian32(record + 12), value)) {
            // One bad string discards every pair already read, so the caller never sees a partial
            // dictionary.
            pairs.clear();
            return false;
        }
        pairs.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

bool writeCxfData(cmsHPROFILE profile, const std::string& utf8)
{
    // The buffer is zero-filled, so the four bytes after the type signature are zero and the text
    // needs no terminator.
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
    const cmsUInt32Number size = cmsReadRawTag(profile, kCxfTagSignature, nullptr, 0);
    // A tag shorter than its type header, or longer than the profile limit, counts as a bad
    // profile rather than a missing one.
    if (size < kUtf8TypeHeader || size > kMaximumProfileSize) {
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    std::vector<unsigned char> data(size);
    if (cmsReadRawTag(profile, kCxfTagSignature, data.data(), size) != size ||
        std::memcmp(data.data(), "utf8\0\0\0\0", kUtf8TypeHeader) != 0) {
        setStatus(status, kPRStatus_BadProfile);
        return false;
    }
    // Everything after the header is returned as the text, including any embedded NUL bytes.
    utf8.assign(reinterpret_cast<const char*>(data.data()) + kUtf8TypeHeader, size - kUtf8TypeHeader);
    setStatus(status, kPRStatus_Success);
    return true;
}

} // namespace oculane_icc
