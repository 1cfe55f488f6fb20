#pragma once

#include "AtomicFile.h"

#include <QString>
#include <QStringList>

// A UTF-16 text file of CR LF lines, as the CorelDRAW settings files are. Read lines keep the file's
// byte order, byte-order mark and line ends for the write; a file that cannot be read or decoded is
// never written.
class Utf16TextFile
{
public:
    // False when the file cannot be read (not a regular file, too large, unreadable) or is not UTF-16
    // text; refusal then says why, for the log.
    bool load(const QString& path, QString* refusal = nullptr);
    // Atomically replaces the file: the lines, each with the end it was read with (CR LF for a line
    // added), in the byte order (and with the byte-order mark) of the file that was read.
    AtomicFile::Result save(const QString& path) const;

    QStringList lines;

private:
    QStringList mEnds;
    bool mBigEndian = false;
    bool mByteOrderMark = false;
};
