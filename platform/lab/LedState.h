#pragma once

#include <QString>

// The q9d3's LED as the last "SetLed" left it.
struct LedState
{
    QString config = QStringLiteral("OFF");
    QString onTime = QStringLiteral("0");
    QString offTime = QStringLiteral("0");
    QString repetition = QStringLiteral("0");
};
