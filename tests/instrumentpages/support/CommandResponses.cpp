/*
 * Listens to the device center's command responses for the filtered instrument and records, in
 * arrival order, the result code of each answer whose command name matches the one given. The
 * observer is registered with the object as context from construction until destruction. The mutex
 * lets codes() copy the list while the callback appends to it.
 */
#include "CommandResponses.h"

namespace {

const __ZqString* instrumentFilter()
{
    return ZqConstStringCreateWithCString("Tandrel");
}

} // namespace

CommandResponses::CommandResponses(const QString& command) : mCommand(command)
{
    ZqDeviceCenterRegisterCommandResponseObserver(ZqDeviceCenterGetDistributedCenter(), this,
                                                  instrumentFilter(), &CommandResponses::onResponse, false);
}

CommandResponses::~CommandResponses()
{
    ZqDeviceCenterUnregisterCommandResponseObserver(ZqDeviceCenterGetDistributedCenter(), this,
                                                    instrumentFilter(), &CommandResponses::onResponse);
}

QList<int> CommandResponses::codes() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCodes;
}

void CommandResponses::onResponse(void* context, __ZqDeviceCommandResponse* response)
{
    auto* self = static_cast<CommandResponses*>(context);
    // A response without a command is ignored; the copied command is released only after its name
    // has been compared.
    __ZqDeviceCommand* command = ZqDeviceCommandResponseCopyCommand(response);
    if (command == nullptr)
        return;
    const char* name = ZqStringGetCString(ZqDeviceCommandGetCommandName(command));
    const bool wanted = name && QString::fromUtf8(name) == self->mCommand;
    ZqRelease(command);
    if (!wanted)
        return;
    std::lock_guard<std::mutex> lock(self->mMutex);
    self->mCodes.append(ZqDeviceCommandResponseGetCode(response));
}
