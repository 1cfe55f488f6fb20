#pragma once

#include "AtomicFile.h"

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

    // Why a file could not be written, to end a sentence ("... because the disk is full"), and what the
    // user can do about it, to start one ("Make room on the disk").
    static QString cause(const AtomicFile::Result& failure);
    static QString remedy(const AtomicFile::Result& failure);
};
