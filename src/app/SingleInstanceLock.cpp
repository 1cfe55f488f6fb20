#include "SingleInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
    // Every session on this home meets here, whatever runtime or state folder it was given: the folder of
    // the settings that two instances would both rewrite.
    mHomePath =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Varnholt");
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

SingleInstanceLock::~SingleInstanceLock()
{
    if (mHomeLock >= 0)
        ::close(mHomeLock);
}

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

SingleInstanceLock::Outcome SingleInstanceLock::takeHome()
{
    // A folder already there takes a lock without a byte written: a full disk cannot stop it. Made when
    // missing; where it cannot be, the home itself serves.
    QDir().mkpath(mHomePath);
    for (const QString& folder : {mHomePath, QDir::homePath()}) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            note(QStringLiteral("Instance lock %1 cannot be made: %2.")
                     .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            mHomeLock = fd;
            return Outcome::Taken;
        }
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            mHomePath = folder;
            return Outcome::HeldElsewhere;
        }
        note(QStringLiteral("Instance lock %1 cannot be made: %2.")
                 .arg(folder, QString::fromLocal8Bit(std::strerror(error))));
    }
    return Outcome::Unfit;
}

bool SingleInstanceLock::tryLock()
{
    if (mHeld)
        return true;
    if (!mHomePath.isEmpty() && mHomeLock < 0 && takeHome() == Outcome::HeldElsewhere) {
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
            if (mHomeLock >= 0)
                ::close(mHomeLock);
            mHomeLock = -1;
            return false;
        }
        mHeld = true;
        return true;
    }
    // No runtime place holds a lock: the home lock alone decides, or nothing does (the caller then asks
    // whether another instance runs).
    mPath = mPaths.value(0);
    mUsable = mHomeLock >= 0;
    mHeld = true;
    return true;
}
