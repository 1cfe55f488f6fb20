#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

class QIODevice;

// The INI text of Qt's own settings files, read and written by us so that every write is checked: Qt's
// writer reports success when the disk fills part-way and leaves a short file. The text is the one Qt
// writes (the same escapes, groups and order), so that sibling applications read it unchanged.
class IniSettingsFormat
{
public:
    // Registered on the first call, and from then on the default format of QSettings().
    static QSettings::Format format();
    // The same text for a store that other applications share: one that is not well formed reads as
    // QSettings::FormatError with no values, so that nothing is written over it.
    static QSettings::Format strictFormat();

    struct Parsed
    {
        QSettings::SettingsMap values;
        // As Qt's reader would say, and stricter: a group header that Qt's reader takes as part of a
        // value (after an escaped quote, a quote left open or a backslash at the end of a line), an open
        // quote running over a line end, a header without its "]" or with a quote, a line without "=".
        bool wellFormed = true;
    };

    // Reads the text as Qt's INI reader does, escapes included.
    static Parsed parse(const QByteArray& text);
    // The text Qt's INI writer gives for these values.
    static QByteArray serialize(const QSettings::SettingsMap& values);

    // The format's functions: reading never fails (Qt keeps what it could read too, and a custom reader's
    // failure would drop every value) except strictly, for strictFormat(); writing refuses a store that is
    // not a regular file and checks the file it writes (see AtomicFile), logging why not.
    static bool readSettings(QIODevice& device, QSettings::SettingsMap& map);
    static bool readSettingsStrictly(QIODevice& device, QSettings::SettingsMap& map);
    static bool writeSettings(QIODevice& device, const QSettings::SettingsMap& map);
};
