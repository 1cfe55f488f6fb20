/*
 * Reads a whole file by path, but only a regular file no larger than a limit; every refusal
 * becomes a Result with an outcome and a readable message. read() opens the file first and checks
 * the opened descriptor. It then reads in 16 KiB chunks, checking the limit both against fstat and
 * while reading. isAbsentOrRegular() is a quicker check by path.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by both limit checks, so the message is the same either way.
RegularFile::Result tooLarge(const QString& path, qint64 maxBytes)
{
    RegularFile::Result result;
    result.outcome = RegularFile::Outcome::TooLarge;
    result.refusal =
        QStringLiteral("%1 is larger than %2 bytes and was not read.").arg(path, QString::number(maxBytes));
    return result;
}

} // namespace

RegularFile::Result RegularFile::read(const QString& path, qint64 maxBytes)
{
    Result result;
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO without a writer returns at once; the type is checked on the
    // opened file, not on the path, so that nothing can be swapped in between.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file is not a refusal: the Result returns as constructed, with no data and no
        // refusal text.
        if (errno == ENOENT) {
            return result;
        }
        result.outcome = Outcome::Unreadable;
        result.refusal =
            QStringLiteral("%1 could not be opened: %2.").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return result;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        result.outcome = Outcome::NotRegular;
        result.refusal = QStringLiteral("%1 is not a regular file and was not read.").arg(path);
        return result;
    }
    // Already too large: refused without reading it all first.
    if (status.st_size > maxBytes) {
        ::close(fd);
        return tooLarge(path, maxBytes);
    }
    QByteArray data;
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof(buffer));
        // A read interrupted by a signal is retried.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            result.outcome = Outcome::Unreadable;
            result.refusal = QStringLiteral("%1 could not be read: %2.")
                                 .arg(path, QString::fromLocal8Bit(strerror(errno)));
            return result;
        }
        if (count == 0) {
            break;
        }
        // Checked again while reading, because the file can grow after fstat or report a smaller
        // size than it delivers.
        if (data.size() + count > maxBytes) {
            ::close(fd);
            return tooLarge(path, maxBytes);
        }
        data.append(buffer, static_cast<qsizetype>(count));
    }
    ::close(fd);
    result.outcome = Outcome::Read;
    result.data = data;
    return result;
}

bool RegularFile::isAbsentOrRegular(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // stat follows links, so a link to a regular file counts as regular. Any error other than
        // a missing path counts as not regular.
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}
