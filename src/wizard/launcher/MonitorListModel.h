#pragma once

#include <QList>
#include <QString>

struct MonitorInfo;

// The displays attached to the computer, as a fresh list the caller owns.
class MonitorListModel
{
public:
    static constexpr int MAX_DISPLAYS = 100;

    virtual ~MonitorListModel() = default;

    // The screens in the system's order, the primary first; at most MAX_DISPLAYS.
    virtual QList<MonitorInfo*> getMonitorList();

    // Without / " * ? < > | : ; and the blanks at both ends; backslashes stay.
    static QString removeInvalidCharactersAndTrim(QString text);
};
