#pragma once

#include "VarnholtDevice.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>

// Watches the device framework beside the program: every response of the instruments, on the main
// thread, with the command's name and arguments as the instrument got them.
class ResponseRecorder
{
public:
    struct Response
    {
        QString command;
        QString device;
        QMap<QString, QString> arguments;
        int code = 0;
    };

    ResponseRecorder();
    ~ResponseRecorder();
    ResponseRecorder(const ResponseRecorder&) = delete;
    ResponseRecorder& operator=(const ResponseRecorder&) = delete;

    QList<Response> responses() const;
    // The names of the answered commands, in order, optionally of one command name only.
    QStringList commands(const QString& only = QString()) const;
    int count(const QString& command) const;
    // Runs the event loop until that many responses of the command have come.
    bool waitFor(const QString& command, int count = 1, int timeoutMs = 5000) const;
    void clear();

private:
    static void onResponse(void* context, __ZqDeviceCommandResponse* response);

    mutable std::mutex mMutex;
    QList<Response> mResponses;
};
