#pragma once

#include "AmbientLightReminderPeriod.h"

#include <QMap>
#include <QObject>
#include <QString>

Q_DECLARE_METATYPE(AmbientLightReminderPeriod)

// The labels of the ambient check periods, built on first use and kept for the run.
class AmbientLightReminderPeriodState : public QObject
{
    Q_OBJECT

public:
    // 1 "5 minutes" .. 4 "60 minutes".
    static QMap<AmbientLightReminderPeriod, QString> getAmbientLightPeriod();
    // The same without the 5-minute entry.
    static QMap<AmbientLightReminderPeriod, QString> getAmbientLightPeriodForProfiler();
};
