#pragma once

#include <QCoreApplication>
#include <QString>

// Why a profile that was built could not be saved, in the user's words: the disk is full, or the
// profile folder may not be written. Empty when the last write of that file did not fail.
class ProfileWriteFailure
{
    Q_DECLARE_TR_FUNCTIONS(ProfileWriteFailure)

public:
    // Takes the failure recorded for the profile's path and writes it to the main log.
    static QString describe(const QString& profilePath);
};
