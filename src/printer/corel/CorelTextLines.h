#pragma once

#include <QString>
#include <QStringList>

// What the Corel settings files share: a bound on their size, and lines that keep their own ends.
namespace CorelTextLines {

// Far beyond any settings file; a larger "file" is not read.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// Splits text into lines and each line's own end ("\r\n", "\n", or "" for a last line without one).
void split(const QString& text, QStringList& lines, QStringList& ends);

} // namespace CorelTextLines
