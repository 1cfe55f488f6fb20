/*
 * Provides an in-process colord for tests: FakeColord holds the shared state, and
 * FakeColorManager, FakeColorDevice and FakeColorProfile export the manager, device and profile
 * D-Bus interfaces on top of it. Every exported slot first records a line of text for the call and
 * then reads or changes the shared state, so a test can check both the answers and the exact order
 * of calls. The state knows one device, reached through XRANDR_name DP-1, and one profile file
 * name. A profile is found by file name only after CreateProfile has stored it. The D-Bus objects
 * may run on another thread than the test reading calls(), so every access goes through one mutex.
 */
#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>

using ColordProperties = QMap<QString, QString>;

// Stands in for colord: one monitor ("DP-1") and room for one profile; records the calls it receives.
class FakeColord : public QObject
{
    Q_OBJECT

public:
    // These paths are fixed: every found device and every created or found profile is answered
    // with one of these two, so the test must register its fake objects at exactly these paths.
    static constexpr char DevicePath[] = "/org/freedesktop/ColorManager/devices/xrandr_DP_1";
    static constexpr char ProfilePath[] = "/org/freedesktop/ColorManager/profiles/icc_1";

    QStringList calls() const
    {
        QMutexLocker lock(&mMutex);
        // Returns a copy taken under the lock, so the caller can iterate it while the service
        // thread keeps recording.
        return mCalls;
    }
    void record(const QString& call)
    {
        QMutexLocker lock(&mMutex);
        mCalls.append(call);
    }
    QString fileName() const
    {
        QMutexLocker lock(&mMutex);
        return mFileName;
    }
    void setFileName(const QString& name)
    {
        QMutexLocker lock(&mMutex);
        mFileName = name;
    }
    QList<QDBusObjectPath> deviceProfiles() const
    {
        QMutexLocker lock(&mMutex);
        return mDeviceProfiles;
    }
    void setDefault(const QDBusObjectPath& profile)
    {
        QMutexLocker lock(&mMutex);
        // Removing before prepending keeps at most one entry per profile and puts it at the front,
        // so the front of the Profiles list is the profile made default last.
        mDeviceProfiles.removeAll(profile);
        mDeviceProfiles.prepend(profile);
    }
    bool remove(const QDBusObjectPath& profile)
    {
        QMutexLocker lock(&mMutex);
        // True only when the profile was in the list, which lets RemoveProfile answer NotFound for
        // a profile the device does not have.
        return mDeviceProfiles.removeAll(profile) > 0;
    }

private:
    mutable QMutex mMutex;
    QStringList mCalls;
    QString mFileName;
    QList<QDBusObjectPath> mDeviceProfiles;
};

class FakeColorManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager")

public:
    explicit FakeColorManager(FakeColord& state) : mState(state) {}

public slots:
    QDBusObjectPath FindDeviceByProperty(const QString& key, const QString& value)
    {
        mState.record(QStringLiteral("FindDeviceByProperty %1 %2").arg(key, value));
        // Only this key and value pair finds the device; any other, such as HDMI-9, gets the
        // NotFound error.
        if (key == QLatin1String("XRANDR_name") && value == QLatin1String("DP-1"))
            return QDBusObjectPath(QString::fromLatin1(FakeColord::DevicePath));
        // Once an error reply is sent through QDBusContext, the value returned after it is not
        // delivered to the caller.
        sendErrorReply(QStringLiteral("org.freedesktop.ColorManager.NotFound"),
                       QStringLiteral("no such device"));
        return QDBusObjectPath();
    }
    QDBusObjectPath FindProfileByFilename(const QString& fileName)
    {
        mState.record(QStringLiteral("FindProfileByFilename %1").arg(fileName));
        // An empty name never matches, so before CreateProfile has stored a file name every lookup
        // fails, even one for an empty name.
        if (!fileName.isEmpty() && fileName == mState.fileName())
            return QDBusObjectPath(QString::fromLatin1(FakeColord::ProfilePath));
        sendErrorReply(QStringLiteral("org.freedesktop.ColorManager.NotFound"),
                       QStringLiteral("no such profile"));
        return QDBusObjectPath();
    }
    // Spelled out: D-Bus finds the argument type by the name moc records.
    QDBusObjectPath CreateProfile(const QString& id, const QString& scope,
                                  const QMap<QString, QString>& properties)
    {
        mState.record(QStringLiteral("CreateProfile %1 %2 %3")
                          .arg(id, scope, properties.value(QStringLiteral("Filename"))));
        // The stored name is replaced rather than added to, which is why the state has room for
        // only one profile.
        mState.setFileName(properties.value(QStringLiteral("Filename")));
        return QDBusObjectPath(QString::fromLatin1(FakeColord::ProfilePath));
    }

private:
    FakeColord& mState;
};

class FakeColorDevice : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager.Device")
    Q_PROPERTY(QList<QDBusObjectPath> Profiles READ profiles)

public:
    explicit FakeColorDevice(FakeColord& state) : mState(state) {}
    QList<QDBusObjectPath> profiles() const { return mState.deviceProfiles(); }

public slots:
    // Only records the call: the Profiles list changes through MakeProfileDefault and
    // RemoveProfile, not here.
    void AddProfile(const QString& relation, const QDBusObjectPath& profile)
    {
        mState.record(QStringLiteral("AddProfile %1 %2").arg(relation, profile.path()));
    }
    void MakeProfileDefault(const QDBusObjectPath& profile)
    {
        mState.record(QStringLiteral("MakeProfileDefault %1").arg(profile.path()));
        mState.setDefault(profile);
    }
    void RemoveProfile(const QDBusObjectPath& profile)
    {
        mState.record(QStringLiteral("RemoveProfile %1").arg(profile.path()));
        if (!mState.remove(profile))
            sendErrorReply(QStringLiteral("org.freedesktop.ColorManager.NotFound"),
                           QStringLiteral("the device does not have the profile"));
    }

private:
    FakeColord& mState;
};

class FakeColorProfile : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager.Profile")
    Q_PROPERTY(QString Filename READ filename)

public:
    explicit FakeColorProfile(FakeColord& state) : mState(state) {}
    // Read live from the shared state, so the Filename property follows the last CreateProfile.
    QString filename() const { return mState.fileName(); }

private:
    FakeColord& mState;
};
