#pragma once

#include <QString>

// Text from outside (display and printer names, file paths) on its way into a log: one line, no
// terminal control. A newline in a display name would forge a log line, and ESC would reach whoever
// reads the log in a terminal.
class LogText
{
public:
    // Line breaks and other control characters as visible escapes ("\n", "\x1b"); tabs stay.
    static QString oneLine(const QString& text);
};
