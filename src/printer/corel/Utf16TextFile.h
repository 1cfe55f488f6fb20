#pragma once

#include <QString>
#include <QStringList>

// A UTF-16 text file of CR LF lines, as the CorelDRAW settings files are. Read lines keep the file's
// byte order and byte-order mark for the write; a file that cannot be read or decoded is never written.
class Utf16TextFile
{
public:
    // False when the file cannot be opened or is not UTF-16 text.
    bool load(const QString& path);
    // Atomically replaces the file: the lines, each ended by CR LF, in the byte order (and with the
    // byte-order mark) of the file that was read; little-endian without a mark for a new file.
    bool save(const QString& path) const;

    QStringList lines;

private:
    bool mBigEndian = false;
    bool mByteOrderMark = false;
};
