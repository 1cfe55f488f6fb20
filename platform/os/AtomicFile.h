#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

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
        Other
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

    // Tests: while set, what is written goes to this device in place of the temporary file ("/dev/full"
    // refuses every write as a full disk does). Empty restores normal writing.
    static void redirectWritesForTesting(const QString& device);
};
