#pragma once

#include "ChartRaster.h"
#include "IPrintPatchesUtility.h"

#include <QObject>
#include <QSize>
#include <QStringList>

class IUtilities;

// The test-chart renderer: staggered columns of chevron patches with a scan-direction arrow, column
// numbers and a slug line along the left edge, at 216 pixels per inch on the printer's default paper,
// as an RGB bitmap for RGB printers and a CMYK bitmap otherwise. Charts with more patches than a page
// holds continue on further pages.
class PrintPatchesUtility : public QObject, public IPrintPatchesUtility
{
    Q_OBJECT

public:
    static const QString CHART_FILE_NAME; // "PrintTargetImage.tif"

    explicit PrintPatchesUtility(IUtilities* utilities, QObject* parent = nullptr);

    bool printPatchTargetColors(QList<PatchInfo>& patches, int patchesPerColumn,
                                const QByteArray& printerName, PrinterType printerType,
                                const QString& slugLine, bool spotMode) override;

    // The chart pages of the patches for a paper size in points.
    static QList<ChartRaster> renderChart(const QList<PatchInfo>& patches, PrinterType printerType,
                                          QSizeF paper, const QString& slugLine, bool markers);
    // One page: the patches of that page (at most a page's worth), the first column's number - 1.
    static ChartRaster CreateImageWithDrawing(const QList<PatchInfo>& patches, ChartRaster::ColourModel model,
                                              QSize size, const QString& slugLine, bool markers,
                                              int firstColumn = 0);
    // The bitmap size of a paper size in points (each side truncated before the factor 3).
    static QSize bitmapSize(QSizeF paper);

private:
    static void drawingHandler(const QList<PatchInfo>& patches, ChartRaster& raster, const QString& slugLine,
                               bool markers, int firstColumn);

    IUtilities* mUtilities;
};
