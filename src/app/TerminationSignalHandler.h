#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the event loop, so that a session logout or a
// Ctrl+C runs the same shut-down as closing the window (assertion released, settings written). A watchdog
// thread ends the process with exit code 128 + signal when that quit has not ended it within the grace
// time, so a GUI thread held by a call that does not return never keeps the program alive.
class TerminationSignalHandler : public QObject
{
    Q_OBJECT

public:
    // From the first signal to the forced exit.
    static constexpr int GRACE_MS = 4000;

    // Catches the signals before any object exists; what arrives then is handled by the handler object
    // once the event loop runs. The first thing start-up does.
    static bool install();

    explicit TerminationSignalHandler(QObject* parent = nullptr);
    ~TerminationSignalHandler() override;

    bool isInstalled() const { return mNotifier != nullptr; }
    // A termination signal came. A modal box at start-up runs its own loop before the application's,
    // where quit() does nothing: start-up then ends without entering the main loop.
    static bool quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onSignalReceived();

private:
    QSocketNotifier* mNotifier = nullptr;
};
