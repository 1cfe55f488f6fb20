/*
 * Stores the command reference, the borrowed name and family pointers, and the reply unchanged.
 */
#include "ZqResponseObject.h"

ZqResponseObject::ZqResponseObject(ZqRef<ZqCommandObject> command, const ZqStringObject* deviceName,
                                   const ZqStringObject* deviceFamily, DeviceReply reply)
    : mCommand(std::move(command)), mDeviceName(deviceName), mDeviceFamily(deviceFamily),
      mReply(std::move(reply))
{
}
