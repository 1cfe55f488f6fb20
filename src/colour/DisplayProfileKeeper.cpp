/*
 * Keeps each display's original profile and the run's new profile in memory, and mirrors what
 * still waits into the recovery record through writeRecord, which each changing method ends with.
 * writeRecord rebuilds the whole entry list each time: entries this run does not speak for are
 * carried over from disk, then held originals, colord leftovers and uncorrected displays are
 * added. holdRecord and writeHeldRecord defer those writes so that a batch of put-backs writes
 * once. keepOriginal sets the current display that the calls without an index use.
 */
#include "DisplayProfileKeeper.h"

#include "DisplayRecoveryRecord.h"
#include "DisplayServices.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

const char* const DisplayProfileKeeper::LINEAR_PROFILE_NAME = "Varnholt_LinearProfile.icc";

namespace {

// An index outside the connected displays gives an empty key.
QString displayKey(int display)
{
    const QList<DisplayEntry> entries = DisplayServices::displays(nullptr);
    return display >= 0 && display < entries.size() ? entries.at(display).key() : QString();
}

} // namespace

bool DisplayProfileKeeper::isLinearProfile(const QString& path)
{
    // Only the file name is compared, so the linear profile counts wherever it lies; an empty path
    // is not linear.
    return !path.isEmpty() && QFileInfo(path).fileName() == QLatin1String(LINEAR_PROFILE_NAME);
}

bool DisplayProfileKeeper::isLinearProfileData(const QByteArray& data)
{
    return DisplayServices::isLinearProfileData(data);
}

bool DisplayProfileKeeper::keepOriginal(int display, const QString& path, const QByteArray& data,
                                        const QByteArray& dataType)
{
    mCurrent = display;
    // A display already waiting keeps its first original; the record is written again only when
    // the last write failed.
    if (holdsOriginal(display))
        return mRecordProblem.ok() || writeRecord();
    const QList<DisplayEntry> connected = DisplayServices::displays(nullptr);
    Original original;
    if (display >= 0 && display < connected.size()) {
        original.displayKey = connected.at(display).key();
        original.connector = connected.at(display).outputName;
    }
    // The bytes are kept only when no usable path names the original and they are not the linear
    // profile's.
    original.path = isLinearProfile(path) ? QString() : path;
    if (original.path.isEmpty() && !isLinearProfileData(data)) {
        original.data = data;
        // An empty type stands for CARDINAL, so that type is not stored.
        if (!data.isEmpty() && dataType != "CARDINAL")
            original.dataType = dataType;
    }
    // An earlier run that could not put the display back left its original on record: the display runs
    // that run's change now, not the user's own.
    const QList<DisplayRecoveryRecord::Entry> left = DisplayRecoveryRecord::read();
    // Each matching entry up to the break sets colord's counters; the first one colord does not
    // wait for replaces the original.
    for (const DisplayRecoveryRecord::Entry& entry : left) {
        if (DisplayRecoveryRecord::displayFor(entry, connected) != display)
            continue;
        original.colordAttempts = entry.colordAttempts;
        original.colordLeft = entry.colordLeft;
        // One only colord waits for runs its profile already.
        if (!entry.colordWaits) {
            original.path = entry.originalProfile;
            original.data = entry.originalData;
            original.dataType = entry.originalDataType;
            break;
        }
    }
    // Inserted before writing, because writeRecord builds the record from mOriginals.
    mOriginals.insert(display, original);
    // Nothing is changed on a display whose original is not on record, or not so that a start finds it.
    if (!writeRecord()) {
        mOriginals.remove(display);
        return false;
    }
    // On a mismatch the original is dropped, the record is rewritten without it, and the problem
    // is kept for recordProblem.
    if (readsBack(display, original))
        return true;
    mOriginals.remove(display);
    writeRecord();
    mRecordProblem.failure = AtomicFile::Failure::Other;
    mRecordProblem.path = DisplayRecoveryRecord::storeFile();
    mRecordProblem.reason =
        QStringLiteral("%1 does not read back as it was written.").arg(mRecordProblem.path);
    qWarning("%s", qUtf8Printable(mRecordProblem.reason));
    return false;
}

bool DisplayProfileKeeper::readsBack(int display, const Original& original) const
{
    // A damaged record never reads back, whatever entries it still yields.
    const DisplayRecoveryRecord::Contents record = DisplayRecoveryRecord::load();
    const QList<DisplayEntry> connected = DisplayServices::displays(nullptr);
    return !record.damaged &&
           std::any_of(record.entries.cbegin(), record.entries.cend(),
                       [&](const DisplayRecoveryRecord::Entry& entry) {
                           return DisplayRecoveryRecord::displayFor(entry, connected) == display &&
                                  entry.originalProfile == original.path &&
                                  entry.originalData == original.data &&
                                  entry.originalDataType == original.dataType;
                       });
}

bool DisplayProfileKeeper::holdsOriginal(int display) const
{
    const auto found = mOriginals.constFind(display);
    // A released display stays in mOriginals but is no longer held.
    return found != mOriginals.constEnd() && found->waiting;
}

QList<int> DisplayProfileKeeper::heldDisplays() const
{
    QList<int> displays;
    for (auto it = mOriginals.cbegin(); it != mOriginals.cend(); ++it) {
        if (it->waiting)
            displays << it.key();
    }
    return displays;
}

QString DisplayProfileKeeper::originalProfile(int display) const
{
    // An unknown display gives a default Original, so the result is empty.
    return mOriginals.value(display).path;
}

QByteArray DisplayProfileKeeper::originalProfileData(int display) const
{
    return mOriginals.value(display).data;
}

QByteArray DisplayProfileKeeper::originalProfileDataType(int display) const
{
    return mOriginals.value(display).dataType;
}

void DisplayProfileKeeper::holdRecord()
{
    ++mRecordHolds;
}

void DisplayProfileKeeper::writeHeldRecord()
{
    // Only the outermost call writes, and only when a write was owed. With two holds, the first
    // call drops the count to 1 and returns; the second reaches 0 and writes. A call with no hold
    // does nothing.
    if (mRecordHolds == 0 || --mRecordHolds > 0)
        return;
    if (std::exchange(mRecordHeld, false))
        writeRecord();
}

void DisplayProfileKeeper::release(int display)
{
    auto found = mOriginals.find(display);
    if (found == mOriginals.end())
        return;
    // Also for a display released before: what colord still has to hear may have changed.
    found->waiting = false;
    writeRecord();
}

void DisplayProfileKeeper::setOriginalProfile(const QString& path)
{
    auto found = mOriginals.find(mCurrent);
    // Without a kept original for the current display, one is made here from the connected display
    // and waits like any other.
    if (found == mOriginals.end()) {
        const QList<DisplayEntry> connected = DisplayServices::displays(nullptr);
        Original original;
        if (mCurrent >= 0 && mCurrent < connected.size()) {
            original.displayKey = connected.at(mCurrent).key();
            original.connector = connected.at(mCurrent).outputName;
        }
        found = mOriginals.insert(mCurrent, original);
    }
    found->path = isLinearProfile(path) ? QString() : path;
    // A named file replaces any atom bytes kept before; an empty or linear path leaves them.
    if (!found->path.isEmpty()) {
        found->data.clear();
        found->dataType.clear();
    }
    writeRecord();
}

void DisplayProfileKeeper::setNewProfile(const QString& path)
{
    // A different path cancels activation; naming the same path again keeps it.
    if (path != mNew)
        mNewActivated = false;
    mNew = path;
}

void DisplayProfileKeeper::markNewProfileActivated(const QString& path, int display)
{
    mNew = path;
    // An empty path clears activation and releases nothing.
    mNewActivated = !path.isEmpty();
    if (mNewActivated)
        release(display);
}

bool DisplayProfileKeeper::recordNewProfileWhileUncorrected(int display)
{
    if (mNew.isEmpty())
        return false;
    const QString key = displayKey(display);
    // mRecordedNew also stops older disk entries for this display from being carried over, and
    // unlike mUncorrected it stays set when the write fails.
    mUncorrected.insert(display, key);
    mRecordedNew.insert(display);
    if (!writeRecord()) {
        mUncorrected.remove(display);
        return false;
    }
    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    // writeRecord gives a held display its original and adds the new profile only otherwise, so
    // the check expects whichever of the two was written.
    const QString expected = holdsOriginal(display) ? originalProfile(display) : mNew;
    return std::any_of(record.cbegin(), record.cend(), [&](const DisplayRecoveryRecord::Entry& entry) {
        return entry.displayKey == key && entry.originalProfile == expected;
    });
}

void DisplayProfileKeeper::newProfileShown(int display)
{
    // The record is written only when the display was in fact shown uncorrected.
    if (mUncorrected.remove(display) > 0)
        writeRecord();
}

void DisplayProfileKeeper::forgetRun()
{
    // With every map emptied, the write adds no entry of this run's own.
    mOriginals.clear();
    mUncorrected.clear();
    mRecordedNew.clear();
    mNew.clear();
    mNewActivated = false;
    writeRecord();
}

bool DisplayProfileKeeper::writeRecord()
{
    // While held, a write is only marked as owed and reported as succeeded.
    if (mRecordHolds > 0) {
        mRecordHeld = true;
        return true;
    }
    // What is on record for a display this run holds no original of still waits for its display: the
    // entries of unplugged displays, and those a start could not put back. The run speaks for the rest.
    const QList<DisplayEntry> connected = DisplayServices::displays(nullptr);
    const DisplayRecoveryRecord::Contents left = DisplayRecoveryRecord::load();
    // A damaged record is moved aside, and the entries it still yields are carried over.
    if (left.damaged) {
        qWarning("%s Set aside as %s.", qUtf8Printable(left.problem),
                 qUtf8Printable(DisplayRecoveryRecord::setAside()));
    }
    QList<DisplayRecoveryRecord::Entry> entries;
    for (const DisplayRecoveryRecord::Entry& entry : left.entries) {
        const int display = DisplayRecoveryRecord::displayFor(entry, connected);
        // An entry is carried over when its display is not connected, or when this run neither
        // keeps an original for it nor has put the new profile on record for it.
        if (display < 0 || (!mOriginals.contains(display) && !mRecordedNew.contains(display)))
            entries << entry;
    }
    QString colordProfile;
    for (auto it = mOriginals.cbegin(); it != mOriginals.cend(); ++it) {
        // A waiting original is written whole; a released one gets an entry only while colord
        // still waits, and colord's current default overrides the one kept from before.
        if (it->waiting) {
            DisplayRecoveryRecord::Entry entry{it->displayKey, it.key(), it->path,
                                               it->connector,  it->data, it->dataType};
            entry.colordAttempts = it->colordAttempts;
            entry.colordLeft = it->colordLeft;
            entries << entry;
        } else if (DisplayServices::colordWaits(it.key(), &colordProfile)) {
            DisplayRecoveryRecord::Entry entry =
                DisplayRecoveryRecord::colordEntry(it->displayKey, it.key(), it->connector, colordProfile);
            entry.colordAttempts = it->colordAttempts;
            const QString colordDefault = DisplayServices::colordWait(it.key()).colordDefault;
            entry.colordLeft = colordDefault.isEmpty() ? it->colordLeft : colordDefault;
            entries << entry;
        }
    }
    // A display waiting for its original gets that; one shown uncorrected keeps the new profile.
    for (auto it = mUncorrected.cbegin(); it != mUncorrected.cend(); ++it) {
        // A held display already has its original entry above.
        if (!holdsOriginal(it.key()))
            entries << DisplayRecoveryRecord::Entry{it.value(), it.key(), mNew};
    }
    QString reason;
    AtomicFile::Failure failure = AtomicFile::Failure::Other;
    if (DisplayRecoveryRecord::write(entries, &reason, &failure)) {
        mRecordProblem = AtomicFile::Result();
        return true;
    }
    // A failure reported as None is still stored as Other, and a missing reason gets a default
    // that names the file.
    mRecordProblem.failure = failure == AtomicFile::Failure::None ? AtomicFile::Failure::Other : failure;
    mRecordProblem.path = DisplayRecoveryRecord::storeFile();
    mRecordProblem.reason =
        reason.isEmpty() ? QStringLiteral("%1 cannot be written.").arg(mRecordProblem.path) : reason;
    qWarning("%s", qUtf8Printable(mRecordProblem.reason));
    return false;
}
