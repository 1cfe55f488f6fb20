/*
 * Names the freedesktop ScreenSaver service on the session bus and gives callers two steps: a
 * check that the bus is connected and the service is registered, then a ready-to-send method call
 * built from the service, path and interface names.
 */
#include "ScreenSaverService.h"

#include <QDBusConnectionInterface>

const char* const ScreenSaverService::SERVICE = "org.freedesktop.ScreenSaver";
const char* const ScreenSaverService::PATH = "/org/freedesktop/ScreenSaver";
const char* const ScreenSaverService::INTERFACE = "org.freedesktop.ScreenSaver";

PowerAssertion::Status ScreenSaverService::check(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return PowerAssertion::NoSessionBus;
    QDBusConnectionInterface* busInterface = bus.interface();
    // A null bus interface is treated like an unregistered service, so callers see NoService in
    // both cases.
    if (!busInterface || !busInterface->isServiceRegistered(QString::fromLatin1(SERVICE)).value())
        return PowerAssertion::NoService;
    return PowerAssertion::Success;
}

QDBusMessage ScreenSaverService::methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(SERVICE), QString::fromLatin1(PATH),
                                          QString::fromLatin1(INTERFACE), method);
}
