#pragma once

#include <QString>
#include <QStringList>

// The profile made active for each monitor, remembered from run to run in a small file of the data
// folder ("Varnholt/ActiveDisplayProfiles.json" below the XDG data folder), keyed by DisplayEntry::key().
class ActiveDisplayProfiles
{
public:
    ActiveDisplayProfiles() = delete;

    // The remembered profile path; "" when none is remembered or the file is gone.
    static QString profile(const QString& displayKey);
    // Every remembered path, also of monitors not connected now.
    static QStringList profiles();
    // Remembers the path for the monitor (an empty path: nothing remembered for it any more); false when
    // the file cannot be written.
    static bool remember(const QString& displayKey, const QString& profilePath);
    static QString storeFile();
};
