#pragma once

// Reading and writing the tags this library keeps in ICC profiles, over lcms2.
//
// Metadata: the ICC dictionary tag ('meta', dictType), names and values as Unicode text; this is
// where "CreatorApp" lives.
//
// Embedded CxF3 document: a private tag of ours with the signature 'ZqCx' (0x5A714378). Its data
// is laid out as the ICC utf8Type: the type signature 'utf8', four reserved zero bytes, then the
// document's UTF-8 text without a terminating NUL.

#include "ZqTypes.h"

#include <lcms2.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace oculane_icc {

constexpr cmsTagSignature kCxfTagSignature = static_cast<cmsTagSignature>(0x5A714378); // 'ZqCx'
constexpr cmsUInt32Number kUtf8TypeSignature = 0x75746638;                             // 'utf8'

// Profiles larger than this are refused before lcms2 sees them.
constexpr std::size_t kMaximumProfileSize = 64u * 1024u * 1024u;

using MetaData = std::vector<std::pair<std::string, std::string>>;

// Opens a profile from memory; null with a status when the data is not a usable profile.
cmsHPROFILE openProfileFromMemory(const void* data, std::size_t size, PRStatus* status);

struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
// An open lcms2 profile, closed when it goes out of scope.
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// Reads and opens the profile file at a library path; null, with the status set, when it can't.
ProfileHandle openProfilePath(const ZqUniString* path, PRStatus* status);

// Reads a whole profile file of at most kMaximumProfileSize bytes.
bool readProfileFile(const std::string& utf8Path, std::vector<char>& data, PRStatus* status);

// Writes the pairs as the dictionary tag, replacing an earlier one.
bool writeMetaData(cmsHPROFILE profile, const MetaData& pairs);

// The dictionary's pairs in file order; no tag gives an empty list and true, a corrupt one false.
bool readMetaData(cmsHPROFILE profile, MetaData& pairs);

// Writes the CxF3 document text into the private tag.
bool writeCxfData(cmsHPROFILE profile, const std::string& utf8);

// The embedded document's text; kPRStatus_NotFound without the tag, kPRStatus_BadProfile when
// its layout is wrong.
bool readCxfData(cmsHPROFILE profile, std::string& utf8, PRStatus* status);

} // namespace oculane_icc
