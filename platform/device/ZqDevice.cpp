/*
 * Implements the C interface of the device framework. Each function turns its opaque handles back
 * into framework objects and returns a neutral value when any needed handle yields no object;
 * otherwise it forwards to the device, command, response or measurement object. Strings and arrays
 * read from objects go back as borrowed handles, while the functions named Copy hand the caller a
 * reference of its own.
 */
#include "ZqDevice.h"

#include "ZqCommandObject.h"
#include "ZqDeviceObject.h"
#include "ZqMeasurementSetObject.h"
#include "ZqResponseObject.h"

namespace {

const ZqDeviceObject* deviceOf(const __ZqDevice* device)
{
    return zqObject<ZqDeviceObject>(device);
}

// Each constant is the handle of the interned string for its text.
const __ZqString* constant(const char* text)
{
    return zqHandle<__ZqString>(ZqStringObject::interned(text));
}

} // namespace

const __ZqString* const kZqDeviceq9Display3AttributeScreenMeasureMode = constant("ScreenMeasureMode");
const __ZqString* const kZqDeviceq9Display3ScreenMeasureModeBurst = constant("Burst");
const __ZqString* const kZqDeviceq9Display3ScreenMeasureModeCRT = constant("CRT");
const __ZqString* const kZqDeviceq9Display3ScreenMeasureModeLCD = constant("LCD");

bool ZqDeviceGetAvailable(const __ZqDevice* device)
{
    const ZqDeviceObject* object = deviceOf(device);
    // A null device handle, or one that yields no device object, reads as unavailable; the queries
    // below fall back likewise to false, kZqDeviceCalibrationNone or null.
    return object && object->available();
}

bool ZqDeviceGetEnabled(const __ZqDevice* device)
{
    const ZqDeviceObject* object = deviceOf(device);
    return object && object->enabled();
}

bool ZqDeviceGetConnected(const __ZqDevice* device)
{
    const ZqDeviceObject* object = deviceOf(device);
    return object && object->connected();
}

int32_t ZqDeviceGetCalibrationStatus(const __ZqDevice* device)
{
    const ZqDeviceObject* object = deviceOf(device);
    return object ? object->calibrationStatus() : kZqDeviceCalibrationNone;
}

const __ZqString* ZqDeviceGetMode(const __ZqDevice* device)
{
    const ZqDeviceObject* object = deviceOf(device);
    return object ? zqHandle<__ZqString>(object->mode()) : nullptr;
}

const __ZqArray* ZqDeviceGetModes(const __ZqDevice* device)
{
    const ZqDeviceObject* object = deviceOf(device);
    return object ? zqHandle<__ZqArray>(object->modes()) : nullptr;
}

const __ZqString* ZqDeviceGetSerialNumber(const __ZqDevice* device)
{
    const ZqDeviceObject* object = deviceOf(device);
    return object ? zqHandle<__ZqString>(object->serialNumber()) : nullptr;
}

const __ZqString* ZqDeviceGetName(const __ZqDevice* device)
{
    const ZqDeviceObject* object = deviceOf(device);
    return object ? zqHandle<__ZqString>(object->name()) : nullptr;
}

const __ZqString* ZqDeviceGetAttribute(const __ZqDevice* device, const __ZqString* key)
{
    const ZqDeviceObject* object = deviceOf(device);
    const auto* keyObject = zqObject<ZqStringObject>(key);
    if (!object || !keyObject) {
        return nullptr;
    }
    return zqHandle<__ZqString>(object->attribute(keyObject->text()));
}

__ZqDeviceCommand* ZqDeviceCommandCreate(const __ZqString* name)
{
    const auto* nameObject = zqObject<ZqStringObject>(name);
    if (!nameObject) {
        return nullptr;
    }
    // The handle wraps a newly allocated command; this function keeps no reference to it.
    return zqHandle<__ZqDeviceCommand>(new ZqCommandObject(nameObject->text()));
}

void ZqDeviceCommandSetArgument(__ZqDeviceCommand* command, const __ZqString* key, const __ZqString* value)
{
    auto* commandObject = zqObject<ZqCommandObject>(command);
    const auto* keyObject = zqObject<ZqStringObject>(key);
    auto* valueObject = zqObject<ZqStringObject>(value);
    // Any null handle makes the call a silent no-op, since it returns no code.
    if (!commandObject || !keyObject || !valueObject) {
        return;
    }
    // The caller's string object is shared by retaining it, not copied.
    commandObject->setArgument(keyObject->text(), ZqRef<ZqStringObject>::retain(valueObject));
}

const __ZqString* ZqDeviceCommandGetCommandName(const __ZqDeviceCommand* command)
{
    const auto* commandObject = zqObject<ZqCommandObject>(command);
    return commandObject ? zqHandle<__ZqString>(commandObject->name()) : nullptr;
}

const __ZqString* ZqDeviceCommandGetArgument(const __ZqDeviceCommand* command, const __ZqString* key)
{
    const auto* commandObject = zqObject<ZqCommandObject>(command);
    const auto* keyObject = zqObject<ZqStringObject>(key);
    if (!commandObject || !keyObject) {
        return nullptr;
    }
    // The string is borrowed from the command, which keeps replaced values alive, so it stays
    // valid while the command lives even if the argument is set again.
    return zqHandle<__ZqString>(commandObject->argument(keyObject->text()));
}

__ZqDeviceReceipt* ZqDeviceCommandGetReceipt(const __ZqDeviceCommand* command)
{
    const auto* commandObject = zqObject<ZqCommandObject>(command);
    // Null until the command has been sent once; each sending replaces it, while earlier receipts
    // stay alive inside the command.
    return commandObject ? zqHandle<__ZqDeviceReceipt>(commandObject->receipt()) : nullptr;
}

__ZqDeviceReceipt* ZqDeviceSendCommand(__ZqDevice* device, __ZqDeviceCommand* command)
{
    auto* deviceObject = zqObject<ZqDeviceObject>(device);
    auto* commandObject = zqObject<ZqCommandObject>(command);
    if (!deviceObject || !commandObject) {
        return nullptr;
    }
    // The device object does the sending; this function only converts handles and rejects nulls.
    return zqHandle<__ZqDeviceReceipt>(deviceObject->send(*commandObject));
}

__ZqDeviceCommand* ZqDeviceCommandResponseCopyCommand(const __ZqDeviceCommandResponse* response)
{
    const auto* responseObject = zqObject<ZqResponseObject>(response);
    if (!responseObject || !responseObject->command()) {
        return nullptr;
    }
    // The response's command is retained and the reference taken out of the ZqRef, so the returned
    // handle carries one reference owned by the caller.
    return zqHandle<__ZqDeviceCommand>(ZqRef<ZqCommandObject>::retain(responseObject->command()).take());
}

int32_t ZqDeviceCommandResponseGetCode(const __ZqDeviceCommandResponse* response)
{
    const auto* responseObject = zqObject<ZqResponseObject>(response);
    // A null response reads as kZqDeviceErrorBadArgument, so it cannot be mistaken for success.
    return responseObject ? responseObject->code() : kZqDeviceErrorBadArgument;
}

__ZqMeasurementSet* ZqDeviceCommandResponseCopyMeasurementSet(const __ZqDeviceCommandResponse* response)
{
    const auto* responseObject = zqObject<ZqResponseObject>(response);
    // A response without measurements gives null rather than an empty set.
    if (!responseObject || !responseObject->measurements()) {
        return nullptr;
    }
    return zqHandle<__ZqMeasurementSet>(
        ZqRef<ZqMeasurementSetObject>::retain(responseObject->measurements()).take());
}

const __ZqData* ZqDeviceCommandResponseGetData(const __ZqDeviceCommandResponse* response)
{
    const auto* responseObject = zqObject<ZqResponseObject>(response);
    // No reference is added for the caller.
    return responseObject ? zqHandle<__ZqData>(responseObject->data()) : nullptr;
}

int32_t ZqMeasurementSetGetCount(const __ZqMeasurementSet* set)
{
    const auto* setObject = zqObject<ZqMeasurementSetObject>(set);
    // A null set counts as empty, so a loop over ZqMeasurementSetGetMeasurementAtIndex does
    // nothing.
    return setObject ? setObject->count() : 0;
}

const __ZqMeasurement* ZqMeasurementSetGetMeasurementAtIndex(const __ZqMeasurementSet* set, int32_t index)
{
    const auto* setObject = zqObject<ZqMeasurementSetObject>(set);
    // Index checks are left to the set's at().
    return setObject ? zqHandle<__ZqMeasurement>(setObject->at(index)) : nullptr;
}

__ZqArray* ZqMeasurementCopyColorValuesForColorSpace(const __ZqMeasurement* measurement,
                                                     const __ZqString* colorSpaceName)
{
    const auto* measurementObject = zqObject<ZqMeasurementObject>(measurement);
    const auto* nameObject = zqObject<ZqStringObject>(colorSpaceName);
    if (!measurementObject || !nameObject) {
        return nullptr;
    }
    // copyValues gives a new reference, which take() passes to the caller with the handle.
    return zqHandle<__ZqArray>(measurementObject->copyValues(nameObject->text()).take());
}
