/*
 * Records the command responses the distributed device center reports. The constructor registers
 * the static callback with this object as its context. The destructor unregisters it with the same
 * arguments. The callback copies each response's code, command name, device and a fixed set of
 * arguments. It appends the result under a mutex, so tests can read the list while responses
 * arrive. waitFor polls the count while Qt events keep being processed.
 */
#include "ResponseRecorder.h"

#include <QTest>

namespace {

const __ZqString* filter()
{
    return ZqConstStringCreateWithCString("Tandrel");
}

QString textOf(const __ZqString* string)
{
    const char* text = ZqStringGetCString(string);
    // A null C string gives an empty QString.
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

ResponseRecorder::ResponseRecorder()
{
    ZqDeviceCenterRegisterCommandResponseObserver(ZqDeviceCenterGetDistributedCenter(), this, filter(),
                                                  &ResponseRecorder::onResponse, false);
}

ResponseRecorder::~ResponseRecorder()
{
    ZqDeviceCenterUnregisterCommandResponseObserver(ZqDeviceCenterGetDistributedCenter(), this, filter(),
                                                    &ResponseRecorder::onResponse);
}

void ResponseRecorder::onResponse(void* context, __ZqDeviceCommandResponse* response)
{
    auto* recorder = static_cast<ResponseRecorder*>(context);
    Response recorded;
    recorded.code = ZqDeviceCommandResponseGetCode(response);
    // The copied command is released once its name and arguments have been read.
    __ZqDeviceCommand* command = ZqDeviceCommandResponseCopyCommand(response);
    if (command != nullptr) {
        recorded.command = textOf(ZqDeviceCommandGetCommandName(command));
        recorded.device =
            textOf(ZqDeviceCommandGetArgument(command, ZqConstStringCreateWithCString("Device")));
        // Only these keys are recorded. Keys the command lacks are left out of the map.
        for (const char* key :
             {"Mode", "key", "value", "LEDConfig", "LEDOnTime", "LEDOffTime", "LEDRepetition", "Source"}) {
            const __ZqString* value =
                ZqDeviceCommandGetArgument(command, ZqConstStringCreateWithCString(key));
            if (value != nullptr) {
                recorded.arguments.insert(QString::fromLatin1(key), textOf(value));
            }
        }
        ZqRelease(command);
    }
    // The lock covers only the append, because everything before it works on local data.
    std::lock_guard<std::mutex> lock(recorder->mMutex);
    recorder->mResponses.append(recorded);
}

QList<ResponseRecorder::Response> ResponseRecorder::responses() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A copy is returned, so callers can iterate it without holding the lock.
    return mResponses;
}

QStringList ResponseRecorder::commands(const QString& only) const
{
    QStringList names;
    for (const Response& response : responses()) {
        // An empty filter matches every response, so commands("") lists all command names in
        // arrival order.
        if (only.isEmpty() || response.command == only) {
            names.append(response.command);
        }
    }
    return names;
}

int ResponseRecorder::count(const QString& command) const
{
    return commands(command).size();
}

bool ResponseRecorder::waitFor(const QString& command, int count, int timeoutMs) const
{
    // The check uses >=, so extra responses still count as success. It returns false if fewer than
    // count have arrived when timeoutMs runs out.
    return QTest::qWaitFor([&] { return this->count(command) >= count; }, timeoutMs);
}

void ResponseRecorder::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Tests can clear the list to forget responses from earlier steps before waiting for new ones.
    mResponses.clear();
}
