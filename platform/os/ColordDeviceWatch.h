#pragma once

#include <QDBusMessage>
#include <QObject>

// Hears colord (on the system bus) announce a monitor it has come to know, as when the session's colour
// daemon registers the screens after the program started. GUI thread only.
class ColordDeviceWatch : public QObject
{
    Q_OBJECT

public:
    explicit ColordDeviceWatch(QObject* parent = nullptr);
    ~ColordDeviceWatch() override;

    // False when there is no system bus to listen on.
    bool isWatching() const { return mWatching; }

signals:
    // colord's DeviceAdded, relayed as it comes, with the device's object.
    void sgDeviceAdded(const QString& device);

private slots:
    void onDeviceAdded(const QDBusMessage& message);

private:
    bool mWatching = false;
};
