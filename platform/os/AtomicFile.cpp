#include "AtomicFile.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Profiles and settings files are small; a bound keeps a wrong source from filling the memory.
constexpr qint64 MaxCopySize = 256 * 1024 * 1024;

QMutex& stateMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, AtomicFile::Result>& lastResults()
{
    static QHash<QString, AtomicFile::Result> results;
    return results;
}

AtomicFile::Failure failureOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    // Past the file-size limit: as short a write as a full disk's.
    case EFBIG:
        return AtomicFile::Failure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return AtomicFile::Failure::FolderNotWritable;
    case ENOTDIR:
        return AtomicFile::Failure::NotAFolder;
    default:
        return AtomicFile::Failure::Other;
    }
}

AtomicFile::Result failed(const QString& path, int error, const QString& fallback)
{
    AtomicFile::Result result;
    result.path = path;
    result.failure = error != 0 ? failureOf(error) : AtomicFile::Failure::Other;
    const QString cause = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : fallback;
    result.reason =
        QStringLiteral("%1 could not be written (%2); the file was left as it was.").arg(path, cause);
    return result;
}

// One file named different ways ("a/./b", relative) is one entry.
QString keyOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

AtomicFile::Result remembered(const QString& path, const AtomicFile::Result& result)
{
    const QString key = keyOf(path);
    QMutexLocker lock(&stateMutex());
    if (result.ok())
        lastResults().remove(key);
    else
        lastResults().insert(key, result);
    return result;
}

} // namespace

AtomicFile::Result AtomicFile::write(const QString& path, const QByteArray& bytes)
{
    return write(path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

AtomicFile::Result AtomicFile::write(const QString& path, const std::function<bool(QIODevice&)>& writer)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return remembered(path, failed(path, errno, file.errorString()));
    const Result written = writeChecked(file, path, writer);
    if (!written.ok()) {
        file.cancelWriting();
        return remembered(path, written);
    }
    errno = 0;
    if (!file.commit())
        return remembered(path, failed(path, errno, file.errorString()));
    Result success;
    success.path = path;
    return remembered(path, success);
}

AtomicFile::Result AtomicFile::writeChecked(QFileDevice& file, const QString& path,
                                            const std::function<bool(QIODevice&)>& writer)
{
    // The file device buffers and a write may be cut short part-way (a nearly full disk): a failure shows
    // only when the buffer is flushed, or only in the size on disk; commit() alone would rename a short
    // file into place.
    errno = 0;
    bool written = writer(file);
    int error = errno;
    if (written) {
        errno = 0;
        written = file.flush();
        error = errno;
    }
    if (!written)
        return failed(path, error, file.errorString());
    struct stat status = {};
    if (::fstat(file.handle(), &status) != 0)
        return failed(path, errno, QString());
    // A writer may seek back (to fill in a header), never past what it wrote.
    if (static_cast<qint64>(status.st_size) < file.pos()) {
        // Some write was cut short without an error being kept: one more byte shows why (the disk
        // is full, the file is too large), and is taken back at once.
        errno = 0;
        const char probe = 0;
        if (::pwrite(file.handle(), &probe, 1, status.st_size) == 1) {
            static_cast<void>(::ftruncate(file.handle(), status.st_size));
            errno = 0;
        }
        const int cause = errno;
        return failed(path, cause,
                      QStringLiteral("%1 of %2 bytes written").arg(status.st_size).arg(file.pos()));
    }
    errno = 0;
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return failed(path, errno, QString());
    Result success;
    success.path = path;
    return success;
}

AtomicFile::Result AtomicFile::copy(const QString& source, const QString& destination)
{
    const RegularFile::Result original = RegularFile::read(source, MaxCopySize);
    if (!original.ok()) {
        Result result;
        result.failure = Failure::Other;
        result.path = destination;
        result.reason = original.outcome == RegularFile::Outcome::Missing
                            ? QStringLiteral("%1 could not be copied: it is not there.").arg(source)
                            : original.refusal;
        return remembered(destination, result);
    }
    return write(destination, original.data);
}

AtomicFile::Result AtomicFile::takeFailure(const QString& path)
{
    const QString key = keyOf(path);
    QMutexLocker lock(&stateMutex());
    return lastResults().take(key);
}
