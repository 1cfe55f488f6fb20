#pragma once

#include <QEvent>

// Event for power problems (status 1 and 2) and system suspend (status 3).
class PowerEvent : public QEvent
{
public:
    explicit PowerEvent(int status) : QEvent(static_cast<QEvent::Type>(PowerEventType())), mStatus(status) {}

    static int PowerEventType();

    int status() const { return mStatus; }

private:
    qint32 mStatus;
};
