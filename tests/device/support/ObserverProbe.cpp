/*
 * Records, for tests, what the device centre hands to one observer. The constructor registers
 * static callbacks with this object as their context, and the callbacks append copies of each
 * response or device event under a mutex; the accessors return snapshots under that mutex.
 * waitForResponses and settle pump both the framework's loop and Qt's loop on the calling thread,
 * which is what lets foreground callbacks run there. Unregistering happens once, explicitly or
 * from the destructor, and only then are the retained receipts and the filter string released.
 */
#include "ObserverProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

ObserverProbe::ObserverProbe(const char* filter, bool background, bool deviceEvents)
    : mFilter(ZqStringCreateWithCString(filter)), mDeviceEvents(deviceEvents)
{
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    ZqDeviceCenterRegisterCommandResponseObserver(center, this, mFilter, &ObserverProbe::onResponse,
                                                  background);
    if (mDeviceEvents) {
        ZqDeviceCenterRegisterDeviceObserver(center, this, mFilter, &ObserverProbe::onDevice);
    }
}

ObserverProbe::~ObserverProbe()
{
    unregister();
    for (const Response& response : mResponses) {
        ZqRelease(response.receipt);
    }
    ZqRelease(mFilter);
}

void ObserverProbe::unregister()
{
    // Guards against a second unregister, since the destructor calls this again after a test may
    // already have done so.
    if (!mRegistered) {
        return;
    }
    mRegistered = false;
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    ZqDeviceCenterUnregisterCommandResponseObserver(center, this, mFilter, &ObserverProbe::onResponse);
    if (mDeviceEvents) {
        ZqDeviceCenterUnregisterDeviceObserver(center, this, mFilter, &ObserverProbe::onDevice);
    }
}

std::vector<ObserverProbe::Response> ObserverProbe::responses() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mResponses;
}

std::vector<ObserverProbe::Event> ObserverProbe::events() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
}

int ObserverProbe::responseCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(mResponses.size());
}

bool ObserverProbe::waitForResponses(int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (responseCount() < count && timer.elapsed() < timeoutMs) {
        ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Rechecks after the loop, so a response that arrives on the last pass still counts as
    // success.
    return responseCount() >= count;
}

void ObserverProbe::settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ObserverProbe::onResponse(void* context, __ZqDeviceCommandResponse* response)
{
    auto* probe = static_cast<ObserverProbe*>(context);
    // Set before any work and cleared only after the record is stored, so a test can see whether a
    // call is still running when it unregisters.
    probe->inCallback = true;
    Response record;
    __ZqDeviceCommand* command = ZqDeviceCommandResponseCopyCommand(response);
    __ZqString* deviceKey = ZqStringCreateWithCString("Device");
    record.command = QString::fromUtf8(ZqStringGetCString(ZqDeviceCommandGetCommandName(command)));
    record.device = QString::fromUtf8(ZqStringGetCString(ZqDeviceCommandGetArgument(command, deviceKey)));
    record.receipt = ZqDeviceCommandGetReceipt(command);
    // The receipt comes from the command copy released below; this retain keeps it alive for
    // comparisons in tests, and the destructor drops it.
    ZqRetain(record.receipt);
    record.code = ZqDeviceCommandResponseGetCode(response);
    if (__ZqMeasurementSet* set = ZqDeviceCommandResponseCopyMeasurementSet(response)) {
        record.measurements = ZqMeasurementSetGetCount(set);
        __ZqString* lab = ZqStringCreateWithCString("Lab");
        // Only the first reading's "Lab" values are kept, each parsed from a string to a double;
        // the fake instrument's reading gives 50, 10, -10.
        if (__ZqArray* values = ZqMeasurementCopyColorValuesForColorSpace(
                ZqMeasurementSetGetMeasurementAtIndex(set, 0), lab)) {
            for (int32_t i = 0; i < ZqArrayGetCount(values); ++i) {
                record.firstLab << ZqStringGetDoubleValue(
                    static_cast<const __ZqString*>(ZqArrayGetValueAtIndex(values, i)));
            }
            ZqRelease(values);
        }
        ZqRelease(lab);
        ZqRelease(set);
    }
    record.thread = std::this_thread::get_id();
    ZqRelease(deviceKey);
    ZqRelease(command);
    // The optional sleep comes before the record is stored, so responseCount stays unchanged for
    // the whole delay.
    if (probe->callbackSleepMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(probe->callbackSleepMs.load()));
    }
    {
        std::lock_guard<std::mutex> lock(probe->mMutex);
        probe->mResponses.push_back(record);
    }
    probe->inCallback = false;
}

void ObserverProbe::onDevice(void* context, __ZqDevice* device, int32_t event)
{
    auto* probe = static_cast<ObserverProbe*>(context);
    std::lock_guard<std::mutex> lock(probe->mMutex);
    probe->mEvents.push_back(
        {QString::fromUtf8(ZqStringGetCString(ZqDeviceGetName(device))), event, std::this_thread::get_id()});
}
