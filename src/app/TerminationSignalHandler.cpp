#include "TerminationSignalHandler.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Self-pipe: the signal handler may only write a byte; the event loop does the rest.
int gSignalSockets[2] = {-1, -1};
const int HANDLED_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
bool gQuitRequested = false;
// Wakes the watchdog: the signal handler writes the signal's number here as well.
int gWatchdogPipe[2] = {-1, -1};

// Ends the modal loop the window runs (a dialog's exec) from the event loop, not from inside its show.
void closeModal(QWidget* window)
{
    const QPointer<QWidget> guarded(window);
    QMetaObject::invokeMethod(
        window,
        [guarded] {
            if (!guarded)
                return;
            if (auto* dialog = qobject_cast<QDialog*>(guarded.data()))
                dialog->done(QDialog::Rejected);
            else
                guarded->close();
        },
        Qt::QueuedConnection);
}

void writeSignalByte(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gSignalSockets[0], &byte, sizeof(byte));
    [[maybe_unused]] const ssize_t woken = ::write(gWatchdogPipe[1], &byte, sizeof(byte));
    errno = savedErrno;
}

// Ends the process when the orderly quit has not ended it within the grace time after the first signal,
// whatever the GUI thread is doing. A display left linear is put back from its recovery record at the
// next start.
void watch()
{
    char byte = 0;
    while (::read(gWatchdogPipe[0], &byte, sizeof(byte)) != 1) {
        if (errno != EINTR)
            return;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(TerminationSignalHandler::GRACE_MS);
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
    static const char message[] = "The orderly quit did not end in time; exiting.\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof(message) - 1);
    ::_exit(128 + static_cast<unsigned char>(byte));
}

} // namespace

bool TerminationSignalHandler::install()
{
    if (gSignalSockets[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalSockets) != 0) {
        gSignalSockets[0] = gSignalSockets[1] = -1;
        return false;
    }
    if (::pipe2(gWatchdogPipe, O_CLOEXEC) == 0)
        std::thread(watch).detach();
    struct sigaction action = {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : HANDLED_SIGNALS)
        ::sigaction(signalNumber, &action, nullptr);
    return true;
}

TerminationSignalHandler::TerminationSignalHandler(QObject* parent) : QObject(parent)
{
    if (!install())
        return;
    // A signal that came before this point waits in the socket and is handled once the loop runs.
    mNotifier = new QSocketNotifier(gSignalSockets[1], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &TerminationSignalHandler::onSignalReceived);
}

TerminationSignalHandler::~TerminationSignalHandler()
{
    if (!mNotifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : HANDLED_SIGNALS)
        ::sigaction(signalNumber, &action, nullptr);
    delete mNotifier;
    mNotifier = nullptr;
    ::close(gSignalSockets[0]);
    ::close(gSignalSockets[1]);
    gSignalSockets[0] = gSignalSockets[1] = -1;
}

bool TerminationSignalHandler::quitRequested()
{
    return gQuitRequested;
}

void TerminationSignalHandler::onSignalReceived()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(gSignalSockets[1], &byte, sizeof(byte));
    if (!gQuitRequested) {
        gQuitRequested = true;
        qWarning("Termination signal received; quitting.");
        // Modal boxes open now, and those start-up opens after this, close at once.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->isModal())
                    closeModal(window);
            }
            qApp->installEventFilter(this);
        }
    }
    QCoreApplication::quit();
}

bool TerminationSignalHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal())
            closeModal(widget);
    }
    return QObject::eventFilter(watched, event);
}
