/*
 * Rewrites outside text so that it fits on one log line: each control character becomes a visible
 * escape, and tabs stay.
 */
#include "LogText.h"

QString LogText::oneLine(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\t' || (c.category() != QChar::Other_Control && code != 0x2028 && code != 0x2029)) {
            clean += c;
        } else if (code == u'\n') {
            clean += QStringLiteral("\\n");
        } else if (code == u'\r') {
            clean += QStringLiteral("\\r");
        } else {
            // Two hex digits up to 0xff and four above: ESC gives "\x1b" and U+2028 gives
            // "\x2028".
            clean += QStringLiteral("\\x%1").arg(int(code), code > 0xff ? 4 : 2, 16, QLatin1Char('0'));
        }
    }
    return clean;
}
