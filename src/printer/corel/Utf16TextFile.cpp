#include "Utf16TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Every surrogate in its pair: text that is not, is not UTF-16 this writer could write back faithfully.
bool isWellFormed(const QString& text)
{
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

bool Utf16TextFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() % 2 != 0)
        return false;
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
    if (decoder.hasError() || !isWellFormed(text))
        return false;
    lines = text.split(QLatin1Char('\n'));
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return true;
}

bool Utf16TextFile::save(const QString& path) const
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    QStringEncoder encoder(mBigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                           mByteOrderMark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    const QByteArray bytes = encoder.encode(text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
