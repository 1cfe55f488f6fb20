/*
 * Drives a kernel backlight through its sysfs files. find scans the folder and keeps one device
 * whose max_brightness is positive and whose brightness is readable, preferring the best kernel
 * type. setLevel scales the 0..1 level to 0..max_brightness, writes it to the file or else through
 * the session setter, and reads it back to choose its code. readLevel divides the current value by
 * the maximum found at construction.
 */
#include "SysfsBacklight.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {
// Reads at most 64 bytes, trims the newline and parses a decimal; false when the file cannot be
// opened or the text is not a number.
bool readNumber(const QString& path, int* value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool ok = false;
    // A number is a few bytes; a device file may never end.
    *value = QString::fromLatin1(file.read(64)).trimmed().toInt(&ok);
    return ok;
}

// The kernel's preference among backlight interfaces: firmware, then platform, then raw; a device
// without a known type last.
int typeRank(const QString& path)
{
    // A missing type file ranks 3, like an unknown type.
    QFile file(path + QStringLiteral("/type"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 3;
    const QByteArray type = file.read(64).trimmed();
    if (type == "firmware")
        return 0;
    if (type == "platform")
        return 1;
    if (type == "raw")
        return 2;
    return 3;
}

// Writes the value to the device's file; false when it could not be opened or the kernel refused it
// (which shows only when the written bytes are flushed).
bool writeNumber(const QString& path, int value)
{
    // A file the user may not write fails here at once, so setLevel moves on to the session
    // setter.
    if (!QFileInfo(path).isWritable())
        return false;
    QFile file(path);
    // Unbuffered, so the kernel's refusal shows in write() rather than staying in a buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered))
        return false;
    const QByteArray text = QByteArray::number(value) + '\n';
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    // Checking the error after close also catches a failure reported only then.
    return written && file.error() == QFileDevice::NoError;
}
} // namespace

// An empty setter is replaced by setThroughLogind, so mSessionSetter can always be called.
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
    QString chosen;
    // 4 is above the worst rank, so any qualifying device wins at first; strict less-than keeps
    // the first name among equal ranks. Example: a raw device "a" and a firmware device "b" give
    // "b".
    int chosenRank = 4;
    int chosenMaximum = 0;
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QString path = dir.filePath(entry);
        int maximum = 0;
        int current = 0;
        // A positive maximum keeps the division in readLevel off zero.
        if (!readNumber(path + QStringLiteral("/max_brightness"), &maximum) || maximum <= 0 ||
            !readNumber(path + QStringLiteral("/brightness"), &current))
            continue;
        const int rank = typeRank(path);
        if (rank < chosenRank) {
            chosen = entry;
            chosenRank = rank;
            chosenMaximum = maximum;
        }
    }
    if (chosen.isEmpty())
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<SysfsBacklight>(
        new SysfsBacklight(dir.filePath(chosen), chosen, chosenMaximum, std::move(sessionSetter)));
}

bool SysfsBacklight::setThroughLogind(const QString& device, int value)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without the system bus the call fails and setLevel returns Refused.
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    // SetBrightness takes the subsystem, the device name (not the path) and an unsigned value.
    call << QStringLiteral("backlight") << device << quint32(value);
    // Waits up to 5000 ms; an error reply or a timeout returns false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool SysfsBacklight::readLevel(double* level)
{
    int now = -1;
    if (!readNumber(mPath + QStringLiteral("/brightness"), &now) || now < 0)
        return false;
    *level = qBound(0.0, double(now) / mMaximum, 1.0);
    return true;
}

int SysfsBacklight::setLevel(double level)
{
    // Example: level 0.5 with maximum 255 gives 127.5, rounded to 128; a level below 0 or above 1
    // is clamped first.
    const int value = int(std::lround(qBound(0.0, level, 1.0) * mMaximum));
    const QString brightness = mPath + QStringLiteral("/brightness");
    // Where the file refuses the value, the session manager may still set it for the seat's user.
    if (!writeNumber(brightness, value) && !mSessionSetter(mName, value))
        return Refused;
    // Read back on both routes, since either can accept a value the device then shows differently.
    int now = -1;
    if (!readNumber(brightness, &now))
        return Unreadable;
    return now == value ? NoError : NotTaken;
}
