#pragma once

#include "VarnholtDevice.h"

#include <QList>
#include <QString>

#include <mutex>

// Watches the device framework beside the program and keeps the result codes of the spectrophotometer's
// answers to one command.
class CommandResponses
{
public:
    explicit CommandResponses(const QString& command);
    ~CommandResponses();
    CommandResponses(const CommandResponses&) = delete;
    CommandResponses& operator=(const CommandResponses&) = delete;

    QList<int> codes() const;

private:
    static void onResponse(void* context, __ZqDeviceCommandResponse* response);

    QString mCommand;
    mutable std::mutex mMutex;
    QList<int> mCodes;
};
