/*
 * Makes and checks a per-user folder under the system temporary folder. path() creates it with
 * mode 0700 or accepts one that already exists, then refuses anything that is not a directory
 * owned by this user. filePath() calls path() each time and builds a name inside the folder.
 */
#include "PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString PrivateTempFolder::location()
{
    return QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("Tandrel-%1").arg(quint64(::getuid())));
}

QString PrivateTempFolder::path()
{
    const QString folder = location();
    const QByteArray native = QFile::encodeName(folder);
    // EEXIST is accepted so that later calls reuse the folder; the lstat check below decides
    // whether it may be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info = {};
    // lstat does not follow links, so a link of that name fails S_ISDIR.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return QString();
    // A folder of this user with looser permissions is tightened rather than refused.
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return QString();
    return folder;
}

QString PrivateTempFolder::filePath(const QString& fileName)
{
    const QString folder = path();
    const QString name = QFileInfo(fileName).fileName();
    // The file-name part of "a/.." is "..", so it is refused along with ".".
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return QString();
    return folder + QLatin1Char('/') + name;
}
