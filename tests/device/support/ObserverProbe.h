#pragma once

#include "VarnholtDevice.h"

#include <QList>
#include <QString>
#include <thread>

#include <atomic>
#include <mutex>
#include <vector>

// Registers a response and a device observer with the centre and records what arrives and on which thread.
class ObserverProbe
{
public:
    struct Response
    {
        QString command;
        QString device;
        int code = 0;
        __ZqDeviceReceipt* receipt = nullptr; // retained
        int measurements = -1;                // -1 without a set
        QList<double> firstLab;               // "Lab" of the first reading
        std::thread::id thread;
    };
    struct Event
    {
        QString device;
        int event = 0;
        std::thread::id thread;
    };

    ObserverProbe(const char* filter, bool background, bool deviceEvents = true);
    ~ObserverProbe();

    void unregister();
    std::vector<Response> responses() const;
    std::vector<Event> events() const;
    int responseCount() const;

    // Runs the framework's loop and the Qt loop until the count is reached or the time is over.
    bool waitForResponses(int count, int timeoutMs = 5000);
    // Keeps the loops running for a while (to see that nothing more arrives).
    static void settle(int milliseconds);

    // Makes a background callback take this long, to test unregistering during a call.
    std::atomic<int> callbackSleepMs{0};
    std::atomic<bool> inCallback{false};

private:
    static void onResponse(void* context, __ZqDeviceCommandResponse* response);
    static void onDevice(void* context, __ZqDevice* device, int32_t event);

    __ZqString* mFilter;
    bool mRegistered = true;
    bool mDeviceEvents;
    mutable std::mutex mMutex;
    std::vector<Response> mResponses;
    std::vector<Event> mEvents;
};
