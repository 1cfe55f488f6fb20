#pragma once

#include "DeviceState.h"
#include "IDeviceInstrument.h"
#include "ZqArrayObject.h"
#include "ZqCommandObject.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class ZqDeviceCenterObject;

// One device of the centre. It runs its commands in order on its own framework thread, through
// the instrument attached to it; without one every command is answered "not connected".
// A device lives as long as the process, so borrowed device pointers never dangle.
class ZqDeviceObject : public ZqObject
{
public:
    ZqDeviceObject(ZqDeviceCenterObject& center, const std::string& name, const std::string& family);
    ~ZqDeviceObject() override;

    const ZqStringObject* name() const { return mName; }
    const ZqStringObject* family() const { return mFamily; }

    // Queries; the strings and arrays are constant objects.
    bool available() const;
    bool enabled() const;
    bool connected() const;
    int32_t calibrationStatus() const;
    const ZqStringObject* mode() const;
    const ZqArrayObject* modes() const;
    const ZqStringObject* serialNumber() const;
    const ZqStringObject* attribute(const std::string& key) const;
    DeviceState state() const;

    // Set by the instrument from any thread; every change posts its device event.
    void setState(const DeviceState& state);

    // Sends a program's command; answers the receipt of this sending.
    ZqReceiptObject* send(ZqCommandObject& command);
    // Sends a command the instrument makes itself (a strip scan): answered to the observers like any other.
    void sendOwnCommand(ZqCommandObject& command);

    // Connects the device with its instrument (the device becomes available) or parts them, when
    // that instrument is still the attached one. Detaching waits until a command the instrument is
    // running has been answered.
    void attach(std::shared_ptr<IDeviceInstrument> instrument, const DeviceState& state);
    void detach(const IDeviceInstrument* instrument);

    // True on the framework thread of any device.
    static bool onFrameworkThread();

private:
    void enqueue(ZqRef<ZqCommandObject> sent);
    void workerLoop();
    void runCommand(const ZqRef<ZqCommandObject>& sent);
    void applyState(const DeviceState& state, bool available);

    ZqDeviceCenterObject& mCenter;
    const ZqStringObject* const mName;
    const ZqStringObject* const mFamily;

    mutable std::mutex mStateMutex;
    bool mAvailable = false;
    DeviceState mState;
    const ZqStringObject* mMode;
    const ZqArrayObject* mModes;
    const ZqStringObject* mSerial;

    // Held while the instrument runs a command, so that detaching waits for it.
    std::mutex mInstrumentMutex;
    std::shared_ptr<IDeviceInstrument> mInstrument;

    std::mutex mQueueMutex;
    std::condition_variable mQueueChanged;
    std::deque<ZqRef<ZqCommandObject>> mQueue;
    bool mStopping = false;
    std::thread mWorker;
};
