#include "DisplayRecovery.h"

#include "ColordDeviceWatch.h"
#include "DisplayProfileKeeper.h"
#include "DisplayProfileManager.h"
#include "DisplayRecoveryNotice.h"
#include "DisplayRecoveryRecord.h"
#include "DisplayServices.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "RandrSession.h"
#include "SourceLocation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace {

Logger* mainLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

void logColordWaits(int index)
{
    mainLog()->message(
        QStringLiteral("colord does not answer; display index %1 is put back there at a later start.")
            .arg(index));
}

// What colord's default for the monitor is now, for the log.
QString colordNow(int index, const QString& colordDefault)
{
    if (colordDefault.isEmpty())
        return QStringLiteral("Display index %1 has no profile in colord now.").arg(index);
    if (DisplayProfileKeeper::isLinearProfile(colordDefault))
        return QStringLiteral("colord still has the linear profile for display index %1.").arg(index);
    return QStringLiteral("Display index %1 has %2 as its default in colord now.")
        .arg(QString::number(index), colordDefault);
}

void logColordRefused(int index, const QString& answer, const QString& colordDefault)
{
    mainLog()->message(
        QStringLiteral("colord did not put display index %1 back (%2); it is tried again at the "
                       "next start. %3")
            .arg(QString::number(index), answer, colordNow(index, colordDefault)));
}

void logColordNoDevice(int index)
{
    mainLog()->message(
        QStringLiteral(
            "colord does not know display index %1 yet; it is put back there once colord knows it.")
            .arg(index));
}

// Logs what colord made of what it did not hear while it was away, or did not take; false when it still has
// to hear.
bool heardInColord(int index, const QString& original, const DisplayServices::ColordOutcome& outcome)
{
    const QString& colordDefault = outcome.colordDefault;
    switch (outcome.putBack) {
    case DisplayServices::ColordTook:
        mainLog()->message(QStringLiteral("colord has the profile of display index %1 back.").arg(index));
        return true;
    case DisplayServices::ColordKeptChoice:
        mainLog()->message(
            QStringLiteral("colord's default for display index %1 was changed since an interrupted "
                           "calibration left the linear profile there; that choice stays. %2")
                .arg(QString::number(index), colordNow(index, colordDefault)));
        return true;
    case DisplayServices::ColordRefused: {
        if (!outcome.settled) {
            logColordRefused(index, outcome.answer, colordDefault);
            return false;
        }
        const QString what =
            original.isEmpty()
                ? QStringLiteral("colord answered with an error for display index %1.").arg(index)
            : QFileInfo::exists(original)
                ? QStringLiteral(
                      "colord did not take %1 back for display index %2 (it answered with an error).")
                      .arg(original, QString::number(index))
                : QStringLiteral(
                      "colord does not know %1, the profile of display index %2 before an interrupted "
                      "calibration, and its file is gone.")
                      .arg(original, QString::number(index));
        const QString linearOff =
            DisplayProfileKeeper::isLinearProfile(colordDefault)
                ? QString()
                : QStringLiteral(" Only the linear profile was taken off the monitor there.");
        mainLog()->message(what + linearOff + QLatin1Char(' ') + colordNow(index, colordDefault));
        return true;
    }
    case DisplayServices::ColordNoDevice:
        logColordNoDevice(index);
        return false;
    case DisplayServices::ColordAway:
        break;
    }
    logColordWaits(index);
    return false;
}

// colord refused at an earlier start and was left listing nothing for the monitor: an empty list then is
// the program's doing, not the user's choice.
bool colordLeftNothing(const DisplayRecoveryRecord::Entry& entry)
{
    return entry.colordAttempts > 0 && entry.colordLeft.isEmpty();
}

// Tells colord what it did not hear while it was away, or did not take; false when it still has to hear.
bool putBackInColord(const DisplayRecoveryRecord::Entry& entry, int index,
                     DisplayServices::ColordOutcome& outcome)
{
    outcome = DisplayServices::putBackInColord(index, entry.originalProfile, entry.colordLeft,
                                               colordLeftNothing(entry));
    return heardInColord(index, entry.originalProfile, outcome);
}

// Starts at which colord answered but did not list what it should before the user is told what is left
// there: one refusal may pass, several are the user's to put right.
constexpr int ColordAttemptsBeforeNotice = 3;

// The record's entry for what colord still has to hear for the display after this start. `refused`: colord
// answered but does not list what it should; such starts are counted, also across the calibrations between
// them, and the user is told once, after several, what is left there: the linear profile (`linearListed`),
// or only the display's own profile not given back.
DisplayRecoveryRecord::Entry stillInColord(const DisplayRecoveryRecord::Entry& entry, int index,
                                           const QString& profile, bool refused, const QString& colordDefault,
                                           bool linearListed, const DisplayEntry& display,
                                           DisplayRecoveryNotice::Notice& notice)
{
    DisplayRecoveryRecord::Entry waiting =
        DisplayRecoveryRecord::colordEntry(entry.displayKey, index, entry.connector, profile);
    waiting.colordAttempts = entry.colordAttempts;
    waiting.colordLeft = entry.colordLeft;
    if (refused) {
        waiting.colordLeft = colordDefault;
        if (++waiting.colordAttempts == ColordAttemptsBeforeNotice) {
            notice.found = true;
            if (linearListed || profile.isEmpty()) {
                notice.displaysLeftInColord << display.name;
                notice.linearProfileName = QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME);
            } else {
                notice.displaysNotGivenBackInColord << display.name;
                if (!notice.profilesNotGivenBack.contains(QFileInfo(profile).fileName()))
                    notice.profilesNotGivenBack << QFileInfo(profile).fileName();
            }
        }
    }
    return waiting;
}

// Gives colord what waits on record for it when it announces a device, off the GUI thread: colord may take
// seconds to answer each call. Only a monitor the record waits for is asked about, and nothing more once
// colord's device for it is not the one announced. One talk at a time; devices announced meanwhile are
// looked at after it.
class ColordRetry : public QObject
{
public:
    explicit ColordRetry(QObject* parent) : QObject(parent) {}

    void onDeviceAdded(const QString& device)
    {
        if (mTalking) {
            if (!mAnnounced.contains(device))
                mAnnounced << device;
            return;
        }
        const DisplayRecoveryRecord::Contents record = DisplayRecoveryRecord::load();
        if (record.damaged)
            return;
        const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
        QList<DisplayServices::ColordRequest> requests;
        for (const DisplayRecoveryRecord::Entry& entry : record.entries) {
            const int index = DisplayRecoveryRecord::displayFor(entry, displays);
            DisplayServices::ColordRequest request;
            DisplayServices::ColordOutcome outcome;
            if (!entry.colordWaits || index < 0 ||
                !DisplayServices::colordRequest(index, entry.originalProfile, entry.colordLeft, request,
                                                outcome))
                continue;
            request.leftNothing = colordLeftNothing(entry);
            request.announced = device;
            requests << request;
        }
        if (requests.isEmpty())
            return;
        mTalking = true;
        QThreadPool::globalInstance()->start([this, requests] {
            QList<DisplayServices::ColordTalk> talks;
            for (const DisplayServices::ColordRequest& request : requests)
                talks << DisplayServices::talkPutBack(request);
            // The application waits for its thread pool before its objects go.
            QMetaObject::invokeMethod(
                this, [this, requests, talks] { take(requests, talks); }, Qt::QueuedConnection);
        });
    }

private:
    void take(const QList<DisplayServices::ColordRequest>& requests,
              const QList<DisplayServices::ColordTalk>& talks)
    {
        mTalking = false;
        const DisplayRecoveryRecord::Contents record = DisplayRecoveryRecord::load();
        QList<DisplayRecoveryRecord::Entry> waiting = record.entries;
        bool changed = false;
        const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
        for (qsizetype at = 0; at < requests.size(); ++at) {
            const DisplayServices::ColordRequest& request = requests.at(at);
            if (talks.at(at).otherDevice)
                continue;
            const DisplayServices::ColordOutcome outcome =
                DisplayServices::takePutBack(request, talks.at(at));
            if (!heardInColord(request.index, request.profilePath, outcome))
                continue;
            // Only the entry that still waits for colord with what it was told: a run may have taken the
            // display over meanwhile.
            const auto told = [&](const DisplayRecoveryRecord::Entry& entry) {
                return entry.colordWaits && entry.originalProfile == request.profilePath &&
                       DisplayRecoveryRecord::displayFor(entry, displays) == request.index;
            };
            changed = waiting.removeIf(told) > 0 || changed;
        }
        QString reason;
        if (changed && !record.damaged && !DisplayRecoveryRecord::write(waiting, &reason))
            mainLog()->error(TANDREL_SOURCE_LOCATION,
                             QStringLiteral("The display recovery record cannot be written: %1").arg(reason));
        if (!mAnnounced.isEmpty())
            onDeviceAdded(mAnnounced.takeFirst());
    }

    bool mTalking = false;
    QStringList mAnnounced;
};

// Hears colord announce a monitor while an entry waits for colord to know its display.
void watchColordDevices()
{
    static QPointer<ColordDeviceWatch> watch;
    if (watch || !QCoreApplication::instance())
        return;
    watch = new ColordDeviceWatch(QCoreApplication::instance());
    auto* retry = new ColordRetry(watch);
    QObject::connect(watch, &ColordDeviceWatch::sgDeviceAdded, retry, &ColordRetry::onDeviceAdded);
}

// What the screen's profile atom holds; empty for none, or without X11.
QByteArray screenAtom(int index)
{
    std::unique_ptr<RandrSession> session = RandrSession::open();
    return session ? session->rootProperty(DisplayServices::iccProfileAtom(index)) : QByteArray();
}

// An original only the screen's profile atom held, which the X server did not take back: it never will, so
// it is not tried again at every start.
bool atomRefused(int index, const DisplayRecoveryRecord::Entry& entry)
{
    if (!entry.originalProfile.isEmpty() || entry.originalData.isEmpty() || !RandrSession::open())
        return false;
    return screenAtom(index) != entry.originalData;
}

// A folder in the record's place stays there (it may hold anything) and no record can be written, so
// every start finds it: the user hears of it once, at the first start that finds it there. The settings
// remember that, as nothing can be written in the record's place.
const QString FolderToldKey = QStringLiteral("DisplayRecovery/folderToldAbout");

bool folderInRecordsPlace()
{
    const QFileInfo info(DisplayRecoveryRecord::storeFile());
    return info.isDir() && !info.isSymLink();
}

// Without the record nobody knows what the displays ran before: a display left linear gets no profile,
// which is nearer to the user's own than measuring curves, and the user is told.
void recoverWithoutRecord(const QString& problem)
{
    const QString aside = DisplayRecoveryRecord::setAside();
    mainLog()->error(
        TANDREL_SOURCE_LOCATION,
        aside.isEmpty()
            ? QStringLiteral("The display recovery record of an interrupted calibration could not "
                             "be read: %1")
                  .arg(problem)
            : QStringLiteral("The display recovery record of an interrupted calibration could not "
                             "be read: %1 It was set aside as %2.")
                  .arg(problem, aside));
    DisplayRecoveryNotice::Notice notice;
    notice.found = true;
    const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
    for (const DisplayEntry& display : displays) {
        if (!DisplayServices::runsLinearProfile(display.index))
            continue;
        if (DisplayServices::removeProfile(display.index) != DisplayServices::Success) {
            mainLog()->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("Display index %1 left linear by an interrupted calibration could "
                               "not be given no profile.")
                    .arg(display.index));
            continue;
        }
        mainLog()->message(QStringLiteral("Display index %1 left linear by an interrupted calibration has no "
                                          "profile now; what it ran before is not known.")
                               .arg(display.index));
        notice.displaysWithoutProfile << display.name;
    }
    if (aside.isEmpty() && folderInRecordsPlace()) {
        notice.folderInRecordsPlace = DisplayRecoveryRecord::storeFile();
        QSettings settings;
        const bool told = settings.value(FolderToldKey).toString() == notice.folderInRecordsPlace;
        if (told && notice.displaysWithoutProfile.isEmpty())
            return;
        settings.setValue(FolderToldKey, notice.folderInRecordsPlace);
    }
    DisplayRecoveryNotice::post(notice);
}

} // namespace

int DisplayRecovery::restoreLeftBehind()
{
    // A copy an earlier run left behind while no display runs it; one a display still runs goes once the
    // display is put back.
    DisplayServices::dropLinearProfileCopy();
    const DisplayRecoveryRecord::Contents left = DisplayRecoveryRecord::load();
    // A folder taken away: one put there again is told of again.
    if (!folderInRecordsPlace() && QSettings().contains(FolderToldKey))
        QSettings().remove(FolderToldKey);
    if (left.damaged) {
        recoverWithoutRecord(left.problem);
        return 0;
    }
    if (left.entries.isEmpty())
        return 0;
    const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
    QList<DisplayRecoveryRecord::Entry> waiting;
    QList<DisplayRecoveryRecord::Entry> refused;
    DisplayRecoveryNotice::Notice notice;
    bool unknownToColord = false;
    int restored = 0;
    for (const DisplayRecoveryRecord::Entry& entry : left.entries) {
        const int index = DisplayRecoveryRecord::displayFor(entry, displays);
        if (index < 0) {
            mainLog()->message(QStringLiteral("Display %1 left changed by an interrupted calibration is not "
                                              "connected; it is put back at a later start.")
                                   .arg(entry.displayKey));
            waiting << entry;
            continue;
        }
        if (entry.colordWaits) {
            // The display has its profile back; only colord, away or refusing at an earlier start, or not
            // knowing the monitor then, still has the run's.
            DisplayServices::ColordOutcome outcome;
            if (!putBackInColord(entry, index, outcome)) {
                const bool refused = outcome.putBack == DisplayServices::ColordRefused;
                waiting << stillInColord(entry, index, entry.originalProfile, refused, outcome.colordDefault,
                                         outcome.linearListed, displays.at(index), notice);
                unknownToColord = unknownToColord || outcome.putBack == DisplayServices::ColordNoDevice;
            }
            continue;
        }
        // Every profile taken off the monitor in the desktop since, the run's linear one too: no profile is
        // the user's choice, and it stays.
        const bool noneChosen = DisplayServices::colordListsNoProfile(index);
        if (noneChosen)
            mainLog()->message(
                QStringLiteral("colord lists no profile for display index %1 since an interrupted "
                               "calibration; that choice stays.")
                    .arg(index));
        if (!DisplayProfileManager::putBackOriginal(index, noneChosen ? QString() : entry.originalProfile,
                                                    noneChosen ? QByteArray() : entry.originalData,
                                                    entry.originalDataType)) {
            if (!noneChosen && atomRefused(index, entry)) {
                refused << entry;
                notice.found = true;
                notice.originalsNotPutBack << displays.at(index).name;
                continue;
            }
            mainLog()->error(TANDREL_SOURCE_LOCATION,
                             QStringLiteral("Display index %1 left changed by an interrupted calibration "
                                            "could not be put back.")
                                 .arg(index));
            waiting << entry;
            continue;
        }
        QString colordProfile;
        if (DisplayServices::colordWaits(index, &colordProfile)) {
            const DisplayServices::ColordWait wait = DisplayServices::colordWait(index);
            const bool refused = !wait.answer.isEmpty() && !wait.noDevice;
            if (wait.noDevice)
                logColordNoDevice(index);
            else if (refused)
                logColordRefused(index, wait.answer, wait.colordDefault);
            else
                logColordWaits(index);
            waiting << stillInColord(entry, index, colordProfile, refused, wait.colordDefault,
                                     wait.linearListed, displays.at(index), notice);
            unknownToColord = unknownToColord || wait.noDevice;
        }
        const QString now = DisplayServices::activeProfilePath(index, nullptr);
        // An original no file names is back only as the root window's profile atom.
        mainLog()->message(
            !now.isEmpty()
                ? QStringLiteral("Display index %1 left changed by an interrupted calibration runs %2 again.")
                      .arg(QString::number(index), now)
            : noneChosen || entry.originalData.isEmpty()
                ? QStringLiteral("Display index %1 left changed by an interrupted calibration has no profile "
                                 "again.")
                      .arg(index)
                : QStringLiteral("Display index %1 left changed by an interrupted calibration has its "
                                 "original profile back in the root window's profile atom.")
                      .arg(index));
        ++restored;
    }
    if (!refused.isEmpty()) {
        const QString aside = DisplayRecoveryRecord::setAside(refused);
        for (const DisplayRecoveryRecord::Entry& entry : std::as_const(refused)) {
            const int index = DisplayRecoveryRecord::displayFor(entry, displays);
            mainLog()->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral(
                    "Display index %1 left changed by an interrupted calibration could not be put "
                    "back: the X server did not take its original profile (%2 bytes) into the root "
                    "window's profile atom. %3; %4")
                    .arg(QString::number(index), QString::number(entry.originalData.size()),
                         screenAtom(index).isEmpty()
                             ? QStringLiteral("The display has no profile now")
                             : QStringLiteral("Its profile atom holds other data now"),
                         aside.isEmpty() ? QStringLiteral("its original could not be kept aside.")
                                         : QStringLiteral("its original was set aside as %1.").arg(aside)));
        }
    }
    QString reason;
    if (!DisplayRecoveryRecord::write(waiting, &reason))
        mainLog()->error(TANDREL_SOURCE_LOCATION,
                         QStringLiteral("The display recovery record cannot be written: %1").arg(reason));
    if (unknownToColord)
        watchColordDevices();
    if (notice.found)
        DisplayRecoveryNotice::post(notice);
    return restored;
}
