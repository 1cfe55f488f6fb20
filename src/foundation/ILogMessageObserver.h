#pragma once

#include <QByteArray>

// Receives the lines and status codes of a log stream.
class ILogMessageObserver
{
public:
    virtual ~ILogMessageObserver() = default;

    // One formatted line, Latin-1.
    virtual void receiveMessage(const QByteArray& line) = 0;
    virtual void receiveStatus(int code) = 0;
};
