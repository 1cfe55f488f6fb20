#include "ChartLayout.h"

#include <algorithm>

QSizeF ChartLayout::smallestPaper()
{
    // The start marker above a staggered column's first patch reaches highest.
    return {FIRST_COLUMN_X + PATCH_WIDTH, FIRST_BASE_ODD + PATCH_HEIGHT + 2 * CHEVRON_DEPTH};
}

bool ChartLayout::holdsChart(QSizeF paper)
{
    const QSizeF smallest = smallestPaper();
    return paper.width() >= smallest.width() - SIZE_TOLERANCE &&
           paper.height() >= smallest.height() - SIZE_TOLERANCE;
}

QRectF ChartLayout::printableArea(QSizeF paper, const QRectF& told)
{
    if (told.isValid())
        return told;
    return QRectF(0, 0, paper.width() - SAFE_MARGIN, paper.height() - SAFE_MARGIN);
}

QRectF ChartLayout::firstColumn()
{
    // The end marker reaches CHEVRON_DEPTH below the last patch of the first column.
    const double bottom = baseLine(0, PATCHES_PER_COLUMN - 1) - CHEVRON_DEPTH;
    const QSizeF top = smallestPaper();
    return QRectF(QPointF(FIRST_COLUMN_X, bottom), QPointF(top.width(), top.height()));
}

bool ChartLayout::printsColumn(const QRectF& printable)
{
    const QRectF column = firstColumn();
    return printable.left() <= column.left() + SIZE_TOLERANCE &&
           printable.top() <= column.top() + SIZE_TOLERANCE &&
           printable.right() >= column.right() - SIZE_TOLERANCE &&
           printable.bottom() >= column.bottom() - SIZE_TOLERANCE;
}

QSizeF ChartLayout::smallestSheet(QSizeF paper, const QRectF& printable)
{
    const double right = std::max(0.0, paper.width() - printable.right());
    const double top = std::max(0.0, paper.height() - printable.bottom());
    return smallestPaper() + QSizeF(right, top);
}

int ChartLayout::columnsPerPage(double printableRight)
{
    // The last column ends PATCH_WIDTH after its left edge and must stay printable.
    const double room = printableRight + SIZE_TOLERANCE - FIRST_COLUMN_X - PATCH_WIDTH;
    return std::max(1, int(room / COLUMN_PITCH) + 1);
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
