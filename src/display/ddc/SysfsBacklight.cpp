#include "SysfsBacklight.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {
bool readNumber(const QString& path, int* value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool ok = false;
    *value = QString::fromLatin1(file.readAll()).trimmed().toInt(&ok);
    return ok;
}
} // namespace

SysfsBacklight::SysfsBacklight(const QString& path, const QString& name, int maximum,
                               SessionSetter sessionSetter)
    : mPath(path), mName(name), mMaximum(maximum),
      mSessionSetter(sessionSetter ? std::move(sessionSetter)
                                   : SessionSetter(&SysfsBacklight::setThroughLogind))
{
}

std::unique_ptr<SysfsBacklight> SysfsBacklight::find(const QString& folder, SessionSetter sessionSetter)
{
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QString path = dir.filePath(entry);
        int maximum = 0;
        int current = 0;
        if (readNumber(path + QStringLiteral("/max_brightness"), &maximum) && maximum > 0 &&
            readNumber(path + QStringLiteral("/brightness"), &current))
            return std::unique_ptr<SysfsBacklight>(new SysfsBacklight(path, entry, maximum, sessionSetter));
    }
    return nullptr;
}

bool SysfsBacklight::setThroughLogind(const QString& device, int value)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << device << quint32(value);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

int SysfsBacklight::setLevel(double level)
{
    const int value = int(std::lround(qBound(0.0, level, 1.0) * mMaximum));
    const QString brightness = mPath + QStringLiteral("/brightness");
    QFile file(brightness);
    if (QFileInfo(brightness).isWritable() && file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        const QByteArray text = QByteArray::number(value) + '\n';
        const bool written = file.write(text) == text.size();
        file.close();
        if (!written)
            return Refused;
    } else if (!mSessionSetter(mName, value)) {
        return Refused;
    }
    int now = -1;
    if (!readNumber(brightness, &now))
        return Unreadable;
    return now == value ? NoError : NotTaken;
}
