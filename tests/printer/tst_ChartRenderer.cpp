#include "ChartLayout.h"
#include "ChartRaster.h"
#include "PrintPatchesUtility.h"
#include "PrivateTempFolder.h"
#include "TiffConverter.h"

#include <QFileInfo>
#include <QPageSize>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QSizeF LETTER(612, 792);

// Distinct CMYK patches, with a lightness for the end markers.
QList<PatchInfo> cmykPatches(int count, double lightness = 50.0)
{
    QList<PatchInfo> patches;
    for (int i = 0; i < count; ++i) {
        PatchInfo patch(QColor::fromCmyk((i * 5) % 256, (i * 37) % 256, (255 - i * 3) % 256, (i * 11) % 256));
        patch.measuredColor.L = lightness;
        patches << patch;
    }
    return patches;
}

QPoint pixelOf(const ChartRaster& raster, QPointF point)
{
    return QPoint(int(point.x() * ChartLayout::PIXELS_PER_POINT),
                  raster.height() - 1 - int(point.y() * ChartLayout::PIXELS_PER_POINT));
}

std::array<uchar, 4> at(const ChartRaster& raster, QPointF point)
{
    const QPoint p = pixelOf(raster, point);
    return raster.pixel(p.x(), p.y());
}

// Pixels of 50 % grey (K at half) inside a rectangle of points.
int greyPixels(const ChartRaster& raster, QRectF points)
{
    int count = 0;
    const QPoint a = pixelOf(raster, points.bottomLeft());
    const QPoint b = pixelOf(raster, points.topRight());
    for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y) {
        for (int x = std::min(a.x(), b.x()); x <= std::max(a.x(), b.x()); ++x) {
            const auto p = raster.pixel(x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 128)
                ++count;
        }
    }
    return count;
}

QSizeF millimetres(double width, double height)
{
    return QSizeF(width, height) * 72.0 / 25.4;
}

// The sheet less the margins that area leaves on that paper.
QRectF sameMargins(QSizeF paper, const QRectF& area, QSizeF sheet)
{
    if (area.isNull())
        return QRectF();
    return QRectF(QPointF(area.left(), area.top()),
                  QPointF(sheet.width() - (paper.width() - area.right()),
                          sheet.height() - (paper.height() - area.bottom())));
}

// A slug line as long as a run's: the program, the printer, the date and the chart.
const QString SLUG_LINE =
    QStringLiteral("Tandrel Studio Proof_CMYK Wed Dec 16 05:40:12 2026 CMYK 1st Test Chart");

// Where the slug line's ink lies, in chart points: every inked pixel left of the scan arrow, the page's move
// onto its sheet taken off.
QRectF slugLineInk(const ChartRaster& page, const ChartLayout::Page& layout)
{
    const double scale = ChartLayout::PIXELS_PER_POINT;
    const std::array<uchar, 4> bare{0, 0, 0, 0};
    const QPointF chartOrigin = layout.onBitmap(QPointF(0, 0));
    const double arrowLeft = ChartLayout::scanArrow().boundingRect().left();
    QRectF ink;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QPointF corner = QPointF(x / scale, (page.height() - y - 1) / scale) - chartOrigin;
            if (corner.x() < arrowLeft - 2 && page.pixel(x, y) != bare)
                ink |= QRectF(corner, QSizeF(1 / scale, 1 / scale));
        }
    }
    return ink;
}

} // namespace

class tst_ChartRenderer : public QObject
{
    Q_OBJECT

private slots:
    void bitmapSizeOfPaper_data();
    void bitmapSizeOfPaper();
    void everyPatchIsLaidOut_data();
    void everyPatchIsLaidOut();
    void staggeredColumns();
    void columnsStayInsideThePrintableArea_data();
    void columnsStayInsideThePrintableArea();
    void paperIsTakenOrRefusedWithItsReason_data();
    void paperIsTakenOrRefusedWithItsReason();
    void numbersAndSlugLine();
    void markers_data();
    void markers();
    void rgbChart();
    void emptyChartStillHasItsPage();
    void cmykTiffRoundTrip();
    void privateFolderIsTheUsersOwn();
};

void tst_ChartRenderer::bitmapSizeOfPaper_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("letter") << LETTER << QSize(1836, 2376);
    QTest::newRow("A4, truncated before the factor") << QSizeF(595.3, 841.9) << QSize(1785, 2523);
}

void tst_ChartRenderer::bitmapSizeOfPaper()
{
    QFETCH(QSizeF, paper);
    QFETCH(QSize, pixels);
    QCOMPARE(PrintPatchesUtility::bitmapSize(paper), pixels);
    const QList<ChartRaster> pages =
        PrintPatchesUtility::renderChart(cmykPatches(3), PRINTER_CMYK, paper, {}, false);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(QSize(pages.first().width(), pages.first().height()), pixels);
}

void tst_ChartRenderer::everyPatchIsLaidOut_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::newRow("50: five full columns") << 50 << 1;
    QTest::newRow("100: a second page, nothing off the paper") << 100 << 2;
    QTest::newRow("37: a last column of seven") << 37 << 1;
}

// Every patch lies on a page, inside the paper, in its column and row, with its exact CMYK values.
void tst_ChartRenderer::everyPatchIsLaidOut()
{
    QFETCH(int, count);
    QFETCH(int, pages);
    const QList<PatchInfo> patches = cmykPatches(count);
    const QList<ChartRaster> rendered =
        PrintPatchesUtility::renderChart(patches, PRINTER_CMYK, LETTER, QStringLiteral("slug"), false);
    QCOMPARE(rendered.size(), pages);
    const int perPage = ChartLayout::patchesPerPage(LETTER.width());
    QCOMPARE(perPage, 50);
    for (int i = 0; i < count; ++i) {
        const ChartRaster& page = rendered.at(i / perPage);
        const int onPage = i % perPage;
        const QPolygonF shape = ChartLayout::patch(onPage);
        QVERIFY2(shape.boundingRect().right() <= LETTER.width(), qPrintable(QString::number(i)));
        QVERIFY(shape.boundingRect().bottom() >= 0);
        const auto value = at(page, ChartLayout::patchCentre(onPage));
        const QColor& colour = patches.at(i).color;
        QCOMPARE(int(value[0]), colour.cyan());
        QCOMPARE(int(value[1]), colour.magenta());
        QCOMPARE(int(value[2]), colour.yellow());
        QCOMPARE(int(value[3]), colour.black());
    }
    // Below the last patch of a short last column lies bare paper.
    if (count % 10 != 0) {
        const int last = (count - 1) % perPage;
        const QPointF below = ChartLayout::patchCentre(last) - QPointF(0, ChartLayout::PATCH_HEIGHT);
        const auto paper = at(rendered.last(), below);
        QCOMPARE(paper, (std::array<uchar, 4>{0, 0, 0, 0}));
    }
}

void tst_ChartRenderer::staggeredColumns()
{
    // Patch 10 (index 9) sits on y = 100 in column 1, patch 20 on y = 110 in column 2; a sixth column
    // would start at x = 530, beyond a letter page, so it goes on the next page.
    QCOMPARE(ChartLayout::baseLine(0, 9), 100.0);
    QCOMPARE(ChartLayout::baseLine(1, 9), 110.0);
    QCOMPARE(ChartLayout::columnLeft(5), 530.0);
    QCOMPARE(ChartLayout::columnsPerPage(612), 5);
    QCOMPARE(ChartLayout::columnsPerPage(595.3), 5);
}

void tst_ChartRenderer::columnsStayInsideThePrintableArea_data()
{
    QTest::addColumn<QSizeF>("paper");
    // The printable area the printer tells, null where it tells none.
    QTest::addColumn<QRectF>("told");
    // Where nothing may be printed beyond, at the right and the top.
    QTest::addColumn<QRectF>("inside");
    QTest::addColumn<int>("columns");
    const QSizeF a4(595.3, 841.9);
    // Where the printer tells nothing, at least 4 mm stay free at the right and the top.
    const double free = 4 * 72.0 / 25.4;
    const auto keepFree = [free](QSizeF paper) {
        return QRectF(0, 0, paper.width() - free, paper.height() - free);
    };
    QTest::newRow("A4, area not told") << a4 << QRectF() << keepFree(a4) << 5;
    QTest::newRow("letter, area not told") << LETTER << QRectF() << keepFree(LETTER) << 5;
    const QRectF a4Margins(18, 18, 559, 806);
    QTest::newRow("A4, 18 pt margins") << QSizeF(595, 842) << a4Margins << a4Margins << 5;
    const QSizeF limit = millimetres(58, 247);
    const QRectF limitWhole(QPointF(0, 0), limit);
    QTest::newRow("58 x 247 mm borderless") << limit << limitWhole << limitWhole << 1;
    const QRectF wide(0, 0, 255, 842);
    QTest::newRow("255 pt borderless: a second column") << wide.size() << wide << wide << 2;
    const QRectF wideMargins(12, 12, 238, 818);
    QTest::newRow("262 pt, 12 pt margins: no second column")
        << QSizeF(262, 842) << wideMargins << wideMargins << 1;
    QTest::newRow("262 pt, area not told: no second column")
        << QSizeF(262, 842) << QRectF() << keepFree(QSizeF(262, 842)) << 1;
    QTest::newRow("275 pt, area not told: a second column")
        << QSizeF(275, 842) << QRectF() << keepFree(QSizeF(275, 842)) << 2;
    // Margins at the left and the bottom wider than the slug line and the column numbers leave free.
    const QRectF a4Bottom(QPointF(18, 36), QPointF(577, 806));
    QTest::newRow("A4, 36 pt margins at the bottom and the top")
        << QSizeF(595, 842) << a4Bottom << a4Bottom << 5;
    const QRectF letterLeft(QPointF(40, 30), QPointF(590, 770));
    QTest::newRow("letter, 40 pt margin at the left") << LETTER << letterLeft << letterLeft << 5;
    // An area told wider than the sheet holds only what the sheet holds.
    QTest::newRow("262 pt, area told 520 pt wide: two columns")
        << QSizeF(262, 842) << QRectF(0, 0, 520, 842) << QRectF(0, 0, 262, 842) << 2;
}

// The columns and their markers lie inside the printable area: a page holds only the columns that fit it,
// nothing is printed beyond it on any side, slug line and scan arrow included, and the patches keep their
// colours, the page moved out of the margins as a whole: the slug line is printed whole, as on a sheet
// printable to its edges, not cut at a margin at the left or the bottom.
void tst_ChartRenderer::columnsStayInsideThePrintableArea()
{
    QFETCH(QSizeF, paper);
    QFETCH(QRectF, told);
    QFETCH(QRectF, inside);
    QFETCH(int, columns);
    const QList<PatchInfo> patches = cmykPatches(60, 80);
    const QList<ChartRaster> pages =
        PrintPatchesUtility::renderChart(patches, PRINTER_CMYK, paper, SLUG_LINE, true, told);
    const int perPage = columns * ChartLayout::PATCHES_PER_COLUMN;
    QCOMPARE(int(pages.size()), (int(patches.size()) + perPage - 1) / perPage);
    const ChartLayout::Page layout = ChartLayout::page(paper, told);
    for (int i = 0; i < patches.size(); ++i) {
        const auto value = at(pages.at(i / perPage), layout.onBitmap(ChartLayout::patchCentre(i % perPage)));
        QCOMPARE(int(value[3]), patches.at(i).color.black());
    }
    const std::array<uchar, 4> bare{0, 0, 0, 0};
    const double scale = ChartLayout::PIXELS_PER_POINT;
    // The bitmap lies centred on the sheet.
    const QPointF corner = (QPointF(paper.width(), paper.height()) -
                            QPointF(pages.first().width(), pages.first().height()) / scale) /
                           2.0;
    for (const ChartRaster& page : pages) {
        // Pixel x covers points x / 3 to (x + 1) / 3 of the bitmap; row y lies (height - y) / 3 points above
        // its bottom.
        for (int y = 0; y < page.height(); ++y) {
            const double bottom = (page.height() - y - 1) / scale + corner.y();
            const bool outside = bottom >= inside.bottom() || bottom + 1 / scale <= inside.top();
            for (int x = 0; x < page.width(); ++x) {
                const double left = x / scale + corner.x();
                if ((outside || left >= inside.right() || left + 1 / scale <= inside.left()) &&
                    page.pixel(x, y) != bare)
                    QFAIL(qPrintable(
                        QStringLiteral("ink outside the printable area at %1, %2 pt").arg(left).arg(bottom)));
            }
        }
    }
    const QRectF borderless(QPointF(0, 0), LETTER);
    const QRectF whole = slugLineInk(
        PrintPatchesUtility::renderChart(patches, PRINTER_CMYK, LETTER, SLUG_LINE, true, borderless).first(),
        ChartLayout::page(LETTER, borderless));
    QVERIFY(!whole.isEmpty());
    for (const ChartRaster& page : pages) {
        // A pixel is a third of a point; the page may move by a fraction of one.
        const QRectF ink = slugLineInk(page, layout);
        const double within = 0.75;
        QVERIFY2(
            qAbs(ink.left() - whole.left()) <= within && qAbs(ink.top() - whole.top()) <= within &&
                qAbs(ink.right() - whole.right()) <= within && qAbs(ink.bottom() - whole.bottom()) <= within,
            qPrintable(QStringLiteral("the slug line lies within %1, %2 to %3, %4 pt, whole within %5, %6 "
                                      "to %7, %8 pt")
                           .arg(ink.left())
                           .arg(ink.top())
                           .arg(ink.right())
                           .arg(ink.bottom())
                           .arg(whole.left())
                           .arg(whole.top())
                           .arg(whole.right())
                           .arg(whole.bottom())));
    }
}

void tst_ChartRenderer::paperIsTakenOrRefusedWithItsReason_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QRectF>("told");
    // Empty for a paper that is taken, "sheet" for one too small itself, "printer" for one whose printable
    // area is too small.
    QTest::addColumn<QString>("reason");
    const QString sheet = QStringLiteral("sheet");
    const QString printer = QStringLiteral("printer");
    const auto whole = [](QSizeF paper) { return QRectF(QPointF(0, 0), paper); };
    const auto margins = [](QSizeF paper, double margin) {
        return QRectF(QPointF(0, 0), paper).adjusted(margin, margin, -margin, -margin);
    };
    const QSizeF limit = millimetres(58, 247);
    QTest::newRow("58 x 247 mm borderless") << limit << whole(limit) << QString();
    const QSizeF listed(165, 699.99);
    QTest::newRow("165 x 699.99 pt borderless") << listed << whole(listed) << QString();
    QTest::newRow("57 x 247 mm borderless") << millimetres(57, 247) << whole(millimetres(57, 247)) << sheet;
    QTest::newRow("58 x 246 mm borderless") << millimetres(58, 246) << whole(millimetres(58, 246)) << sheet;
    QTest::newRow("595 x 690 pt borderless") << QSizeF(595, 690) << whole(QSizeF(595, 690)) << sheet;
    QTest::newRow("58 x 247 mm, area not told") << limit << QRectF() << printer;
    const QSizeF above = millimetres(59, 248);
    QTest::newRow("59 x 248 mm, area not told") << above << QRectF() << printer;
    QTest::newRow("59 x 248 mm, 3 mm margins") << above << margins(above, 3 * 72.0 / 25.4) << printer;
    QTest::newRow("A4, area not told") << QSizeF(595.3, 841.9) << QRectF() << QString();
    QTest::newRow("A4, 18 pt margins") << QSizeF(595, 842) << margins(QSizeF(595, 842), 18) << QString();
    QTest::newRow("177 x 712 pt, 12 pt margins")
        << QSizeF(177, 712) << margins(QSizeF(177, 712), 12) << QString();
    QTest::newRow("175 x 712 pt, 12 pt margins")
        << QSizeF(175, 712) << margins(QSizeF(175, 712), 12) << printer;
    QTest::newRow("177 x 709 pt, 12 pt margins")
        << QSizeF(177, 709) << margins(QSizeF(177, 709), 12) << printer;
    // 165 x 699 pt as the print system lists it: a point short, and rounded down.
    const QSizeF shortListed(165, 698.99);
    QTest::newRow("165 x 698.99 pt borderless") << shortListed << whole(shortListed) << QString();
    QTest::newRow("163.9 x 700 pt borderless") << QSizeF(163.9, 700) << whole(QSizeF(163.9, 700)) << sheet;
    // A margin at the left wider than the slug line leaves free moves the page to the right.
    const auto leftMargin = [](QSizeF paper) {
        return QRectF(QPointF(30, 12), QPointF(paper.width() - 12, 700));
    };
    QTest::newRow("190 x 712 pt, 30 pt margin at the left")
        << QSizeF(190, 712) << leftMargin(QSizeF(190, 712)) << QString();
    QTest::newRow("185 x 712 pt, 30 pt margin at the left")
        << QSizeF(185, 712) << leftMargin(QSizeF(185, 712)) << printer;
}

// A paper is taken when it holds a column with its markers inside the printer's printable area (sizes
// rounded by the print system count as they are meant); otherwise it is refused with the real reason and
// the sheet it needs, and a sheet of just that size, with the same margins, is taken.
void tst_ChartRenderer::paperIsTakenOrRefusedWithItsReason()
{
    QFETCH(QSizeF, paper);
    QFETCH(QRectF, told);
    QFETCH(QString, reason);
    const QString name = QStringLiteral("Test");
    const QString refusal = PrintPatchesUtility::paperRefusal(name, paper, told);
    if (reason.isEmpty()) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        return;
    }
    QVERIFY(refusal.startsWith(QStringLiteral("Test paper is too small for the test chart")));
    if (reason == QStringLiteral("sheet"))
        QCOMPARE(refusal, PrintPatchesUtility::paperTooSmallMessage(name));
    else
        QVERIFY2(refusal.contains(QStringLiteral(" on this printer: the printer does not print within ")),
                 qPrintable(refusal));
    const QRegularExpressionMatch needed =
        QRegularExpression(QStringLiteral("needs a sheet of at least (\\d+) x (\\d+) mm")).match(refusal);
    QVERIFY2(needed.hasMatch(), qPrintable(refusal));
    const int width = needed.captured(1).toInt();
    const int height = needed.captured(2).toInt();
    if (reason == QStringLiteral("sheet"))
        QCOMPARE(QSize(width, height), QSize(58, 247));
    const auto refused = [&](int w, int h) {
        const QSizeF sheet = millimetres(w, h);
        return !PrintPatchesUtility::paperRefusal(name, sheet, sameMargins(paper, told, sheet)).isEmpty();
    };
    QVERIFY2(!refused(width, height), qPrintable(refusal));
    QVERIFY(refused(width - 1, height));
    QVERIFY(refused(width, height - 1));
}

void tst_ChartRenderer::numbersAndSlugLine()
{
    const QList<ChartRaster> pages = PrintPatchesUtility::renderChart(
        cmykPatches(12), PRINTER_CMYK, LETTER, QStringLiteral("Tandrel Studio - Office - Gloss"), false);
    const ChartRaster& page = pages.first();
    // Five column numbers, each to the right of and above its origin, even for two columns of patches.
    for (int k = 1; k <= 5; ++k) {
        const QPointF origin = ChartLayout::columnNumberOrigin(k);
        QVERIFY2(greyPixels(page, QRectF(origin.x(), origin.y(), 12, 12)) > 10,
                 qPrintable(QString::number(k)));
    }
    // The slug line runs upwards from (30, 20), left of the origin line.
    QVERIFY(greyPixels(page, QRectF(18, 20, 12, 200)) > 200);
    // The scan arrow in grey left of the first column.
    const auto arrow = at(page, QPointF(60, 120));
    QCOMPARE(arrow, (std::array<uchar, 4>{0, 0, 0, 128}));
    // Without a slug line nothing is drawn there.
    const QList<ChartRaster> plain =
        PrintPatchesUtility::renderChart(cmykPatches(12), PRINTER_CMYK, LETTER, {}, false);
    QCOMPARE(greyPixels(plain.first(), QRectF(18, 20, 12, 200)), 0);
}

void tst_ChartRenderer::markers_data()
{
    QTest::addColumn<double>("lightness");
    QTest::addColumn<bool>("markers");
    QTest::addColumn<bool>("endMarker");
    QTest::newRow("L* 40.0: no end marker") << 40.0 << true << false;
    QTest::newRow("L* 40.1: end marker") << 40.1 << true << true;
    QTest::newRow("markers off") << 80.0 << false << false;
}

void tst_ChartRenderer::markers()
{
    QFETCH(double, lightness);
    QFETCH(bool, markers);
    QFETCH(bool, endMarker);
    const QList<ChartRaster> pages =
        PrintPatchesUtility::renderChart(cmykPatches(15, lightness), PRINTER_CMYK, LETTER, {}, markers);
    const ChartRaster& page = pages.first();
    const std::array<uchar, 4> black{0, 0, 0, 255};
    const std::array<uchar, 4> paper{0, 0, 0, 0};
    // Start markers above the first patch of both columns, at the chevron's middle.
    for (int column : {0, 1}) {
        const QPointF above(ChartLayout::columnLeft(column) + 42, ChartLayout::baseLine(column, 0) + 72);
        QCOMPARE(at(page, above) == black, markers);
    }
    // The end marker below the tenth patch, near the column's left edge; the short second column gets none.
    const QPointF below9(ChartLayout::columnLeft(0) + 5, ChartLayout::baseLine(0, 9) - 4);
    QCOMPARE(at(page, below9) == black, endMarker);
    const QPointF below14(ChartLayout::columnLeft(1) + 5, ChartLayout::baseLine(1, 4) - 4);
    QCOMPARE(at(page, below14), paper);
}

void tst_ChartRenderer::rgbChart()
{
    QList<PatchInfo> patches;
    for (int i = 0; i < 12; ++i)
        patches << PatchInfo(QColor(i * 20, 255 - i * 20, (i * 77) % 256));
    const QList<ChartRaster> pages =
        PrintPatchesUtility::renderChart(patches, PRINTER_RGB, LETTER, {}, false);
    const ChartRaster& page = pages.first();
    QCOMPARE(page.model(), ChartRaster::Rgb);
    for (int i = 0; i < patches.size(); ++i) {
        const auto value = at(page, ChartLayout::patchCentre(i));
        QCOMPARE(int(value[0]), patches.at(i).color.red());
        QCOMPARE(int(value[1]), patches.at(i).color.green());
        QCOMPARE(int(value[2]), patches.at(i).color.blue());
        QCOMPARE(int(value[3]), 255);
    }
    // Nothing is painted where nothing was drawn.
    QCOMPARE(page.pixel(page.width() - 1, 0), (std::array<uchar, 4>{0, 0, 0, 0}));
}

void tst_ChartRenderer::emptyChartStillHasItsPage()
{
    const QList<ChartRaster> pages =
        PrintPatchesUtility::renderChart({}, PRINTER_NONE, LETTER, QStringLiteral("slug"), true);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().model(), ChartRaster::Cmyk);
    QCOMPARE(at(pages.first(), QPointF(60, 120)), (std::array<uchar, 4>{0, 0, 0, 128}));
}

void tst_ChartRenderer::cmykTiffRoundTrip()
{
    QTemporaryDir folder;
    const QList<ChartRaster> pages =
        PrintPatchesUtility::renderChart(cmykPatches(20), PRINTER_CMYK, LETTER, {}, false);
    const QString path = folder.filePath(QStringLiteral("chart.tif"));
    QVERIFY(TiffConverter::saveImageFromCGImage(pages.first(), 3, path));
    double resolution = 0;
    const ChartRaster back = TiffConverter::loadImage(path, &resolution);
    QCOMPARE(resolution, 216.0);
    QCOMPARE(back.model(), ChartRaster::Cmyk);
    QCOMPARE(back.data(), pages.first().data());
}

void tst_ChartRenderer::privateFolderIsTheUsersOwn()
{
    const QString folder = PrivateTempFolder::path();
    QVERIFY(!folder.isEmpty());
    struct stat info = {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);
    QCOMPARE(info.st_uid, ::getuid());
    QCOMPARE(PrivateTempFolder::filePath(QStringLiteral("../../etc/PrintTargetImage.tif")),
             folder + QStringLiteral("/PrintTargetImage.tif"));
    // A folder of that name made open to everyone is closed again.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    QCOMPARE(PrivateTempFolder::path(), folder);
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);
}

QTEST_MAIN(tst_ChartRenderer)
#include "tst_ChartRenderer.moc"
