#pragma once

#include "IDeviceProfileStatusCalculator.h"

// A profile is current for 21 days, due up to 28 days and overdue from then on (or without a date).
class DeviceProfileStatusCalculator : public IDeviceProfileStatusCalculator
{
public:
    static constexpr int WARN_DAYS_THRESHOLD = 21;
    static constexpr int BAD_DAYS_THRESHOLD = 28;

    DeviceProfileStatus getDeviceProfileStatus(QDateTime created) override;

    // The status at the given moment.
    static DeviceProfileStatus statusAt(const QDateTime& created, const QDateTime& now);
};
