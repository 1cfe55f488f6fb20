#include "DisplayServices.h"

#include "ActiveDisplayProfiles.h"
#include "ColordClient.h"
#include "DisplayEnumerator.h"
#include "IccProfileFolder.h"
#include "RandrSession.h"
#include "VideoLutSinkRegistry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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

// Per screen index: what colord has still to hear.
QHash<int, DisplayServices::ColordWait>& colordBacklog()
{
    static QHash<int, DisplayServices::ColordWait> backlog;
    return backlog;
}

// Screens whose linear profile colord did not take because it did not know the monitor: nothing of the
// run's is there to take off.
QSet<int>& linearNotInColord()
{
    static QSet<int> screens;
    return screens;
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

using ColordTalk = DisplayServices::ColordTalk;

bool sameProfileBytes(const QString& one, const QString& other)
{
    if (QFileInfo(one).size() != QFileInfo(other).size())
        return false;
    QByteArray first;
    QByteArray second;
    return IccProfileFolder::readProfile(one, first) && IccProfileFolder::readProfile(other, second) &&
           first == second;
}

// The file holds a profile of exactly these bytes.
bool holdsBytes(const QString& path, const QByteArray& data)
{
    QByteArray contents;
    return !path.isEmpty() && QFileInfo(path).size() == data.size() &&
           IccProfileFolder::readProfile(path, contents) && contents == data;
}

// The file colord lists for the monitor with the bytes of `profilePath` (the user's own file of a copy in
// the ICC folder), else `profilePath`: colord lists a profile once.
QString listedTwin(const QStringList& listed, const QString& profilePath)
{
    if (profilePath.isEmpty() || listed.contains(profilePath))
        return profilePath;
    for (const QString& file : listed) {
        if (!file.isEmpty() && !isLinearProfile(file) && sameProfileBytes(file, profilePath))
            return file;
    }
    return profilePath;
}

// Brings colord's profiles for the monitor to what they should be: `profilePath` its default (none added
// for "" or a file that is gone), neither the linear profile nor `dropped` on it. With `keepChoice` a
// default that is neither the linear profile, the profile nor `left` (what the program left there before)
// was chosen since and stays, and so does no profile at all unless the program left it so (`leftNothing`).
// What colord lists afterwards decides whether it is settled, not its answers: a refused call leaves it
// waiting.
ColordTalk settleInColord(ColordClient& colord, const QString& outputName, QString profilePath,
                          const QString& dropped, bool keepChoice, const QString& left, bool leftNothing)
{
    ColordTalk talk;
    QStringList listed;
    talk.status = colord.profiles(outputName, listed);
    if (talk.status != ColordClient::Success) {
        talk.answer = colord.lastError();
        talk.settled = talk.status == ColordClient::NoBus;
        return talk;
    }
    if (!profilePath.isEmpty() && !QFileInfo(profilePath).isFile() && !listed.contains(profilePath))
        profilePath.clear();
    profilePath = listedTwin(listed, profilePath);
    const auto offTheMonitor = [&](const QString& path) {
        return path != profilePath && (isLinearProfile(path) || (!dropped.isEmpty() && path == dropped));
    };
    const QString now = listed.value(0);
    // No profile listed at all, not even the run's linear one: the user took every profile off the monitor.
    talk.keptChoice = keepChoice && (listed.isEmpty() ? !profilePath.isEmpty() && !leftNothing
                                                      : !isLinearProfile(now) && now != profilePath &&
                                                            now != left && !offTheMonitor(now));
    QString answers;
    if (!profilePath.isEmpty() && !talk.keptChoice && now != profilePath) {
        const ColordClient::Status made = colord.makeDefault(outputName, profilePath);
        if (ColordClient::unanswered(made)) {
            talk.status = made;
            return talk;
        }
        if (made != ColordClient::Success)
            answers = colord.lastError();
    }
    if (std::any_of(listed.cbegin(), listed.cend(), offTheMonitor)) {
        const ColordClient::Status removed = colord.removeProfiles(outputName, offTheMonitor);
        if (ColordClient::unanswered(removed)) {
            talk.status = removed;
            return talk;
        }
        if (removed != ColordClient::Success)
            answers = colord.lastError();
    }
    talk.status = colord.profiles(outputName, listed);
    if (talk.status != ColordClient::Success) {
        talk.answer = colord.lastError();
        return talk;
    }
    talk.colordDefault = listed.value(0);
    talk.linearListed = std::any_of(listed.cbegin(), listed.cend(), offTheMonitor);
    talk.settled =
        !talk.linearListed && (profilePath.isEmpty() || talk.keptChoice || talk.colordDefault == profilePath);
    if (!talk.settled) {
        talk.status = ColordClient::CallFailed;
        talk.answer =
            !answers.isEmpty() ? answers
            : talk.linearListed
                ? QStringLiteral("it answered without an error but still lists the linear profile")
                : QStringLiteral("it answered without an error but %1 is not its default").arg(profilePath);
    }
    return talk;
}

// What colord has still to hear for the screen after a talk: nothing once it lists what it should.
void noteColordTalk(int index, bool answered, const ColordTalk& talk, const QString& profilePath)
{
    DisplayServices::ColordWait wait;
    wait.profilePath = profilePath;
    if (answered) {
        // No colord, or one that never had the run's linear profile for the monitor: nothing to undo.
        const bool nothingThere =
            talk.status == ColordClient::NoBus || talk.status == ColordClient::NoService ||
            (talk.status == ColordClient::NoDevice && linearNotInColord().contains(index));
        if (talk.settled || nothingThere) {
            colordBacklog().remove(index);
            return;
        }
        wait.colordDefault = talk.colordDefault;
        wait.answer = talk.answer;
        wait.linearListed = talk.linearListed;
        wait.noDevice = talk.status == ColordClient::NoDevice;
    }
    colordBacklog().insert(index, wait);
}

// What colord is to hear while it is held, in the order it was to hear it.
struct HeldColordCall
{
    DisplayEntry entry;
    QString profilePath;
    QString dropped;
};

int& colordHolds()
{
    static int holds = 0;
    return holds;
}

QList<HeldColordCall>& heldColordCalls()
{
    static QList<HeldColordCall> calls;
    return calls;
}

// `dropped`: a profile that goes off the monitor as well as the linear one, when `profilePath` is "".
bool tellColordFor(const DisplayEntry& entry, const QString& profilePath, const QString& dropped)
{
    if (!ColordClient::isDesktopSession())
        return true;
    if (colordHolds() > 0) {
        heldColordCalls().append(HeldColordCall{entry, profilePath, dropped});
        if (!isLinearProfile(profilePath))
            noteColordTalk(entry.index, false, ColordTalk(), profilePath);
        return false;
    }
    if (isLinearProfile(profilePath)) {
        // The linear profile is only ever the run's: nothing waits for it, and what waited before is the
        // run's to settle now. A monitor colord does not know yet may still have an earlier run's linear
        // profile there once it does: what waited for it goes on waiting.
        bool unknown = false;
        const bool told = talkToColord([&](ColordClient& colord) {
            const ColordClient::Status made = colord.makeDefault(entry.outputName, profilePath);
            unknown = made == ColordClient::NoDevice;
            if (unknown && !colordBacklog().contains(entry.index))
                linearNotInColord().insert(entry.index);
            else if (!unknown && !ColordClient::unanswered(made))
                linearNotInColord().remove(entry.index);
            return made;
        });
        if (told && !(unknown && colordBacklog().contains(entry.index)))
            colordBacklog().remove(entry.index);
        return told;
    }
    ColordTalk talk;
    const bool told = talkToColord([&](ColordClient& colord) {
        talk = settleInColord(colord, entry.outputName, profilePath, dropped, false, QString(), false);
        return talk.status;
    });
    noteColordTalk(entry.index, told, talk, profilePath);
    return told;
}

// What the screen has (activeProfilePath); `atomData` gets the bytes of a profile only the screen's atom
// holds.
QString screenProfile(const DisplayEntry& entry, QByteArray* atomData)
{
    // colord knows the monitor: the desktop's choice, also of no profile.
    bool colordKnows = false;
    if (ColordClient::isDesktopSession()) {
        QString colordDefault;
        ColordClient::Status status = ColordClient::NoService;
        talkToColord([&](ColordClient& colord) {
            status = colord.defaultProfile(entry.outputName, colordDefault);
            return status;
        });
        if (status == ColordClient::Success && QFileInfo(colordDefault).isFile() &&
            !isLinearProfile(colordDefault))
            return colordDefault;
        colordKnows = status == ColordClient::Success || status == ColordClient::NoProfile;
    }
    const QString remembered = ActiveDisplayProfiles::profile(entry.key());
    if (std::unique_ptr<RandrSession> session = RandrSession::open()) {
        const QByteArray atom = session->rootProperty(DisplayServices::iccProfileAtom(entry.index));
        if (!atom.isEmpty() && !DisplayServices::isLinearProfileData(atom)) {
            if (holdsBytes(remembered, atom))
                return remembered;
            if (atomData)
                *atomData = atom;
            return QString();
        }
    }
    return colordKnows ? QString() : remembered;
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
    const QString path = screenProfile(entry, nullptr);
    if (status)
        *status = path.isEmpty() ? NoProfile : Success;
    return path;
}

bool DisplayServices::runsLinearProfile(int index)
{
    DisplayEntry entry;
    if (!entryAt(index, entry, nullptr))
        return false;
    if (isLinearProfile(ActiveDisplayProfiles::profile(entry.key())))
        return true;
    if (ColordClient::isDesktopSession()) {
        QString colordDefault;
        talkToColord(
            [&](ColordClient& colord) { return colord.defaultProfile(entry.outputName, colordDefault); });
        if (isLinearProfile(colordDefault))
            return true;
    }
    std::unique_ptr<RandrSession> session = RandrSession::open();
    return session && isLinearProfileData(session->rootProperty(iccProfileAtom(index)));
}

bool DisplayServices::colordListsNoProfile(int index)
{
    DisplayEntry entry;
    if (!entryAt(index, entry, nullptr) || !ColordClient::isDesktopSession())
        return false;
    QStringList listed;
    ColordClient::Status status = ColordClient::NoService;
    talkToColord([&](ColordClient& colord) {
        status = colord.profiles(entry.outputName, listed);
        return status;
    });
    return status == ColordClient::Success && listed.isEmpty();
}

bool DisplayServices::isLinearProfileData(const QByteArray& data)
{
    if (data.isEmpty())
        return false;
    const QString name = QLatin1String(LINEAR_PROFILE_NAME);
    return holdsBytes(QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/") + name, data) ||
           holdsBytes(IccProfileFolder::path() + name, data);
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
        // A profile another program set on the X11 screen has no file.
        QByteArray atomData;
        const QString path = screenProfile(entry, &atomData);
        if (!path.isEmpty())
            return IccProfileFolder::readProfile(path, data) ? Success : BadProfile;
        if (atomData.isEmpty())
            return NoProfile;
        data = atomData;
        return Success;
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

DisplayServices::ColordOutcome DisplayServices::putBackInColord(int index, const QString& profilePath,
                                                                const QString& colordLeft, bool leftNothing)
{
    ColordRequest request;
    ColordOutcome outcome;
    if (!colordRequest(index, profilePath, colordLeft, request, outcome))
        return outcome;
    request.leftNothing = leftNothing;
    return takePutBack(request, talkPutBack(request));
}

bool DisplayServices::colordRequest(int index, const QString& profilePath, const QString& colordLeft,
                                    ColordRequest& request, ColordOutcome& outcome)
{
    outcome = ColordOutcome();
    DisplayEntry entry;
    if (!entryAt(index, entry, nullptr)) {
        outcome.putBack = ColordAway;
        return false;
    }
    if (!ColordClient::isDesktopSession()) {
        colordBacklog().remove(index);
        outcome.settled = true;
        return false;
    }
    request.index = index;
    request.outputName = entry.outputName;
    request.profilePath = profilePath;
    request.colordLeft = colordLeft;
    // A colord let be after a silence is not asked.
    if (colordSilence().isValid() && colordSilence().elapsed() < ColordRestMs) {
        ColordTalk talk;
        talk.answered = false;
        outcome = takePutBack(request, talk);
        return false;
    }
    return true;
}

DisplayServices::ColordTalk DisplayServices::talkPutBack(const ColordRequest& request)
{
    ColordTalk talk;
    ColordClient colord(QDBusConnection::systemBus());
    if (!request.announced.isEmpty()) {
        QString device;
        const ColordClient::Status found = colord.device(request.outputName, device);
        if (found == ColordClient::NoDevice ||
            (found == ColordClient::Success && device != request.announced)) {
            talk.otherDevice = true;
            return talk;
        }
    }
    // The original only where the run's linear profile is still the default: a default chosen since stays.
    talk = settleInColord(colord, request.outputName, request.profilePath, QString(), true,
                          request.colordLeft, request.leftNothing);
    talk.talked = true;
    talk.answered = !ColordClient::unanswered(talk.status) ||
                    (talk.status == ColordClient::NoService && !colord.isInstalled());
    return talk;
}

DisplayServices::ColordOutcome DisplayServices::takePutBack(const ColordRequest& request,
                                                            const ColordTalk& talk)
{
    if (talk.talked) {
        if (talk.status == ColordClient::NoAnswer)
            colordSilence().start();
        else
            colordSilence().invalidate();
    }
    const int index = request.index;
    const bool answered = talk.talked && talk.answered;
    noteColordTalk(index, answered, talk, request.profilePath);
    ColordOutcome outcome;
    outcome.settled = !colordWaits(index);
    outcome.colordDefault = talk.colordDefault;
    outcome.answer = talk.answer;
    outcome.linearListed = talk.linearListed;
    if (!answered)
        outcome.putBack = ColordAway;
    else if (talk.status == ColordClient::NoDevice)
        outcome.putBack = outcome.settled ? ColordTook : ColordNoDevice;
    else if (talk.keptChoice)
        outcome.putBack = ColordKeptChoice;
    else if (!outcome.settled ||
             (!request.profilePath.isEmpty() && talk.colordDefault != request.profilePath &&
              !QFileInfo::exists(request.profilePath)))
        outcome.putBack = ColordRefused;
    return outcome;
}

void DisplayServices::holdColord()
{
    ++colordHolds();
}

void DisplayServices::tellHeldColord()
{
    if (colordHolds() == 0 || --colordHolds() > 0)
        return;
    const QList<HeldColordCall> calls = std::exchange(heldColordCalls(), QList<HeldColordCall>());
    for (const HeldColordCall& call : calls)
        tellColordFor(call.entry, call.profilePath, call.dropped);
}

bool DisplayServices::colordHeld()
{
    return colordHolds() > 0;
}

bool DisplayServices::colordWaits(int index, QString* profilePath)
{
    const auto found = colordBacklog().constFind(index);
    if (found == colordBacklog().constEnd())
        return false;
    if (profilePath)
        *profilePath = found->profilePath;
    return true;
}

DisplayServices::ColordWait DisplayServices::colordWait(int index)
{
    return colordBacklog().value(index);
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
