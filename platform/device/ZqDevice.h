#pragma once

// Devices, commands, responses and measurement sets of the device framework.

#include "ZqDeviceTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Device queries. Every string and array they return is borrowed and stays valid for the whole run.
bool ZqDeviceGetAvailable(const __ZqDevice* device);            // a driver is attached to the device
bool ZqDeviceGetEnabled(const __ZqDevice* device);              // not disabled by "Disable"
bool ZqDeviceGetConnected(const __ZqDevice* device);            // the instrument is plugged in
int32_t ZqDeviceGetCalibrationStatus(const __ZqDevice* device); // 1 calibrated, -1 calibrating, 0 not
const __ZqString* ZqDeviceGetMode(const __ZqDevice* device);    // current mode, "" when none
const __ZqArray* ZqDeviceGetModes(const __ZqDevice* device);    // array of mode-name strings
const __ZqString* ZqDeviceGetSerialNumber(const __ZqDevice* device);
const __ZqString* ZqDeviceGetName(const __ZqDevice* device);
const __ZqString* ZqDeviceGetAttribute(const __ZqDevice* device, const __ZqString* key); // or null

// Commands: a name and text arguments.
__ZqDeviceCommand* ZqDeviceCommandCreate(const __ZqString* name);
void ZqDeviceCommandSetArgument(__ZqDeviceCommand* command, const __ZqString* key, const __ZqString* value);
const __ZqString* ZqDeviceCommandGetCommandName(const __ZqDeviceCommand* command);
const __ZqString* ZqDeviceCommandGetArgument(const __ZqDeviceCommand* command, const __ZqString* key);
// Receipt of the latest sending of the command, null before it was sent.
__ZqDeviceReceipt* ZqDeviceCommandGetReceipt(const __ZqDeviceCommand* command);

// Sends a command: gives it a new receipt, sets its argument "Device" to the device's name and
// returns that receipt (borrowed; the command keeps it). The command gets exactly one response,
// also when it fails. Null device or command: nothing is sent and null is returned.
__ZqDeviceReceipt* ZqDeviceSendCommand(__ZqDevice* device, __ZqDeviceCommand* command);

// Responses.
__ZqDeviceCommand* ZqDeviceCommandResponseCopyCommand(const __ZqDeviceCommandResponse* response);
int32_t ZqDeviceCommandResponseGetCode(const __ZqDeviceCommandResponse* response);
__ZqMeasurementSet* ZqDeviceCommandResponseCopyMeasurementSet(const __ZqDeviceCommandResponse* response);
const __ZqData* ZqDeviceCommandResponseGetData(const __ZqDeviceCommandResponse* response);

// Measurement sets: measurements in the instrument's order, each with number lists per colour space.
int32_t ZqMeasurementSetGetCount(const __ZqMeasurementSet* set);
const __ZqMeasurement* ZqMeasurementSetGetMeasurementAtIndex(const __ZqMeasurementSet* set, int32_t index);
// A new array of number strings, or null when the measurement has no values for that colour space.
__ZqArray* ZqMeasurementCopyColorValuesForColorSpace(const __ZqMeasurement* measurement,
                                                     const __ZqString* colorSpaceName);

// Screen measure mode of the third-generation colorimeter: the attribute key and its values.
extern const __ZqString* const kZqDeviceq9Display3AttributeScreenMeasureMode;
extern const __ZqString* const kZqDeviceq9Display3ScreenMeasureModeBurst;
extern const __ZqString* const kZqDeviceq9Display3ScreenMeasureModeCRT;
extern const __ZqString* const kZqDeviceq9Display3ScreenMeasureModeLCD;

#ifdef __cplusplus
}
#endif
