/*
 * Reads a UTF-16 file, taking the byte order from a byte-order mark (little-endian when there is
 * none), and refuses odd byte counts, decoding errors and unpaired surrogates. The decoded text is
 * split into public lines and their private ends. save joins them again and encodes the text in
 * the same byte order, with the mark only when one was read.
 */
#include "Utf16TextFile.h"

#include "AtomicFile.h"
#include "CorelTextLines.h"
#include "RegularFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Every surrogate in its pair: text that is not, is not UTF-16 this writer could write back faithfully.
bool isWellFormed(const QString& text)
{
    // A high surrogate followed by a low one is skipped as a pair; a low surrogate on its own, or
    // a high one at the end or before a non-low unit, fails.
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text.at(index);
        if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
            ++index;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

bool Utf16TextFile::load(const QString& path, QString* refusal)
{
    // A settings file is small: a device, a FIFO or a huge file in its place is not read at all.
    const RegularFile::Result file = RegularFile::read(path, CorelTextLines::MaxFileSize);
    if (!file.ok()) {
        if (refusal)
            *refusal = file.refusal;
        return false;
    }
    const QString notText = QStringLiteral("%1 is not UTF-16 text.").arg(path);
    QByteArray bytes = file.data;
    // An odd byte count cannot be whole 16-bit units.
    if (bytes.size() % 2 != 0) {
        if (refusal)
            *refusal = notText;
        return false;
    }
    // Reset so that loading again into the same object does not keep the previous file's order or
    // mark.
    mByteOrderMark = false;
    mBigEndian = false;
    if (bytes.startsWith("\xFF\xFE")) {
        mByteOrderMark = true;
    } else if (bytes.startsWith("\xFE\xFF")) {
        mByteOrderMark = true;
        mBigEndian = true;
    }
    if (mByteOrderMark)
        bytes.remove(0, 2);
    QStringDecoder decoder(mBigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                           QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || !isWellFormed(text)) {
        if (refusal)
            *refusal = notText;
        return false;
    }
    CorelTextLines::split(text, lines, mEnds);
    return true;
}

AtomicFile::Result Utf16TextFile::save(const QString& path) const
{
    QString text;
    for (int index = 0; index < lines.size(); ++index)
        text += lines.at(index) + (index < mEnds.size() ? mEnds.at(index) : QStringLiteral("\r\n"));
    QStringEncoder encoder(mBigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                           mByteOrderMark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    const QByteArray bytes = encoder.encode(text);
    return AtomicFile::write(path, bytes);
}
