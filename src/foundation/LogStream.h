#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class ILogMessageObserver;
class ObserverThread;

// A named log stream: formats each message into one line and hands it to its observers;
// without observers the line is dropped.
class LogStream : public QObject
{
    Q_OBJECT

public:
    explicit LogStream(const QString& name);

    QString name() const { return mName; }

    virtual bool attach(ILogMessageObserver* observer);
    virtual bool detach(ILogMessageObserver* observer);
    virtual bool attach(ObserverThread* thread);
    virtual bool detach(ObserverThread* thread);

public slots:
    void error(QString location, QString msg);
    void debug(QString location, QString msg);
    void message(QString msgStr);
    void displayMessage(int code);

private:
    void logOutput(const QString& text);
    void displayOutput(int code);
    void debugOutput(const QString& text);

    QString mName;
    ObserverThread* mObserverThread = nullptr;
    QList<ILogMessageObserver*> mObservers;
    QMutex mMutex;
};
