/*
 * Subscribes to colord's DeviceAdded signal on the system bus at construction and unsubscribes at
 * destruction, relaying each signal as sgDeviceAdded with the device's object path. mWatching
 * records whether the subscription was made, so the destructor undoes only one that exists.
 */
#include "ColordDeviceWatch.h"

#include "ColordClient.h"

#include <QDBusConnection>
#include <QDBusObjectPath>

namespace {

const char* const DeviceAddedSignal = "DeviceAdded";

} // namespace

ColordDeviceWatch::ColordDeviceWatch(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // The whole message: its argument is an object path, which a slot taking one is not always matched to.
    mWatching =
        bus.isConnected() &&
        bus.connect(QString::fromLatin1(ColordClient::SERVICE), QString::fromLatin1(ColordClient::PATH),
                    QString::fromLatin1(ColordClient::INTERFACE), QString::fromLatin1(DeviceAddedSignal),
                    this, SLOT(onDeviceAdded(QDBusMessage)));
}

ColordDeviceWatch::~ColordDeviceWatch()
{
    // The disconnect must name the same service, path, interface, signal and slot as the connect
    // for the match to be removed.
    if (mWatching)
        QDBusConnection::systemBus().disconnect(
            QString::fromLatin1(ColordClient::SERVICE), QString::fromLatin1(ColordClient::PATH),
            QString::fromLatin1(ColordClient::INTERFACE), QString::fromLatin1(DeviceAddedSignal), this,
            SLOT(onDeviceAdded(QDBusMessage)));
}

void ColordDeviceWatch::onDeviceAdded(const QDBusMessage& message)
{
    // A message with no first argument, or one that is not an object path, relays an empty string.
    emit sgDeviceAdded(message.arguments().value(0).value<QDBusObjectPath>().path());
}
