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
    return paper.width() >= smallest.width() && paper.height() >= smallest.height();
}

int ChartLayout::columnsPerPage(double pageWidth)
{
    // The last column ends PATCH_WIDTH after its left edge and must stay on the paper.
    const int columns = int((pageWidth - FIRST_COLUMN_X - PATCH_WIDTH) / COLUMN_PITCH) + 1;
    return std::max(1, columns);
}

int ChartLayout::patchesPerPage(double pageWidth)
{
    return columnsPerPage(pageWidth) * PATCHES_PER_COLUMN;
}

int ChartLayout::pageCount(int patches, double pageWidth)
{
    const int perPage = patchesPerPage(pageWidth);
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
