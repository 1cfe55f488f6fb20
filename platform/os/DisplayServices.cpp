#include "DisplayServices.h"

#include "ActiveDisplayProfiles.h"
#include "ColordClient.h"
#include "DisplayEnumerator.h"
#include "IccProfileFolder.h"
#include "RandrSession.h"
#include "VideoLutSinkRegistry.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <functional>
#include <utility>

const char* const DisplayServices::LINEAR_PROFILE_NAME = "Varnholt_LinearProfile.icc";

namespace {

bool isLinearProfile(const QString& path)
{
    return QFileInfo(path).fileName() == QLatin1String(DisplayServices::LINEAR_PROFILE_NAME);
}

bool entryAt(int index, DisplayEntry& entry, DisplayServices::Status* status)
{
    DisplayServices::Status listStatus = DisplayServices::Success;
    const QList<DisplayEntry> entries = DisplayServices::displays(&listStatus);
    if (index < 0 || index >= entries.size()) {
        if (status)
            *status = entries.isEmpty() ? DisplayServices::NoDisplays : DisplayServices::BadIndex;
        return false;
    }
    entry = entries.at(index);
    return true;
}

// Per screen index: the profile colord has not heard of yet.
QHash<int, QString>& colordBacklog()
{
    static QHash<int, QString> backlog;
    return backlog;
}

// A colord that did not answer is let be for a while: every call would wait as long again, once per screen
// of a put-back that has to end within the termination grace.
constexpr qint64 ColordRestMs = 10000;

QElapsedTimer& colordSilence()
{
    static QElapsedTimer silence;
    return silence;
}

// Talks to colord unless it rests after an earlier silence; false when it did not answer `talk` (an error
// is an answer), or rests. A system without colord has nothing to tell it, now or later.
bool talkToColord(const std::function<ColordClient::Status(ColordClient&)>& talk)
{
    if (colordSilence().isValid() && colordSilence().elapsed() < ColordRestMs)
        return false;
    ColordClient colord(QDBusConnection::systemBus());
    const ColordClient::Status status = talk(colord);
    if (status == ColordClient::NoAnswer)
        colordSilence().start();
    else
        colordSilence().invalidate();
    return !ColordClient::unanswered(status) || (status == ColordClient::NoService && !colord.isInstalled());
}

// What colord has still to hear for the screen: nothing once it answered.
void noteColordAnswer(int index, bool answered, const QString& profilePath)
{
    // The linear profile is only ever the run's: what the screen gets after it is what colord must hear.
    if (answered)
        colordBacklog().remove(index);
    else if (!isLinearProfile(profilePath))
        colordBacklog().insert(index, profilePath);
}

// `dropped`: a profile that goes off the monitor as well as the linear one, when `profilePath` is "".
bool tellColordFor(const DisplayEntry& entry, const QString& profilePath, const QString& dropped)
{
    if (!ColordClient::isDesktopSession())
        return true;
    const bool told = talkToColord([&](ColordClient& colord) {
        const ColordClient::Status made =
            profilePath.isEmpty() ? ColordClient::Success : colord.makeDefault(entry.outputName, profilePath);
        if (isLinearProfile(profilePath) || ColordClient::unanswered(made))
            return made;
        // An error is an answer: the linear profile goes all the same.
        const ColordClient::Status removed =
            colord.removeProfiles(entry.outputName, [&dropped](const QString& path) {
                return isLinearProfile(path) || (!dropped.isEmpty() && path == dropped);
            });
        return removed == ColordClient::Success ? made : removed;
    });
    noteColordAnswer(entry.index, told, profilePath);
    return told;
}

AtomicFile::Result& installFailure()
{
    static AtomicFile::Result failure;
    return failure;
}

// The identity ramps: 256 entries per channel, 0 to 65535.
QVector<quint16> identityLut()
{
    QVector<quint16> values(3 * 256);
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i)
            values[channel * 256 + i] = static_cast<quint16>(i * 257);
    }
    return values;
}

} // namespace

QList<DisplayEntry> DisplayServices::displays(Status* status)
{
    bool mirrored = false;
    const QList<DisplayEntry> entries = DisplayEnumerator::displays(&mirrored);
    if (status)
        *status = entries.isEmpty() ? NoDisplays : (mirrored ? Mirrored : Success);
    return entries;
}

int DisplayServices::mainDisplayIndex()
{
    const QList<DisplayEntry> entries = displays(nullptr);
    for (const DisplayEntry& entry : entries) {
        if (entry.isMain)
            return entry.index;
    }
    return entries.isEmpty() ? -1 : 0;
}

QString DisplayServices::activeProfilePath(int index, Status* status)
{
    DisplayEntry entry;
    if (!entryAt(index, entry, status))
        return QString();
    QString path = ActiveDisplayProfiles::profile(entry.key());
    if (path.isEmpty() && ColordClient::isDesktopSession()) {
        ColordClient colord(QDBusConnection::systemBus());
        if (colord.defaultProfile(entry.outputName, path) != ColordClient::Success ||
            !QFileInfo(path).isFile() || isLinearProfile(path))
            path.clear();
    }
    if (status)
        *status = path.isEmpty() ? NoProfile : Success;
    return path;
}

AtomicFile::Result DisplayServices::takeInstallFailure()
{
    return std::exchange(installFailure(), AtomicFile::Result());
}

void DisplayServices::dropLinearProfileCopy()
{
    const QStringList remembered = ActiveDisplayProfiles::profiles();
    if (std::none_of(remembered.cbegin(), remembered.cend(), isLinearProfile))
        QFile::remove(IccProfileFolder::path() + QLatin1String(LINEAR_PROFILE_NAME));
}

DisplayServices::Status DisplayServices::activeProfileDataForId(quint32 id, QByteArray& data)
{
    const QList<DisplayEntry> entries = displays(nullptr);
    for (const DisplayEntry& entry : entries) {
        if (entry.id != id)
            continue;
        Status status = Success;
        const QString path = activeProfilePath(entry.index, &status);
        if (status == Success)
            return IccProfileFolder::readProfile(path, data) ? Success : BadProfile;
        // A profile another program set on the X11 screen.
        if (std::unique_ptr<RandrSession> session = RandrSession::open()) {
            const QByteArray atomData = session->rootProperty(iccProfileAtom(entry.index));
            if (!atomData.isEmpty()) {
                data = atomData;
                return Success;
            }
        }
        return NoProfile;
    }
    return BadIndex;
}

DisplayServices::Status DisplayServices::installAndActivate(const QString& path, int index,
                                                            QString* installed)
{
    DisplayEntry entry;
    Status status = Success;
    if (!entryAt(index, entry, &status))
        return status;
    if (!QFileInfo(path).isFile())
        return FileMissing;
    QByteArray data;
    if (!IccProfileFolder::readProfile(path, data))
        return BadProfile;
    QString destination;
    installFailure() = AtomicFile::Result();
    // The linear profile's copy is only ever the program's own; any other file of a profile's name is left
    // as it is.
    const bool copied = IccProfileFolder::install(path, destination, isLinearProfile(path));
    const bool done = copied && ActiveDisplayProfiles::remember(entry.key(), destination);
    if (!done) {
        installFailure() = AtomicFile::takeFailure(copied ? ActiveDisplayProfiles::storeFile() : destination);
    }
    // The linear profile's copy stays only for a monitor that runs it.
    dropLinearProfileCopy();
    if (!done)
        return InstallFailed;
    if (installed)
        *installed = destination;

    // The screen's own way, where X11 runs.
    if (std::unique_ptr<RandrSession> session = RandrSession::open())
        session->setRootProperty(iccProfileAtom(index), data);
    return Success;
}

DisplayServices::Status DisplayServices::removeProfile(int index)
{
    DisplayEntry entry;
    Status status = Success;
    if (!entryAt(index, entry, &status))
        return status;
    const QString remembered = ActiveDisplayProfiles::profile(entry.key());
    installFailure() = AtomicFile::Result();
    if (!ActiveDisplayProfiles::remember(entry.key(), QString())) {
        installFailure() = AtomicFile::takeFailure(ActiveDisplayProfiles::storeFile());
        return InstallFailed;
    }
    dropLinearProfileCopy();
    if (std::unique_ptr<RandrSession> session = RandrSession::open())
        session->removeRootProperty(iccProfileAtom(index));
    // Where nothing takes a LUT there is none to put right.
    resetVideoLut(index);
    // The screen first, colord last: a colord that is slow to answer does not keep the screen linear.
    // What the program made the monitor's default in colord goes, or colord gives it back at the next
    // login; a profile the desktop set stays.
    tellColordFor(entry, QString(), remembered);
    return Success;
}

bool DisplayServices::tellColord(int index, const QString& profilePath)
{
    DisplayEntry entry;
    if (!entryAt(index, entry, nullptr))
        return false;
    return tellColordFor(entry, profilePath, QString());
}

DisplayServices::ColordPutBack DisplayServices::putBackInColord(int index, const QString& profilePath,
                                                                QString* colordDefault)
{
    DisplayEntry entry;
    if (!entryAt(index, entry, nullptr))
        return ColordAway;
    if (!ColordClient::isDesktopSession()) {
        noteColordAnswer(index, true, profilePath);
        return ColordTook;
    }
    ColordPutBack result = ColordTook;
    QString now;
    const bool answered = talkToColord([&](ColordClient& colord) {
        const ColordClient::Status found = colord.defaultProfile(entry.outputName, now);
        // Without the monitor colord has nothing to hear.
        if (ColordClient::unanswered(found) || found == ColordClient::NoDevice ||
            found == ColordClient::NoBus)
            return found;
        // The original only where the run's linear profile is still the default: a default chosen since
        // stays.
        const bool linear = found == ColordClient::Success && isLinearProfile(now);
        if (found != ColordClient::CallFailed && !linear && now != profilePath)
            result = ColordKeptChoice;
        ColordClient::Status status = found == ColordClient::CallFailed ? found : ColordClient::Success;
        if (linear && !profilePath.isEmpty())
            status = colord.makeDefault(entry.outputName, profilePath);
        if (!ColordClient::unanswered(status)) {
            // An error is an answer: the linear profile goes all the same.
            const ColordClient::Status removed = colord.removeProfiles(entry.outputName, isLinearProfile);
            if (status == ColordClient::Success || ColordClient::unanswered(removed))
                status = removed;
        }
        if (status == ColordClient::CallFailed)
            result = ColordRefused;
        if (ColordClient::unanswered(status))
            return status;
        if (colord.defaultProfile(entry.outputName, now) != ColordClient::Success)
            now.clear();
        return ColordClient::Success;
    });
    noteColordAnswer(index, answered, profilePath);
    if (colordDefault)
        *colordDefault = now;
    return answered ? result : ColordAway;
}

bool DisplayServices::colordWaits(int index, QString* profilePath)
{
    const auto found = colordBacklog().constFind(index);
    if (found == colordBacklog().constEnd())
        return false;
    if (profilePath)
        *profilePath = found.value();
    return true;
}

DisplayServices::Status DisplayServices::setProfileAtom(int index, const QString& path)
{
    DisplayEntry entry;
    Status status = Success;
    if (!entryAt(index, entry, &status))
        return status;
    QByteArray data;
    if (!path.isEmpty() && !IccProfileFolder::readProfile(path, data))
        return BadProfile;
    if (std::unique_ptr<RandrSession> session = RandrSession::open()) {
        if (data.isEmpty())
            session->removeRootProperty(iccProfileAtom(index));
        else
            session->setRootProperty(iccProfileAtom(index), data);
    }
    return Success;
}

DisplayServices::Status DisplayServices::videoLut(int index, QVector<quint16>& values)
{
    DisplayEntry entry;
    Status status = Success;
    if (!entryAt(index, entry, &status))
        return status;
    QVector<quint16> ramps[3];
    bool read = false;
    if (std::shared_ptr<IVideoLutSink> sink = VideoLutSinkRegistry::sink()) {
        read = sink->videoLut(index, ramps[0], ramps[1], ramps[2]);
    } else if (entry.crtcId != 0) {
        if (std::unique_ptr<RandrSession> session = RandrSession::open())
            read = session->gamma(entry.crtcId, ramps[0], ramps[1], ramps[2]);
    } else {
        return NotAvailable;
    }
    if (!read)
        return NotAvailable;
    if (ramps[0].size() < 2 || ramps[0].size() != ramps[1].size() || ramps[0].size() != ramps[2].size())
        return BadLut;
    values = ramps[0] + ramps[1] + ramps[2];
    return Success;
}

DisplayServices::Status DisplayServices::setVideoLut(int index, const QVector<quint16>& values)
{
    if (values.size() < 6 || values.size() % 3 != 0)
        return BadLut;
    DisplayEntry entry;
    Status status = Success;
    if (!entryAt(index, entry, &status))
        return status;
    const qsizetype size = values.size() / 3;
    const QVector<quint16> red = values.mid(0, size);
    const QVector<quint16> green = values.mid(size, size);
    const QVector<quint16> blue = values.mid(2 * size, size);
    if (std::shared_ptr<IVideoLutSink> sink = VideoLutSinkRegistry::sink())
        return sink->setVideoLut(index, red, green, blue) ? Success : NotAvailable;
    if (entry.crtcId != 0) {
        if (std::unique_ptr<RandrSession> session = RandrSession::open())
            return session->setGamma(entry.crtcId, red, green, blue) ? Success : NotAvailable;
    }
    return NotAvailable;
}

DisplayServices::Status DisplayServices::resetVideoLut(int index)
{
    if (std::shared_ptr<IVideoLutSink> sink = VideoLutSinkRegistry::sink()) {
        DisplayEntry entry;
        Status status = Success;
        if (!entryAt(index, entry, &status))
            return status;
        return sink->resetVideoLut(index) ? Success : NotAvailable;
    }
    return setVideoLut(index, identityLut());
}

QByteArray DisplayServices::iccProfileAtom(int index)
{
    return index == 0 ? QByteArrayLiteral("_ICC_PROFILE")
                      : QByteArrayLiteral("_ICC_PROFILE_") + QByteArray::number(index);
}
