#pragma once

#include "TestChartColorSpace.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class Logger;

// Prints chart TIFF files on a printer chosen by name, one page per file, over the print system:
// a queue that takes PostScript gets a CMYK chart as a PostScript document, a job of its own; any other
// queue gets the chart drawn through QPrinter as PDF. The virtual lab's printer receives the rendered
// raster itself, so that its spectrophotometer later scans what was printed.
class TestChartPrint
{
public:
    // Statuses: 0 printed (handed to the print system); the others say why nothing was printed.
    enum Status
    {
        Printed = 0,
        NoImages = -1,
        UnsupportedColorSpace = -2,
        UnreadableChart = -3,
        NoAcceptedFormat = -4,
        ConversionFailed = -5,
        SubmissionFailed = -6,
        NoTemporaryFolder = -7,
        LabUnavailable = -8
    };

    TestChartPrint() = default;

    // Patches on the chart pages, for the lab's printer (which lays them out by position); -1 reads every
    // position of every page.
    void setPatchCount(int count) { mPatchCount = count; }

    int print(const QList<QString>& paths, TestChartColorSpace colorSpace, PaperOrientation orientation,
              const QString& printerName);
    int printRgb(const QList<QString>& paths, PaperOrientation orientation, const QString& printerName);
    int printCmyk(const QList<QString>& paths, PaperOrientation orientation, const QString& printerName);

    // The default paper of a printer in points: the queue's default, else letter where the locale measures
    // in inches and A4 elsewhere.
    static QSizeF defaultPaperSize(const QString& printerName);
    // True for the virtual lab's printer while a lab runs.
    static bool isLabPrinter(const QString& printerName);

private:
    int printTarget(const QList<QString>& paths, PaperOrientation orientation, const QString& printerName,
                    bool cmyk);
    int printOnLab(const QList<QString>& paths);
    int printPostScript(const QString& path, const QString& printerName, const QString& format);
    int printPdf(const QList<QString>& paths, PaperOrientation orientation, const QString& printerName);
    // Prints the file as a job of its own; Printed or SubmissionFailed.
    int submit(const QString& printerName, const QString& path, const QString& format);
    static Logger* logger();

    int mPatchCount = -1;
};
