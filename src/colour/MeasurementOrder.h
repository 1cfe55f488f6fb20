#pragma once

#include <QColor>
#include <QList>

// Decides in which order a strip of patches was read: 0 in order, 1 reversed, 2 in order with one
// extra reading first, 3 reversed with one extra reading first, 4 no order matches.
class MeasurementOrder
{
public:
    MeasurementOrder() = delete;

    static int checkMeasurementOrder(QList<QColor> const& targets, QList<QColor> const& measured,
                                     double tolerance);
    // Euclidean distance of the 8-bit red, green and blue components.
    static double getDelta(QColor const& first, QColor const& second);
    static void logPatches(QColor const& target, QColor const& measured);
};
