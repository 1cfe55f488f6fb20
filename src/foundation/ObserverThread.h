#pragma once

#include <QString>
#include <QThread>

// Carries the lines a log stream produces on this thread back to the stream's own thread.
class ObserverThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

signals:
    void sgMessage(int code);
    void sgMessage(QString msg);
    void sgMessage(int logPhase, QString msg);
    void sgError(QString location, QString msg);
};
