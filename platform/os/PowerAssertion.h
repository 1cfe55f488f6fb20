#pragma once

#include <QString>
#include <QtGlobal>

// Display-sleep assertions, held through the freedesktop ScreenSaver inhibit on the session bus.
namespace PowerAssertion {

enum Status
{
    Success = 0,
    NoSessionBus = 1, // no session bus to talk to
    NoService = 2,    // the bus has no screen-saver service
    CallFailed = 3,   // the service answered with an error
};

// Takes an assertion named by `type` for `application`; on success `id` is the inhibit cookie.
Status create(const QString& application, const QString& type, quint32* id);

// Releases an assertion taken by create().
Status release(quint32 id);

QString describe(Status status);

} // namespace PowerAssertion
