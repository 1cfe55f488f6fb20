/*
 * Builds the translated period labels once, on the first call, and returns copies, so labels are
 * not rebuilt if the language changes later. Each call first registers the period enum with Qt's
 * meta-type system so it can travel in a QVariant and in queued signals.
 */
#include "AmbientLightReminderPeriodState.h"

#include <QMetaType>

namespace {
void registerType()
{
    // As a static local, the registration runs on the first call only.
    static const int id = qRegisterMetaType<AmbientLightReminderPeriod>("AmbientMonitorIntervals");
    Q_UNUSED(id)
}
} // namespace

QMap<AmbientLightReminderPeriod, QString> AmbientLightReminderPeriodState::getAmbientLightPeriod()
{
    registerType();
    static const QMap<AmbientLightReminderPeriod, QString> periods{
        {AMBIENT_PERIOD_5_MINUTES, tr("5 minutes")},
        {AMBIENT_PERIOD_10_MINUTES, tr("10 minutes")},
        {AMBIENT_PERIOD_30_MINUTES, tr("30 minutes")},
        {AMBIENT_PERIOD_60_MINUTES, tr("60 minutes")}};
    return periods;
}

QMap<AmbientLightReminderPeriod, QString> AmbientLightReminderPeriodState::getAmbientLightPeriodForProfiler()
{
    registerType();
    static const QMap<AmbientLightReminderPeriod, QString> periods{
        {AMBIENT_PERIOD_10_MINUTES, tr("10 minutes")},
        {AMBIENT_PERIOD_30_MINUTES, tr("30 minutes")},
        {AMBIENT_PERIOD_60_MINUTES, tr("60 minutes")}};
    return periods;
}
