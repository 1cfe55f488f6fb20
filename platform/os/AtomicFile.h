#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;
class QIODevice;

// Replaces a file as a whole or not at all: the new content goes to a temporary file beside it, every
// write, the flush and the commit are checked, and only a file that was written completely is renamed
// over the old one. On any failure the old file stays as it was.
class AtomicFile
{
public:
    enum class Failure
    {
        None,
        DiskFull,
        FolderNotWritable,
        // Something else than a folder is where the file's folder should be.
        NotAFolder,
        Other,
        // The content is larger than the file may be.
        TooLarge
    };

    struct Result
    {
        Failure failure = Failure::None;
        QString path;
        // Empty on success; otherwise a sentence naming the file and the cause, for the log.
        QString reason;

        bool ok() const { return failure == Failure::None; }
    };

    static Result write(const QString& path, const QByteArray& bytes);
    // The content is produced by a writer onto the temporary file (an image encoder, say); false from
    // it counts as a failed write.
    static Result write(const QString& path, const std::function<bool(QIODevice&)>& writer);

    // The failure of the last write to that path in this process, forgotten once taken (success when
    // the last write succeeded or nothing failed since). For callers that hear only that a lower layer
    // failed and must say why.
    static Result takeFailure(const QString& path);

    // Copies a regular file through write(): the copy is whole or the destination stays as it was.
    static Result copy(const QString& source, const QString& destination);

    // The checks of write() on a file opened by someone else (the save file of a settings store, say):
    // the writer's output, flushed, is the file's full size on disk and synced. The caller renames it.
    static Result writeChecked(QFileDevice& file, const QString& path,
                               const std::function<bool(QIODevice&)>& writer);
};
