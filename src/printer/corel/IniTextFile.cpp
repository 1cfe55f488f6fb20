/*
 * Holds a UTF-8 INI file as lines plus each line's own end, and edits single lines in place so
 * that save writes everything else back as it was read. entries() walks the lines, tracks the
 * current group header, and yields group, key and line index for each key=value line. allKeys,
 * value and setValue all rescan through entries() on each call, so they always see earlier edits.
 * A leading UTF-8 byte-order mark is removed on load and put back on save.
 */
#include "IniTextFile.h"

#include "AtomicFile.h"
#include "CorelTextLines.h"
#include "RegularFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Keys in no group or in "General" get no prefix: ("Style3", "Name") gives "Style3/Name", and
// ("General", "x") gives "x".
QString keyPath(const QString& group, const QString& key)
{
    return group.isEmpty() || group == QLatin1String("General") ? key : group + QLatin1Char('/') + key;
}

// Trims the value and strips one pair of enclosing double quotes: ` "Proof" ` gives Proof, while a
// lone `"` stays as it is.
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

bool IniTextFile::load(const QString& path, QString* refusal)
{
    // A settings file is small: a device, a FIFO or a huge file in its place is not read at all.
    const RegularFile::Result file = RegularFile::read(path, CorelTextLines::MaxFileSize);
    if (!file.ok()) {
        if (refusal)
            *refusal = file.refusal;
        return false;
    }
    QByteArray bytes = file.data;
    // The mark is stripped and remembered so that save restores it exactly.
    mByteOrderMark = bytes.startsWith("\xEF\xBB\xBF");
    if (mByteOrderMark)
        bytes.remove(0, 3);
    // ConvertInitialBom keeps any further leading mark as a character, so it too is written back.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    // Invalid UTF-8 refuses the file, so it is never rewritten with replacement characters.
    if (decoder.hasError()) {
        if (refusal)
            *refusal = QStringLiteral("%1 is not UTF-8 text.").arg(path);
        return false;
    }
    CorelTextLines::split(text, mLines, mEnds);
    // New lines take "\r\n" when any line in the file uses it, else "\n".
    mLineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return true;
}

AtomicFile::Result IniTextFile::save(const QString& path) const
{
    QString text;
    // mLines and mEnds stay the same length, because split and every insertion in setValue add to
    // both.
    for (int index = 0; index < mLines.size(); ++index)
        text += mLines.at(index) + mEnds.at(index);
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray bytes = encoder.encode(text);
    if (mByteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    return AtomicFile::write(path, bytes);
}

QString IniTextFile::groupOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    // "[ Style 3 ]" gives "Style 3"; a non-header line, or "[]", gives empty, which callers treat
    // as no header.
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
        // Skips lines with no '=' and lines whose key would be empty, i.e. lines that start with
        // '='.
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
    // std::unique needs the sort before it, so that repeated keys sit next to each other.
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
        // Only the first '=' splits key from value, so "a=b=c" gives "b=c".
        result = unquoted(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    }
    return result;
}

void IniTextFile::setValue(const QString& group, const QString& key, const QString& value)
{
    const QList<Entry> all = entries();
    int last = -1;
    for (const Entry& entry : all) {
        // Groups are compared as written, with no "General" folding; the last matching line is
        // edited, matching value()'s last-wins rule.
        if (entry.group == group && entry.key == key)
            last = entry.line;
    }
    if (last >= 0) {
        QString& line = mLines[last];
        // Everything up to and including '=' is kept, so the key's own spacing survives; the new
        // value is written unquoted.
        line = line.left(line.indexOf(QLatin1Char('=')) + 1) + value;
        return;
    }
    // A new key goes after the group's last key, or the group is added at the end.
    int groupLine = -1;
    for (int index = 0; index < mLines.size(); ++index) {
        // When a group header repeats, the last one is used.
        if (groupOf(mLines.at(index)) == group)
            groupLine = index;
    }
    const QString line = key + QLatin1Char('=') + value;
    if (groupLine < 0) {
        // The last line gets an end of its own before anything follows it.
        if (!mEnds.isEmpty() && mEnds.last().isEmpty())
            mEnds.last() = mLineEnd;
        // A blank line is put before the new group unless the file is empty or already ends blank.
        if (!mLines.isEmpty() && !mLines.last().trimmed().isEmpty()) {
            mLines << QString();
            mEnds << mLineEnd;
        }
        mLines << QLatin1Char('[') + group + QLatin1Char(']') << line;
        mEnds << mLineEnd << mLineEnd;
        return;
    }
    int insertAt = groupLine + 1;
    for (const Entry& entry : all) {
        if (entry.group == group && entry.line >= insertAt)
            insertAt = entry.line + 1;
    }
    // A key appended as the file's last line first gives the old last line an end; mEnds is
    // non-empty here because a header was found.
    if (insertAt == mLines.size() && mEnds.last().isEmpty())
        mEnds.last() = mLineEnd;
    mLines.insert(insertAt, line);
    mEnds.insert(insertAt, mLineEnd);
}
