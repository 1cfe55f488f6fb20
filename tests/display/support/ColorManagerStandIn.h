#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

// Stands in for the colour manager colord on a private bus: monitors found by their RandR connector name,
// profiles by their file, each monitor's profiles in colord's order (a profile added "hard" and one made
// default go first, the first is the default), and what a monitor was given survives its caller, as
// colord keeps it for later logins. Records the calls it gets. It answers from a thread of its own, so that
// a caller blocked on the GUI thread gets its answer.
class ColorManagerStandIn
{
public:
    explicit ColorManagerStandIn(const QString& busAddress)
        : mBus(QDBusConnection::connectToBus(busAddress, QStringLiteral("colour-manager-stand-in")))
    {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        mHandler = std::make_unique<Handler>(*this);
        // Registered before it moves: the connection gives it a child of its own, made on this thread.
        mServing = mBus.registerVirtualObject(QStringLiteral("/org/freedesktop/ColorManager"), mHandler.get(),
                                              QDBusConnection::SubPath) &&
                   mBus.registerService(QStringLiteral("org.freedesktop.ColorManager"));
        mHandler->moveToThread(&mThread);
        mThread.start();
    }
    ~ColorManagerStandIn()
    {
        mBus.unregisterObject(QStringLiteral("/org/freedesktop/ColorManager"),
                              QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(mBus.name());
        mThread.quit();
        mThread.wait();
    }
    ColorManagerStandIn(const ColorManagerStandIn&) = delete;
    ColorManagerStandIn& operator=(const ColorManagerStandIn&) = delete;

    bool isServing() const { return mServing; }

    // colord stops (its name leaves the bus) and starts again, keeping what it had, as colord keeps it
    // from login to login.
    bool stop() { return mBus.unregisterService(QStringLiteral("org.freedesktop.ColorManager")); }
    bool serve() { return mBus.registerService(QStringLiteral("org.freedesktop.ColorManager")); }
    // A colord that is slow to answer: each call (each of `members` only, when given) is answered this long
    // after it is taken up.
    void setAnswerDelay(int milliseconds, const QStringList& members = {})
    {
        QMutexLocker lock(&mMutex);
        mAnswerDelayMs = milliseconds;
        mSlowMembers = members;
    }

    // colord answers the next `times` calls of `member` (every one for -1) with the error `name`, changing
    // nothing, as when it fails or its policy does not allow the change.
    void failCalls(const QString& member, int times,
                   const QString& name = QStringLiteral("org.freedesktop.ColorManager.Failed"))
    {
        QMutexLocker lock(&mMutex);
        mFailures.insert(member, Failure{times, name});
    }
    // colord answers the next `times` calls of `member` (every one for -1) as done, without an error, yet
    // changes nothing.
    void ignoreCalls(const QString& member, int times)
    {
        QMutexLocker lock(&mMutex);
        mIgnored.insert(member, times);
    }
    void clearFailures()
    {
        QMutexLocker lock(&mMutex);
        mFailures.clear();
        mIgnored.clear();
    }
    // colord does not know the monitor (yet), as before the session's colour daemon registers the screens;
    // its profiles come back with it, as colord keeps them in its database.
    void removeDevice(const QString& outputName)
    {
        QMutexLocker lock(&mMutex);
        mUnknownDevices.insert(outputName, mDevices.take(outputName));
    }
    // colord comes to know the monitor and announces it (DeviceAdded).
    void addDevice(const QString& outputName)
    {
        learnDevice(outputName);
        announceDevice(outputName);
    }
    // colord comes to know the monitor; its announcement is still to come.
    void learnDevice(const QString& outputName)
    {
        QMutexLocker lock(&mMutex);
        mDevices.insert(outputName, mUnknownDevices.take(outputName));
    }
    void announceDevice(const QString& outputName)
    {
        QDBusMessage added = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ColorManager"),
                                                        QStringLiteral("org.freedesktop.ColorManager"),
                                                        QStringLiteral("DeviceAdded"));
        added << QVariant::fromValue(QDBusObjectPath(devicePath(outputName)));
        mBus.send(added);
    }

    // What the desktop had set for the monitor: the files its profiles come from, the default first.
    void setProfiles(const QString& outputName, const QStringList& files)
    {
        QMutexLocker lock(&mMutex);
        mUnknownDevices.remove(outputName);
        QStringList& objects = mDevices[outputName];
        objects.clear();
        for (const QString& file : files)
            objects << profileFor(file);
    }
    // The user makes the file the monitor's default, as with colormgr's device-make-profile-default.
    void makeDefault(const QString& outputName, const QString& file)
    {
        QMutexLocker lock(&mMutex);
        QStringList& objects = mDevices[outputName];
        const QString object = profileFor(file);
        objects.removeOne(object);
        objects.prepend(object);
    }
    // colord no longer knows the file, as when it was deleted from the ICC folder colord watches: it is
    // off every monitor, and a search for it answers NotFound.
    void forget(const QString& file)
    {
        QMutexLocker lock(&mMutex);
        const QString object = mProfiles.key(file);
        mProfiles.remove(object);
        for (QStringList& objects : mDevices)
            objects.removeAll(object);
    }
    // The files of the monitor's profiles as colord lists them, the default first.
    QStringList profiles(const QString& outputName) const
    {
        QMutexLocker lock(&mMutex);
        QStringList files;
        const QStringList objects =
            mDevices.contains(outputName) ? mDevices.value(outputName) : mUnknownDevices.value(outputName);
        for (const QString& object : objects)
            files << mProfiles.value(object);
        return files;
    }
    // "" when the monitor has no profile.
    QString defaultProfile(const QString& outputName) const
    {
        const QStringList files = profiles(outputName);
        return files.isEmpty() ? QString() : files.first();
    }
    // Slow calls taken up and not answered yet: what they change is done when they are answered, also
    // for a caller that is gone by then.
    int pendingAnswers() const { return mPendingAnswers; }
    QStringList calls() const
    {
        QMutexLocker lock(&mMutex);
        return mCalls;
    }

private:
    class Handler : public QDBusVirtualObject
    {
    public:
        explicit Handler(ColorManagerStandIn& owner) : mOwner(owner) {}
        QString introspect(const QString&) const override { return QString(); }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
        {
            // A slow colord takes the call up and answers it later, from the stand-in's thread: the caller's
            // wait is what is tested.
            if (const int delay = mOwner.answerDelay(message.member())) {
                ++mOwner.mPendingAnswers;
                QTimer::singleShot(delay, this, [this, message, connection] {
                    connection.send(mOwner.answer(message));
                    --mOwner.mPendingAnswers;
                });
                return true;
            }
            connection.send(mOwner.answer(message));
            return true;
        }

    private:
        ColorManagerStandIn& mOwner;
    };

    static QString devicePath(const QString& outputName)
    {
        return QStringLiteral("/org/freedesktop/ColorManager/devices/xrandr_") +
               QString::fromLatin1(outputName.toLatin1().toHex());
    }

    // The profile object of the file, made when colord does not know it yet. Under the mutex.
    QString profileFor(const QString& file)
    {
        const QString known = mProfiles.key(file);
        if (!known.isEmpty())
            return known;
        const QString object =
            QStringLiteral("/org/freedesktop/ColorManager/profiles/p%1").arg(++mProfilesMade);
        mProfiles.insert(object, file);
        return object;
    }

    QDBusMessage answer(const QDBusMessage& message)
    {
        QMutexLocker lock(&mMutex);
        const QList<QVariant> arguments = message.arguments();
        const auto text = [&arguments](int at) {
            return at < arguments.size() ? arguments.at(at).toString() : QString();
        };
        const auto object = [&arguments](int at) {
            return at < arguments.size() ? arguments.at(at).value<QDBusObjectPath>().path() : QString();
        };
        const QString member = message.member();
        const QString path = message.path();
        QString outputName;
        for (auto it = mDevices.cbegin(); it != mDevices.cend(); ++it) {
            if (devicePath(it.key()) == path)
                outputName = it.key();
        }
        const auto notFound = [&message](const QString& what) {
            return message.createErrorReply(QStringLiteral("org.freedesktop.ColorManager.NotFound"), what);
        };
        auto failure = mFailures.find(member);
        if (failure != mFailures.end() && failure->times != 0) {
            if (failure->times > 0)
                --failure->times;
            mCalls << QStringLiteral("%1 answered %2").arg(member, failure->name);
            return message.createErrorReply(failure->name, QStringLiteral("refused"));
        }
        auto ignored = mIgnored.find(member);
        if (ignored != mIgnored.end() && ignored.value() != 0) {
            if (ignored.value() > 0)
                --ignored.value();
            mCalls << QStringLiteral("%1 ignored").arg(member);
            return message.createReply();
        }

        if (member == QLatin1String("Get")) {
            if (text(1) == QLatin1String("Profiles") && !outputName.isEmpty()) {
                QList<QDBusObjectPath> objects;
                for (const QString& profile : mDevices.value(outputName))
                    objects << QDBusObjectPath(profile);
                return message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(objects))));
            }
            if (text(1) == QLatin1String("Filename") && mProfiles.contains(path))
                return message.createReply(QVariant::fromValue(QDBusVariant(mProfiles.value(path))));
            return notFound(QStringLiteral("no such property"));
        }
        if (member == QLatin1String("FindDeviceByProperty")) {
            mCalls << QStringLiteral("FindDeviceByProperty %1 %2").arg(text(0), text(1));
            if (text(0) == QLatin1String("XRANDR_name") && mDevices.contains(text(1)))
                return message.createReply(QVariant::fromValue(QDBusObjectPath(devicePath(text(1)))));
            return notFound(QStringLiteral("no such device"));
        }
        if (member == QLatin1String("FindProfileByFilename")) {
            mCalls << QStringLiteral("FindProfileByFilename %1").arg(text(0));
            const QString known = mProfiles.key(text(0));
            if (known.isEmpty())
                return notFound(QStringLiteral("no such profile"));
            return message.createReply(QVariant::fromValue(QDBusObjectPath(known)));
        }
        if (member == QLatin1String("CreateProfile")) {
            const QString file =
                arguments.size() > 2
                    ? qdbus_cast<QMap<QString, QString>>(arguments.at(2)).value(QStringLiteral("Filename"))
                    : QString();
            mCalls << QStringLiteral("CreateProfile %1").arg(file);
            return message.createReply(QVariant::fromValue(QDBusObjectPath(profileFor(file))));
        }
        if (outputName.isEmpty() ||
            !mProfiles.contains(object(member == QLatin1String("AddProfile") ? 1 : 0)))
            return notFound(QStringLiteral("no such device or profile"));
        QStringList& onDevice = mDevices[outputName];
        if (member == QLatin1String("AddProfile")) {
            const QString profile = object(1);
            mCalls
                << QStringLiteral("AddProfile %1 %2 %3").arg(outputName, text(0), mProfiles.value(profile));
            if (onDevice.contains(profile))
                return message.createErrorReply(QStringLiteral("org.freedesktop.ColorManager.AlreadyExists"),
                                                QStringLiteral("the device has the profile"));
            if (text(0) == QLatin1String("hard"))
                onDevice.prepend(profile);
            else
                onDevice.append(profile);
            return message.createReply();
        }
        const QString profile = object(0);
        if (member == QLatin1String("MakeProfileDefault") || member == QLatin1String("RemoveProfile")) {
            mCalls << QStringLiteral("%1 %2 %3").arg(member, outputName, mProfiles.value(profile));
            if (!onDevice.removeOne(profile))
                return notFound(QStringLiteral("the device does not have the profile"));
            if (member == QLatin1String("MakeProfileDefault"))
                onDevice.prepend(profile);
            return message.createReply();
        }
        return message.createErrorReply(QDBusError::UnknownMethod, member);
    }

    int answerDelay(const QString& member) const
    {
        QMutexLocker lock(&mMutex);
        return mSlowMembers.isEmpty() || mSlowMembers.contains(member) ? mAnswerDelayMs : 0;
    }

    struct Failure
    {
        int times = 0;
        QString name;
    };

    mutable QMutex mMutex;
    QMap<QString, Failure> mFailures;
    QMap<QString, int> mIgnored;
    // Monitors colord does not know now, with the profiles they come back with.
    QMap<QString, QStringList> mUnknownDevices;
    int mAnswerDelayMs = 0;
    QStringList mSlowMembers;
    // Connector name to profile objects, the default first; profile object to file.
    QMap<QString, QStringList> mDevices;
    QMap<QString, QString> mProfiles;
    // Object names are never used twice, also after a profile is forgotten.
    int mProfilesMade = 0;
    QStringList mCalls;
    std::atomic<int> mPendingAnswers{0};
    QDBusConnection mBus;
    QThread mThread;
    std::unique_ptr<Handler> mHandler;
    bool mServing = false;
};
