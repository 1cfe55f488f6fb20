#include "ColordDeviceWatch.h"

#include "ColordClient.h"

#include <QDBusConnection>

namespace {

const char* const DeviceAddedSignal = "DeviceAdded";

} // namespace

ColordDeviceWatch::ColordDeviceWatch(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // The bus signal goes straight to ours: the device's object path is not needed, colord is asked anew.
    mWatching =
        bus.isConnected() &&
        bus.connect(QString::fromLatin1(ColordClient::SERVICE), QString::fromLatin1(ColordClient::PATH),
                    QString::fromLatin1(ColordClient::INTERFACE), QString::fromLatin1(DeviceAddedSignal),
                    this, SIGNAL(sgDeviceAdded()));
}

ColordDeviceWatch::~ColordDeviceWatch()
{
    if (mWatching)
        QDBusConnection::systemBus().disconnect(
            QString::fromLatin1(ColordClient::SERVICE), QString::fromLatin1(ColordClient::PATH),
            QString::fromLatin1(ColordClient::INTERFACE), QString::fromLatin1(DeviceAddedSignal), this,
            SIGNAL(sgDeviceAdded()));
}
