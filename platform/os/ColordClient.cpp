/*
 * Talks to colord over the given D-Bus connection with blocking calls, each limited to
 * CallTimeoutMs. Every public query goes through findDevice, which first checks that the bus is
 * connected and colord is registered, then looks the monitor's device up by its RandR name.
 * deviceProfiles builds on findDevice, and profiles, defaultProfile and removeProfiles read its
 * list. Failed calls pass through failed(), which records the method and D-Bus error in
 * mLastError. It also maps timeouts and a vanished service to NoAnswer and NoService, so callers
 * can tell silence from an error answer.
 */
#include "ColordClient.h"

#include "IccProfileFolder.h"

#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMap>

const char* const ColordClient::SERVICE = "org.freedesktop.ColorManager";
const char* const ColordClient::PATH = "/org/freedesktop/ColorManager";
const char* const ColordClient::INTERFACE = "org.freedesktop.ColorManager";
const char* const ColordClient::DEVICE_INTERFACE = "org.freedesktop.ColorManager.Device";
const char* const ColordClient::PROFILE_INTERFACE = "org.freedesktop.ColorManager.Profile";

namespace {

// Each call below waits at most this long, so makeDefault, with up to five such calls in a row,
// can block the calling thread for about ten seconds when colord stops answering.
const int CallTimeoutMs = 2000;

// The property colord keeps the RandR connector name of a monitor under.
const char* const XrandrNameProperty = "XRANDR_name";

// Builds a method call on colord's service; the caller appends the arguments with operator<<.
QDBusMessage call(const QString& path, const char* interface, const QString& method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(ColordClient::SERVICE), path,
                                          QString::fromLatin1(interface), method);
}

// Reads one property through the standard Properties interface; the reply carries the value
// wrapped in a variant, which is why callers read it as QDBusVariant.
QDBusMessage propertyCall(const QString& path, const char* interface, const QString& property)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(ColordClient::SERVICE), path,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
    message << QString::fromLatin1(interface) << property;
    return message;
}

// What a call that got no valid reply means: colord gone or too slow, else `otherwise`.
ColordClient::Status failureOf(const QDBusError& error, ColordClient::Status otherwise)
{
    // NoReply, Timeout and TimedOut all count as no answer, and the bus-level cases mean the
    // service or the bus is gone. Any error colord itself raised falls to `otherwise`.
    switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return ColordClient::NoAnswer;
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
        return ColordClient::NoService;
    default:
        return otherwise;
    }
}

} // namespace

ColordClient::ColordClient(const QDBusConnection& bus) : mBus(bus)
{
    // CreateProfile takes its properties as a{ss}.
    qDBusRegisterMetaType<QMap<QString, QString>>();
}

bool ColordClient::isDesktopSession()
{
    // platformName has meaning only for a QGuiApplication; with no application, or a plain
    // QCoreApplication, the run is treated as headless.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    // Qt names its Wayland platforms with a "wayland" prefix, so a prefix match covers their
    // variants.
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

ColordClient::Status ColordClient::check() const
{
    if (!mBus.isConnected())
        return NoBus;
    QDBusConnectionInterface* busInterface = mBus.interface();
    // An invalid reply from the bus daemon yields false here, so a bus that cannot answer this
    // query reads as NoService.
    if (!busInterface || !busInterface->isServiceRegistered(QString::fromLatin1(SERVICE)).value())
        return NoService;
    return Success;
}

ColordClient::Status ColordClient::failed(const QString& method, const QDBusError& error,
                                          Status otherwise) const
{
    // Always overwritten, so lastError describes only the latest failure; a timed-out
    // FindDeviceByProperty, for example, leaves "FindDeviceByProperty: <error name>: <message>"
    // and returns NoAnswer.
    mLastError = QStringLiteral("%1: %2: %3").arg(method, error.name(), error.message());
    return failureOf(error, otherwise);
}

bool ColordClient::isInstalled() const
{
    // A bus that is not connected has no interface to ask, so colord then counts as not installed.
    QDBusConnectionInterface* busInterface = mBus.isConnected() ? mBus.interface() : nullptr;
    return busInterface &&
           (busInterface->isServiceRegistered(QString::fromLatin1(SERVICE)).value() ||
            busInterface->activatableServiceNames().value().contains(QString::fromLatin1(SERVICE)));
}

ColordClient::Status ColordClient::findDevice(const QString& outputName, QString& devicePath) const
{
    const Status status = check();
    if (status != Success)
        return status;
    // colord looks the device up by the property under which it keeps the connector name, such as
    // "DP-1". An error answer here means it knows no such monitor, hence NoDevice.
    QDBusMessage message = call(QString::fromLatin1(PATH), INTERFACE, QStringLiteral("FindDeviceByProperty"));
    message << QString::fromLatin1(XrandrNameProperty) << outputName;
    const QDBusReply<QDBusObjectPath> reply = mBus.call(message, QDBus::Block, CallTimeoutMs);
    if (!reply.isValid())
        return failed(QStringLiteral("FindDeviceByProperty"), reply.error(), NoDevice);
    devicePath = reply.value().path();
    return Success;
}

ColordClient::Status ColordClient::makeDefault(const QString& outputName, const QString& profilePath)
{
    QString device;
    // No bus, no colord or an unknown monitor returns here, before any profile is touched.
    Status status = findDevice(outputName, device);
    if (status != Success)
        return status;

    QDBusMessage find = call(QString::fromLatin1(PATH), INTERFACE, QStringLiteral("FindProfileByFilename"));
    find << profilePath;
    QDBusReply<QDBusObjectPath> profile = mBus.call(find, QDBus::Block, CallTimeoutMs);
    // A lookup colord did not answer ends here. Any other error is taken to mean the file is not
    // registered yet, and the code goes on to create it.
    if (!profile.isValid() && unanswered(failureOf(profile.error(), CallFailed)))
        return failed(QStringLiteral("FindProfileByFilename"), profile.error(), CallFailed);
    if (!profile.isValid()) {
        // colord's own id form for a profile file: "icc-" and the MD5 of its contents.
        QByteArray data;
        // The file's bytes are needed for the id, so an unreadable file fails before anything is
        // sent to colord.
        if (!IccProfileFolder::readProfile(profilePath, data)) {
            mLastError = QStringLiteral("%1 is not a readable profile").arg(profilePath);
            return CallFailed;
        }
        QDBusMessage create = call(QString::fromLatin1(PATH), INTERFACE, QStringLiteral("CreateProfile"));
        // The hex MD5 digest is 32 characters, so the id is always 36 characters long, and the
        // same content gives the same id each time.
        const QString id =
            QStringLiteral("icc-") +
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        QMap<QString, QString> properties;
        properties.insert(QStringLiteral("Filename"), profilePath);
        create << id << QStringLiteral("temp") << QVariant::fromValue(properties);
        // The reply replaces the failed lookup's, so from here on profile holds a valid path in
        // either case.
        profile = mBus.call(create, QDBus::Block, CallTimeoutMs);
        if (!profile.isValid())
            return failed(QStringLiteral("CreateProfile"), profile.error(), CallFailed);
    }
    const QDBusObjectPath profileObject = profile.value();

    // Adding a profile the device has already is an error colord reports; making it the default is
    // what counts.
    QDBusMessage add = call(device, DEVICE_INTERFACE, QStringLiteral("AddProfile"));
    add << QStringLiteral("hard") << QVariant::fromValue(profileObject);
    const QDBusMessage added = mBus.call(add, QDBus::Block, CallTimeoutMs);
    // Silence from colord stops the sequence, since MakeProfileDefault would wait as long again.
    if (added.type() == QDBusMessage::ErrorMessage && unanswered(failureOf(QDBusError(added), CallFailed)))
        return failed(QStringLiteral("AddProfile"), QDBusError(added), CallFailed);
    // Any error other than AlreadyExists is recorded in mLastError, but the method still tries to
    // make the profile the default, and that call's result alone decides the status.
    if (added.type() == QDBusMessage::ErrorMessage &&
        !added.errorName().endsWith(QLatin1String(".AlreadyExists")))
        failed(QStringLiteral("AddProfile"), QDBusError(added), CallFailed);
    QDBusMessage makeDefault = call(device, DEVICE_INTERFACE, QStringLiteral("MakeProfileDefault"));
    makeDefault << QVariant::fromValue(profileObject);
    const QDBusMessage answer = mBus.call(makeDefault, QDBus::Block, CallTimeoutMs);
    return answer.type() == QDBusMessage::ErrorMessage
               ? failed(QStringLiteral("MakeProfileDefault"), QDBusError(answer), CallFailed)
               : Success;
}

ColordClient::Status ColordClient::deviceProfiles(const QString& outputName, QString& devicePath,
                                                  QList<DeviceProfile>& profiles) const
{
    const Status status = findDevice(outputName, devicePath);
    if (status != Success)
        return status;
    const QDBusReply<QDBusVariant> objects = mBus.call(
        propertyCall(devicePath, DEVICE_INTERFACE, QStringLiteral("Profiles")), QDBus::Block, CallTimeoutMs);
    if (!objects.isValid())
        return failed(QStringLiteral("Profiles"), objects.error(), CallFailed);
    const QList<QDBusObjectPath> paths =
        qdbus_cast<QList<QDBusObjectPath>>(objects.value().variant().value<QDBusArgument>());
    // Each profile costs one more Filename call. The first failure abandons the loop, leaving in
    // profiles whatever entries were already appended.
    for (const QDBusObjectPath& path : paths) {
        const QDBusReply<QDBusVariant> fileName =
            mBus.call(propertyCall(path.path(), PROFILE_INTERFACE, QStringLiteral("Filename")), QDBus::Block,
                      CallTimeoutMs);
        if (!fileName.isValid())
            return failed(QStringLiteral("Filename"), fileName.error(), CallFailed);
        // A Filename value that is not a string converts to an empty name; removeProfiles skips
        // such entries.
        profiles << DeviceProfile{path.path(), fileName.value().variant().toString()};
    }
    return Success;
}

ColordClient::Status ColordClient::defaultProfile(const QString& outputName, QString& profilePath)
{
    QStringList files;
    const Status status = profiles(outputName, files);
    if (status != Success)
        return status;
    // value(0) gives an empty string for an empty list, so a monitor with no profiles, or whose
    // first profile has no file, reads as NoProfile.
    profilePath = files.value(0);
    return profilePath.isEmpty() ? NoProfile : Success;
}

ColordClient::Status ColordClient::profiles(const QString& outputName, QStringList& files)
{
    QString device;
    QList<DeviceProfile> profiles;
    const Status status = deviceProfiles(outputName, device, profiles);
    if (status != Success)
        return status;
    // Cleared only after success, so on failure the caller's list keeps its old contents.
    files.clear();
    for (const DeviceProfile& profile : profiles)
        files << profile.fileName;
    return Success;
}

ColordClient::Status ColordClient::removeProfiles(const QString& outputName,
                                                  const std::function<bool(const QString&)>& pick)
{
    QString device;
    QList<DeviceProfile> profiles;
    Status status = deviceProfiles(outputName, device, profiles);
    if (status != Success)
        return status;
    for (const DeviceProfile& profile : profiles) {
        // Profiles without a file name are never offered to pick.
        if (profile.fileName.isEmpty() || !pick(profile.fileName))
            continue;
        QDBusMessage remove = call(device, DEVICE_INTERFACE, QStringLiteral("RemoveProfile"));
        remove << QVariant::fromValue(QDBusObjectPath(profile.object));
        const QDBusMessage answer = mBus.call(remove, QDBus::Block, CallTimeoutMs);
        if (answer.type() != QDBusMessage::ErrorMessage)
            continue;
        // status keeps the last failure. With three picked profiles where the second gets an error
        // answer and the third is removed, the result is still CallFailed.
        status = failed(QStringLiteral("RemoveProfile"), QDBusError(answer), CallFailed);
        // A colord that is gone or does not answer gets no further calls: each would wait as long again.
        if (unanswered(status))
            return status;
    }
    // Success only if no removal failed; when nothing is picked, the Success from deviceProfiles
    // is returned.
    return status;
}
