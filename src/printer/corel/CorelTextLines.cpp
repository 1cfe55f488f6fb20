/*
 * Cuts text at each line feed and keeps a CR just before it as part of that line's end, so joining
 * lines and ends gives the text back unchanged. Empty text gives no lines; "a\r\nb\n" gives lines
 * {"a", "b"} with ends {"\r\n", "\n"}, and no trailing empty line.
 */
#include "CorelTextLines.h"

void CorelTextLines::split(const QString& text, QStringList& lines, QStringList& ends)
{
    lines.clear();
    ends.clear();
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), start);
        if (feed < 0) {
            lines << text.mid(start);
            ends << QString();
            break;
        }
        const bool carriage = feed > start && text.at(feed - 1) == QLatin1Char('\r');
        lines << text.mid(start, feed - start - (carriage ? 1 : 0));
        ends << (carriage ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        start = feed + 1;
    }
}
