#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// A print queue of the print system (CUPS, at the server that CUPS_SERVER or the client configuration
// names): what it accepts, its default paper, and printing a file on it as a job of its own.
class CupsPrintQueue
{
public:
    CupsPrintQueue() = delete;

    // The document formats (MIME types) the queue accepts; empty when the queue is unknown or the server
    // does not answer.
    static QStringList acceptedFormats(const QString& queue);
    // The queue's default paper in points; an empty size when the queue does not tell.
    static QSizeF defaultPaperSize(const QString& queue);
    // Prints the file as one job in the given format; the job id, or 0 with the reason in error.
    static int printFile(const QString& queue, const QString& path, const QString& format,
                         const QString& title, QString* error);
};
