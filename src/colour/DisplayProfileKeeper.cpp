#include "DisplayProfileKeeper.h"

#include "DisplayRecoveryRecord.h"
#include "DisplayServices.h"

#include <QFileInfo>

#include <algorithm>

const char* const DisplayProfileKeeper::LINEAR_PROFILE_NAME = "Varnholt_LinearProfile.icc";

namespace {

QString displayKey(int display)
{
    const QList<DisplayEntry> entries = DisplayServices::displays(nullptr);
    return display >= 0 && display < entries.size() ? entries.at(display).key() : QString();
}

} // namespace

bool DisplayProfileKeeper::isLinearProfile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).fileName() == QLatin1String(LINEAR_PROFILE_NAME);
}

void DisplayProfileKeeper::keepOriginal(int display, const QString& path)
{
    mCurrent = display;
    if (holdsOriginal(display))
        return;
    mOriginals.insert(display, Original{displayKey(display), isLinearProfile(path) ? QString() : path, true});
    writeRecord();
}

bool DisplayProfileKeeper::holdsOriginal(int display) const
{
    const auto found = mOriginals.constFind(display);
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
    return mOriginals.value(display).path;
}

void DisplayProfileKeeper::release(int display)
{
    auto found = mOriginals.find(display);
    if (found == mOriginals.end() || !found->waiting)
        return;
    found->waiting = false;
    writeRecord();
}

void DisplayProfileKeeper::setOriginalProfile(const QString& path)
{
    auto found = mOriginals.find(mCurrent);
    if (found == mOriginals.end())
        found = mOriginals.insert(mCurrent, Original{displayKey(mCurrent), QString(), true});
    found->path = isLinearProfile(path) ? QString() : path;
    writeRecord();
}

void DisplayProfileKeeper::setNewProfile(const QString& path)
{
    if (path != mNew)
        mNewActivated = false;
    mNew = path;
}

void DisplayProfileKeeper::markNewProfileActivated(const QString& path, int display)
{
    mNew = path;
    mNewActivated = !path.isEmpty();
    if (mNewActivated)
        release(display);
}

bool DisplayProfileKeeper::recordNewProfileWhileUncorrected(int display)
{
    if (mNew.isEmpty())
        return false;
    const QString key = displayKey(display);
    mUncorrected.insert(display, key);
    writeRecord();
    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    const QString expected = holdsOriginal(display) ? originalProfile(display) : mNew;
    return std::any_of(record.cbegin(), record.cend(), [&](const DisplayRecoveryRecord::Entry& entry) {
        return entry.displayKey == key && entry.originalProfile == expected;
    });
}

void DisplayProfileKeeper::newProfileShown(int display)
{
    if (mUncorrected.remove(display) > 0)
        writeRecord();
}

void DisplayProfileKeeper::forgetRun()
{
    mOriginals.clear();
    mUncorrected.clear();
    mNew.clear();
    mNewActivated = false;
    writeRecord();
}

void DisplayProfileKeeper::writeRecord() const
{
    // What an earlier run left for a display not connected now still waits for a later start.
    QList<DisplayRecoveryRecord::Entry> entries;
    const QList<DisplayEntry> connected = DisplayServices::displays(nullptr);
    const QList<DisplayRecoveryRecord::Entry> left = DisplayRecoveryRecord::read();
    for (const DisplayRecoveryRecord::Entry& entry : left) {
        const auto sameKey = [&entry](const QString& key) { return key == entry.displayKey; };
        const bool here =
            std::any_of(connected.cbegin(), connected.cend(),
                        [&sameKey](const DisplayEntry& display) { return sameKey(display.key()); });
        const bool kept =
            std::any_of(mOriginals.cbegin(), mOriginals.cend(),
                        [&sameKey](const Original& original) { return sameKey(original.displayKey); }) ||
            std::any_of(mUncorrected.cbegin(), mUncorrected.cend(), sameKey);
        if (!here && !kept)
            entries << entry;
    }
    for (auto it = mOriginals.cbegin(); it != mOriginals.cend(); ++it) {
        if (it->waiting)
            entries << DisplayRecoveryRecord::Entry{it->displayKey, it.key(), it->path};
    }
    // A display waiting for its original gets that; one shown uncorrected keeps the new profile.
    for (auto it = mUncorrected.cbegin(); it != mUncorrected.cend(); ++it) {
        if (!holdsOriginal(it.key()))
            entries << DisplayRecoveryRecord::Entry{it.value(), it.key(), mNew};
    }
    if (!DisplayRecoveryRecord::write(entries))
        qWarning("The display recovery record %s cannot be written.",
                 qUtf8Printable(DisplayRecoveryRecord::storeFile()));
}
