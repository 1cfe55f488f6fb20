#pragma once

// Display profiles with video card gamma tags ('vcgt') of any layout, written raw with lcms2.

#include <lcms2.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <functional>

// A table vcgt: channels (1 or 3) of `entries` values of `entrySize` bytes, value(channel, index) each.
inline QByteArray vcgtTable(int channels, int entries, int entrySize,
                            const std::function<int(int, int)>& value)
{
    QByteArray tag;
    auto put16 = [&tag](int v) {
        tag.append(char((v >> 8) & 0xFF));
        tag.append(char(v & 0xFF));
    };
    tag.append("vcgt", 4);
    tag.append(QByteArray(4, '\0'));
    tag.append(QByteArray("\0\0\0\0", 4)); // table
    put16(channels);
    put16(entries);
    put16(entrySize);
    for (int channel = 0; channel < channels; ++channel) {
        for (int i = 0; i < entries; ++i) {
            if (entrySize == 2)
                put16(value(channel, i));
            else
                tag.append(char(value(channel, i) & 0xFF));
        }
    }
    return tag;
}

// A formula vcgt: gamma, minimum and maximum per channel.
inline QByteArray vcgtFormula(const double gamma[3], const double minimum[3], const double maximum[3])
{
    QByteArray tag;
    auto putFixed = [&tag](double v) {
        const qint32 fixed = qint32(std::lround(v * 65536.0));
        for (int shift = 24; shift >= 0; shift -= 8)
            tag.append(char((quint32(fixed) >> shift) & 0xFF));
    };
    tag.append("vcgt", 4);
    tag.append(QByteArray(4, '\0'));
    tag.append(QByteArray("\0\0\0\1", 4)); // formula
    for (int channel = 0; channel < 3; ++channel) {
        putFixed(gamma[channel]);
        putFixed(minimum[channel]);
        putFixed(maximum[channel]);
    }
    return tag;
}

// An sRGB display profile saved to path, with the raw vcgt tag when one is given.
inline bool writeVcgtProfile(const QString& path, const QByteArray& vcgt)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    if (!profile)
        return false;
    bool ok = true;
    if (!vcgt.isEmpty())
        ok = cmsWriteRawTag(profile, static_cast<cmsTagSignature>(0x76636774), vcgt.constData(),
                            static_cast<cmsUInt32Number>(vcgt.size()));
    cmsUInt32Number size = 0;
    ok = ok && cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray data(static_cast<qsizetype>(size), '\0');
    ok = ok && cmsSaveProfileToMem(profile, data.data(), &size);
    cmsCloseProfile(profile);
    QFile file(path);
    return ok && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The ramp value a test table holds: distinct per channel and entry.
inline int testRampValue(int channel, int index)
{
    return (index * 200 + channel * 1000) & 0xFFFF;
}
