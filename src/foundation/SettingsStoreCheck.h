#pragma once

#include <QByteArray>
#include <QString>

// Looks at the settings store before Qt's reader does. Qt reads a FIFO until a writer comes (start-up
// hangs), and it silently swallows every later line after an unterminated quote, other sections
// included, so that the next write loses the user's keys. A store that is not a regular file is moved
// aside; one that does not look well-formed is reported so that a dated copy is kept before any write.
class SettingsStoreCheck
{
public:
    // The store as the application's default QSettings names it on this system.
    static QString defaultStoreFile();

    // Read as Qt's reader reads it (escapes included), every group header is still a group, no quote
    // runs over a line end, headers are closed and every other line holds a key.
    static bool looksWellFormed(const QByteArray& contents);

    // Checks the file; moves a non-regular one aside (logged). True when the file exists and should be
    // kept aside before it is written: not well-formed, or too large to check.
    static bool needsCopyAside(const QString& file);

    // Copies the file to "<file>.unreadable-<date>" (a number appended when taken), logs it and says it
    // on standard error. The copy's path, empty when it could not be made.
    static QString keepAside(const QString& file, bool move = false);

    // The settings file shared with the sibling applications is only written when it reads back whole:
    // one that is not a regular file, too large or unreadable is left alone, and one that does not look
    // well-formed is copied aside first; both are logged, and the answer is then false.
    static bool mayWriteSharedStore(const QString& file);

    // Settings are written only over a regular file (or where none is), checked at the time of writing:
    // Qt's store would block on a FIFO swapped in meanwhile. A refusal is logged.
    static bool mayWriteStore(const QString& file);

    static constexpr qint64 MaxStoreSize = 16 * 1024 * 1024;

    // To the main log and standard error.
    static void report(const QString& text);

private:
    // A free name "<file>.unreadable-<date>" (a number appended when taken).
    static QString asidePath(const QString& file);
};
