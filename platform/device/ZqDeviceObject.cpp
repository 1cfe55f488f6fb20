/*
 * Runs one device: commands sent from any thread are queued and run one at a time on the device's
 * own worker thread through the attached instrument, and each delivered reply goes to the centre
 * as a response. State from the instrument, attach and detach all pass through applyState, which
 * compares old and new state and posts one device event per difference. Separate mutexes for
 * state, instrument and queue keep queries from waiting on a running command.
 */
#include "ZqDeviceObject.h"

#include "ZqDeviceCenterObject.h"
#include "ZqResponseObject.h"

#include <vector>

namespace {
// Set only by a worker loop, so it marks the thread of any device, not of a particular one.
thread_local bool onDeviceThread = false;
}

ZqDeviceObject::ZqDeviceObject(ZqDeviceCenterObject& center, const std::string& name,
                               const std::string& family)
    : mCenter(center), mName(ZqStringObject::interned(name)), mFamily(ZqStringObject::interned(family)),
      mMode(ZqStringObject::interned(std::string())), mModes(ZqArrayObject::internedStrings({})),
      mSerial(ZqStringObject::interned(std::string()))
{
    // Started last, once every member the loop touches has been built.
    mWorker = std::thread([this] { workerLoop(); });
}

ZqDeviceObject::~ZqDeviceObject()
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // Set under the queue mutex so the worker cannot miss it between testing its wait
        // condition and sleeping. The worker then returns on its next wake, and commands still
        // queued are not run.
        mStopping = true;
    }
    mQueueChanged.notify_all();
    if (mWorker.joinable()) {
        mWorker.join();
    }
}

bool ZqDeviceObject::available() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mAvailable;
}

bool ZqDeviceObject::enabled() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mState.enabled;
}

bool ZqDeviceObject::connected() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mState.connected;
}

int32_t ZqDeviceObject::calibrationStatus() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mState.calibrationStatus;
}

const ZqStringObject* ZqDeviceObject::mode() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mMode;
}

const ZqArrayObject* ZqDeviceObject::modes() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mModes;
}

const ZqStringObject* ZqDeviceObject::serialNumber() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mSerial;
}

const ZqStringObject* ZqDeviceObject::attribute(const std::string& key) const
{
    // Copied under the lock and interned after it, so the lock is not held during the lookup.
    std::string value;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        auto found = mState.attributes.find(key);
        if (found == mState.attributes.end()) {
            return nullptr;
        }
        value = found->second;
    }
    // Constant strings, so that a later change cannot free what a caller still reads.
    return ZqStringObject::interned(value);
}

DeviceState ZqDeviceObject::state() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mState;
}

void ZqDeviceObject::setState(const DeviceState& state)
{
    // Keeps the current availability, so only DeviceState fields can raise events here.
    applyState(state, available());
}

void ZqDeviceObject::applyState(const DeviceState& state, bool available)
{
    // Events come in a fixed order: availability, connection, enabled, mode, calibration,
    // attributes; plugging in and enabling at once posts Connected, then Enabled.
    std::vector<int32_t> events;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        if (available != mAvailable) {
            events.push_back(kZqDeviceEventAvailabilityChanged);
        }
        if (state.connected != mState.connected) {
            events.push_back(state.connected ? kZqDeviceEventConnected : kZqDeviceEventDisconnected);
        }
        if (state.enabled != mState.enabled) {
            events.push_back(state.enabled ? kZqDeviceEventEnabled : kZqDeviceEventDisabled);
        }
        if (state.mode != mState.mode || state.modes != mState.modes) {
            events.push_back(kZqDeviceEventModeChanged);
        }
        if (state.calibrationStatus != mState.calibrationStatus) {
            events.push_back(kZqDeviceEventCalibrationChanged);
        }
        if (state.attributes != mState.attributes) {
            events.push_back(kZqDeviceEventAttributeChanged);
        }
        mAvailable = available;
        mState = state;
        // Cached as constant objects so pointers handed out by mode(), modes() and serialNumber()
        // stay readable after the next change.
        mMode = ZqStringObject::interned(state.mode);
        mModes = ZqArrayObject::internedStrings(state.modes);
        mSerial = ZqStringObject::interned(state.serialNumber);
        // Posted under the lock so that the events of concurrent changes keep their order.
        for (int32_t event : events) {
            mCenter.postDeviceEvent(this, event);
        }
    }
}

ZqReceiptObject* ZqDeviceObject::send(ZqCommandObject& command)
{
    ZqRef<ZqCommandObject> sent;
    // What runs is the object prepareSending places in sent, not the caller's command.
    ZqReceiptObject* receipt = command.prepareSending(mName->text(), &sent);
    enqueue(std::move(sent));
    return receipt;
}

void ZqDeviceObject::sendOwnCommand(ZqCommandObject& command)
{
    // The receipt is dropped; the response still reaches observers through the centre.
    send(command);
}

void ZqDeviceObject::attach(std::shared_ptr<IDeviceInstrument> instrument, const DeviceState& state)
{
    {
        std::lock_guard<std::mutex> lock(mInstrumentMutex);
        mInstrument = std::move(instrument);
    }
    applyState(state, true);
}

void ZqDeviceObject::detach(const IDeviceInstrument* instrument)
{
    {
        // Taking this lock waits for a command running in runCommand.
        std::lock_guard<std::mutex> lock(mInstrumentMutex);
        // A detach from an instrument that has already been replaced is ignored.
        if (mInstrument.get() != instrument) {
            return;
        }
        mInstrument.reset();
    }
    // Other fields stay; a connected, calibrated device posts AvailabilityChanged, Disconnected
    // and CalibrationChanged.
    DeviceState state = this->state();
    state.connected = false;
    state.calibrationStatus = kZqDeviceCalibrationNone;
    applyState(state, false);
}

bool ZqDeviceObject::onFrameworkThread()
{
    return onDeviceThread;
}

void ZqDeviceObject::enqueue(ZqRef<ZqCommandObject> sent)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.push_back(std::move(sent));
    }
    mQueueChanged.notify_one();
}

void ZqDeviceObject::workerLoop()
{
    onDeviceThread = true;
    for (;;) {
        ZqRef<ZqCommandObject> sent;
        {
            std::unique_lock<std::mutex> lock(mQueueMutex);
            mQueueChanged.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            if (mStopping) {
                return;
            }
            sent = std::move(mQueue.front());
            mQueue.pop_front();
        }
        runCommand(sent);
    }
}

void ZqDeviceObject::runCommand(const ZqRef<ZqCommandObject>& sent)
{
    DeviceReply reply = DeviceReply::failure(kZqDeviceErrorNotConnected);
    {
        // Held through execute so that detach cannot take the instrument away mid-command.
        std::lock_guard<std::mutex> lock(mInstrumentMutex);
        if (mInstrument) {
            reply = mInstrument->execute(*sent);
        }
    }
    // A reply that is not delivered produces no response.
    if (!reply.delivered) {
        return;
    }
    auto response =
        ZqRef<ZqResponseObject>::adopt(new ZqResponseObject(sent, mName, mFamily, std::move(reply)));
    mCenter.deliverResponse(response);
}
