#pragma once

#include "PowerAssertion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

// The freedesktop ScreenSaver service on the session bus, shared by the assertions and the keep-awake call.
class ScreenSaverService
{
public:
    static const char* const SERVICE;
    static const char* const PATH;
    static const char* const INTERFACE;

    ScreenSaverService() = delete;

    // Success when the session bus is connected and the service is registered on it.
    static PowerAssertion::Status check(const QDBusConnection& bus);

    // A call of `method` on the service, ready to be sent.
    static QDBusMessage methodCall(const QString& method);
};
