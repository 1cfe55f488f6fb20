/*
 * Builds CxF2 palette bytes for tests: lab() fills one PatchMeasurementData, and cxf2() wraps each
 * colour in a Color element, in list order, under one fixed palette and colour set.
 */
#pragma once

#include "PatchMeasurementData.h"

#include <QByteArray>
#include <QList>

// A CxF2 palette document of the given Lab colours.
inline QByteArray cxf2(const QList<PatchMeasurementData>& colours)
{
    // An empty list still yields a complete document with an empty ColorSet.
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<CXF xmlns=\"http://colorexchangeformat.com/CxF2\" Version=\"2.0\">\n"
                          "<Palette Name=\"Spots\"><ColorSet Name=\"Set\">\n";
    for (const PatchMeasurementData& colour : colours) {
        // QByteArray::number uses six significant digits, so 12.3456789 is written as 12.3457.
        document += "<Color><ColorValues><ColorCIELab><L>" + QByteArray::number(colour.L) + "</L><A>" +
                    QByteArray::number(colour.a) + "</A><B>" + QByteArray::number(colour.b) +
                    "</B></ColorCIELab></ColorValues></Color>\n";
    }
    return document + "</ColorSet></Palette></CXF>\n";
}

// a and b default to 0, so lab(50) is a neutral grey.
inline PatchMeasurementData lab(double l, double a = 0, double b = 0)
{
    PatchMeasurementData data;
    data.L = l;
    data.a = a;
    data.b = b;
    return data;
}
