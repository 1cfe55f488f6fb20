#pragma once

#include "DeviceState.h"
#include "IDeviceInstrument.h"

#include <QStringList>

#include <mutex>
#include <thread>
#include <vector>

class ZqDeviceObject;

// A scripted instrument: every command succeeds unless its arguments say otherwise:
// "code" = the response code, "lose" = "1" drops the response, "sleepMs" = time it takes.
// "Measure" answers one reading with "Lab" 50, 10, -10.
class FakeInstrument : public IDeviceInstrument
{
public:
    DeviceReply execute(const ZqCommandObject& command) override;

    QStringList executed() const;
    std::vector<std::thread::id> threads() const;

private:
    mutable std::mutex mMutex;
    QStringList mExecuted;
    std::vector<std::thread::id> mThreads;
};
