#pragma once

#include "ZqDeviceTypes.h"

#include <map>
#include <string>
#include <vector>

// What a device shows of its instrument; the instrument sets it, the device queries read it.
struct DeviceState
{
    bool connected = false;
    bool enabled = true;
    int32_t calibrationStatus = kZqDeviceCalibrationNone;
    std::string mode;
    std::vector<std::string> modes;
    std::map<std::string, std::string> attributes;
    std::string serialNumber;
};
