#pragma once

#include "DeviceProfileStatus.h"

#include <QDateTime>

// Turns a profile's creation time into its status: current, due or overdue.
class IDeviceProfileStatusCalculator
{
public:
    virtual ~IDeviceProfileStatusCalculator() = default;

    virtual DeviceProfileStatus getDeviceProfileStatus(QDateTime created) = 0;
};
