#pragma once

#include <QByteArray>
#include <QString>

// A 128-byte EDID base block with the given maker (three letters), product code and serial, and
// optionally a name (0xFC) and a serial text (0xFF) descriptor; the checksum is right.
inline QByteArray edidBlock(const char* maker, quint16 product, quint32 serial,
                            const QByteArray& name = QByteArray(),
                            const QByteArray& serialText = QByteArray())
{
    QByteArray block(128, '\0');
    const char header[8] = {0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0};
    for (int i = 0; i < 8; ++i)
        block[i] = header[i];
    const unsigned int code =
        ((maker[0] - 'A' + 1) << 10) | ((maker[1] - 'A' + 1) << 5) | (maker[2] - 'A' + 1);
    block[8] = char(code >> 8);
    block[9] = char(code & 0xFF);
    block[10] = char(product & 0xFF);
    block[11] = char(product >> 8);
    for (int i = 0; i < 4; ++i)
        block[12 + i] = char((serial >> (8 * i)) & 0xFF);
    block[18] = 1; // version 1.4
    block[19] = 4;
    // A timing descriptor first, as monitors send it.
    block[54] = 0x02;
    block[55] = 0x3A;
    auto descriptor = [&block](int offset, char tag, const QByteArray& text) {
        block[offset + 3] = tag;
        for (int i = 0; i < 13; ++i)
            block[offset + 5 + i] = i < text.size() ? text[i] : (i == text.size() ? '\n' : ' ');
    };
    if (!name.isEmpty())
        descriptor(72, char(0xFC), name);
    if (!serialText.isEmpty())
        descriptor(90, char(0xFF), serialText);
    unsigned int sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += static_cast<unsigned char>(block[i]);
    block[127] = char((256 - (sum & 0xFF)) & 0xFF);
    return block;
}
