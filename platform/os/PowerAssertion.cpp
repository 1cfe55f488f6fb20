/*
 * Takes and releases display-sleep inhibitions through blocking D-Bus calls on the session bus,
 * addressed to the service that ScreenSaverService checks for. create() and release() are paired
 * by the cookie that create() returns. Each call first runs ScreenSaverService::check and passes
 * any status other than Success on unchanged.
 */
#include "PowerAssertion.h"

#include "ScreenSaverService.h"

#include <QDBusReply>

namespace {

// Start-up and shut-down wait for the answer: keep that wait short.
const int CALL_TIMEOUT_MS = 2000;

} // namespace

namespace PowerAssertion {

Status create(const QString& application, const QString& type, quint32* id)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const Status status = ScreenSaverService::check(bus);
    if (status != Success)
        return status;
    QDBusMessage call = ScreenSaverService::methodCall(QStringLiteral("Inhibit"));
    call << application << type;
    // An error reply, or one that is not a uint32, is invalid and gives CallFailed; `id` is left
    // untouched then.
    const QDBusReply<quint32> reply = bus.call(call, QDBus::Block, CALL_TIMEOUT_MS);
    if (!reply.isValid())
        return CallFailed;
    if (id)
        *id = reply.value();
    return Success;
}

Status release(quint32 id)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const Status status = ScreenSaverService::check(bus);
    if (status != Success)
        return status;
    QDBusMessage call = ScreenSaverService::methodCall(QStringLiteral("UnInhibit"));
    call << id;
    const QDBusMessage reply = bus.call(call, QDBus::Block, CALL_TIMEOUT_MS);
    // UnInhibit returns no value, so only an error reply counts as a failure.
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
    // Reached only for a value outside the enum, which gets an empty text.
    return QString();
}

} // namespace PowerAssertion
