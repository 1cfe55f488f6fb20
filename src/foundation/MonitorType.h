#pragma once

#include <QString>

// Kind of a display; stored under the record key "DisplayType" as the texts below.
enum MonitorType
{
    MONITOR_TYPE_CRT = 0,
    MONITOR_TYPE_LCD = 1,
    MONITOR_TYPE_LCD_PELLAN = 2,
    MONITOR_TYPE_LAPTOP = 3,
    MONITOR_TYPE_LCD_KELM2 = 4,
    MONITOR_TYPE_LAPTOP_PELLAN = 5,
    MONITOR_TYPE_PROJECTOR = 6,
    MONITOR_TYPE_NONE = 7
};

constexpr char DISPLAY_TYPE_CRT[] = "CRT";
constexpr char DISPLAY_TYPE_LCD[] = "LCD";
constexpr char DISPLAY_TYPE_LCD_PELLAN[] = "LCD_PELLAN";
constexpr char DISPLAY_TYPE_LAPTOP[] = "LAPTOP";
constexpr char DISPLAY_TYPE_LCD_KELM2[] = "LCD_KELM2";
constexpr char DISPLAY_TYPE_LAPTOP_PELLAN[] = "LAPTOP_PELLAN";
constexpr char DISPLAY_TYPE_PROJECTOR[] = "PROJECTOR";

// The stored text of a type; the empty text for any value outside 0 to 6.
QString convertMonitorTypeToString(MonitorType type);
// The type of a stored text (exact, case-sensitive); MONITOR_TYPE_NONE for any other text.
MonitorType convertStringToMonitorType(const QString& text);
