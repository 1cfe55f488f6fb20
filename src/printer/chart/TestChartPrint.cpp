/*
 * Prints rendered chart pages, given as bitmap paths. print() checks the paths and the colour
 * space, then printTarget() either hands the pages to the virtual lab's printer or prints on a
 * print-system queue. For a queue it looks the queue up within a wait budget and picks PostScript
 * or PDF from the formats the queue takes. It sizes the paper from the settings or the queue's
 * default, writes one file into the private temporary folder, and submits it with jobOptions().
 * Each step returns an int status, and only Printed lets the next step go on. submit() stores the
 * job's standing or the server's error text in members for the caller to read.
 */
#include "TestChartPrint.h"

#include "ChartLayout.h"
#include "ChartPdfWriter.h"
#include "ChartPrintRun.h"
#include "ChartRaster.h"
#include "CupsPrintQueue.h"
#include "CupsWaitBudget.h"
#include "Customization.h"
#include "LabPrinterSource.h"
#include "Logger.h"
#include "Printers.h"
#include "PrivateTempFolder.h"
#include "TiffConverter.h"
#include "TiffToPostScript.h"
#include "VirtualLab.h"

#include <QColor>
#include <QLocale>
#include <QPageSize>
#include <QTemporaryFile>

#include <cstdio>

namespace {

const QString POSTSCRIPT = QStringLiteral("application/postscript");
// PostScript that needs no further preparation by the server's filters.
const QString PREPARED_POSTSCRIPT = QStringLiteral("application/vnd.cups-postscript");
const QString PDF = QStringLiteral("application/pdf");
const QString JOB_TITLE = QStringLiteral("Test Chart");

// The colour of the bitmap at a point of the page. The point's coordinates are scaled to pixels
// and clamped into the bitmap, and y counts up from the bottom row, so a centre at y 0 reads the
// last row.
QColor patchColour(const ChartRaster& raster, QPointF centre)
{
    const int x = qBound(0, int(centre.x() * ChartLayout::PIXELS_PER_POINT), raster.width() - 1);
    const int y =
        qBound(0, raster.height() - 1 - int(centre.y() * ChartLayout::PIXELS_PER_POINT), raster.height() - 1);
    const auto p = raster.pixel(x, y);
    if (raster.model() == ChartRaster::Cmyk)
        return QColor::fromCmyk(p[0], p[1], p[2], p[3]);
    // Premultiplied colour on white paper.
    const int paper = 255 - p[3];
    // The paper shows through where the pixel is not opaque: alpha 0 adds 255 to each channel and
    // reads white, and alpha 255 adds nothing.
    return QColor(p[0] + paper, p[1] + paper, p[2] + paper);
}

} // namespace

const QByteArray TestChartPrint::CALIBRATION_OPTION = QByteArrayLiteral("cm-calibration");
const QByteArray TestChartPrint::COLOUR_MODE_OPTION = QByteArrayLiteral("print-color-mode");

Logger* TestChartPrint::logger()
{
    return Logger::getInstance(Customization::instance()->applicationName + QStringLiteral("Logger.txt"));
}

int TestChartPrint::print(const QList<QString>& paths, TestChartColorSpace colorSpace,
                          PaperOrientation orientation, const QString& printerName)
{
    // An empty path list is refused before the colour space is checked, so it returns NoImages
    // even with an unknown colour space.
    if (paths.isEmpty()) {
        logger()->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__), QStringLiteral("No images to print."));
        return NoImages;
    }
    switch (colorSpace) {
    case TestChartRgb:
        return printRgb(paths, orientation, printerName);
    case TestChartCmyk:
        return printCmyk(paths, orientation, printerName);
    // Any value other than 0 or 1, such as an int cast to the enum.
    default:
        logger()->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                        QStringLiteral("Application only supports printing RGB or CYMK test charts"));
        return UnsupportedColorSpace;
    }
}

int TestChartPrint::printRgb(const QList<QString>& paths, PaperOrientation orientation,
                             const QString& printerName)
{
    return printTarget(paths, orientation, printerName, false);
}

int TestChartPrint::printCmyk(const QList<QString>& paths, PaperOrientation orientation,
                              const QString& printerName)
{
    return printTarget(paths, orientation, printerName, true);
}

bool TestChartPrint::isLabPrinter(const QString& printerName)
{
    return isPrinterOf(VirtualLab::current(), printerName);
}

bool TestChartPrint::isPrinterOf(const VirtualLab* lab, const QString& printerName)
{
    // Only the lab printer's name followed by NAME_SUFFIX matches, and a null lab never matches.
    return lab &&
           printerName == lab->description().printer.name + QLatin1String(LabPrinterSource::NAME_SUFFIX);
}

QSizeF TestChartPrint::defaultPaperSize(const CupsPrintQueue::Queue& queue)
{
    // The queue's own default paper is used when it is valid and not empty. Otherwise the paper is
    // Letter under the US imperial measurement system and A4 everywhere else, in points.
    if (queue.defaultPaper.isValid() && !queue.defaultPaper.isEmpty())
        return queue.defaultPaper;
    const QPageSize::PageSizeId id = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                                         ? QPageSize::Letter
                                         : QPageSize::A4;
    return QPageSize(id).size(QPageSize::Point);
}

// Found maps to Printed, which callers read as "go on". NoAnswer maps to ServerNotAnswering, and
// every other answer maps to PrinterNotFound. Callers also pass an empty Queue here to report a
// server that went silent later.
int TestChartPrint::queueStatus(const CupsPrintQueue::Queue& queue, const QString& printerName)
{
    if (queue.answer == CupsPrintQueue::Found)
        return Printed;
    if (queue.answer == CupsPrintQueue::NoAnswer) {
        std::fprintf(stderr, "The print server does not answer\n");
        logger()->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                        QStringLiteral("The print server does not answer; the chart for %1 was not printed.")
                            .arg(printerName));
        return ServerNotAnswering;
    }
    std::fprintf(stderr, "Got an error selecting default printer %d in DoPrint\n", int(PrinterNotFound));
    logger()->error(
        QStringLiteral(__FILE__ ":%1").arg(__LINE__),
        QStringLiteral("The printer %1 is not known to the print system; the chart was not printed.")
            .arg(printerName));
    return PrinterNotFound;
}

CupsPrintQueue::Options TestChartPrint::jobOptions(const JobSettings& settings)
{
    CupsPrintQueue::Options options;
    QByteArray media = settings.media;
    // An explicit media name wins; else one is named from the page size in points, and with
    // neither no media option is sent.
    if (media.isEmpty() && settings.pageSize.isValid())
        media = CupsPrintQueue::mediaName(settings.pageSize.size(QPageSize::Point));
    if (!media.isEmpty())
        options << qMakePair(QByteArrayLiteral("media"), media);
    // One copy is the default, so copies is sent only above 1.
    if (settings.copies > 1)
        options << qMakePair(QByteArrayLiteral("copies"), QByteArray::number(settings.copies));
    // The two forced options are dropped from what the dialog carried and appended once below, so
    // each appears exactly once, with the chart's value.
    for (const auto& option : settings.options) {
        // The chart's colours are never managed, and it prints in colour, whatever the dialog carried.
        if (option.first != CALIBRATION_OPTION && option.first != COLOUR_MODE_OPTION)
            options << option;
    }
    options << qMakePair(CALIBRATION_OPTION, QByteArrayLiteral("true"));
    // Else a queue whose default is monochrome prints it in grey.
    options << qMakePair(COLOUR_MODE_OPTION, QByteArrayLiteral("color"));
    return options;
}

int TestChartPrint::printTarget(const QList<QString>& paths, PaperOrientation orientation,
                                const QString& printerName, bool cmyk)
{
    // The lab printer is checked first, so it never touches the print system or its wait budget.
    if (isPrinterOf(mLab, printerName))
        return printOnLab(paths);

    // Every call of the print draws on one budget: the thread's, else the print's own.
    CupsWaitBudget own(CupsPrintQueue::PRINT_TIMEOUT_MS);
    CupsWaitBudget::Scope scope(CupsWaitBudget::current() ? *CupsWaitBudget::current() : own);
    const CupsPrintQueue::Queue queue = CupsPrintQueue::lookUp(printerName);
    const int found = queueStatus(queue, printerName);
    if (found != Printed)
        return found;
    const QString name = queue.name;
    const QStringList& formats = queue.formats;
    QString postScriptFormat;
    // Plain PostScript is chosen over the prepared kind when the queue lists both.
    if (formats.contains(POSTSCRIPT))
        postScriptFormat = POSTSCRIPT;
    else if (formats.contains(PREPARED_POSTSCRIPT))
        postScriptFormat = PREPARED_POSTSCRIPT;
    std::string queueName = name.toStdString();
    // Raw queues list every format; only a printer that reads PostScript itself gets PostScript.
    bool postScriptPrinter = false;
    if (!postScriptFormat.isEmpty()) {
        postScriptPrinter = Printers(false).IsPSPrinter(queueName);
        // A server that went silent after the lookup told nothing of the printer.
        if (!Printers::printSystemAnswered())
            return queueStatus(CupsPrintQueue::Queue(), name);
    }
    const bool pdf = formats.contains(PDF);

    // The dialog's page size wins over the queue default. Landscape from either the caller or the
    // settings swaps the sides, so an A4 sheet of about 595 x 842 points becomes 842 x 595.
    QSizeF paper =
        mSettings.pageSize.isValid() ? mSettings.pageSize.size(QPageSize::Point) : defaultPaperSize(queue);
    if (orientation != PaperPortrait || mSettings.orientation != PaperPortrait)
        paper.transpose();

    // A CMYK chart goes to a PostScript printer as PostScript; everything else as PDF where the queue takes
    // it, else as PostScript where that is taken.
    const bool asPostScript = postScriptPrinter && (cmyk || !pdf);
    int status = NoAcceptedFormat;
    if (asPostScript) {
        // One job: copies and two-sided printing take the chart's pages together.
        status = printPostScript(paths, name, postScriptFormat, paper);
    } else if (pdf) {
        status = printPdf(paths, name, paper);
    }
    // Neither branch returns NoAcceptedFormat, so this status means that no format was tried.
    if (status == NoAcceptedFormat) {
        std::fprintf(stderr, "Printer %s takes neither PostScript nor PDF\n", queueName.c_str());
        logger()->error(
            QStringLiteral(__FILE__ ":%1").arg(__LINE__),
            QStringLiteral("The printer %1 accepts no format the chart can be printed in.").arg(name));
    }
    return status;
}

// Opening makes QTemporaryFile create a unique name, and closing lets the converter write by path.
// The caller's QTemporaryFile removes the file when it goes out of scope. A run that will not keep
// the file stops the print.
int TestChartPrint::openChartFile(QTemporaryFile& file, const QString& suffix)
{
    const QString folder = PrivateTempFolder::path();
    if (folder.isEmpty())
        return NoTemporaryFolder;
    file.setFileTemplate(folder + QStringLiteral("/chart-XXXXXX.") + suffix);
    if (!file.open())
        return NoTemporaryFolder;
    file.close();
    if (mRun && !mRun->keep(file.fileName()))
        return Stopped;
    return Printed;
}

int TestChartPrint::printPostScript(const QList<QString>& paths, const QString& printerName,
                                    const QString& format, QSizeF paper)
{
    QTemporaryFile output;
    const int opened = openChartFile(output, QStringLiteral("ps"));
    if (opened != Printed)
        return opened;
    // Any nonzero result from the converter counts as ConversionFailed.
    if (TiffToPostScript().convert(output.fileName(), paths, paper.width(), paper.height(), 0) != 0)
        return ConversionFailed;
    return submit(printerName, output.fileName(), format);
}

int TestChartPrint::printPdf(const QList<QString>& paths, const QString& printerName, QSizeF paper)
{
    QTemporaryFile output;
    const int opened = openChartFile(output, QStringLiteral("pdf"));
    if (opened != Printed)
        return opened;

    // The charts go in with their own device values, losslessly, with no profile and no output intent, so
    // that no filter of the print system converts them.
    ChartPdfWriter writer(output.fileName(), paper, JOB_TITLE);
    for (const QString& path : paths) {
        // The resolution starts at 72 per inch and is read back after the load.
        double resolution = 72.0;
        const ChartRaster raster = TiffConverter::loadImage(path, &resolution);
        // The first unreadable page ends the print, and the partly written file goes with the
        // temporary file.
        if (raster.isNull())
            return UnreadableChart;
        if (!writer.addPage(raster, resolution))
            return ConversionFailed;
    }
    if (!writer.finish())
        return ConversionFailed;

    return submit(printerName, output.fileName(), PDF);
}

int TestChartPrint::submit(const QString& printerName, const QString& path, const QString& format)
{
    // Progress goes to mProgress. A Found answer keeps the job's standing for the caller, and
    // NoAnswer is reported as a silent server. Any other answer keeps the server's text in
    // mFailure and returns SubmissionFailed.
    const CupsPrintQueue::Submission sent =
        CupsPrintQueue::printFile(printerName, path, format, JOB_TITLE, jobOptions(mSettings), mProgress);
    if (sent.answer == CupsPrintQueue::Found) {
        mStanding = sent.standing;
        return Printed;
    }
    if (sent.answer == CupsPrintQueue::NoAnswer)
        return queueStatus(CupsPrintQueue::Queue(), printerName);
    mFailure = sent.error;
    std::fprintf(stderr, "Got an error %s in DoPrint!\n", sent.error.toLocal8Bit().constData());
    logger()->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                    QStringLiteral("Printing the chart on %1 failed: %2").arg(printerName, sent.error));
    return SubmissionFailed;
}

// Reads the patch colours back from the rendered pages instead of taking them from a patch list. A
// page's layout is mPage when set, else the layout of a paper of the bitmap's size.
int TestChartPrint::printOnLab(const QList<QString>& paths)
{
    VirtualLab* lab = mLab;
    if (!lab)
        return LabUnavailable;
    QList<QColor> patches;
    int remaining = mPatchCount;
    for (const QString& path : paths) {
        const ChartRaster raster = TiffConverter::loadImage(path);
        if (raster.isNull())
            return UnreadableChart;
        // The page as the renderer laid it out: the columns its printable area holds, moved as it was.
        const ChartLayout::Page layout =
            mPage
                ? *mPage
                : ChartLayout::page(QSizeF(raster.width(), raster.height()) / ChartLayout::PIXELS_PER_POINT);
        // A negative mPatchCount takes every patch place of each page. Otherwise the count runs
        // down: 50 patches on pages holding 40 give 40, then 10.
        const int onPage = remaining < 0 ? layout.patches() : qMin(remaining, layout.patches());
        for (int i = 0; i < onPage; ++i)
            patches << patchColour(raster, layout.onBitmap(ChartLayout::patchCentre(i)));
        if (remaining >= 0)
            remaining -= onPage;
    }
    // All pages' colours go to the lab in one call, in page order and then patch order.
    lab->printChart(patches, ChartLayout::PATCHES_PER_COLUMN);
    return Printed;
}
