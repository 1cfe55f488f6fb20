#pragma once

#include "AtomicFile.h"
#include "DisplayEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The displays a calibration run has changed and what each ran before, kept in a small file of the data
// folder ("Varnholt/DisplayRecovery.json" below the XDG data folder) for as long as the change lasts. A
// run that ends without putting them back (killed, crashed, power lost) leaves it for the next start.
class DisplayRecoveryRecord
{
public:
    struct Entry
    {
        Entry(QString key = QString(), int index = -1, QString profile = QString(),
              QString outputName = QString(), QByteArray data = QByteArray(),
              QByteArray dataType = QByteArray())
            : displayKey(std::move(key)), displayIndex(index), originalProfile(std::move(profile)),
              connector(std::move(outputName)), originalData(std::move(data)),
              originalDataType(std::move(dataType))
        {
        }

        // DisplayEntry::key() of the monitor, and its index when the record was written.
        QString displayKey;
        int displayIndex;
        // The profile the display ran before; "" when it had none.
        QString originalProfile;
        // The connector (DisplayEntry::outputName): tells apart two monitors of one model. Older records
        // have none.
        QString connector;
        // The bytes of an original that no file names (only the screen's profile atom held it).
        QByteArray originalData;
        // The display has originalProfile (or none) back everywhere but in colord, which did not answer or
        // does not list it yet: colord is told at a later start. Older records have no such entries.
        bool colordWaits = false;
        // The type of the atom that held originalData; "" for CARDINAL, as in older records.
        QByteArray originalDataType;
        // Starts at which colord answered but did not list what it should (an entry that colordWaits).
        // Older records have none.
        int colordAttempts = 0;
        // colord's default for the monitor when the program last left it, so that a default chosen since
        // is told apart; "" when not known (older records).
        QString colordLeft;
    };

    struct Contents
    {
        QList<Entry> entries;
        // Something is in the record's place that cannot be read as a record (cut short, not JSON, not a
        // regular file, too large, profile data that is not base64); `problem` says what, for the log.
        bool damaged = false;
        QString problem;
    };

    DisplayRecoveryRecord() = delete;

    // The bytes of originals only a profile atom held that the record keeps, all displays together. A
    // display profile is rarely more than a few MiB: two of 16 MiB still fit.
    static constexpr qint64 MaximumOriginalData = 32LL * 1024 * 1024;
    // The largest record read, and so the largest written: those bytes in base64 (4 for every 3), and a
    // MiB for the keys, paths and layout of a few hundred entries. A larger file is set aside unread.
    static constexpr qint64 MaximumSize = (MaximumOriginalData + 2) / 3 * 4 + 1024 * 1024;

    // The entries left; empty when there is no record or it cannot be read.
    static QList<Entry> read();
    static Contents load();
    // Replaces the record as a whole or not at all (the old one stays on any failure, also when its
    // originals hold more than MaximumOriginalData bytes); no entries remove it. False when it cannot be
    // written or removed; `reason` then says why and `failure` of what kind.
    static bool write(const QList<Entry>& entries, QString* reason = nullptr,
                      AtomicFile::Failure* failure = nullptr);
    static QString storeFile();
    // Moves whatever is in the record's place aside, beside it, for a later look; "" when nothing was
    // moved. A folder stays where it is.
    static QString setAside();
    // Keeps entries that can never be put back in a record of their own beside the record, for a later
    // look; the file's path, "" when it could not be written.
    static QString setAside(const QList<Entry>& entries);

    // The connected display an entry speaks of (its DisplayEntry::index), or -1: the monitor with the
    // entry's key; when several share that key, the one on the entry's connector, else at its index.
    static int displayFor(const Entry& entry, const QList<DisplayEntry>& displays);
    static Entry entryFor(const DisplayEntry& display, const QString& originalProfile,
                          const QByteArray& originalData = QByteArray(),
                          const QByteArray& originalDataType = QByteArray());
    // What colord still has to hear for the display: the profile that is its default now ("" for none).
    static Entry colordEntry(const QString& displayKey, int index, const QString& connector,
                             const QString& profile);
};
