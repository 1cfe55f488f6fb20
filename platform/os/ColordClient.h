#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The colour manager colord (org.freedesktop.ColorManager, on the system bus of a desktop session):
// tells it which profile a monitor uses, and asks which one it has. Monitors are found by their RandR
// connector name. Every call waits at most a short time; an absent bus or service only answers so.
class ColordClient
{
public:
    enum Status
    {
        Success = 0,
        NoBus = 1,      // no bus to talk to
        NoService = 2,  // colord does not run
        NoDevice = 3,   // colord does not know the monitor
        NoProfile = 4,  // the monitor has no profile
        CallFailed = 5, // colord answered with an error
        NoAnswer = 6    // colord did not answer in time
    };

    static const char* const SERVICE;
    static const char* const PATH;
    static const char* const INTERFACE;
    static const char* const DEVICE_INTERFACE;
    static const char* const PROFILE_INTERFACE;

    explicit ColordClient(const QDBusConnection& bus);

    // Whether the program runs in a desktop session whose colour manager should hear about its
    // monitors (X11 or Wayland); offscreen and other headless runs do not tell colord anything.
    static bool isDesktopSession();

    // Makes the profile file the monitor's default profile, registering the file with colord first.
    Status makeDefault(const QString& outputName, const QString& profilePath);
    // colord's object of the monitor's device.
    Status device(const QString& outputName, QString& devicePath) const
    {
        return findDevice(outputName, devicePath);
    }
    // The file of the monitor's default profile.
    Status defaultProfile(const QString& outputName, QString& profilePath);
    // The files of the monitor's profiles, the default first (none is Success).
    Status profiles(const QString& outputName, QStringList& files);
    // Takes every profile whose file `pick` chooses off the monitor (colord forgets that the monitor
    // uses it, also for later logins); the next one left becomes its default. Success when none is picked.
    Status removeProfiles(const QString& outputName, const std::function<bool(const QString&)>& pick);

    // colord did not answer (not running, no answer in time): it still has what it had before. An error
    // is an answer. Without a bus there is no colord to tell.
    static bool unanswered(Status status) { return status == NoService || status == NoAnswer; }
    // The bus can start colord: it is installed, though it may not run now.
    bool isInstalled() const;
    // What colord answered to the last call that failed ("RemoveProfile: <error name>: <message>"), for
    // the log; "" when none failed.
    QString lastError() const { return mLastError; }

private:
    struct DeviceProfile
    {
        QString object;
        QString fileName;
    };

    Status check() const;
    // The status of a failed call (`otherwise` unless colord is gone or too slow), noted for lastError().
    Status failed(const QString& method, const QDBusError& error, Status otherwise) const;
    Status findDevice(const QString& outputName, QString& devicePath) const;
    // The monitor's device and its profiles, the default first.
    Status deviceProfiles(const QString& outputName, QString& devicePath,
                          QList<DeviceProfile>& profiles) const;

    QDBusConnection mBus;
    mutable QString mLastError;
};
