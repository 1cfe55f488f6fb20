#include "Edid.h"

namespace {

constexpr unsigned char Header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr int DescriptorOffsets[4] = {54, 72, 90, 108};
constexpr int DescriptorLength = 18;
constexpr unsigned char NameTag = 0xFC;
constexpr unsigned char SerialTag = 0xFF;

// Descriptor text: up to 13 bytes, ended by a line feed and padded with blanks. Anything outside
// printable ASCII is dropped, so the text is safe to show and to use in names.
QString descriptorText(const unsigned char* bytes)
{
    QString text;
    for (int i = 5; i < DescriptorLength; ++i) {
        const unsigned char c = bytes[i];
        if (c == 0x0A || c == 0x00)
            break;
        if (c >= 0x20 && c < 0x7F)
            text.append(QLatin1Char(static_cast<char>(c)));
    }
    return text.trimmed();
}

} // namespace

Edid Edid::parse(const QByteArray& data)
{
    Edid edid;
    if (data.size() < BlockSize)
        return edid;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    for (int i = 0; i < 8; ++i) {
        if (bytes[i] != Header[i])
            return edid;
    }
    unsigned int sum = 0;
    for (int i = 0; i < BlockSize; ++i)
        sum += bytes[i];
    if ((sum & 0xFF) != 0)
        return edid;

    // Three letters of five bits each, 1 = 'A', big-endian.
    const unsigned int maker = (static_cast<unsigned int>(bytes[8]) << 8) | bytes[9];
    for (int shift = 10; shift >= 0; shift -= 5) {
        const unsigned int letter = (maker >> shift) & 0x1F;
        if (letter < 1 || letter > 26)
            return edid;
        edid.mManufacturer.append(QLatin1Char(static_cast<char>('A' + letter - 1)));
    }
    edid.mProductCode = static_cast<quint16>(bytes[10] | (bytes[11] << 8));
    edid.mSerialNumber = static_cast<quint32>(bytes[12]) | (static_cast<quint32>(bytes[13]) << 8) |
                         (static_cast<quint32>(bytes[14]) << 16) | (static_cast<quint32>(bytes[15]) << 24);

    for (int offset : DescriptorOffsets) {
        const unsigned char* descriptor = bytes + offset;
        // Display descriptors start with two zero bytes; timing descriptors do not.
        if (descriptor[0] != 0 || descriptor[1] != 0)
            continue;
        if (descriptor[3] == NameTag && edid.mName.isEmpty())
            edid.mName = descriptorText(descriptor);
        else if (descriptor[3] == SerialTag && edid.mSerialText.isEmpty())
            edid.mSerialText = descriptorText(descriptor);
    }
    edid.mValid = true;
    return edid;
}

QString Edid::hardwareId() const
{
    if (!mValid)
        return QString();
    return mManufacturer + QStringLiteral("%1").arg(mProductCode, 4, 16, QLatin1Char('0')).toUpper();
}
