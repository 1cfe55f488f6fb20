/*
 * Prints a test chart of patches and reports the outcome through sgPrintFinished. A print first
 * looks up the queue and its settings on a worker, shows the settings dialog, and on Print lays
 * out, renders, saves and sends the chart on another worker, whose result returns on the GUI
 * thread through finish(). The lab's printer skips the lookup and dialog and prints on the GUI
 * thread. mPrinting guards one print at a time, mJob carries its patches and files, and mRun lets
 * the destructor stop a job still waiting on the print server. Rendering draws each page into a
 * ChartRaster in the printer's colour model, and a landscape sheet is the portrait page turned.
 */
#include "PrintPatchesUtility.h"

#include "ChartLayout.h"
#include "ChartPrintRun.h"
#include "ChartPrintSettingsPresenter.h"
#include "ChartPrintSettingsView.h"
#include "ChartPrintWorker.h"
#include "Logger.h"
#include "PrivateTempFolder.h"
#include "TiffConverter.h"
#include "VirtualLab.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

const QString CHART_LOGGER = QStringLiteral("DisplayLogger.txt");

// CMYK components are Qt's own conversion of the colour, with no profile.
std::array<double, 4> components(const QColor& colour, ChartRaster::ColourModel model)
{
    if (model == ChartRaster::Rgb)
        return {colour.redF(), colour.greenF(), colour.blueF(), 1.0};
    return {colour.cyanF(), colour.magentaF(), colour.yellowF(), colour.blackF()};
}

// RGB 0, 0, 0 at full opacity, or CMYK 0, 0, 0, 1: the same components.
std::array<double, 4> black()
{
    // The same values serve both models: full opacity in RGB, full black ink in CMYK.
    return {0, 0, 0, 1};
}

std::array<double, 4> grey(ChartRaster::ColourModel model)
{
    // Mid grey in RGB; half black ink and no colour inks in CMYK.
    return model == ChartRaster::Rgb ? std::array<double, 4>{0.5, 0.5, 0.5, 1}
                                     : std::array<double, 4>{0, 0, 0, 0.5};
}

// Text in the platform's default style, 12 points at the chart's resolution, from its base-line origin.
QPainterPath textPath(const QString& text)
{
    QFont font(QStringLiteral("Arial"));
    // The size is set in pixels: 12 points at the chart's pixels per point.
    font.setPixelSize(12 * ChartLayout::PIXELS_PER_POINT);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// A size in points as the whole millimetres a sheet needs: a sheet of that many is taken, allowing for the
// print system's rounding of sizes.
int neededMillimetres(double points)
{
    // Example: 144 points after the tolerance is 50.8 mm, taken as 51; the small subtraction keeps
    // an exact 50 mm from rising to 51 through floating-point error.
    return int(std::ceil((points - ChartLayout::SIZE_TOLERANCE) * 25.4 / 72.0 - 1e-6));
}

void removeFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (QFile::exists(path))
            QFile::remove(path);
    }
}

} // namespace

// The first page keeps this name; later pages add their number from 2 up.
const QString PrintPatchesUtility::CHART_FILE_NAME = QStringLiteral("PrintTargetImage.tif");

PrintPatchesUtility::PrintPatchesUtility(IUtilities* utilities, QObject* parent)
    : QObject(parent), mUtilities(utilities)
{
    // The logs are made here, on the GUI thread, before a worker first writes to them.
    Logger::getInstance(CHART_LOGGER);
    TestChartPrint::logger();
}

PrintPatchesUtility::~PrintPatchesUtility()
{
    // A job step still under way (the program ends while it waits) stops waiting and its files go now.
    if (mRun)
        mRun->end();
    // Files left from a lab print or an unfinished job are removed last, after the dialog is gone.
    delete mDialog;
    removeFiles(mJob.paths);
}

QSize PrintPatchesUtility::bitmapSize(QSizeF paper)
{
    const QSizeF points = ChartLayout::bitmapPoints(paper);
    // Points are truncated to whole points before scaling, so pixel sizes are whole multiples of
    // PIXELS_PER_POINT.
    return QSize(int(points.width()) * ChartLayout::PIXELS_PER_POINT,
                 int(points.height()) * ChartLayout::PIXELS_PER_POINT);
}

QString PrintPatchesUtility::messageForStatus(int status, const QString& printerName, const QString& reason)
{
    switch (status) {
    case TestChartPrint::Printed:
        return QString();
    case TestChartPrint::ServerNotAnswering:
        return tr("The print server does not answer, so the chart was not printed. Make sure the printing "
                  "service is running, then print again.");
    case TestChartPrint::PrinterNotFound:
        return tr("The printer \"%1\" is no longer available, so the chart was not printed. Go back to the "
                  "first page and choose an installed printer.")
            .arg(printerName);
    case TestChartPrint::NoAcceptedFormat:
        return tr("The printer \"%1\" accepts neither PostScript nor PDF, so the chart cannot be printed "
                  "on it.")
            .arg(printerName);
    case TestChartPrint::SubmissionFailed:
        // Only a refused submission uses the print system's reason; other statuses ignore it.
        if (!reason.isEmpty())
            return tr("The print system did not take the chart for \"%1\", so it was not printed. It "
                      "answered: %2")
                .arg(printerName, reason);
        return tr("The print system did not take the chart for \"%1\". The reason is in the log.")
            .arg(printerName);
    case TestChartPrint::NoTemporaryFolder:
        return tr("The temporary folder %1 is not ours (it belongs to another user or is a link), so the "
                  "chart was not printed.")
            .arg(PrivateTempFolder::location());
    // Any status not listed, including one added later, gets the general message.
    default:
        return tr("The chart could not be prepared for printing, so it was not printed.");
    }
}

QString PrintPatchesUtility::greyPrinterMessage(const QString& printerName)
{
    return tr("The printer \"%1\" prints only in grey, so the chart cannot be printed on it in colour. "
              "Choose a colour printer.")
        .arg(printerName);
}

QString PrintPatchesUtility::messageForStanding(CupsPrintQueue::Standing standing, const QString& printerName)
{
    switch (standing) {
    case CupsPrintQueue::InQueue:
        return tr("The print system took the chart for \"%1\". It waits in the queue to be printed.")
            .arg(printerName);
    case CupsPrintQueue::PrinterStopped:
        return tr("The printer \"%1\" is stopped, so the chart waits in its queue until the printer is "
                  "started.")
            .arg(printerName);
    // Any other standing, such as Started, gives no message.
    default:
        return QString();
    }
}

QString PrintPatchesUtility::paperTooSmallMessage(const QString& paperName)
{
    const QSizeF smallest = ChartLayout::smallestPaper();
    return tr("%1 paper is too small for the test chart: each column of patches is read in one scan and "
              "needs a sheet of at least %2 x %3 mm. Choose a larger paper, such as A4 or Letter.")
        .arg(paperName)
        .arg(neededMillimetres(smallest.width()))
        .arg(neededMillimetres(smallest.height()));
}

QString PrintPatchesUtility::printableAreaTooSmallMessage(const QString& paperName, QSizeF paper,
                                                          const QRectF& printable)
{
    const QSizeF needed = ChartLayout::smallestSheet(paper, printable);
    // Margins are shown in tenths of a millimetre: 12 points is 42.33 tenths, rounded to 42, shown
    // as 4.2; a negative margin shows as 0.
    const auto margin = [](double points) {
        return QString::number(qRound(std::max(0.0, points) * 254.0 / 72.0) / 10.0);
    };
    return tr("%1 paper is too small for the test chart on this printer: the printer does not print within "
              "%2 mm of the right edge and %3 mm of the top, and each column of patches is read in one scan, "
              "so it needs a sheet of at least %4 x %5 mm. Choose a larger paper, such as A4 or Letter.")
        .arg(paperName, margin(paper.width() - printable.right()),
             margin(paper.height() - printable.bottom()))
        .arg(neededMillimetres(needed.width()))
        .arg(neededMillimetres(needed.height()));
}

QString PrintPatchesUtility::paperRefusal(const QString& paperName, QSizeF paper, const QRectF& printable)
{
    // The sheet itself is checked before its printable area, so a paper too small on any printer
    // gets the plainer message.
    if (!ChartLayout::holdsChart(paper))
        return paperTooSmallMessage(paperName);
    const QRectF area = ChartLayout::printableArea(paper, printable);
    if (!ChartLayout::printsColumn(area))
        return printableAreaTooSmallMessage(paperName, paper, area);
    return QString();
}

bool PrintPatchesUtility::printPatchTargetColors(QList<PatchInfo>& patches, int patchesPerColumn,
                                                 const QByteArray& printerName, PrinterType printerType,
                                                 const QString& slugLine, bool spotMode)
{
    Q_UNUSED(patchesPerColumn);
    // A print under way refuses another; its state in mJob is left as is.
    if (mPrinting)
        return false;
    mPrinting = true;
    mJob = Job();
    mJob.patches = patches;
    mJob.printerName = QString::fromUtf8(printerName);
    mJob.printerType = printerType;
    mJob.slugLine = slugLine;
    mJob.markers = spotMode;
    // The lab print is queued so that the outcome arrives after this call returns, as for a queue.
    if (TestChartPrint::isLabPrinter(mJob.printerName)) {
        // The lab's printer is no queue of the print system: it prints at once, without a dialog.
        QMetaObject::invokeMethod(
            this, [this] { printOnLab(mJob); }, Qt::QueuedConnection);
        return true;
    }
    // The queue, then what its print settings offer, each wait bounded.
    auto queue = std::make_shared<CupsPrintQueue::Queue>();
    auto choices = std::make_shared<CupsPrintChoices::Answer>();
    const QString name = mJob.printerName;
    runOffThread(
        [queue, choices, name] {
            *queue = CupsPrintQueue::lookUp(name);
            // The settings are fetched only for a found queue; otherwise choices stays
            // default-built and onQueueLookedUp judges the queue alone.
            if (queue->answer == CupsPrintQueue::Found)
                *choices = CupsPrintChoices::fetch(queue->name);
        },
        [this, queue, choices] { onQueueLookedUp(*queue, *choices); });
    return true;
}

ChartRaster PrintPatchesUtility::turned(const ChartRaster& page)
{
    // The sheet swaps width and height and keeps the colour model.
    ChartRaster sheet(page.height(), page.width(), page.model());
    for (int y = 0; y < page.height(); ++y) {
        const uchar* from = page.row(y);
        // Row y of the page becomes column y of the sheet, its first pixel at the bottom.
        for (int x = 0; x < page.width(); ++x)
            std::copy_n(from + 4 * x, 4, sheet.row(sheet.height() - 1 - x) + 4 * y);
    }
    return sheet;
}

QString PrintPatchesUtility::saveChart(Job& job, QSizeF paper, bool landscape, ChartPrintRun* run)
{
    Logger* log = Logger::getInstance(CHART_LOGGER);
    const QString refusal = paperRefusal(
        QPageSize(paper, QPageSize::Point, QString(), QPageSize::FuzzyMatch).name(), paper, job.printable);
    if (!refusal.isEmpty()) {
        log->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__), refusal);
        return refusal;
    }
    QList<ChartRaster> pages =
        renderChart(job.patches, job.printerType, paper, job.slugLine, job.markers, job.printable);
    // Pages are always drawn portrait and turned afterwards, so the layout is the same on either
    // orientation.
    if (landscape) {
        for (ChartRaster& page : pages)
            page = turned(page);
    }
    if (pages.isEmpty()) {
        log->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__), QStringLiteral("CreateImageWithDrawing(()"));
        return tr("The chart could not be drawn, so it was not printed.");
    }
    if (PrivateTempFolder::path().isEmpty()) {
        log->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                   QStringLiteral("The temporary folder %1 is not ours; the chart was not printed.")
                       .arg(PrivateTempFolder::location()));
        return messageForStatus(TestChartPrint::NoTemporaryFolder, job.printerName);
    }
    bool saved = true;
    for (int page = 0; page < pages.size() && saved; ++page) {
        const QString name =
            page == 0 ? CHART_FILE_NAME : QStringLiteral("PrintTargetImage-%1.tif").arg(page + 1);
        const QString path = PrivateTempFolder::filePath(name);
        // A save that fails stops the loop; files saved before it stay in job.paths to be removed
        // below.
        saved = !path.isEmpty() &&
                TiffConverter::saveImageFromCGImage(pages.at(page), ChartLayout::PIXELS_PER_POINT, path);
        if (saved)
            job.paths << path;
        if (saved && run)
            saved = run->keep(path);
    }
    if (!saved) {
        log->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                   QStringLiteral("TiffConverter::saveImageFromCGImage((()"));
        // removeFiles skips paths already gone, so files the run removed are harmless here.
        removeFiles(job.paths);
        job.paths.clear();
        return tr("The chart could not be saved in the temporary folder %1, so it was not printed.")
            .arg(PrivateTempFolder::location());
    }
    return QString();
}

void PrintPatchesUtility::printOnLab(Job job)
{
    // The default paper of an empty queue, always portrait, without a print run or a wait budget.
    const QSizeF paper = TestChartPrint::defaultPaperSize(CupsPrintQueue::Queue());
    const QString failure = saveChart(job, paper);
    if (!failure.isEmpty()) {
        finish(false, failure);
        return;
    }
    TestChartPrint print;
    print.setPatchCount(int(job.patches.size()));
    print.setChartPage(ChartLayout::page(paper, job.printable));
    print.setLab(VirtualLab::current());
    const int status = print.print(job.paths, job.printerType == PRINTER_RGB ? TestChartRgb : TestChartCmyk,
                                   PaperPortrait, job.printerName);
    // Files are removed whatever the status, before the outcome is reported.
    removeFiles(job.paths);
    finish(status == TestChartPrint::Printed, messageForStatus(status, job.printerName));
}

void PrintPatchesUtility::onQueueLookedUp(const CupsPrintQueue::Queue& queue,
                                          const CupsPrintChoices::Answer& choices)
{
    // A server that answered the lookup and then not the question for the settings does not answer.
    const bool silent = queue.answer == CupsPrintQueue::Found && choices.answer == CupsPrintQueue::NoAnswer;
    // A silent server is judged as an empty queue, so the status comes from that and not from the
    // lookup's answer.
    const int status =
        TestChartPrint::queueStatus(silent ? CupsPrintQueue::Queue() : queue, mJob.printerName);
    if (status != TestChartPrint::Printed) {
        finish(false, messageForStatus(status, mJob.printerName));
        return;
    }
    showPrintSettings(queue.name, choices);
}

void PrintPatchesUtility::showPrintSettings(const QString& queueName, const CupsPrintChoices::Answer& choices)
{
    // The dialog opens over the window of the widget set as its parent, else over whatever window
    // is active.
    QWidget* parent = mDialogParent ? mDialogParent->window() : QApplication::activeWindow();
    auto* dialog = new ChartPrintSettingsView(parent);
    // The presenter lives as long as the view it fills.
    new ChartPrintSettingsPresenter(dialog, choices, queueName, mJob.printerType, dialog);
    // mDialog lets the destructor delete a dialog still open and onPrintSettingsFinished find its
    // presenter.
    mDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, &PrintPatchesUtility::onPrintSettingsFinished);
    // open() returns at once; the print goes on in onPrintSettingsFinished when the dialog closes,
    // after which it deletes itself.
    dialog->open();
}

void PrintPatchesUtility::onPrintSettingsFinished(int result)
{
    auto* presenter = mDialog ? mDialog->findChild<ChartPrintSettingsPresenter*>() : nullptr;
    if (result != QDialog::Accepted || !presenter) {
        // Dismissed: nothing is printed and nothing is reported.
        finish(false, QString());
        return;
    }
    // The refusal is checked again on accept: Print is off while one shows, but an accept can
    // still reach here through the dialog.
    const QString refusal = presenter->refusal();
    if (!refusal.isEmpty()) {
        finish(false, refusal);
        return;
    }
    mJob.printable = presenter->printableArea();
    // The user may have chosen another printer of the chart's colour type.
    const QString queueName = presenter->queueName().isEmpty() ? mJob.printerName : presenter->queueName();
    // The queue's default paper and the printable area come from the same presenter, so the chart
    // is laid out for the queue it goes to.
    sendJob(queueName, presenter->settings());
}

void PrintPatchesUtility::sendJob(const QString& queueName, const TestChartPrint::JobSettings& settings)
{
    // Results come back through shared pointers the worker fills; status starts as a refused
    // submission, so an outcome the print never sets reports a failure.
    auto status = std::make_shared<int>(TestChartPrint::SubmissionFailed);
    auto failure = std::make_shared<QString>();
    auto refusal = std::make_shared<QString>();
    auto standing = std::make_shared<CupsPrintQueue::Standing>(CupsPrintQueue::Started);
    // The worker takes its own copy of the job, since finish() resets mJob and the utility may be
    // gone before the worker ends.
    Job job = mJob;
    auto run = std::make_shared<ChartPrintRun>(CupsPrintQueue::PRINT_TIMEOUT_MS);
    // mRun is what the destructor ends; the worker holds its own reference, so the run lives until
    // both are done with it.
    mRun = run;
    // The chart is laid out on the worker for what was chosen: paper, orientation and printer. It keeps
    // the page's printer type: the print settings take no printer of another type.
    runOffThread(
        [status, failure, refusal, standing, job, queueName, settings, run]() mutable {
            // Every question to the print server from here on draws on the print's one budget.
            CupsWaitBudget::Scope scope(run->budget());
            // No lab here: the lab's printer was told apart on the GUI thread, and quit may delete the lab
            // while this runs.
            const QSizeF paper = settings.pageSize.isValid()
                                     ? settings.pageSize.size(QPageSize::Point)
                                     : TestChartPrint::defaultPaperSize(CupsPrintQueue::lookUp(queueName));
            *failure = saveChart(job, paper, settings.orientation == PaperLandscape, run.get());
            if (failure->isEmpty()) {
                TestChartPrint print;
                print.setPatchCount(int(job.patches.size()));
                print.setJobSettings(settings);
                print.setRun(run.get());
                ChartPrintWorker* worker = ChartPrintWorker::current();
                print.setUploadProgress([worker](qint64 taken, qint64 bytes) {
                    if (worker)
                        emit worker->sgProgress(int(taken / 1024), int((bytes + 1023) / 1024));
                });
                *status =
                    print.print(job.paths, job.printerType == PRINTER_RGB ? TestChartRgb : TestChartCmyk,
                                PaperPortrait, queueName);
                *refusal = print.failure();
                *standing = print.standing();
            }
            // The files go whether the chart was printed, refused or never saved.
            run->removeFiles();
        },
        [this, status, failure, refusal, standing, queueName] {
            // A failure to save comes first; only then does the print status decide.
            if (!failure->isEmpty())
                finish(false, *failure);
            else if (*status == TestChartPrint::Printed)
                finish(true, messageForStanding(*standing, queueName));
            else
                finish(false, messageForStatus(*status, queueName, *refusal));
        });
}

void PrintPatchesUtility::runOffThread(std::function<void()> work, std::function<void()> then)
{
    auto* worker = new ChartPrintWorker(std::move(work));
    // Both connections are queued to this object's thread and are dropped if it is deleted, so
    // then runs on the GUI thread only while this object lives.
    connect(worker, &ChartPrintWorker::sgDone, this, std::move(then), Qt::QueuedConnection);
    connect(worker, &ChartPrintWorker::sgProgress, this, &PrintPatchesUtility::sgPrintProgress,
            Qt::QueuedConnection);
    worker->start();
}

void PrintPatchesUtility::finish(bool printed, const QString& message)
{
    // State is cleared before the signal, so a handler may start the next print at once.
    mPrinting = false;
    mRun.reset();
    mJob = Job();
    // Only failures with a message are logged: a cancel is empty and a print is not a failure.
    if (!printed && !message.isEmpty())
        Logger::getInstance(CHART_LOGGER)
            ->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                    QStringLiteral("The chart was not printed: %1").arg(message));
    emit sgPrintFinished(printed, message);
}

QList<ChartRaster> PrintPatchesUtility::renderChart(const QList<PatchInfo>& patches, PrinterType printerType,
                                                    QSizeF paper, const QString& slugLine, bool markers,
                                                    const QRectF& printable)
{
    QList<ChartRaster> pages;
    const QSize size = bitmapSize(paper);
    // A paper too small for one pixel gives no pages, which saveChart reports as a chart not
    // drawn.
    if (size.isEmpty())
        return pages;
    const ChartRaster::ColourModel model = printerType == PRINTER_RGB ? ChartRaster::Rgb : ChartRaster::Cmyk;
    const ChartLayout::Page layout = ChartLayout::page(paper, printable);
    const int perPage = layout.patches();
    const int pageCount = layout.pageCount(int(patches.size()));
    for (int page = 0; page < pageCount; ++page) {
        // Example: with 20 patches a page, page 1 takes patches 20 to 39 and numbers its columns
        // from layout.columns + 1.
        const QList<PatchInfo> onPage = patches.mid(page * perPage, perPage);
        ChartRaster raster = drawPage(onPage, model, size, layout, slugLine, markers, page * layout.columns);
        // One page that cannot be drawn gives no pages at all, so a chart is never printed in
        // part.
        if (raster.isNull())
            return {};
        pages << raster;
    }
    return pages;
}

ChartRaster PrintPatchesUtility::CreateImageWithDrawing(const QList<PatchInfo>& patches,
                                                        ChartRaster::ColourModel model, QSize size,
                                                        const QString& slugLine, bool markers,
                                                        int firstColumn, int columns)
{
    ChartLayout::Page layout =
        ChartLayout::page(QSizeF(size) / ChartLayout::PIXELS_PER_POINT, QRectF(QPointF(0, 0), QSizeF(size)));
    // A negative column count keeps the layout's own.
    if (columns >= 0)
        layout.columns = columns;
    return drawPage(patches, model, size, layout, slugLine, markers, firstColumn);
}

ChartRaster PrintPatchesUtility::drawPage(const QList<PatchInfo>& patches, ChartRaster::ColourModel model,
                                          QSize size, const ChartLayout::Page& layout,
                                          const QString& slugLine, bool markers, int firstColumn)
{
    if (size.isEmpty()) {
        Logger::getInstance(CHART_LOGGER)
            ->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__), QStringLiteral("CGBitmapContextCreate()"));
        return ChartRaster();
    }
    ChartRaster raster(size.width(), size.height(), model);
    drawingHandler(patches, raster, layout, slugLine, markers, firstColumn);
    return raster;
}

void PrintPatchesUtility::drawingHandler(const QList<PatchInfo>& patches, ChartRaster& raster,
                                         const ChartLayout::Page& layout, const QString& slugLine,
                                         bool markers, int firstColumn)
{
    const ChartRaster::ColourModel model = raster.model();
    const double scale = ChartLayout::PIXELS_PER_POINT;
    // Bitmap points (origin bottom left, y up) to bitmap pixels (rows from the top).
    const QTransform bitmapToPixels(scale, 0, 0, -scale, 0, raster.height());
    // Chart points, the page moved onto its sheet, to bitmap pixels.
    const QPointF move = layout.onBitmap(QPointF(0, 0));
    const QTransform toPixels = QTransform::fromTranslate(move.x(), move.y()) * bitmapToPixels;
    // Nothing lies beyond where the printer prints: the slug line's far end, or letters of it within the
    // tolerance, are cut there.
    QPainterPath printable;
    // The printable area is moved from sheet coordinates onto the bitmap, then into pixels, as the
    // clip for every shape.
    printable.addRect(bitmapToPixels.mapRect(layout.printable.translated(-layout.bitmapOrigin)));
    const QRectF inside = printable.boundingRect();
    auto fillPath = [&](QPainterPath path, const std::array<double, 4>& colour) {
        // Shapes wholly inside the printable box are filled as they are; only those crossing it
        // are cut.
        if (!inside.contains(path.boundingRect()))
            path = path.intersected(printable);
        raster.fill(path, colour);
    };
    auto fillPolygon = [&](const QPolygonF& polygon, const std::array<double, 4>& colour) {
        QPainterPath path;
        path.addPolygon(toPixels.map(polygon));
        path.closeSubpath();
        fillPath(path, colour);
    };

    // The grey arrow that shows the scan direction is drawn first, under everything else.
    fillPolygon(ChartLayout::scanArrow(), grey(model));
    const int perColumn = ChartLayout::PATCHES_PER_COLUMN;
    for (int n = 0; n < patches.size(); ++n) {
        const PatchInfo& patch = patches.at(n);
        // Patch n sits at row n % PATCHES_PER_COLUMN of its column; row 0 starts a column.
        const int row = n % perColumn;
        if (markers && row == 0)
            fillPolygon(ChartLayout::startMarker(n), black());
        fillPolygon(ChartLayout::patch(n), components(patch.color, model));
        // An end marker is drawn only under a full column's last patch lighter than
        // END_MARKER_LIGHTNESS.
        if (row == perColumn - 1 && markers && patch.measuredColor.L > ChartLayout::END_MARKER_LIGHTNESS)
            fillPolygon(ChartLayout::endMarker(n), black());
    }

    // Column numbers in 50 % grey: five on letter and A4, every column of a wider page, and none under a
    // column that would lie off a narrower one or outside its printable area.
    for (int k = 1; k <= layout.columns; ++k) {
        const QPointF origin = toPixels.map(ChartLayout::columnNumberOrigin(k));
        // Numbers continue across pages through firstColumn.
        const QPainterPath text = textPath(QString::number(firstColumn + k));
        fillPath(QTransform::fromTranslate(origin.x(), origin.y()).map(text), grey(model));
    }
    // The slug line runs upwards along the left edge.
    if (!slugLine.isEmpty()) {
        const QPointF origin = toPixels.map(QPointF(ChartLayout::SLUG_X, ChartLayout::SLUG_Y));
        QTransform place = QTransform::fromTranslate(origin.x(), origin.y());
        // The rotation is applied after the move, so the text turns about its own base-line
        // origin.
        place.rotateRadians(-ChartLayout::SLUG_ANGLE);
        fillPath(place.map(textPath(slugLine)), grey(model));
    }
}
