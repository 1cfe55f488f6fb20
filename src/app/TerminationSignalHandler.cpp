#include "TerminationSignalHandler.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Self-pipe: the signal handler may only write a byte; the event loop does the rest.
int gSignalSockets[2] = {-1, -1};
const int HANDLED_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
bool gQuitRequested = false;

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

void writeSignalByte(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalSockets[0], &byte, sizeof(byte));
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
