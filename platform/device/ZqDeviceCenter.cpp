/*
 * Exposes the process-wide device centre through the C interface. Each function turns the centre
 * handle back into the centre object, rejects a null one with kZqDeviceErrorBadArgument or a null
 * result, turns string handles into text and forwards to the object.
 */
#include "ZqDeviceCenter.h"

#include "ZqDeviceCenterObject.h"

namespace {

ZqDeviceCenterObject* centerOf(const __ZqDeviceCenter* center)
{
    return zqObject<ZqDeviceCenterObject>(center);
}

std::string textOf(const __ZqString* string)
{
    const auto* object = zqObject<ZqStringObject>(string);
    // A null string becomes the empty text, which the centre's filter treats as passing every
    // device.
    return object ? object->text() : std::string();
}

} // namespace

__ZqDeviceCenter* ZqDeviceCenterGetDistributedCenter(void)
{
    // Every call returns the handle of the same centre object.
    return zqHandle<__ZqDeviceCenter>(&ZqDeviceCenterObject::instance());
}

int32_t ZqDeviceCenterRegisterSourceName(__ZqDeviceCenter* center, const __ZqString* sourceName)
{
    ZqDeviceCenterObject* object = centerOf(center);
    // A null source name is rejected here, but an empty one is recorded.
    if (!object || !zqObject<ZqStringObject>(sourceName)) {
        return kZqDeviceErrorBadArgument;
    }
    return object->registerSourceName(textOf(sourceName));
}

int32_t ZqDeviceCenterRegisterDeviceObserver(__ZqDeviceCenter* center, void* context,
                                             const __ZqString* deviceNameFilter,
                                             ZqDeviceObserverCallback callback)
{
    ZqDeviceCenterObject* object = centerOf(center);
    // A null filter is passed on as empty; a null callback is rejected by the centre.
    return object ? object->registerDeviceObserver(context, textOf(deviceNameFilter), callback)
                  : kZqDeviceErrorBadArgument;
}

int32_t ZqDeviceCenterUnregisterDeviceObserver(__ZqDeviceCenter* center, void* context,
                                               const __ZqString* deviceNameFilter,
                                               ZqDeviceObserverCallback callback)
{
    ZqDeviceCenterObject* object = centerOf(center);
    // Unregistering matches context, filter text and callback exactly, so a null filter removes
    // only observers registered with a null or empty filter.
    return object ? object->unregisterDeviceObserver(context, textOf(deviceNameFilter), callback)
                  : kZqDeviceErrorBadArgument;
}

int32_t ZqDeviceCenterRegisterCommandResponseObserver(__ZqDeviceCenter* center, void* context,
                                                      const __ZqString* deviceNameFilter,
                                                      ZqCommandResponseObserverCallback callback,
                                                      bool background)
{
    ZqDeviceCenterObject* object = centerOf(center);
    // The background flag is stored with the observer and decides, for each response, whether the
    // observer is called on the delivering thread or queued for the main thread.
    return object ? object->registerResponseObserver(context, textOf(deviceNameFilter), callback, background)
                  : kZqDeviceErrorBadArgument;
}

int32_t ZqDeviceCenterUnregisterCommandResponseObserver(__ZqDeviceCenter* center, void* context,
                                                        const __ZqString* deviceNameFilter,
                                                        ZqCommandResponseObserverCallback callback)
{
    ZqDeviceCenterObject* object = centerOf(center);
    return object ? object->unregisterResponseObserver(context, textOf(deviceNameFilter), callback)
                  : kZqDeviceErrorBadArgument;
}

__ZqDevice* ZqDeviceCenterGetDeviceByName(__ZqDeviceCenter* center, const __ZqString* name)
{
    ZqDeviceCenterObject* object = centerOf(center);
    // Checked separately because textOf would turn a null name into the empty text.
    if (!object || !zqObject<ZqStringObject>(name)) {
        return nullptr;
    }
    return zqHandle<__ZqDevice>(object->deviceByName(textOf(name)));
}

void ZqDeviceCenterRunLoopOnce(__ZqDeviceCenter* center)
{
    if (ZqDeviceCenterObject* object = centerOf(center)) {
        // Without a centre nothing runs; the thread check happens inside the centre.
        object->runLoopOnce();
    }
}
