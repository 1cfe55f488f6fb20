#pragma once

#include "CupsPrintQueue.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What the print settings can offer for the print system's queues: each queue's papers, whether it prints
// on both sides, how many copies it takes and the options of its driver (from its PPD file, read through
// libcups for the queue chosen only). Each answer of the server is bounded like a queue's lookup: call it on
// a worker, never the GUI thread.
class CupsPrintChoices
{
public:
    struct Choice
    {
        QByteArray keyword;
        QString text;
        // What the driver sends for it (PostScript, PJL); empty where its filter alone acts on it.
        QByteArray code;
    };

    // A driver option ("MediaType", "Resolution", ...) and the choice its driver starts with.
    struct Option
    {
        QByteArray keyword;
        QString text;
        QList<Choice> choices;
        QByteArray defaultChoice;
        // Shown as on and off by the driver file (a Boolean option).
        bool boolean = false;
    };

    struct Paper
    {
        // The queue's own name, as the job names it ("iso_a4_210x297mm").
        QByteArray name;
        // Its size in points, portrait: its driver's, else the print system's.
        QSizeF points;
        // What the queue calls it: its driver's text ("A4 Borderless"), else the size's usual name.
        QString text;
        // Where the printer prints on it, inside its margins: points, portrait, origin bottom left, y up
        // (its driver's ImageableArea); null where the queue does not tell.
        QRectF printable;
    };

    struct QueueChoices
    {
        QString name;
        QList<Paper> papers;
        // The paper the queue starts with; empty when it does not tell.
        QByteArray defaultPaper;
        bool twoSided = false;
        // The queue prints in CMYK (its PPD's colour space or colour model, or its raster types), as the
        // printer list tells CMYK and RGB printers apart.
        bool cmyk = false;
        // The queue can print in colour: its print-color-mode-supported names colour, or it does not tell,
        // and its driver's colour models are not all grey.
        bool colour = true;
        int maxCopies = 1;
        QList<Option> options;
        // Its driver file was read (readDriver), or it has none: the papers' texts and printable areas, the
        // options and the colours are the driver's. False for a queue only listed.
        bool detailed = false;
    };

    struct Answer
    {
        // Found when the server answered (with no queue at all, too); NoAnswer otherwise.
        CupsPrintQueue::Answer answer = CupsPrintQueue::NoAnswer;
        QList<QueueChoices> queues;
    };

    CupsPrintChoices() = delete;

    // The driver option that chooses how the printer renders colour.
    static constexpr char COLOUR_MODEL[] = "ColorModel";

    // Every queue with what the server's listing tells of it, and the driver file of the queue of that name
    // (none for an empty name) read too. Each answer waits at most the time given: the listing, then the
    // driver file. NoAnswer where the server did not answer either in time.
    static Answer fetch(const QString& queue = QString(), int timeoutMs = CupsPrintQueue::QUERY_TIMEOUT_MS);
    // Reads the queue's driver file (PPD) from the server, waiting at most the time given, and takes from it
    // the user's options, in the file's order, without those the print settings offer otherwise (paper size
    // and region, two-sided printing); each paper's text (the PageSize choice of its name, or of its size and
    // variant, else the usual name of its size; papers of one size stay apart), sheet and printable area;
    // whether it prints in CMYK, in colour and on both sides. NoAnswer where the server did not answer in
    // time; a queue without a driver file keeps what the listing told.
    static CupsPrintQueue::Answer readDriver(QueueChoices& queue,
                                             int timeoutMs = CupsPrintQueue::QUERY_TIMEOUT_MS);
};
