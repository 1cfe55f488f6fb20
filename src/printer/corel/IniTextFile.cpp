#include "IniTextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

QString keyPath(const QString& group, const QString& key)
{
    return group.isEmpty() || group == QLatin1String("General") ? key : group + QLatin1Char('/') + key;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

} // namespace

bool IniTextFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    mLineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    mEndsWithLineEnd = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    mLines = text.split(QLatin1Char('\n'));
    if (mEndsWithLineEnd)
        mLines.removeLast();
    for (QString& line : mLines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return true;
}

bool IniTextFile::save(const QString& path) const
{
    QString text = mLines.join(mLineEnd);
    if (mEndsWithLineEnd && !mLines.isEmpty())
        text += mLineEnd;
    QStringEncoder encoder(QStringEncoder::Utf8);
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

QString IniTextFile::groupOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return QString();
}

QList<IniTextFile::Entry> IniTextFile::entries() const
{
    QList<Entry> found;
    QString group;
    for (int index = 0; index < mLines.size(); ++index) {
        const QString trimmed = mLines.at(index).trimmed();
        if (trimmed.isEmpty() || isComment(trimmed))
            continue;
        const QString header = groupOf(trimmed);
        if (!header.isEmpty()) {
            group = header;
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        found.append({group, trimmed.left(equals).trimmed(), index});
    }
    return found;
}

QStringList IniTextFile::allKeys() const
{
    QStringList keys;
    for (const Entry& entry : entries())
        keys << keyPath(entry.group, entry.key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

QString IniTextFile::value(const QString& groupAndKey) const
{
    QString result;
    // The last of repeated keys wins, as in the settings store.
    for (const Entry& entry : entries()) {
        if (keyPath(entry.group, entry.key) != groupAndKey)
            continue;
        const QString& line = mLines.at(entry.line);
        result = unquoted(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    }
    return result;
}

void IniTextFile::setValue(const QString& group, const QString& key, const QString& value)
{
    const QList<Entry> all = entries();
    int last = -1;
    for (const Entry& entry : all) {
        if (entry.group == group && entry.key == key)
            last = entry.line;
    }
    if (last >= 0) {
        QString& line = mLines[last];
        line = line.left(line.indexOf(QLatin1Char('=')) + 1) + value;
        return;
    }
    // A new key goes after the group's last key, or the group is added at the end.
    int groupLine = -1;
    for (int index = 0; index < mLines.size(); ++index) {
        if (groupOf(mLines.at(index)) == group)
            groupLine = index;
    }
    const QString line = key + QLatin1Char('=') + value;
    if (groupLine < 0) {
        if (!mLines.isEmpty() && !mLines.last().trimmed().isEmpty())
            mLines << QString();
        mLines << QLatin1Char('[') + group + QLatin1Char(']') << line;
        return;
    }
    int insertAt = groupLine + 1;
    for (const Entry& entry : all) {
        if (entry.group == group && entry.line >= insertAt)
            insertAt = entry.line + 1;
    }
    mLines.insert(insertAt, line);
}
