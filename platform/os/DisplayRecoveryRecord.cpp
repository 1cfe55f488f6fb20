/*
 * Keeps each display's original profile in one JSON file under the user's data folder. entryFor()
 * and colordEntry() build the entries. write() stores them as the record text after size checks,
 * or removes the file when there are none. load() reads them back and marks a file it cannot trust
 * as damaged. displayFor() finds an entry's screen among the current displays, and setAside()
 * moves a damaged record away or keeps entries in a copy of their own.
 */
#include "DisplayRecoveryRecord.h"

#include "AtomicFile.h"
#include "RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString DisplaysKey = QStringLiteral("displays");
const QString KeyKey = QStringLiteral("key");
const QString IndexKey = QStringLiteral("index");
const QString ProfileKey = QStringLiteral("profile");
const QString ConnectorKey = QStringLiteral("connector");
const QString ProfileDataKey = QStringLiteral("profileData");
const QString ColordWaitsKey = QStringLiteral("colordWaits");
const QString ColordAttemptsKey = QStringLiteral("colordAttempts");
const QString ColordLeftKey = QStringLiteral("colordLeft");
const QString ProfileDataTypeKey = QStringLiteral("profileDataType");
const QByteArray Cardinal = QByteArrayLiteral("CARDINAL");

// Appends the kind and a UTC stamp to the millisecond to the record's own path, so copies made at
// different moments get names of their own.
QString aside(const QString& kind)
{
    return DisplayRecoveryRecord::storeFile() + kind +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
}

// The record's text.
QByteArray recordText(const QList<DisplayRecoveryRecord::Entry>& entries)
{
    QJsonArray displays;
    for (const DisplayRecoveryRecord::Entry& entry : entries) {
        QJsonObject object{{KeyKey, entry.displayKey},
                           {IndexKey, entry.displayIndex},
                           {ProfileKey, entry.originalProfile},
                           {ConnectorKey, entry.connector}};
        // Profile data is written as base64, and only when there is some. An entry without it has
        // no profileData member, which load() reads back as empty.
        if (!entry.originalData.isEmpty())
            object.insert(ProfileDataKey, QString::fromLatin1(entry.originalData.toBase64()));
        // A type of CARDINAL, or a type without data, is left out, so load() gives an empty type
        // for it.
        if (!entry.originalData.isEmpty() && !entry.originalDataType.isEmpty() &&
            entry.originalDataType != Cardinal)
            object.insert(ProfileDataTypeKey, QString::fromLatin1(entry.originalDataType));
        // The colord fields are written only when set, and load() reads their absence as the same
        // defaults: false, 0 and empty.
        if (entry.colordWaits)
            object.insert(ColordWaitsKey, true);
        if (entry.colordAttempts > 0)
            object.insert(ColordAttemptsKey, entry.colordAttempts);
        if (!entry.colordLeft.isEmpty())
            object.insert(ColordLeftKey, entry.colordLeft);
        displays.append(object);
    }
    return QJsonDocument(QJsonObject{{DisplaysKey, displays}}).toJson();
}

// Why the folder could not be made: the nearest folder above it that is there refuses a new one, or
// something else is in the way.
QString folderNotMade(const QString& folder, AtomicFile::Failure* failure)
{
    QString existing = folder;
    QString missing = folder;
    // Climbs to the nearest folder that exists and remembers the topmost missing one below it. At
    // the root, absolutePath() returns the path itself, so the climb stops there. For example, for
    // /a/b/c with only /a there, existing ends as /a and missing as /a/b.
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing) {
        missing = existing;
        existing = QFileInfo(existing).absolutePath();
    }
    errno = 0;
    // Makes the missing folder only to learn the error. If it is made after all, it is removed
    // again at once, and the message then gives no cause.
    const int made = ::mkdir(QFile::encodeName(missing).constData(), 0700);
    const int error = made == 0 ? 0 : errno;
    if (made == 0)
        ::rmdir(QFile::encodeName(missing).constData());
    *failure = AtomicFile::Failure::Other;
    // A refused or read-only parent is named in the message as the folder that cannot be written.
    if (error == EACCES || error == EPERM || error == EROFS) {
        *failure = AtomicFile::Failure::FolderNotWritable;
        return QStringLiteral("The folder %1 could not be made, because %2 cannot be written (%3).")
            .arg(folder, existing, QString::fromLocal8Bit(std::strerror(error)));
    }
    if (error == ENOSPC || error == EDQUOT)
        *failure = AtomicFile::Failure::DiskFull;
    else if (error == ENOTDIR || error == EEXIST)
        *failure = AtomicFile::Failure::NotAFolder;
    return error != 0 ? QStringLiteral("The folder %1 could not be made (%2).")
                            .arg(folder, QString::fromLocal8Bit(std::strerror(error)))
                      : QStringLiteral("The folder %1 could not be made.").arg(folder);
}

} // namespace

QString DisplayRecoveryRecord::storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Varnholt/DisplayRecovery.json");
}

QList<DisplayRecoveryRecord::Entry> DisplayRecoveryRecord::read()
{
    return load().entries;
}

DisplayRecoveryRecord::Contents DisplayRecoveryRecord::load()
{
    Contents contents;
    const RegularFile::Result record = RegularFile::read(storeFile(), MaximumSize);
    // Having no record at all is the plain case: no entries, and not damaged.
    if (record.outcome == RegularFile::Outcome::Missing)
        return contents;
    if (!record.ok()) {
        contents.damaged = true;
        contents.problem = record.refusal;
        return contents;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(record.data, &error);
    const QJsonValue displays = document.object().value(DisplaysKey);
    // A text that is not JSON, is not an object, or has no array under "displays" counts as
    // damaged. For a non-object document, object() is empty, so the lookup above finds nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !displays.isArray()) {
        contents.damaged = true;
        contents.problem = QStringLiteral("%1 is not a whole display recovery record (%2).")
                               .arg(storeFile(), error.error != QJsonParseError::NoError
                                                     ? error.errorString()
                                                     : QStringLiteral("no list of displays"));
        return contents;
    }
    const QJsonArray list = displays.toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        Entry entry;
        entry.displayKey = object.value(KeyKey).toString();
        // A missing index reads as -1, which matches no index that describe() gives a display.
        entry.displayIndex = object.value(IndexKey).toInt(-1);
        entry.colordWaits = object.value(ColordWaitsKey).toBool(false);
        entry.originalProfile = object.value(ProfileKey).toString();
        entry.connector = object.value(ConnectorKey).toString();
        // A negative attempt count reads as 0.
        entry.colordAttempts = std::max(0, object.value(ColordAttemptsKey).toInt(0));
        entry.colordLeft = object.value(ColordLeftKey).toString();
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            object.value(ProfileDataKey).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Entries already read are dropped too, so one broken entry makes the whole record
        // damaged.
        if (!decoded) {
            // Bytes made up from a broken text would go on the screen as its profile.
            contents.entries.clear();
            contents.damaged = true;
            contents.problem =
                QStringLiteral("%1 is not a whole display recovery record (the profile data of "
                               "%2 is not base64).")
                    .arg(storeFile(), entry.displayKey);
            return contents;
        }
        entry.originalData = *decoded;
        entry.originalDataType = object.value(ProfileDataTypeKey).toString().toLatin1();
        // Entries without a key, such as array items that are not objects, are skipped without
        // marking the record damaged.
        if (!entry.displayKey.isEmpty())
            contents.entries << entry;
    }
    return contents;
}

bool DisplayRecoveryRecord::write(const QList<Entry>& entries, QString* reason, AtomicFile::Failure* failure)
{
    const QString file = storeFile();
    const auto refuse = [&](AtomicFile::Failure kind, const QString& why) {
        if (reason)
            *reason = why;
        if (failure)
            *failure = kind;
        return false;
    };
    // No entries means no record: the file is removed, and a file that is already gone counts as
    // success.
    if (entries.isEmpty()) {
        if (!QFileInfo::exists(file) || QFile::remove(file))
            return true;
        return refuse(AtomicFile::Failure::Other, QStringLiteral("%1 could not be removed.").arg(file));
    }

    // What load() would refuse is never written: the old record stays instead. Counted before the
    // originals are encoded, so that a huge one costs nothing.
    const QString tooLarge =
        QStringLiteral("%1 would be larger than %2 bytes (a display's original profile is "
                       "too large to keep); the file was left as it was.")
            .arg(file, QString::number(MaximumSize));
    qint64 originalData = 0;
    for (const Entry& entry : entries)
        originalData += entry.originalData.size();
    if (originalData > MaximumOriginalData)
        return refuse(AtomicFile::Failure::TooLarge, tooLarge);

    const QByteArray record = recordText(entries);
    if (record.size() > MaximumSize)
        return refuse(AtomicFile::Failure::TooLarge, tooLarge);
    // Whatever is not a plain file in the record's place goes; writing through it would reach elsewhere.
    if (!RegularFile::isAbsentOrRegular(file))
        QFile::remove(file);
    // A folder in the record's place survives the removal above, since QFile::remove() does not
    // remove folders, and is refused here.
    if (QFileInfo(file).isDir()) {
        return refuse(AtomicFile::Failure::Other,
                      QStringLiteral("%1 is a folder, so the display recovery record cannot be written "
                                     "there; remove that folder.")
                          .arg(file));
    }
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath() reports only that it failed, so folderNotMade() probes again to find the cause and
    // the kind.
    if (!QDir().mkpath(folder)) {
        AtomicFile::Failure kind = AtomicFile::Failure::Other;
        const QString why = folderNotMade(folder, &kind);
        return refuse(kind, why);
    }
    const AtomicFile::Result written = AtomicFile::write(file, record);
    // Success returns true directly; otherwise refuse() passes on AtomicFile's own kind and reason
    // and returns false.
    return written.ok() || refuse(written.failure, written.reason);
}

QString DisplayRecoveryRecord::setAside()
{
    const QString file = storeFile();
    const QFileInfo info(file);
    // A dangling symbolic link is not reported as existing but is still moved aside; a missing
    // file gives an empty result.
    if (!info.exists() && !info.isSymLink())
        return QString();
    // A real folder in the record's place is left where it is, and write() refuses it with its own
    // message.
    if (info.isDir() && !info.isSymLink())
        return QString();
    const QString damaged = aside(QStringLiteral(".damaged-"));
    // A rename moves a FIFO or a device as it is, without reading it.
    return QFile::rename(file, damaged) ? damaged : QString();
}

QString DisplayRecoveryRecord::setAside(const QList<Entry>& entries)
{
    // Writes the entries, in the record's own format, to a stamped copy beside the record. The
    // path is returned, or an empty string when the write fails.
    const QString kept = aside(QStringLiteral(".not-put-back-"));
    return AtomicFile::write(kept, recordText(entries)).ok() ? kept : QString();
}

int DisplayRecoveryRecord::displayFor(const Entry& entry, const QList<DisplayEntry>& displays)
{
    // Displays with identical EDIDs share a key, so more than one can match.
    QList<const DisplayEntry*> sameModel;
    for (const DisplayEntry& display : displays) {
        if (display.key() == entry.displayKey)
            sameModel << &display;
    }
    if (sameModel.isEmpty())
        return -1;
    if (sameModel.size() == 1)
        return sameModel.first()->index;
    // Among several matches, the recorded connector decides first, then the recorded index, then
    // the first in Qt's order. For example, matches on DP-1 at index 0 and DP-2 at index 1, with
    // an entry for connector DP-2, give 1 even if the recorded index was 0.
    for (const DisplayEntry* display : sameModel) {
        if (!entry.connector.isEmpty() && display->outputName == entry.connector)
            return display->index;
    }
    for (const DisplayEntry* display : sameModel) {
        if (display->index == entry.displayIndex)
            return display->index;
    }
    return sameModel.first()->index;
}

DisplayRecoveryRecord::Entry DisplayRecoveryRecord::entryFor(const DisplayEntry& display,
                                                             const QString& originalProfile,
                                                             const QByteArray& originalData,
                                                             const QByteArray& originalDataType)
{
    // Takes only the display's key, index and connector; the colord fields keep their defaults.
    return Entry{display.key(),      display.index, originalProfile,
                 display.outputName, originalData,  originalDataType};
}

DisplayRecoveryRecord::Entry DisplayRecoveryRecord::colordEntry(const QString& displayKey, int index,
                                                                const QString& connector,
                                                                const QString& profile)
{
    // A colord entry carries a profile name but no profile data, and is marked as waiting for
    // colord.
    Entry entry{displayKey, index, profile, connector};
    entry.colordWaits = true;
    return entry;
}
