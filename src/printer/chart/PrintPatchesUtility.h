#pragma once

#include "ChartLayout.h"
#include "ChartRaster.h"
#include "CupsPrintChoices.h"
#include "IPrintPatchesUtility.h"

#include "TestChartPrint.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

class ChartPrintRun;
class ChartPrintSettingsView;
class IUtilities;
class QWidget;

// The test-chart renderer: staggered columns of chevron patches with a scan-direction arrow, column
// numbers and a slug line along the left edge, at 216 pixels per inch on the printer's default paper,
// as an RGB bitmap for RGB printers and a CMYK bitmap otherwise. Charts with more patches than a page
// holds continue on further pages.
// Printing on a queue of the print system: the queue and what its print settings offer are asked off the
// GUI thread (a server that does not answer or a queue that is gone ends it there), the print settings
// open with that printer preselected, and the chart is laid out for the paper, orientation and printer
// chosen there and sent, off the GUI thread. Nothing here calls the print system on the GUI thread. The
// virtual lab's printer prints at once, on its default paper.
class PrintPatchesUtility : public QObject, public IPrintPatchesUtility
{
    Q_OBJECT

public:
    static const QString CHART_FILE_NAME; // "PrintTargetImage.tif"

    explicit PrintPatchesUtility(IUtilities* utilities, QObject* parent = nullptr);

    ~PrintPatchesUtility() override;

    bool printPatchTargetColors(QList<PatchInfo>& patches, int patchesPerColumn,
                                const QByteArray& printerName, PrinterType printerType,
                                const QString& slugLine, bool spotMode) override;
    bool isPrinting() const override { return mPrinting; }
    // The window the print dialog opens over.
    void setDialogParent(QWidget* parent) { mDialogParent = parent; }
    // What the page says for a status of the print path; empty for a chart that was printed. The reason is
    // what the print system said when it refused the chart.
    static QString messageForStatus(int status, const QString& printerName, const QString& reason = {});
    // What the page says of a chart the print system took; empty for one that is printing.
    static QString messageForStanding(CupsPrintQueue::Standing standing, const QString& printerName);
    // Why the chart is not printed on a printer that prints only in grey.
    static QString greyPrinterMessage(const QString& printerName);

    // Why a paper of that name cannot take the chart: it is smaller than ChartLayout::smallestPaper().
    static QString paperTooSmallMessage(const QString& paperName);
    // Why a paper of that name cannot take the chart on its printer: its printable area, inside the
    // printer's margins, misses part of the first column.
    static QString printableAreaTooSmallMessage(const QString& paperName, QSizeF paper,
                                                const QRectF& printable);
    // Why a portrait paper (points) cannot take the chart where the printer prints within that area of it
    // (null where it does not tell); empty for a paper that can.
    static QString paperRefusal(const QString& paperName, QSizeF paper, const QRectF& printable);
    // The chart pages of the patches for a paper size in points, everything on them inside the printable
    // area (null where the printer does not tell it) and the sheet.
    static QList<ChartRaster> renderChart(const QList<PatchInfo>& patches, PrinterType printerType,
                                          QSizeF paper, const QString& slugLine, bool markers,
                                          const QRectF& printable = QRectF());
    // One page on a sheet of the bitmap's size printable to its edges: the patches of that page (at most a
    // page's worth), the first column's number - 1, and the columns a page holds (as many as its width holds
    // when negative).
    static ChartRaster CreateImageWithDrawing(const QList<PatchInfo>& patches, ChartRaster::ColourModel model,
                                              QSize size, const QString& slugLine, bool markers,
                                              int firstColumn = 0, int columns = -1);
    // The bitmap size of a paper size in points (each side truncated before the factor 3).
    static QSize bitmapSize(QSizeF paper);

signals:
    void sgPrintFinished(bool printed, QString message);
    // The KB of the chart the print system has taken, of all, while it goes up.
    void sgPrintProgress(int takenKb, int chartKb);

private:
    struct Job
    {
        QList<PatchInfo> patches;
        QString printerName;
        PrinterType printerType = PRINTER_NONE;
        QString slugLine;
        bool markers = false;
        // Where the printer prints on the chosen paper (portrait, points); null where it does not tell.
        QRectF printable;
        QStringList paths;
    };

    // Renders and saves the chart pages for the paper (portrait, in points), turned for a landscape sheet,
    // each file handed to the run where there is one; the message of the failure, or empty. Any thread.
    static QString saveChart(Job& job, QSizeF paper, bool landscape = false, ChartPrintRun* run = nullptr);
    // The page turned a quarter to the left: a portrait chart on a landscape sheet.
    static ChartRaster turned(const ChartRaster& page);
    void printOnLab(Job job);
    void onQueueLookedUp(const CupsPrintQueue::Queue& queue, const CupsPrintChoices::Answer& choices);
    void showPrintSettings(const QString& queueName, const CupsPrintChoices::Answer& choices);
    void onPrintSettingsFinished(int result);
    void sendJob(const QString& queueName, const TestChartPrint::JobSettings& settings);
    // Runs work on a worker and then, on this object's thread, then (dropped if this object is gone); the
    // worker's progress goes out as sgPrintProgress.
    void runOffThread(std::function<void()> work, std::function<void()> then);
    void finish(bool printed, const QString& message);
    static ChartRaster drawPage(const QList<PatchInfo>& patches, ChartRaster::ColourModel model, QSize size,
                                const ChartLayout::Page& layout, const QString& slugLine, bool markers,
                                int firstColumn);
    static void drawingHandler(const QList<PatchInfo>& patches, ChartRaster& raster,
                               const ChartLayout::Page& layout, const QString& slugLine, bool markers,
                               int firstColumn);

    IUtilities* mUtilities;
    bool mPrinting = false;
    Job mJob;
    QPointer<QWidget> mDialogParent;
    QPointer<ChartPrintSettingsView> mDialog;
    // The job step under way, ended should this object go first.
    std::shared_ptr<ChartPrintRun> mRun;
};
