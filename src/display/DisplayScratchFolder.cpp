/*
 * Finds or makes the user's scratch folder below the cache location, and maps file names into it.
 * The folder is checked again on every call, so filePath() never hands out a path into a folder
 * that failed those checks.
 */
#include "DisplayScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString DisplayScratchFolder::path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        return {};
    const QString folder = QDir(base).filePath(QStringLiteral("tmp"));
    if (!QDir().mkpath(folder))
        return {};
    const QFileInfo info(folder);
    // A link in the folder's place is refused even when it leads to a folder, so scratch files
    // cannot land where the link points.
    if (info.isSymLink() || !info.isDir())
        return {};
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                               QFileDevice::WriteUser | QFileDevice::ExeUser;
    if (!QFile::setPermissions(folder, ownerOnly))
        return {};
    return folder;
}

QString DisplayScratchFolder::filePath(const QString& fileName)
{
    const QString folder = path();
    if (folder.isEmpty())
        return {};
    // Only the last part of fileName is kept, so "../x/profile.icc" becomes "profile.icc" inside
    // the folder.
    return QDir(folder).filePath(QFileInfo(fileName).fileName());
}
