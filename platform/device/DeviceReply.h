#pragma once

#include "ZqDataObject.h"
#include "ZqDeviceTypes.h"
#include "ZqMeasurementSetObject.h"
#include "ZqRef.h"

// What an instrument answers to one command; the framework turns it into the command's response.
struct DeviceReply
{
    int32_t code = kZqDeviceSuccess;
    ZqRef<ZqMeasurementSetObject> measurements;
    ZqRef<ZqDataObject> data;
    // False only when a fault is simulated: the response never reaches the program.
    bool delivered = true;

    static DeviceReply failure(int32_t code)
    {
        DeviceReply reply;
        reply.code = code;
        return reply;
    }
};
