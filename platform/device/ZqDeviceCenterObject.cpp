/*
 * Keeps the centre's shared state under one mutex: source names, devices by name and the observer
 * list. Device events and responses find matching observers by kind and filter. Background
 * response observers are called at once on the delivering thread; everything else is queued for
 * the main thread, where each observer is found again by identity so that unregistered ones are
 * skipped. Every call is bracketed by beginCall and endCall, which count active calls per
 * observer, and removeObserver waits on the condition variable until those counts reach zero.
 */
#include "ZqDeviceCenterObject.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {
// Observers being called on this thread; unregistering one of them from inside its own call must not wait.
thread_local std::vector<const void*> observersInCall;
} // namespace

ZqDeviceCenterObject& ZqDeviceCenterObject::instance()
{
    // Made once and never destroyed: its devices own threads that live as long as the process.
    static ZqDeviceCenterObject* center = [] {
        auto* made = new ZqDeviceCenterObject;
        made->makeImmortal();
        return made;
    }();
    return *center;
}

// The creating thread counts as the main thread whenever no QCoreApplication exists.
ZqDeviceCenterObject::ZqDeviceCenterObject() : mCreatorThread(std::this_thread::get_id()) {}

int32_t ZqDeviceCenterObject::registerSourceName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Registering the same name again is accepted and changes nothing.
    if (std::find(mSourceNames.begin(), mSourceNames.end(), name) == mSourceNames.end()) {
        mSourceNames.push_back(name);
    }
    return kZqDeviceSuccess;
}

std::vector<std::string> ZqDeviceCenterObject::sourceNames() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSourceNames;
}

int32_t ZqDeviceCenterObject::registerDeviceObserver(void* context, const std::string& filter,
                                                     ZqDeviceObserverCallback callback)
{
    // Callbacks of both kinds are stored as void pointers and cast back to their own type when
    // called.
    return addObserver(Kind::Device, context, filter, reinterpret_cast<void*>(callback), false);
}

int32_t ZqDeviceCenterObject::unregisterDeviceObserver(void* context, const std::string& filter,
                                                       ZqDeviceObserverCallback callback)
{
    return removeObserver(Kind::Device, context, filter, reinterpret_cast<void*>(callback));
}

int32_t ZqDeviceCenterObject::registerResponseObserver(void* context, const std::string& filter,
                                                       ZqCommandResponseObserverCallback callback,
                                                       bool background)
{
    return addObserver(Kind::Response, context, filter, reinterpret_cast<void*>(callback), background);
}

int32_t ZqDeviceCenterObject::unregisterResponseObserver(void* context, const std::string& filter,
                                                         ZqCommandResponseObserverCallback callback)
{
    return removeObserver(Kind::Response, context, filter, reinterpret_cast<void*>(callback));
}

int32_t ZqDeviceCenterObject::addObserver(Kind kind, void* context, const std::string& filter, void* callback,
                                          bool background)
{
    // Null callbacks are refused, but a duplicate registration is not: it adds a second entry, and
    // each matching event calls it again.
    if (!callback) {
        return kZqDeviceErrorBadArgument;
    }
    // Held by shared_ptr so that a background delivery holding a copy can still read removed and
    // activeCalls after the observer leaves the list.
    auto observer = std::make_shared<Observer>(Observer{kind, context, filter, callback, background});
    std::lock_guard<std::mutex> lock(mMutex);
    mObservers.push_back(std::move(observer));
    return kZqDeviceSuccess;
}

int32_t ZqDeviceCenterObject::removeObserver(Kind kind, void* context, const std::string& filter,
                                             void* callback)
{
    std::unique_lock<std::mutex> lock(mMutex);
    std::vector<std::shared_ptr<Observer>> removed;
    for (auto it = mObservers.begin(); it != mObservers.end();) {
        const Observer& observer = **it;
        // All entries with the same identity are removed together, so one call undoes a duplicate
        // registration.
        if (observer.kind == kind && observer.context == context && observer.filter == filter &&
            observer.callback == callback) {
            (*it)->removed = true;
            removed.push_back(*it);
            it = mObservers.erase(it);
        } else {
            ++it;
        }
    }
    if (removed.empty()) {
        return kZqDeviceErrorBadArgument;
    }
    // A call in progress on another thread ends before the caller may free what the observer uses.
    for (const auto& observer : removed) {
        const bool inOwnCall = std::find(observersInCall.begin(), observersInCall.end(), observer.get()) !=
                               observersInCall.end();
        if (!inOwnCall) {
            // The wait releases the mutex so endCall can lower the count; the observer's own call
            // is skipped because this thread holds that count and would wait on itself.
            mCallsEnded.wait(lock, [&observer] { return observer->activeCalls == 0; });
        }
    }
    return kZqDeviceSuccess;
}

ZqDeviceObject* ZqDeviceCenterObject::deviceByName(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Devices are only ever added, so a pointer returned here stays valid.
    auto found = mDevices.find(name);
    return found == mDevices.end() ? nullptr : found->second.get();
}

ZqDeviceObject* ZqDeviceCenterObject::attachInstrument(const std::string& name, const std::string& family,
                                                       std::shared_ptr<IDeviceInstrument> instrument,
                                                       const DeviceState& state)
{
    ZqDeviceObject* device = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The first attach of a name creates the device; later ones reuse it, so handles already
        // given out stay valid.
        ZqRef<ZqDeviceObject>& slot = mDevices[name];
        if (!slot) {
            slot = ZqRef<ZqDeviceObject>::adopt(new ZqDeviceObject(*this, name, family));
        }
        device = slot.get();
    }
    // Attached outside the lock, so the centre's mutex is not held while the device attaches.
    device->attach(std::move(instrument), state);
    return device;
}

bool ZqDeviceCenterObject::passes(const std::string& filter, const ZqStringObject* name,
                                  const ZqStringObject* family)
{
    // Example: the filter "Tandrel" passes every device of that family, "" passes all, and any
    // other text passes only the device of that name.
    return filter.empty() || filter == name->text() || filter == family->text();
}

std::vector<ZqDeviceCenterObject::ObserverIdentity>
ZqDeviceCenterObject::matching(Kind kind, const ZqStringObject* name, const ZqStringObject* family)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<ObserverIdentity> identities;
    for (const auto& observer : mObservers) {
        if (observer->kind == kind && passes(observer->filter, name, family)) {
            identities.push_back({observer->kind, observer->context, observer->filter, observer->callback});
        }
    }
    return identities;
}

std::shared_ptr<ZqDeviceCenterObject::Observer>
ZqDeviceCenterObject::resolve(const ObserverIdentity& identity)
{
    // Expects the caller to hold mMutex; the first entry with a matching identity wins.
    for (const auto& observer : mObservers) {
        if (observer->kind == identity.kind && observer->context == identity.context &&
            observer->filter == identity.filter && observer->callback == identity.callback) {
            return observer;
        }
    }
    return nullptr;
}

std::shared_ptr<ZqDeviceCenterObject::Observer>
ZqDeviceCenterObject::beginCall(const ObserverIdentity& identity)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::shared_ptr<Observer> observer = resolve(identity);
    if (observer) {
        // Counted under the lock removeObserver uses, so either the removal comes first and
        // resolve fails, or the removal waits for this call.
        ++observer->activeCalls;
    }
    return observer;
}

bool ZqDeviceCenterObject::beginCall(const std::shared_ptr<Observer>& observer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Used for background observers, which are held by pointer and cannot be found again; the
    // removed flag takes the place of a failed lookup.
    if (observer->removed) {
        return false;
    }
    ++observer->activeCalls;
    return true;
}

void ZqDeviceCenterObject::endCall(const std::shared_ptr<Observer>& observer)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        --observer->activeCalls;
    }
    // Notified after the lock is released; every waiting removal rechecks its own count.
    mCallsEnded.notify_all();
}

void ZqDeviceCenterObject::callObserver(const std::shared_ptr<Observer>& observer,
                                        const std::function<void()>& call)
{
    // The thread-local stack lets removeObserver, when called from inside the callback, tell its
    // own call from one on another thread.
    observersInCall.push_back(observer.get());
    call();
    observersInCall.pop_back();
    endCall(observer);
}

void ZqDeviceCenterObject::postDeviceEvent(ZqDeviceObject* device, int32_t event)
{
    // Matching is done at once, so an observer registered after the event but before main-thread
    // delivery does not get it.
    std::vector<ObserverIdentity> identities = matching(Kind::Device, device->name(), device->family());
    if (identities.empty()) {
        return;
    }
    // The device pointer is captured raw; devices are never removed from the centre, so it is
    // still valid when the work runs.
    runOnMainThread([this, device, event, identities] {
        for (const ObserverIdentity& identity : identities) {
            std::shared_ptr<Observer> observer = beginCall(identity);
            // Skips observers unregistered since the event was posted.
            if (!observer) {
                continue;
            }
            auto callback = reinterpret_cast<ZqDeviceObserverCallback>(observer->callback);
            callObserver(observer, [&] { callback(observer->context, zqHandle<__ZqDevice>(device), event); });
        }
    });
}

void ZqDeviceCenterObject::deliverResponse(const ZqRef<ZqResponseObject>& response)
{
    std::vector<ObserverIdentity> foreground;
    std::vector<std::shared_ptr<Observer>> background;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The list is read under the lock, but background callbacks run only after it is released,
        // so they may register or unregister observers.
        for (const auto& observer : mObservers) {
            if (observer->kind != Kind::Response ||
                !passes(observer->filter, response->deviceName(), response->deviceFamily())) {
                continue;
            }
            if (observer->background) {
                background.push_back(observer);
            } else {
                foreground.push_back(
                    {observer->kind, observer->context, observer->filter, observer->callback});
            }
        }
    }
    auto* handle = zqHandle<__ZqDeviceCommandResponse>(response.get());
    // Background observers run on the calling thread, in list order, before this function returns.
    for (const auto& observer : background) {
        if (!beginCall(observer)) {
            continue;
        }
        auto callback = reinterpret_cast<ZqCommandResponseObserverCallback>(observer->callback);
        callObserver(observer, [&] { callback(observer->context, handle); });
    }
    if (foreground.empty()) {
        return;
    }
    // Capturing the ZqRef keeps the response alive until the queued work has run.
    runOnMainThread([this, response, foreground] {
        auto* handle = zqHandle<__ZqDeviceCommandResponse>(response.get());
        for (const ObserverIdentity& identity : foreground) {
            std::shared_ptr<Observer> observer = beginCall(identity);
            if (!observer) {
                continue;
            }
            auto callback = reinterpret_cast<ZqCommandResponseObserverCallback>(observer->callback);
            callObserver(observer, [&] { callback(observer->context, handle); });
        }
    });
}

void ZqDeviceCenterObject::runOnMainThread(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mMainQueue.push_back(std::move(work));
    }
    // The Qt event loop works the queue off too; a run that finds it empty does nothing.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Without a QCoreApplication nothing is posted, so only explicit ZqDeviceCenterRunLoopOnce
        // calls deliver the queued work.
        QMetaObject::invokeMethod(
            application, [this] { runLoopOnce(); }, Qt::QueuedConnection);
    }
}

bool ZqDeviceCenterObject::isMainThread() const
{
    // A framework thread never counts as main, whatever the checks below would say.
    if (ZqDeviceObject::onFrameworkThread()) {
        return false;
    }
    if (QCoreApplication* application = QCoreApplication::instance()) {
        return QThread::currentThread() == application->thread();
    }
    // Without Qt, the main thread is the one that first called instance() and so built the centre.
    return std::this_thread::get_id() == mCreatorThread;
}

void ZqDeviceCenterObject::runLoopOnce()
{
    if (!isMainThread()) {
        return;
    }
    size_t pending = 0;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        pending = mMainQueue.size();
    }
    // Only what was pending on entry: work queued meanwhile waits for the next run.
    for (size_t i = 0; i < pending; ++i) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(mQueueMutex);
            if (mMainQueue.empty()) {
                // The queue can shrink while work runs, for example when a work item calls
                // runLoopOnce itself; the run then ends early.
                return;
            }
            work = std::move(mMainQueue.front());
            mMainQueue.pop_front();
        }
        // Runs with the queue unlocked, so the work may queue more through runOnMainThread. With
        // three items pending and the first queuing two more, this run does three and leaves two.
        work();
    }
}
