/*
 * Plays a scripted instrument for tests. execute records each command's name and calling thread
 * under one mutex, then builds its reply only from that command's own arguments. executed and
 * threads return copies taken under the same mutex, so a test can read them while commands are
 * still running on another thread.
 */
#include "FakeInstrument.h"

#include "ZqCommandObject.h"
#include "ZqMeasurementSetObject.h"

#include <chrono>
#include <cstdlib>

namespace {
std::string argumentOf(const ZqCommandObject& command, const char* key)
{
    const ZqStringObject* value = command.argument(key);
    // A missing argument yields an empty string, which atoi turns into 0: no sleep and response
    // code 0.
    return value ? value->text() : std::string();
}
} // namespace

DeviceReply FakeInstrument::execute(const ZqCommandObject& command)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mExecuted << QString::fromStdString(command.name()->text());
        mThreads.push_back(std::this_thread::get_id());
    }
    const int sleepMs = std::atoi(argumentOf(command, "sleepMs").c_str());
    if (sleepMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
    DeviceReply reply;
    reply.code = std::atoi(argumentOf(command, "code").c_str());
    // Only the exact text "1" drops the reply; any other value, or no "lose" argument, keeps it
    // delivered.
    reply.delivered = argumentOf(command, "lose") != "1";
    if (command.name()->text() == "Measure" && reply.code == 0) {
        reply.measurements = ZqMeasurementSetObject::of({{{"Lab", {50.0, 10.0, -10.0}}}});
    }
    return reply;
}

QStringList FakeInstrument::executed() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mExecuted;
}

std::vector<std::thread::id> FakeInstrument::threads() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mThreads;
}
