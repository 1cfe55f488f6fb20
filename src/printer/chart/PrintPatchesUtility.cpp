#include "PrintPatchesUtility.h"

#include "ChartLayout.h"
#include "Logger.h"
#include "PrivateTempFolder.h"
#include "TestChartPrint.h"
#include "TiffConverter.h"

#include <QFile>
#include <QFont>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace {

const QString CHART_LOGGER = QStringLiteral("DisplayLogger.txt");

std::array<double, 4> components(const QColor& colour, ChartRaster::ColourModel model)
{
    if (model == ChartRaster::Rgb)
        return {colour.redF(), colour.greenF(), colour.blueF(), 1.0};
    return {colour.cyanF(), colour.magentaF(), colour.yellowF(), colour.blackF()};
}

// RGB 0, 0, 0 at full opacity, or CMYK 0, 0, 0, 1: the same components.
std::array<double, 4> black()
{
    return {0, 0, 0, 1};
}

std::array<double, 4> grey(ChartRaster::ColourModel model)
{
    return model == ChartRaster::Rgb ? std::array<double, 4>{0.5, 0.5, 0.5, 1}
                                     : std::array<double, 4>{0, 0, 0, 0.5};
}

// Text in the platform's default style, 12 points at the chart's resolution, from its base-line origin.
QPainterPath textPath(const QString& text)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12 * ChartLayout::PIXELS_PER_POINT);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

} // namespace

const QString PrintPatchesUtility::CHART_FILE_NAME = QStringLiteral("PrintTargetImage.tif");

PrintPatchesUtility::PrintPatchesUtility(IUtilities* utilities, QObject* parent)
    : QObject(parent), mUtilities(utilities)
{
}

QSize PrintPatchesUtility::bitmapSize(QSizeF paper)
{
    return QSize(int(paper.width()) * ChartLayout::PIXELS_PER_POINT,
                 int(paper.height()) * ChartLayout::PIXELS_PER_POINT);
}

bool PrintPatchesUtility::printPatchTargetColors(QList<PatchInfo>& patches, int patchesPerColumn,
                                                 const QByteArray& printerName, PrinterType printerType,
                                                 const QString& slugLine, bool spotMode)
{
    Q_UNUSED(patchesPerColumn);
    Logger* log = Logger::getInstance(CHART_LOGGER);
    const QString printer = QString::fromUtf8(printerName);
    const QSizeF paper = TestChartPrint::defaultPaperSize(printer);
    const QList<ChartRaster> pages = renderChart(patches, printerType, paper, slugLine, spotMode);
    if (pages.isEmpty()) {
        log->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__), QStringLiteral("CreateImageWithDrawing(()"));
        return false;
    }
    QStringList paths;
    bool saved = true;
    for (int page = 0; page < pages.size() && saved; ++page) {
        const QString name =
            page == 0 ? CHART_FILE_NAME : QStringLiteral("PrintTargetImage-%1.tif").arg(page + 1);
        const QString path = PrivateTempFolder::filePath(name);
        saved = !path.isEmpty() &&
                TiffConverter::saveImageFromCGImage(pages.at(page), ChartLayout::PIXELS_PER_POINT, path);
        if (saved)
            paths << path;
    }
    if (!saved) {
        log->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                   QStringLiteral("TiffConverter::saveImageFromCGImage((()"));
        for (const QString& path : paths)
            QFile::remove(path);
        return false;
    }
    TestChartPrint print;
    print.setPatchCount(int(patches.size()));
    const int status =
        print.print(paths, printerType == PRINTER_RGB ? TestChartRgb : TestChartCmyk, PaperPortrait, printer);
    for (const QString& path : paths) {
        if (QFile::exists(path))
            QFile::remove(path);
    }
    if (status != TestChartPrint::Printed) {
        log->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                   QStringLiteral("The chart was not printed (status %1).").arg(status));
        return false;
    }
    return true;
}

QList<ChartRaster> PrintPatchesUtility::renderChart(const QList<PatchInfo>& patches, PrinterType printerType,
                                                    QSizeF paper, const QString& slugLine, bool markers)
{
    QList<ChartRaster> pages;
    const QSize size = bitmapSize(paper);
    if (size.isEmpty())
        return pages;
    const ChartRaster::ColourModel model = printerType == PRINTER_RGB ? ChartRaster::Rgb : ChartRaster::Cmyk;
    const int perPage = ChartLayout::patchesPerPage(paper.width());
    const int pageCount = ChartLayout::pageCount(int(patches.size()), paper.width());
    for (int page = 0; page < pageCount; ++page) {
        const QList<PatchInfo> onPage = patches.mid(page * perPage, perPage);
        ChartRaster raster = CreateImageWithDrawing(onPage, model, size, slugLine, markers,
                                                    page * ChartLayout::columnsPerPage(paper.width()));
        if (raster.isNull())
            return {};
        pages << raster;
    }
    return pages;
}

ChartRaster PrintPatchesUtility::CreateImageWithDrawing(const QList<PatchInfo>& patches,
                                                        ChartRaster::ColourModel model, QSize size,
                                                        const QString& slugLine, bool markers,
                                                        int firstColumn)
{
    if (size.isEmpty()) {
        Logger::getInstance(CHART_LOGGER)
            ->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__), QStringLiteral("CGBitmapContextCreate()"));
        return ChartRaster();
    }
    ChartRaster raster(size.width(), size.height(), model);
    drawingHandler(patches, raster, slugLine, markers, firstColumn);
    return raster;
}

void PrintPatchesUtility::drawingHandler(const QList<PatchInfo>& patches, ChartRaster& raster,
                                         const QString& slugLine, bool markers, int firstColumn)
{
    const ChartRaster::ColourModel model = raster.model();
    const double scale = ChartLayout::PIXELS_PER_POINT;
    // Chart points (origin bottom left, y up) to bitmap pixels (rows from the top).
    const QTransform toPixels(scale, 0, 0, -scale, 0, raster.height());
    auto fillPolygon = [&](const QPolygonF& polygon, const std::array<double, 4>& colour) {
        QPainterPath path;
        path.addPolygon(toPixels.map(polygon));
        path.closeSubpath();
        raster.fill(path, colour);
    };

    fillPolygon(ChartLayout::scanArrow(), grey(model));
    const int perColumn = ChartLayout::PATCHES_PER_COLUMN;
    for (int n = 0; n < patches.size(); ++n) {
        const PatchInfo& patch = patches.at(n);
        const int row = n % perColumn;
        if (markers && row == 0)
            fillPolygon(ChartLayout::startMarker(n), black());
        fillPolygon(ChartLayout::patch(n), components(patch.color, model));
        if (row == perColumn - 1 && markers && patch.measuredColor.L > ChartLayout::END_MARKER_LIGHTNESS)
            fillPolygon(ChartLayout::endMarker(n), black());
    }

    // Column numbers in 50 % grey: always five, and every column of a wider page.
    const int numbers =
        std::max(ChartLayout::COLUMN_NUMBERS, ChartLayout::columnsPerPage(raster.width() / scale));
    for (int k = 1; k <= numbers; ++k) {
        const QPointF origin = toPixels.map(ChartLayout::columnNumberOrigin(k));
        const QPainterPath text = textPath(QString::number(firstColumn + k));
        raster.fill(QTransform::fromTranslate(origin.x(), origin.y()).map(text), grey(model));
    }
    // The slug line runs upwards along the left edge.
    if (!slugLine.isEmpty()) {
        const QPointF origin = toPixels.map(QPointF(ChartLayout::SLUG_X, ChartLayout::SLUG_Y));
        QTransform place = QTransform::fromTranslate(origin.x(), origin.y());
        place.rotateRadians(-ChartLayout::SLUG_ANGLE);
        raster.fill(place.map(textPath(slugLine)), grey(model));
    }
}
