#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

// A print queue of the print system (CUPS, at the server that CUPS_SERVER or the client configuration
// names): whether it is there, what it accepts, its default paper, and printing a file on it as a job of
// its own. Every call waits for the server at most the time given, or what is left of the CupsWaitBudget
// of the thread: a server that takes the connection and never answers is given up, so these calls belong
// on a worker thread, never the GUI thread.
class CupsPrintQueue
{
public:
    // Questions to the server: a few seconds.
    static constexpr int QUERY_TIMEOUT_MS = 5000;
    // One print, its questions and its job together: as long as a silent server is given before the
    // print settings open.
    static constexpr int PRINT_TIMEOUT_MS = 10000;
    // Cancelling a job that could not be completed, or asking what became of a job, after its print's own
    // wait.
    static constexpr int CANCEL_TIMEOUT_MS = 2000;

    // Job options as the print system names them ("media", "cm-calibration", ...), in order.
    using Options = QList<QPair<QByteArray, QByteArray>>;

    enum Answer
    {
        Found,
        NotFound,
        NoAnswer
    };

    // Where a job the server took stands.
    enum Standing
    {
        // Printing or printed.
        Started,
        // Its document was taken, though its answer did not arrive; it waits to be printed.
        InQueue,
        // It waits until the queue's printer is started.
        PrinterStopped
    };

    // Told while a document goes up: the bytes of it that the server has taken, of all.
    using UploadProgress = std::function<void(qint64 taken, qint64 bytes)>;

    // What became of a file sent to be printed.
    struct Submission
    {
        // Found: the server answered that it took the job and its document; NotFound: it refused them;
        // NoAnswer: it could not be reached, or its answer did not arrive whole in time.
        Answer answer = NoAnswer;
        // The job's id; 0 when nothing was printed.
        int job = 0;
        // Why nothing was printed: the server's own words for a refusal ("Request Entity Too Large").
        QString error;
        // For a job taken.
        Standing standing = Started;
    };

    struct Queue
    {
        Answer answer = NoAnswer;
        // The queue's own name: the one asked for matches it without regard to case.
        QString name;
        // The document formats (MIME types) it accepts.
        QStringList formats;
        // Its default paper in points; empty when it does not tell.
        QSizeF defaultPaper;
    };

    CupsPrintQueue() = delete;

    // Looks the queue up by name, letters compared without regard to case.
    static Queue lookUp(const QString& queue, int timeoutMs = QUERY_TIMEOUT_MS);

    // The document formats the queue accepts; empty when the queue is unknown or the server does not
    // answer.
    static QStringList acceptedFormats(const QString& queue);
    // The queue's default paper in points; an empty size when the queue does not tell.
    static QSizeF defaultPaperSize(const QString& queue);
    // The size in points of a paper the print system names (PWG, legacy or PPD name); empty for none.
    static QSizeF paperSize(const char* keyword);
    // The print system's name of a paper size in points ("iso_a4_210x297mm"); empty for none.
    static QByteArray mediaName(QSizeF points);
    // Prints the file as one job in the given format with the options, every request on one connection.
    // Outside a CupsWaitBudget scope the whole of it waits at most PRINT_TIMEOUT_MS, besides the upload of
    // the document while the server takes it. The document is ended only once every byte of it was written;
    // an upload given up ends the connection without it and cancels the job. A document whose answer does
    // not come counts by what the server says of its job: one that the server got whole and did not cancel
    // was taken; so does one answered while its job was cancelled. A job created and not completed is
    // cancelled where the server still answers, known by an id of this print's own. A job taken on a stopped
    // printer says so.
    static Submission printFile(const QString& queue, const QString& path, const QString& format,
                                const QString& title, const Options& options,
                                const UploadProgress& progress = {});

private:
    // Each within CANCEL_TIMEOUT_MS, on a connection of its own.
    static void cancelJob(const QByteArray& queue, int job);
    static bool printerStopped(const QByteArray& queue);
};
