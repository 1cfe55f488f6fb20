#pragma once

#include "ProfileFileUtility.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

// A profile that was built but cannot be saved, as the save pages meet it: a full disk (every write
// refused, as "/dev/full" does) or a profile folder that takes no new files (a link to one of the
// kernel's own folders, which refuse them whoever asks).

// The profile folder without its trailing separator: the name of the link that stands in for it.
inline QString profileFolderLink()
{
    QString folder = ProfileFileUtility::getProfileBasePath();
    folder.chop(1);
    return folder;
}

// Takes the link away, never what it points at.
inline void unlinkProfileFolder()
{
    if (QFileInfo(profileFolderLink()).isSymLink())
        QFile::remove(profileFolderLink());
}

// Rows: the condition ("full" or "read-only"), the page's message and what the log line names.
// Set in the child that saves on the nearly full disk.
constexpr char SHORT_WRITE_CHILD[] = "TANDREL_PROFILE_NOT_SAVED_CHILD";

inline void addProfileNotSavedRows()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    QTest::newRow("disk full") << "full"
                               << QStringLiteral("The profile could not be saved because the disk is full. "
                                                 "Make room on the disk, then save the profile again.")
                               // Cut short at a file-size limit, as a nearly full disk cuts it.
                               << QStringLiteral("File too large");
    QTest::newRow("profile folder not writable")
        << "read-only"
        << QStringLiteral("The profile could not be saved because the profile folder %1 is not writable.")
               .arg(profileFolderLink())
        << QStringLiteral("Permission denied");
}
