#include "SingleInstanceLock.h"

#include "FileUtility.h"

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
    // Every session on this home meets here, whatever runtime folder it was given.
    mHomePath = QStringLiteral("%1/Varnholt/%2.lock").arg(FileUtility::getStateHome(), applicationName);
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

SingleInstanceLock::SingleInstanceLock(const QString& homePath, const QStringList& paths)
    : mHomePath(homePath), mPaths(paths)
{
    mPath = mPaths.value(0);
}

SingleInstanceLock::SingleInstanceLock(const QStringList& paths) : SingleInstanceLock(QString(), paths) {}

SingleInstanceLock::~SingleInstanceLock() = default;

void SingleInstanceLock::note(const QString& problem)
{
    if (!mProblems.contains(problem))
        mProblems << problem;
}

SingleInstanceLock::Outcome SingleInstanceLock::take(const QString& path, std::unique_ptr<QLockFile>& taken)
{
    const QString unfit = unfitBecause(path);
    if (!unfit.isEmpty()) {
        note(unfit);
        return Outcome::Unfit;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path);
    if (lock->tryLock(0)) {
        taken = std::move(lock);
        return Outcome::Taken;
    }
    // Held by another live instance: the place works, and this instance is not the one.
    if (lock->error() == QLockFile::LockFailedError)
        return Outcome::HeldElsewhere;
    note(QStringLiteral("Instance lock %1 cannot be made.").arg(path));
    return Outcome::Unfit;
}

bool SingleInstanceLock::tryLock()
{
    if (mHeld)
        return true;
    if (!mHomePath.isEmpty() && !mHomeLock && take(mHomePath, mHomeLock) == Outcome::HeldElsewhere) {
        mPath = mHomePath;
        mUsable = true;
        return false;
    }
    for (const QString& path : std::as_const(mPaths)) {
        const Outcome outcome = take(path, mLock);
        if (outcome == Outcome::Unfit)
            continue;
        mPath = path;
        mUsable = true;
        if (outcome == Outcome::HeldElsewhere) {
            // Not the one: the home lock goes back for the instance that is.
            mHomeLock.reset();
            return false;
        }
        mHeld = true;
        return true;
    }
    // No runtime place holds a lock: running is better than every instance ending without a word.
    mPath = mPaths.value(0);
    mUsable = mHomeLock != nullptr;
    mHeld = true;
    return true;
}
