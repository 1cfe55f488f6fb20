#pragma once

#include "ChartLayout.h"
#include "CupsPrintQueue.h"
#include "TestChartColorSpace.h"

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class ChartPrintRun;
class Logger;
class QTemporaryFile;
class VirtualLab;

// Prints chart TIFF files on a printer chosen by name (letters compared without regard to case), one page
// per file, as one job over the print system: a queue that takes PostScript gets a CMYK chart as one
// PostScript document of all its pages; any other queue gets the chart as a PDF of its own device values
// (ChartPdfWriter: lossless, DeviceRGB or DeviceCMYK, no profile).
// Every job asks the print system to leave the chart's colours alone (no colour management) and to print in
// colour. The virtual
// lab's printer receives the rendered raster itself, so that its spectrophotometer later scans what was
// printed. The calls of one print wait for the print server at most PRINT_TIMEOUT_MS together (or what is
// left of the thread's CupsWaitBudget): run them off the GUI thread.
class TestChartPrint
{
public:
    // The job option for calibration prints that the print system's filters honour: no colour
    // management of any kind between the document and the printer.
    static const QByteArray CALIBRATION_OPTION; // "cm-calibration"
    // The job option for printing in colour or grey; every chart job asks for colour.
    static const QByteArray COLOUR_MODE_OPTION; // "print-color-mode"

    // What the user chose in the print dialog.
    struct JobSettings
    {
        // Paper for the job; invalid for the queue's default.
        QPageSize pageSize;
        // The queue's own name of that paper, sent as it is; empty for the print system's name of its size.
        QByteArray media;
        PaperOrientation orientation = PaperPortrait;
        int copies = 1;
        // The dialog's print-system options (paper type, resolution, ...), in order.
        CupsPrintQueue::Options options;
    };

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
        LabUnavailable = -8,
        PrinterNotFound = -9,
        ServerNotAnswering = -10,
        // The print's run was ended while it went on.
        Stopped = -11
    };

    TestChartPrint() = default;

    // Patches on the chart pages, for the lab's printer (which lays them out by position); -1 reads every
    // position of every page.
    void setPatchCount(int count) { mPatchCount = count; }
    // How the chart's pages were laid out, for the lab's printer; by default as on a sheet of a page's size
    // that the printer does not tell its printable area of.
    void setChartPage(const ChartLayout::Page& page) { mPage = page; }
    void setJobSettings(const JobSettings& settings) { mSettings = settings; }
    // The virtual lab whose printer this print prints on; none by default. Given only to a print that runs
    // on the lab's own thread: a print on a worker never reaches the lab, which quit may delete meanwhile.
    void setLab(VirtualLab* lab) { mLab = lab; }
    // The run the print belongs to: its temporary files are handed to it. None by default.
    void setRun(ChartPrintRun* run) { mRun = run; }
    // Told on the print's thread while the chart goes up: the bytes the print server has taken, of all.
    void setUploadProgress(CupsPrintQueue::UploadProgress progress) { mProgress = std::move(progress); }
    // Printed for a queue that was found; otherwise logs why nothing can be printed on it and returns
    // ServerNotAnswering or PrinterNotFound.
    static int queueStatus(const CupsPrintQueue::Queue& queue, const QString& printerName);
    // The options every chart job carries for these settings, in the order they are sent.
    static CupsPrintQueue::Options jobOptions(const JobSettings& settings);

    // What the print system said when it refused the last job (SubmissionFailed); empty otherwise.
    const QString& failure() const { return mFailure; }
    // Where the last job printed on a queue stands.
    CupsPrintQueue::Standing standing() const { return mStanding; }

    int print(const QList<QString>& paths, TestChartColorSpace colorSpace, PaperOrientation orientation,
              const QString& printerName);
    int printRgb(const QList<QString>& paths, PaperOrientation orientation, const QString& printerName);
    int printCmyk(const QList<QString>& paths, PaperOrientation orientation, const QString& printerName);

    // The default paper of a queue in points: the queue's own, else letter where the locale measures in
    // inches and A4 elsewhere.
    static QSizeF defaultPaperSize(const CupsPrintQueue::Queue& queue);
    // The log of the print path ("<application>Logger.txt"); made first on the GUI thread.
    static Logger* logger();
    // True for the virtual lab's printer while a lab runs; on the lab's thread only.
    static bool isLabPrinter(const QString& printerName);

private:
    int printTarget(const QList<QString>& paths, PaperOrientation orientation, const QString& printerName,
                    bool cmyk);
    int printOnLab(const QList<QString>& paths);
    // Makes a closed temporary chart file in the private folder and hands it to the run; Printed, or why
    // not.
    int openChartFile(QTemporaryFile& file, const QString& suffix);
    // Every page in one PostScript document.
    int printPostScript(const QList<QString>& paths, const QString& printerName, const QString& format,
                        QSizeF paper);
    int printPdf(const QList<QString>& paths, const QString& printerName, QSizeF paper);
    // Prints the file as a job of its own; Printed, SubmissionFailed or ServerNotAnswering.
    int submit(const QString& printerName, const QString& path, const QString& format);
    static bool isPrinterOf(const VirtualLab* lab, const QString& printerName);
    int mPatchCount = -1;
    std::optional<ChartLayout::Page> mPage;
    JobSettings mSettings;
    VirtualLab* mLab = nullptr;
    ChartPrintRun* mRun = nullptr;
    CupsPrintQueue::UploadProgress mProgress;
    QString mFailure;
    CupsPrintQueue::Standing mStanding = CupsPrintQueue::Started;
};
