#pragma once

#include "CupsPrintQueue.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What the print settings can offer for the print system's queues: each queue's papers, whether it prints
// on both sides, how many copies it takes and the options of its driver (from its PPD file). Asked of the
// server in one go, each wait bounded like a queue's lookup: call it on a worker, never the GUI thread.
class CupsPrintChoices
{
public:
    struct Choice
    {
        QByteArray keyword;
        QString text;
    };

    // A driver option ("MediaType", "Resolution", ...) and the choice its driver starts with.
    struct Option
    {
        QByteArray keyword;
        QString text;
        QList<Choice> choices;
        QByteArray defaultChoice;
    };

    struct Paper
    {
        // The queue's own name, as the job names it ("iso_a4_210x297mm").
        QByteArray name;
        // Its size in points, portrait.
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
        int maxCopies = 1;
        QList<Option> options;
    };

    struct Answer
    {
        // Found when the server answered (with no queue at all, too); NoAnswer otherwise.
        CupsPrintQueue::Answer answer = CupsPrintQueue::NoAnswer;
        QList<QueueChoices> queues;
    };

    CupsPrintChoices() = delete;

    static Answer fetch(int timeoutMs = CupsPrintQueue::QUERY_TIMEOUT_MS);
    // The user's options of a PPD file, in the file's order, without those the print settings offer
    // otherwise (paper size and region, two-sided printing).
    static QList<Option> ppdOptions(const QByteArray& ppdText);
    // Gives each paper the text its queue's PPD file has for it (the PageSize choice of that name, or of
    // that size and variant), else the usual name of its size; papers of one size stay apart. A paper of the
    // file gets its printable area there too.
    static void namePapers(QList<Paper>& papers, const QByteArray& ppdText);

private:
    // Every option of a PPD file with its choices and default, in the file's order.
    static QList<Option> allPpdOptions(const QByteArray& ppdText);
};
