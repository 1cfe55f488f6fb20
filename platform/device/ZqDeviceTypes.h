#pragma once

// Basic types of the device framework: opaque reference-counted handles, callbacks, codes and events.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Opaque handles. Every one is reference counted with ZqRetain / ZqRelease; what a Create or Copy
// call returns belongs to the caller, what a Get call returns is borrowed.
typedef struct __ZqDeviceCenter __ZqDeviceCenter;
typedef struct __ZqDevice __ZqDevice;
typedef struct __ZqDeviceCommand __ZqDeviceCommand;
typedef struct __ZqDeviceCommandResponse __ZqDeviceCommandResponse;
typedef struct __ZqDeviceReceipt __ZqDeviceReceipt;
typedef struct __ZqMeasurementSet __ZqMeasurementSet;
typedef struct __ZqMeasurement __ZqMeasurement;
typedef struct __ZqString __ZqString;
typedef struct __ZqArray __ZqArray;
typedef struct __ZqDictionary __ZqDictionary;
typedef struct __ZqData __ZqData;

// Device observer: called on the main thread with a borrowed device and one of the events below.
typedef void (*ZqDeviceObserverCallback)(void* context, __ZqDevice* device, int32_t event);

// Command-response observer: called with a borrowed response, on the main thread unless the
// observer was registered for background delivery.
typedef void (*ZqCommandResponseObserverCallback)(void* context, __ZqDeviceCommandResponse* response);

// Response codes. 0 is success; the others tell why a command failed.
enum
{
    kZqDeviceSuccess = 0,
    kZqDeviceErrorFailed = 1,            // the instrument failed without a more precise reason
    kZqDeviceErrorUnknownCommand = 2,    // the instrument has no such command
    kZqDeviceErrorBadArgument = 3,       // an argument is missing or has a value the instrument refuses
    kZqDeviceErrorNotConnected = 4,      // the instrument is not plugged in, or no instrument is attached
    kZqDeviceErrorNotEnabled = 5,        // the device is disabled; only "Enable" is served
    kZqDeviceErrorNotCalibrated = 6,     // measuring needs a calibrated instrument
    kZqDeviceErrorWrongPosition = 7,     // the dial (or diffuser) is in a position that does not allow it
    kZqDeviceErrorModeNotAvailable = 8,  // "SetMode" named a mode the instrument does not offer now
    kZqDeviceErrorDisconnected = 9,      // the instrument was unplugged while it worked on the command
    kZqDeviceErrorScanOnInstrument = 10, // strips are scanned on the instrument, not started by "Measure"
    kZqDeviceErrorMeasurementFailed = 11 // the reading itself failed
};

// Device events passed to device observers.
enum
{
    kZqDeviceEventConnected = 1,          // plugged in
    kZqDeviceEventDisconnected = 2,       // unplugged
    kZqDeviceEventEnabled = 3,            // enabled by "Enable"
    kZqDeviceEventDisabled = 4,           // disabled by "Disable"
    kZqDeviceEventModeChanged = 5,        // current mode or mode list changed (dial turned, "SetMode")
    kZqDeviceEventCalibrationChanged = 6, // calibration status changed
    kZqDeviceEventAttributeChanged = 7,   // an attribute changed
    kZqDeviceEventAvailabilityChanged = 8 // a driver was attached to or detached from the device
};

// Calibration status of a device.
enum
{
    kZqDeviceCalibrationNone = 0,
    kZqDeviceCalibrationCalibrated = 1,
    kZqDeviceCalibrationRunning = -1
};

#ifdef __cplusplus
}
#endif
