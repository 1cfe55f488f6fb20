#include "PowerAssertion.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

#include <memory>

namespace {

const char* const SERVICE = "org.freedesktop.ScreenSaver";
const char* const PATH = "/org/freedesktop/ScreenSaver";
const char* const INTERFACE = "org.freedesktop.ScreenSaver";
// Start-up and shut-down wait for the answer: keep that wait short.
const int CALL_TIMEOUT_MS = 2000;

PowerAssertion::Status screenSaver(std::unique_ptr<QDBusInterface>& out)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return PowerAssertion::NoSessionBus;
    QDBusConnectionInterface* busInterface = bus.interface();
    if (!busInterface || !busInterface->isServiceRegistered(QString::fromLatin1(SERVICE)).value())
        return PowerAssertion::NoService;
    out = std::make_unique<QDBusInterface>(QString::fromLatin1(SERVICE), QString::fromLatin1(PATH),
                                           QString::fromLatin1(INTERFACE), bus);
    out->setTimeout(CALL_TIMEOUT_MS);
    return PowerAssertion::Success;
}

} // namespace

namespace PowerAssertion {

Status create(const QString& application, const QString& type, quint32* id)
{
    std::unique_ptr<QDBusInterface> service;
    const Status status = screenSaver(service);
    if (status != Success)
        return status;
    const QDBusReply<quint32> reply = service->call(QStringLiteral("Inhibit"), application, type);
    if (!reply.isValid())
        return CallFailed;
    if (id)
        *id = reply.value();
    return Success;
}

Status release(quint32 id)
{
    std::unique_ptr<QDBusInterface> service;
    const Status status = screenSaver(service);
    if (status != Success)
        return status;
    const QDBusMessage reply = service->call(QStringLiteral("UnInhibit"), id);
    return reply.type() == QDBusMessage::ErrorMessage ? CallFailed : Success;
}

QString describe(Status status)
{
    switch (status) {
    case Success:
        return QStringLiteral("success");
    case NoSessionBus:
        return QStringLiteral("no D-Bus session bus");
    case NoService:
        return QStringLiteral("no org.freedesktop.ScreenSaver service on the session bus");
    case CallFailed:
        return QStringLiteral("the screen-saver service refused the call");
    }
    return QString();
}

} // namespace PowerAssertion
