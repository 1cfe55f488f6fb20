#include "ProcessTable.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// readlink(2) on /proc/<pid>/exe: the kernel appends this when the file was replaced or removed.
const char DELETED_SUFFIX[] = " (deleted)";

} // namespace

QString ProcessTable::executableName(qint64 pid)
{
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(link.constData(), buffer, PATH_MAX);
    if (length <= 0)
        return QString();
    QByteArray path(buffer, int(length));
    // A program updated while it runs still is that program.
    if (path.endsWith(DELETED_SUFFIX))
        path.chop(int(sizeof(DELETED_SUFFIX) - 1));
    const int slash = path.lastIndexOf('/');
    return QFile::decodeName(slash < 0 ? path : path.mid(slash + 1));
}

int ProcessTable::countByExecutableName(const QString& name)
{
    if (name.isEmpty())
        return 0;
    int count = 0;
    const uid_t user = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid <= 0)
            continue;
        // Another user's instance is no concern of this one.
        struct stat info = {};
        if (::stat(QFile::encodeName(QStringLiteral("/proc/") + entry).constData(), &info) != 0 ||
            info.st_uid != user)
            continue;
        if (executableName(pid) == name)
            ++count;
    }
    return count;
}
