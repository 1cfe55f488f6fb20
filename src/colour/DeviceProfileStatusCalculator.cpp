/*
 * Maps a profile's creation time to current, due or overdue against the clock; a profile 25 days
 * old is past 21 days but within 28, so it is due.
 */
#include "DeviceProfileStatusCalculator.h"

DeviceProfileStatus DeviceProfileStatusCalculator::getDeviceProfileStatus(QDateTime created)
{
    return statusAt(created, QDateTime::currentDateTime());
}

DeviceProfileStatus DeviceProfileStatusCalculator::statusAt(const QDateTime& created, const QDateTime& now)
{
    // A null date is older than any.
    if (!created.isValid() || !(now.addDays(-BAD_DAYS_THRESHOLD) < created))
        return DEVICE_PROFILE_OVERDUE;
    if (now.addDays(-WARN_DAYS_THRESHOLD) < created)
        return DEVICE_PROFILE_CURRENT;
    return DEVICE_PROFILE_DUE;
}
