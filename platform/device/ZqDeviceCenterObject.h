#pragma once

#include "DeviceState.h"
#include "IDeviceInstrument.h"
#include "ZqDeviceObject.h"
#include "ZqDeviceTypes.h"
#include "ZqResponseObject.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The one device centre of the process: devices by name, observers, and the queue of work that has
// to happen on the main thread (device events, main-thread responses, the lab's screen reads).
// The main thread is the Qt application's thread, or without an application the thread that first
// asked for the centre. Its queue is worked off by ZqDeviceCenterRunLoopOnce and by the Qt event loop.
class ZqDeviceCenterObject : public ZqObject
{
public:
    static ZqDeviceCenterObject& instance();

    int32_t registerSourceName(const std::string& name);
    std::vector<std::string> sourceNames() const;

    int32_t registerDeviceObserver(void* context, const std::string& filter,
                                   ZqDeviceObserverCallback callback);
    int32_t unregisterDeviceObserver(void* context, const std::string& filter,
                                     ZqDeviceObserverCallback callback);
    int32_t registerResponseObserver(void* context, const std::string& filter,
                                     ZqCommandResponseObserverCallback callback, bool background);
    int32_t unregisterResponseObserver(void* context, const std::string& filter,
                                       ZqCommandResponseObserverCallback callback);

    ZqDeviceObject* deviceByName(const std::string& name) const;

    // Makes the device known (once per name) and connects it with its instrument.
    ZqDeviceObject* attachInstrument(const std::string& name, const std::string& family,
                                     std::shared_ptr<IDeviceInstrument> instrument, const DeviceState& state);

    // From the devices.
    void postDeviceEvent(ZqDeviceObject* device, int32_t event);
    void deliverResponse(const ZqRef<ZqResponseObject>& response);

    // Queues work for the main thread, done in order with the deliveries.
    void runOnMainThread(std::function<void()> work);
    bool isMainThread() const;

    // Does what was queued for the main thread when called; nothing off the main thread.
    void runLoopOnce();

private:
    enum class Kind
    {
        Device,
        Response
    };
    struct Observer
    {
        Kind kind;
        void* context;
        std::string filter;
        void* callback;
        bool background;
        bool removed = false;
        int activeCalls = 0;
    };
    // What names an observer across a re-registration (a change of the background flag).
    struct ObserverIdentity
    {
        Kind kind;
        void* context;
        std::string filter;
        void* callback;
    };

    ZqDeviceCenterObject();

    int32_t addObserver(Kind kind, void* context, const std::string& filter, void* callback, bool background);
    int32_t removeObserver(Kind kind, void* context, const std::string& filter, void* callback);
    static bool passes(const std::string& filter, const ZqStringObject* name, const ZqStringObject* family);
    std::vector<ObserverIdentity> matching(Kind kind, const ZqStringObject* name,
                                           const ZqStringObject* family);
    std::shared_ptr<Observer> resolve(const ObserverIdentity& identity);
    std::shared_ptr<Observer> beginCall(const ObserverIdentity& identity);
    bool beginCall(const std::shared_ptr<Observer>& observer);
    void endCall(const std::shared_ptr<Observer>& observer);
    void callObserver(const std::shared_ptr<Observer>& observer, const std::function<void()>& call);

    mutable std::mutex mMutex;
    std::condition_variable mCallsEnded;
    std::vector<std::string> mSourceNames;
    std::map<std::string, ZqRef<ZqDeviceObject>> mDevices;
    std::vector<std::shared_ptr<Observer>> mObservers;

    std::mutex mQueueMutex;
    std::deque<std::function<void()>> mMainQueue;
    std::thread::id mCreatorThread;
};
