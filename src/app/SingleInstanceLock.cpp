#include "SingleInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A place fit for the lock: nothing there yet, or a regular file of this user.
QString unfitBecause(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("Instance lock %1 is not a regular file.").arg(path);
    if (status.st_uid != ::getuid())
        return QStringLiteral("Instance lock %1 belongs to another user.").arg(path);
    return QString();
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString& applicationName)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        mPaths << QStringLiteral("%1/%2.lock").arg(runtime, applicationName);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        mPaths << QStringLiteral("%1/%2-%3.lock").arg(cache, applicationName, QString::number(::getuid()));
    // A per-user name in the temporary folder still keeps users apart.
    mPaths << QStringLiteral("%1/%2-%3.lock")
                  .arg(QDir::tempPath(), applicationName, QString::number(::getuid()));
    mPath = mPaths.first();
}

SingleInstanceLock::SingleInstanceLock(const QStringList& paths) : mPaths(paths)
{
    mPath = mPaths.value(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::tryLock()
{
    if (mLock && mLock->isLocked())
        return true;
    for (const QString& path : std::as_const(mPaths)) {
        const QString unfit = unfitBecause(path);
        if (!unfit.isEmpty()) {
            if (!mProblems.contains(unfit))
                mProblems << unfit;
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto lock = std::make_unique<QLockFile>(path);
        if (lock->tryLock(0)) {
            mPath = path;
            mUsable = true;
            mLock = std::move(lock);
            return true;
        }
        if (lock->error() == QLockFile::LockFailedError) {
            // Held by another live instance: the place works, and this instance is not the one.
            mPath = path;
            mUsable = true;
            return false;
        }
        const QString problem = QStringLiteral("Instance lock %1 cannot be made.").arg(path);
        if (!mProblems.contains(problem))
            mProblems << problem;
    }
    // No place holds a lock: running is better than every instance ending without a word.
    mUsable = false;
    mPath = mPaths.value(0);
    return true;
}
