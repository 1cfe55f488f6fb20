#pragma once

#include "FileUtility.h"
#include "ILogMessageObserver.h"
#include "LogStream.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QString>

// Collects the lines a log stream hands out while it is attached.
class StreamCapture : public ILogMessageObserver
{
public:
    explicit StreamCapture(LogStream* stream) : m_stream(stream) { m_stream->attach(this); }
    ~StreamCapture() override { m_stream->detach(this); }

    void receiveMessage(const QByteArray& line) override { lines << line; }
    void receiveStatus(int) override {}

    bool contains(const char* text) const
    {
        for (const QByteArray& line : lines) {
            if (line.contains(text)) {
                return true;
            }
        }
        return false;
    }

    QByteArrayList lines;

private:
    LogStream* m_stream;
};

// The text written so far to one of the program's text logs.
inline QString logText(const QString& fileName)
{
    QFile file(FileUtility::getInstance()->getLoggerPath() + QDir::separator() + fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
