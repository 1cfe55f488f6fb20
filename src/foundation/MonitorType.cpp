/*
 * Converts display types to and from their stored texts through one table whose positions are the
 * enum values.
 */
#include "MonitorType.h"

namespace {
// Indexed by the type value.
constexpr const char* STORED_TEXTS[] = {
    DISPLAY_TYPE_CRT,       DISPLAY_TYPE_LCD,           DISPLAY_TYPE_LCD_PELLAN, DISPLAY_TYPE_LAPTOP,
    DISPLAY_TYPE_LCD_KELM2, DISPLAY_TYPE_LAPTOP_PELLAN, DISPLAY_TYPE_PROJECTOR,
};
// The table holds seven texts, so MONITOR_TYPE_NONE (7) lies outside it and converts to the empty
// text.
constexpr int STORED_TEXT_COUNT = int(sizeof(STORED_TEXTS) / sizeof(STORED_TEXTS[0]));
} // namespace

QString convertMonitorTypeToString(MonitorType type)
{
    const int value = int(type);
    if (value < 0 || value >= STORED_TEXT_COUNT)
        return QString();
    return QString::fromLatin1(STORED_TEXTS[value]);
}

MonitorType convertStringToMonitorType(const QString& text)
{
    for (int value = 0; value < STORED_TEXT_COUNT; ++value) {
        if (text == QLatin1String(STORED_TEXTS[value]))
            return MonitorType(value);
    }
    return MONITOR_TYPE_NONE;
}
