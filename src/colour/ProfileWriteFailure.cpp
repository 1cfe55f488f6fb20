/*
 * Turns a recorded profile-write failure into translated text for the user. describe looks up the
 * failure for a path, logs it and returns a whole message, while cause and remedy return sentence
 * fragments for a failure the caller already holds.
 */
#include "ProfileWriteFailure.h"

#include "AtomicFile.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QDir>
#include <QFileInfo>

QString ProfileWriteFailure::describe(const QString& profilePath)
{
    const AtomicFile::Result failure = AtomicFile::takeFailure(profilePath);
    // An ok result means nothing failed for this path, so the empty string tells the caller there
    // is nothing to show.
    if (failure.ok())
        return QString();
    // The technical reason goes only to the display log; the returned text keeps to the user's
    // terms.
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->error(TANDREL_SOURCE_LOCATION, failure.reason);
    switch (failure.failure) {
    case AtomicFile::Failure::DiskFull:
        return tr("The profile could not be saved because the disk is full. Make room on the disk, then "
                  "save the profile again.");
    case AtomicFile::Failure::FolderNotWritable:
        return tr("The profile could not be saved because the profile folder %1 is not writable.")
            .arg(QDir::toNativeSeparators(QFileInfo(profilePath).absolutePath()));
    // NotAFolder has no case here, unlike in cause and remedy, so it falls through to this general
    // message naming the full file path.
    default:
        return tr("The profile could not be saved to %1.").arg(QDir::toNativeSeparators(profilePath));
    }
}

QString ProfileWriteFailure::cause(const AtomicFile::Result& failure)
{
    // The parent folder of failure.path in native form, e.g. C:/Profiles/a.icc on Windows gives
    // C:\Profiles.
    const QString folder = QDir::toNativeSeparators(QFileInfo(failure.path).absolutePath());
    switch (failure.failure) {
    case AtomicFile::Failure::DiskFull:
        return tr("the disk is full");
    case AtomicFile::Failure::FolderNotWritable:
        return tr("the folder %1 cannot be written").arg(folder);
    case AtomicFile::Failure::NotAFolder:
        return tr("%1 is not a folder").arg(folder);
    default:
        return tr("%1 could not be written").arg(QDir::toNativeSeparators(failure.path));
    }
}

QString ProfileWriteFailure::remedy(const AtomicFile::Result& failure)
{
    switch (failure.failure) {
    case AtomicFile::Failure::DiskFull:
        return tr("Make room on the disk");
    case AtomicFile::Failure::FolderNotWritable:
        return tr("Make the folder writable");
    case AtomicFile::Failure::NotAFolder:
        return tr("Move what is in its place away");
    default:
        return tr("Check that folder");
    }
}
