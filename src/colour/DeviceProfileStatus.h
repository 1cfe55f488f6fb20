#pragma once

// Age of a device's profile against the recalibration thresholds.
enum DeviceProfileStatus : int
{
    DEVICE_PROFILE_CURRENT = 1,
    DEVICE_PROFILE_DUE = 2,
    DEVICE_PROFILE_OVERDUE = 3
};
