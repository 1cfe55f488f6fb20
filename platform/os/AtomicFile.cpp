#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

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

QString& redirectDevice()
{
    static QString device;
    return device;
}

AtomicFile::Failure failureOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return AtomicFile::Failure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return AtomicFile::Failure::FolderNotWritable;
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
    QString device;
    {
        QMutexLocker lock(&stateMutex());
        device = redirectDevice();
    }
    if (!device.isEmpty()) {
        const int replacement = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_CLOEXEC);
        if (replacement >= 0) {
            ::dup2(replacement, file.handle());
            ::close(replacement);
        }
    }
    // The file device buffers: a write that fails on the disk shows only when the buffer is flushed,
    // and commit() alone would rename a short file into place.
    errno = 0;
    bool written = writer(file);
    int error = errno;
    if (written) {
        errno = 0;
        written = file.flush();
        error = errno;
    }
    if (!written) {
        const QString text = file.errorString();
        file.cancelWriting();
        return remembered(path, failed(path, error, text));
    }
    errno = 0;
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        error = errno;
        file.cancelWriting();
        return remembered(path, failed(path, error, QString()));
    }
    errno = 0;
    if (!file.commit())
        return remembered(path, failed(path, errno, file.errorString()));
    Result success;
    success.path = path;
    return remembered(path, success);
}

AtomicFile::Result AtomicFile::takeFailure(const QString& path)
{
    const QString key = keyOf(path);
    QMutexLocker lock(&stateMutex());
    return lastResults().take(key);
}

void AtomicFile::redirectWritesForTesting(const QString& device)
{
    QMutexLocker lock(&stateMutex());
    redirectDevice() = device;
}
