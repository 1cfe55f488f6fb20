#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the event loop, so that a session logout or a
// Ctrl+C runs the same shut-down as closing the window (assertion released, settings written).
class TerminationSignalHandler : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignalHandler(QObject* parent = nullptr);
    ~TerminationSignalHandler() override;

    bool isInstalled() const { return mNotifier != nullptr; }

private slots:
    void onSignalReceived();

private:
    QSocketNotifier* mNotifier = nullptr;
};
