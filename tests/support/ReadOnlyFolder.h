#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A folder that takes no new files while this object lives, as a read-only folder does: its write
// permission is taken away and, for a user whom permissions do not stop (root), it is made immutable.
// holds() says whether the folder really refuses a new file; everything is undone at the end.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path) : mPath(path), mPermissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
        if (!holds())
            mImmutable = setImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (mImmutable)
            setImmutable(false);
        QFile::setPermissions(mPath, mPermissions);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool holds() const
    {
        QFile probe(mPath + QStringLiteral("/.probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.close();
        probe.remove();
        return false;
    }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(mPath).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString mPath;
    QFileDevice::Permissions mPermissions;
    bool mImmutable = false;
};
