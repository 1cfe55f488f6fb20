/*
 * Declares a fixed answer to one sending of a command: it keeps its command alive through a
 * reference and exposes the reply's code, measurements and data.
 */
#pragma once

#include "DeviceReply.h"
#include "ZqCommandObject.h"

// The answer to one sending of a command.
class ZqResponseObject : public ZqObject
{
public:
    ZqResponseObject(ZqRef<ZqCommandObject> command, const ZqStringObject* deviceName,
                     const ZqStringObject* deviceFamily, DeviceReply reply);

    ZqCommandObject* command() const { return mCommand.get(); }
    const ZqStringObject* deviceName() const { return mDeviceName; }
    const ZqStringObject* deviceFamily() const { return mDeviceFamily; }
    int32_t code() const { return mReply.code; }
    ZqMeasurementSetObject* measurements() const { return mReply.measurements.get(); }
    ZqDataObject* data() const { return mReply.data.get(); }

private:
    const ZqRef<ZqCommandObject> mCommand;
    // These are raw pointers: the response takes no reference to the name and family strings, so
    // those strings must outlive it.
    const ZqStringObject* const mDeviceName;
    const ZqStringObject* const mDeviceFamily;
    const DeviceReply mReply;
};
