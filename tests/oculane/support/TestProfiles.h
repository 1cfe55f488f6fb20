/*
 * Builds ICC display profiles for tests from lcms2's built-in sRGB profile. It adds a description
 * and, as TestProfileContents asks, the library's metadata and CxF tags, a luminance tag and a
 * patched creator. It then saves the profile to a file. readAll and writeAll read or overwrite a
 * file's raw bytes.
 */
#pragma once

// Profiles written for tests with lcms2 and the library's own tag writers.

#include "IccProfileTags.h"

#include <lcms2.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

struct TestProfileContents
{
    oculane_icc::MetaData metadata;
    std::string cxf;
    // The CxF tag is written only when this is set, so an empty cxf string can still be written as
    // a tag.
    bool withCxf = false;
    // 0 leaves the creator that lcms2 writes.
    cmsUInt32Number creator = 0;
    const char* description = "Test Profile";
    // Display white (chromatic adaptation and luminance tags), when luminance > 0.
    cmsCIExyY white = {0.3127, 0.3290, 1.0};
    double luminance = 0.0;
};

// An sRGB display profile with the given contents, saved to path.
inline bool writeTestProfile(const QString& path, const TestProfileContents& contents)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    if (!profile) {
        return false;
    }
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", contents.description);
    bool ok = cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    // Every tag step is chained with &&, so after the first failure the later writes are skipped
    // and the function returns false.
    if (!contents.metadata.empty()) {
        ok = ok && oculane_icc::writeMetaData(profile, contents.metadata);
    }
    if (contents.withCxf) {
        ok = ok && oculane_icc::writeCxfData(profile, contents.cxf);
    }
    if (contents.luminance > 0.0) {
        // The luminance tag carries only Y; X and Z are zero.
        const cmsCIEXYZ luminance = {0.0, contents.luminance, 0.0};
        ok = ok && cmsWriteTag(profile, cmsSigLuminanceTag, &luminance);
    }
    cmsUInt32Number size = 0;
    // The first save, with a null buffer, only reports the size; the second save fills a buffer of
    // exactly that size.
    ok = ok && cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray data(static_cast<qsizetype>(size), '\0');
    ok = ok && cmsSaveProfileToMem(profile, data.data(), &size);
    cmsCloseProfile(profile);
    if (ok && contents.creator != 0) {
        // lcms2 has no setter for the header's creator (bytes 80-83, big-endian).
        for (int i = 0; i < 4; ++i) {
            // Byte i takes bits 31-24, 23-16, 15-8, then 7-0. For example, 0x41424344 becomes
            // 0x41, 0x42, 0x43 and 0x44 at offsets 80 to 83.
            data[80 + i] = static_cast<char>((contents.creator >> (24 - 8 * i)) & 0xFF);
        }
    }
    QFile file(path);
    // Returns true only if every step succeeded and the whole buffer was written; a short write
    // also gives false.
    return ok && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unopenable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}
