#pragma once

#include "DeviceReply.h"

class ZqCommandObject;

// An instrument behind a device: the lab's emulated instruments implement it.
class IDeviceInstrument
{
public:
    virtual ~IDeviceInstrument() = default;

    // Runs one command (the copy as sent, with its receipt and the argument "Device") on the
    // device's framework thread; the framework sends the answer as the command's one response.
    // Calls for one device never overlap.
    virtual DeviceReply execute(const ZqCommandObject& command) = 0;
};
