#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

// Where the parts of a test chart lie, in points (1/72 inch) with the origin at the bottom-left corner of
// the page and y growing upwards. Patches are upward-pointing chevrons in columns of ten; the columns are
// staggered by 10 points. A page holds as many columns as fit its width; further patches go on further
// pages, so that no patch falls off the paper. A column is read in one scan, so it is never split: a sheet
// shorter than a column with its markers cannot hold the chart, nor can a sheet whose printable area (the
// part the printer reaches, inside its margins) misses part of the first column. A page is moved as a whole
// so that everything on it, slug line and scan arrow too, lies inside the printable area (Page).
class ChartLayout
{
public:
    static constexpr int PIXELS_PER_POINT = 3;
    static constexpr int PATCHES_PER_COLUMN = 10;
    static constexpr double COLUMN_PITCH = 90.0;
    static constexpr double FIRST_COLUMN_X = 80.0;
    static constexpr double PATCH_WIDTH = 85.0;
    static constexpr double PATCH_MIDDLE = 42.0;
    static constexpr double PATCH_HEIGHT = 57.0;
    static constexpr double CHEVRON_DEPTH = 10.0;
    static constexpr double FIRST_BASE_EVEN = 613.0;
    static constexpr double FIRST_BASE_ODD = 623.0;
    static constexpr double END_MARKER_LIGHTNESS = 40.0;
    static constexpr double COLUMN_NUMBER_Y = 75.0;
    static constexpr double SLUG_X = 30.0;
    static constexpr double SLUG_Y = 20.0;
    static constexpr double SLUG_ANGLE = 1.57;
    // The print system gives paper sizes from rounded millimetres (700 pt as 699.99): sizes this close to
    // what the chart needs hold it, the page moved left or down to fit the sheet as it is.
    static constexpr double SIZE_TOLERANCE = 1.0;
    // The print system keeps sizes in hundredths of millimetres: one it reports may lie this far off.
    static constexpr double MEDIA_ROUNDING = 72.0 / 2540.0;
    // The slug line's 12 pt letters reach this far left, and its first letter this far down.
    static constexpr double CHART_LEFT = SLUG_X - 12.0;
    static constexpr double CHART_BOTTOM = SLUG_Y - 2.0;
    // Kept free at the right and the top of a sheet whose printer does not tell its printable area: about
    // 5 mm, more than the usual margin of 3 to 5 mm.
    static constexpr double SAFE_MARGIN = 14.0;

    // A chart page on a portrait sheet (points, origin bottom left, y up) and its bitmap.
    struct Page
    {
        // Where the printer prints on the sheet, inside the sheet and its bitmap (sheet points).
        QRectF printable;
        // Added to every point of the chart: the page moved right or up out of the printer's margins, or left
        // or down within the tolerance onto a sheet just that much too small.
        QPointF offset;
        // Where the bitmap's bottom-left corner lies on the sheet: the bitmap is centred on it.
        QPointF bitmapOrigin;
        int columns = 1;
        // False where no such move brings the first column with its slug line inside the printable area.
        bool fits = false;

        int patches() const { return columns * PATCHES_PER_COLUMN; }
        int pageCount(int patchCount) const;
        // Where a point of the chart lies in the bitmap's points.
        QPointF onBitmap(QPointF chartPoint) const { return chartPoint + offset - bitmapOrigin; }
    };
    // The page for a portrait sheet of that size (points) where the printer prints inside the area it tells
    // (points of the sheet; null where it tells none).
    static Page page(QSizeF paper, const QRectF& told = QRectF());
    // The size in points of a sheet's bitmap: each side in whole points, a side the print system rounded
    // down by a hundredth of a millimetre counted as meant.
    static QSizeF bitmapPoints(QSizeF paper);

    // The smallest portrait sheet that holds a page of the chart whole: the first column with the scan arrow
    // and slug line left of it, and the staggered columns with their start markers up to the top.
    static QSizeF smallestPaper();
    // Whether a portrait sheet of that size in points holds every part of a chart page, within
    // SIZE_TOLERANCE.
    static bool holdsChart(QSizeF paper);
    // Where the printer prints on a portrait sheet (points, origin bottom left, y up): the area it tells, cut
    // to the sheet, else the sheet less SAFE_MARGIN at the right and the top.
    static QRectF printableArea(QSizeF paper, const QRectF& told = QRectF());
    // Whether a printable area holds the first column whole with the slug line and scan arrow left of it and
    // the column numbers below it, the page moved as Page tells.
    static bool printsColumn(const QRectF& printable);
    // The smallest portrait sheet whose printable area holds the first column as printsColumn() asks, its
    // margins being those of that area on that paper.
    static QSizeF smallestSheet(QSizeF paper, const QRectF& printable);
    // Columns that fit a page printable up to that x in points, unmoved (at least one; five on letter and
    // A4).
    static int columnsPerPage(double printableRight);
    static int patchesPerPage(double printableRight);
    // Pages needed for the patches (at least one, so that an empty chart still prints its page).
    static int pageCount(int patches, double printableRight);

    // Geometry of the patch at an index of its page (column = index div 10, row = index mod 10).
    static double columnLeft(int column);
    static double baseLine(int column, int row);
    static QPolygonF patch(int indexOnPage);
    static QPolygonF startMarker(int indexOnPage);
    static QPolygonF endMarker(int indexOnPage);
    // A point well inside the patch body, away from the anti-aliased edges.
    static QPointF patchCentre(int indexOnPage);
    static QPolygonF scanArrow();
    static QPointF columnNumberOrigin(int k);
};
