#pragma once

#include <QByteArray>
#include <QString>

// Reads a file the program did not write itself: only a regular file (a FIFO would block the reader,
// a character device would never end), and no more than a bound. A refusal says why, for the log.
class RegularFile
{
public:
    enum class Outcome
    {
        Read,
        Missing,
        NotRegular,
        TooLarge,
        Unreadable
    };

    struct Result
    {
        Outcome outcome = Outcome::Missing;
        QByteArray data;
        // Empty for Read and Missing; otherwise a sentence naming the file.
        QString refusal;

        bool ok() const { return outcome == Outcome::Read; }
    };

    static Result read(const QString& path, qint64 maxBytes);
    // True when nothing is at the path or it is a regular file (symbolic links followed).
    static bool isAbsentOrRegular(const QString& path);
};
