#pragma once

// Display profiles for the display tests, written with lcms2 and the colour library's tag writers.

#include "IccProfileTags.h"

#include <lcms2.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

#include <cmath>
#include <string>

struct DisplayTestProfile
{
    oculane_icc::MetaData metadata;
    std::string cxf;
    cmsUInt32Number creator = 0;
    // cd/m^2 of the white; no luminance tag when 0.
    double luminance = 0.0;
    // Video card gamma as lcms2 writes it from three curves (gamma per channel); none when empty.
    QVector<double> vcgtGamma;
    // A raw video card gamma tag, written as it is.
    QByteArray rawVcgt;
};

inline bool writeDisplayTestProfile(const QString& path, const DisplayTestProfile& contents)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    if (!profile)
        return false;
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    bool ok = true;
    if (!contents.metadata.empty())
        ok = ok && oculane_icc::writeMetaData(profile, contents.metadata);
    if (!contents.cxf.empty())
        ok = ok && oculane_icc::writeCxfData(profile, contents.cxf);
    if (contents.luminance > 0.0) {
        const cmsCIEXYZ luminance = {0.0, contents.luminance, 0.0};
        ok = ok && cmsWriteTag(profile, cmsSigLuminanceTag, &luminance);
    }
    if (contents.vcgtGamma.size() == 3) {
        cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, contents.vcgtGamma[0]),
                                   cmsBuildGamma(nullptr, contents.vcgtGamma[1]),
                                   cmsBuildGamma(nullptr, contents.vcgtGamma[2])};
        ok = ok && cmsWriteTag(profile, cmsSigVcgtTag, curves);
        cmsFreeToneCurveTriple(curves);
    }
    if (!contents.rawVcgt.isEmpty())
        ok = ok && cmsWriteRawTag(profile, cmsSigVcgtTag, contents.rawVcgt.constData(),
                                  static_cast<cmsUInt32Number>(contents.rawVcgt.size()));
    cmsUInt32Number size = 0;
    ok = ok && cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray data(static_cast<qsizetype>(size), '\0');
    ok = ok && cmsSaveProfileToMem(profile, data.data(), &size);
    cmsCloseProfile(profile);
    // lcms2 dates the header now: a fixed date keeps a profile of the same contents the same bytes, as a copy
    // of one file is, whenever a test writes it (bytes 24-35: year, month, day, hours, minutes, seconds).
    const quint16 created[6] = {2020, 1, 1, 0, 0, 0};
    for (int i = 0; ok && i < 6; ++i) {
        data[24 + 2 * i] = static_cast<char>(created[i] >> 8);
        data[25 + 2 * i] = static_cast<char>(created[i] & 0xFF);
    }
    if (ok && contents.creator != 0) {
        // lcms2 has no setter for the header's creator (bytes 80-83, big-endian).
        for (int i = 0; i < 4; ++i)
            data[80 + i] = static_cast<char>((contents.creator >> (24 - 8 * i)) & 0xFF);
    }
    QFile file(path);
    return ok && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A raw table vcgt of three 16-bit ramps of `entries` values each.
inline QByteArray rawVcgtTable(int entries)
{
    QByteArray tag("vcgt\0\0\0\0\0\0\0\0", 12);
    auto put16 = [&tag](int v) {
        tag.append(char((v >> 8) & 0xFF));
        tag.append(char(v & 0xFF));
    };
    put16(3);
    put16(entries);
    put16(2);
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < entries; ++i)
            put16((i * 256 + channel) & 0xFFFF);
    }
    return tag;
}

// The ramps lcms2 writes for gamma curves: 256 entries a channel, red then green then blue.
inline QVector<unsigned short> gammaRamps(const QVector<double>& gamma)
{
    QVector<unsigned short> values;
    for (double g : gamma) {
        cmsToneCurve* curve = cmsBuildGamma(nullptr, g);
        for (int i = 0; i < 256; ++i)
            values.append(static_cast<unsigned short>(std::lround(
                cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(i / 255.0)) * 65535.0)));
        cmsFreeToneCurve(curve);
    }
    return values;
}
