#include "ChartLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this, a difference of points is the arithmetic's, not the paper's.
constexpr double POINT_NOISE = 1e-9;
constexpr double SLACK = ChartLayout::SIZE_TOLERANCE + ChartLayout::MEDIA_ROUNDING;

// The move along one axis that brings the chart's extent [low, high] inside [from, to]: none where it lies
// inside, out of a margin as far as needed, and back by at most the tolerance onto a sheet just that much too
// small, the slug line's side then giving way before the patches' side. False where no such move does.
bool moveInto(double low, double high, double from, double to, double& by)
{
    const double least = from - low;
    const double most = to - high;
    if (most < -SLACK - POINT_NOISE || std::max(least, 0.0) - SLACK > most + POINT_NOISE)
        return false;
    const double lower = std::max(least, -SLACK);
    by = lower <= most ? std::clamp(0.0, lower, most) : most;
    return true;
}

} // namespace

int ChartLayout::Page::pageCount(int patchCount) const
{
    return std::max(1, (patchCount + patches() - 1) / patches());
}

ChartLayout::Page ChartLayout::page(QSizeF paper, const QRectF& told)
{
    Page page;
    const QSizeF bitmap = bitmapPoints(paper);
    page.bitmapOrigin =
        QPointF((paper.width() - bitmap.width()) / 2.0, (paper.height() - bitmap.height()) / 2.0);
    page.printable = printableArea(paper, told).intersected(QRectF(page.bitmapOrigin, bitmap));
    double x = 0;
    double y = 0;
    const QSizeF top = smallestPaper();
    page.fits = page.printable.isValid() &&
                moveInto(CHART_LEFT, top.width(), page.printable.left(), page.printable.right(), x) &&
                moveInto(CHART_BOTTOM, top.height(), page.printable.top(), page.printable.bottom(), y);
    page.offset = QPointF(x, y);
    page.columns = columnsPerPage(page.printable.right() - x);
    return page;
}

QSizeF ChartLayout::bitmapPoints(QSizeF paper)
{
    return QSizeF(std::floor(paper.width() + MEDIA_ROUNDING), std::floor(paper.height() + MEDIA_ROUNDING));
}

QSizeF ChartLayout::smallestPaper()
{
    // The start marker above a staggered column's first patch reaches highest.
    return {FIRST_COLUMN_X + PATCH_WIDTH, FIRST_BASE_ODD + PATCH_HEIGHT + 2 * CHEVRON_DEPTH};
}

bool ChartLayout::holdsChart(QSizeF paper)
{
    const QSizeF smallest = smallestPaper();
    return paper.width() >= smallest.width() - SLACK && paper.height() >= smallest.height() - SLACK;
}

QRectF ChartLayout::printableArea(QSizeF paper, const QRectF& told)
{
    // A driver may tell an area beyond the sheet; nothing is printed there.
    if (told.isValid())
        return told.intersected(QRectF(QPointF(0, 0), paper));
    return QRectF(0, 0, paper.width() - SAFE_MARGIN, paper.height() - SAFE_MARGIN);
}

bool ChartLayout::printsColumn(const QRectF& printable)
{
    double x = 0;
    double y = 0;
    const QSizeF top = smallestPaper();
    return printable.isValid() && moveInto(CHART_LEFT, top.width(), printable.left(), printable.right(), x) &&
           moveInto(CHART_BOTTOM, top.height(), printable.top(), printable.bottom(), y);
}

QSizeF ChartLayout::smallestSheet(QSizeF paper, const QRectF& printable)
{
    const double right = std::max(0.0, paper.width() - printable.right());
    const double top = std::max(0.0, paper.height() - printable.bottom());
    // Margins at the left and the bottom wider than the slug line leaves free move the page.
    const double left = std::max(0.0, printable.left() - CHART_LEFT);
    const double bottom = std::max(0.0, printable.top() - CHART_BOTTOM);
    return smallestPaper() + QSizeF(right + left, top + bottom);
}

int ChartLayout::columnsPerPage(double printableRight)
{
    // The last column ends PATCH_WIDTH after its left edge and must stay printable; the tolerance is the
    // first column's only, taken up by moving the page.
    const double room = printableRight - FIRST_COLUMN_X - PATCH_WIDTH + POINT_NOISE;
    return std::max(1, int(std::floor(room / COLUMN_PITCH)) + 1);
}

int ChartLayout::patchesPerPage(double printableRight)
{
    return columnsPerPage(printableRight) * PATCHES_PER_COLUMN;
}

int ChartLayout::pageCount(int patches, double printableRight)
{
    const int perPage = patchesPerPage(printableRight);
    return std::max(1, (patches + perPage - 1) / perPage);
}

double ChartLayout::columnLeft(int column)
{
    return FIRST_COLUMN_X + COLUMN_PITCH * column;
}

double ChartLayout::baseLine(int column, int row)
{
    return (column % 2 == 0 ? FIRST_BASE_EVEN : FIRST_BASE_ODD) - PATCH_HEIGHT * row;
}

QPolygonF ChartLayout::patch(int indexOnPage)
{
    const int column = indexOnPage / PATCHES_PER_COLUMN;
    const double x = columnLeft(column);
    const double b = baseLine(column, indexOnPage % PATCHES_PER_COLUMN);
    return QPolygonF({{x, b},
                      {x + PATCH_MIDDLE, b + CHEVRON_DEPTH},
                      {x + PATCH_WIDTH, b},
                      {x + PATCH_WIDTH, b + PATCH_HEIGHT},
                      {x + PATCH_MIDDLE, b + PATCH_HEIGHT + CHEVRON_DEPTH},
                      {x, b + PATCH_HEIGHT}});
}

QPolygonF ChartLayout::startMarker(int indexOnPage)
{
    const int column = indexOnPage / PATCHES_PER_COLUMN;
    const double x = columnLeft(column);
    const double b = baseLine(column, indexOnPage % PATCHES_PER_COLUMN);
    return QPolygonF(
        {{x, b + 57}, {x + 42, b + 67}, {x + 85, b + 57}, {x + 85, b + 67}, {x + 42, b + 77}, {x, b + 67}});
}

QPolygonF ChartLayout::endMarker(int indexOnPage)
{
    const int column = indexOnPage / PATCHES_PER_COLUMN;
    const double x = columnLeft(column);
    const double b = baseLine(column, indexOnPage % PATCHES_PER_COLUMN);
    return QPolygonF({{x, b}, {x + 42, b + 10}, {x + 85, b}, {x + 85, b - 10}, {x + 42, b}, {x, b - 10}});
}

QPointF ChartLayout::patchCentre(int indexOnPage)
{
    const int column = indexOnPage / PATCHES_PER_COLUMN;
    return {columnLeft(column) + PATCH_MIDDLE,
            baseLine(column, indexOnPage % PATCHES_PER_COLUMN) + (CHEVRON_DEPTH + PATCH_HEIGHT) / 2.0};
}

QPolygonF ChartLayout::scanArrow()
{
    return QPolygonF({{60, 157}, {56, 147}, {58, 147}, {58, 100}, {62, 100}, {62, 147}, {64, 147}});
}

QPointF ChartLayout::columnNumberOrigin(int k)
{
    return {FIRST_COLUMN_X + COLUMN_PITCH * (k - 1), COLUMN_NUMBER_Y};
}
