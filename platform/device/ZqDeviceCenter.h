#pragma once

// The shared device centre: source names, observers, devices by name and the run loop.

#include "ZqDeviceTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The one centre of the process (borrowed, lives for the whole run).
__ZqDeviceCenter* ZqDeviceCenterGetDistributedCenter(void);

// Records the name of the program that uses the centre. Returns a response code.
int32_t ZqDeviceCenterRegisterSourceName(__ZqDeviceCenter* center, const __ZqString* sourceName);

// Device observers are called on the main thread for every device that passes the filter. A filter
// passes the device of that name and every device of the family of that name; all instruments of
// this framework belong to the family "Tandrel". A null or empty filter passes every device.
// Returns a response code (kZqDeviceErrorBadArgument without a centre or callback).
int32_t ZqDeviceCenterRegisterDeviceObserver(__ZqDeviceCenter* center, void* context,
                                             const __ZqString* deviceNameFilter,
                                             ZqDeviceObserverCallback callback);
int32_t ZqDeviceCenterUnregisterDeviceObserver(__ZqDeviceCenter* center, void* context,
                                               const __ZqString* deviceNameFilter,
                                               ZqDeviceObserverCallback callback);

// Command-response observers: on the main thread, or on the device's framework thread when
// background is true. Unregistering waits for a background call of that observer in progress on
// another thread; after it returns the observer is not called again.
int32_t ZqDeviceCenterRegisterCommandResponseObserver(__ZqDeviceCenter* center, void* context,
                                                      const __ZqString* deviceNameFilter,
                                                      ZqCommandResponseObserverCallback callback,
                                                      bool background);
int32_t ZqDeviceCenterUnregisterCommandResponseObserver(__ZqDeviceCenter* center, void* context,
                                                        const __ZqString* deviceNameFilter,
                                                        ZqCommandResponseObserverCallback callback);

// Borrowed device of that name, or null when no instrument of that name was ever attached.
// A device, once known, stays known for the whole run.
__ZqDevice* ZqDeviceCenterGetDeviceByName(__ZqDeviceCenter* center, const __ZqString* name);

// On the main thread: delivers what was pending when called (device events, main-thread responses,
// work the framework needs done on the main thread) and returns. On any other thread it does nothing.
// The Qt event loop of the main thread delivers the same queue.
void ZqDeviceCenterRunLoopOnce(__ZqDeviceCenter* center);

#ifdef __cplusplus
}
#endif
