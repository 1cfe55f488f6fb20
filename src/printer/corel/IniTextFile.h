#pragma once

#include "AtomicFile.h"

#include <QString>
#include <QStringList>

// An application's INI settings file edited in place: every line the edit does not touch (comments,
// order, spacing, group names with blanks, line ends) is written back as it was read. Written
// atomically; a file that cannot be read is never written.
class IniTextFile
{
public:
    // False when the file cannot be read (not a regular file, too large, unreadable) or is not UTF-8
    // text; refusal then says why, for the log.
    bool load(const QString& path, QString* refusal = nullptr);
    // Atomically replaces the file with the edited text.
    AtomicFile::Result save(const QString& path) const;

    // Keys as "group/key" (keys before the first group have no prefix), in the settings store's key
    // order (sorted); a key listed twice in a group counts once.
    QStringList allKeys() const;
    // The value of "group/key" (quotes around it removed); empty when missing.
    QString value(const QString& groupAndKey) const;
    // Replaces the value of the key in its group, adding the key (and the group) when missing.
    void setValue(const QString& group, const QString& key, const QString& value);

private:
    struct Entry
    {
        QString group;
        QString key;
        int line = -1;
    };
    QList<Entry> entries() const;
    static QString groupOf(const QString& line);

    QStringList mLines;
    // Each line's own end as read ("" for a last line without one); new lines take the file's usual one.
    QStringList mEnds;
    QString mLineEnd = QStringLiteral("\n");
    bool mByteOrderMark = false;
};
