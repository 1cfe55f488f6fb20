#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the event loop, so that a session logout or a
// Ctrl+C runs the same shut-down as closing the window (assertion released, settings written).
class TerminationSignalHandler : public QObject
{
    Q_OBJECT

public:
    // Catches the signals before any object exists; what arrives then is handled by the handler object
    // once the event loop runs. The first thing start-up does.
    static bool install();

    explicit TerminationSignalHandler(QObject* parent = nullptr);
    ~TerminationSignalHandler() override;

    bool isInstalled() const { return mNotifier != nullptr; }

private slots:
    void onSignalReceived();

private:
    QSocketNotifier* mNotifier = nullptr;
};
