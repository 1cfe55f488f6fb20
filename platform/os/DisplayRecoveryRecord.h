#pragma once

#include <QList>
#include <QString>

// The displays a calibration run has changed and what each ran before, kept in a small file of the data
// folder ("Varnholt/DisplayRecovery.json" below the XDG data folder) for as long as the change lasts. A
// run that ends without putting them back (killed, crashed, power lost) leaves it for the next start.
class DisplayRecoveryRecord
{
public:
    struct Entry
    {
        // DisplayEntry::key() of the monitor, and its index when the record was written.
        QString displayKey;
        int displayIndex = -1;
        // The profile the display ran before; "" when it had none.
        QString originalProfile;
    };

    DisplayRecoveryRecord() = delete;

    // The entries left; empty when there is no record or it cannot be read.
    static QList<Entry> read();
    // Replaces the record atomically; no entries remove it. False when it cannot be written or removed.
    static bool write(const QList<Entry>& entries);
    static QString storeFile();
};
