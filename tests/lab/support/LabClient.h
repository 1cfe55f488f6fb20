#pragma once

#include "VarnholtDevice.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

// One response as the program would read it through the framework's calls.
struct LabResponse
{
    QString command;
    QString device;
    QString source; // the command's "Source" argument: "Instrument" for a strip scan
    int code = 0;
    bool hasSet = false;
    QList<QMap<QString, QList<double>>> readings; // per reading: values per colour space
    QList<QMap<QString, QString>> data;           // decoded array of dictionaries
    __ZqDeviceReceipt* receipt = nullptr;         // retained by the client
};

// Talks to the lab's instruments through the device framework, the way the program's adapter does:
// main-thread observers with a device-name filter, commands with text arguments.
class LabClient
{
public:
    explicit LabClient(const char* filter = "Tandrel");
    ~LabClient();
    LabClient(const LabClient&) = delete;
    LabClient& operator=(const LabClient&) = delete;

    static __ZqDevice* device(const QString& name);
    // Arguments are "key=value" texts. Returns the receipt with a reference for the caller.
    static __ZqDeviceReceipt* send(const QString& device, const QString& command,
                                   const QStringList& arguments = {});
    // Sends and waits for the response to this sending.
    std::optional<LabResponse> request(const QString& device, const QString& command,
                                       const QStringList& arguments = {}, int timeoutMs = 5000);

    bool waitForResponses(int count, int timeoutMs = 5000);
    QList<LabResponse> responses() const;
    QList<QPair<QString, int>> events() const; // device name and event
    void clear();

    // Sends the device a command of no effect and waits for its answer, which is not kept: a device runs its
    // commands in order and their answers come in order, so every command sent before has been answered
    // (or lost) by then. The check that nothing more arrives.
    bool flush(const QString& device, int timeoutMs = 5000);
    // Runs the framework's and Qt's loops until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
    static QString text(const __ZqString* string);

private:
    static void onResponse(void* context, __ZqDeviceCommandResponse* response);
    static void onDevice(void* context, __ZqDevice* device, int32_t event);

    __ZqString* mFilter;
    mutable std::mutex mMutex;
    QList<LabResponse> mResponses;
    QList<QPair<QString, int>> mEvents;
};
