#pragma once

#include <QPoint>
#include <QString>

// One emulated instrument as the lab file describes it.
struct InstrumentDescription
{
    QString name;
    bool plugged = false;
    QString serialNumber;
    int dial = 2;            // the spectrophotometer's dial; the q9d3's diffuser (1 away, 4 over the lens)
    int screen = 0;          // the screen the instrument sits on
    QPoint position{-1, -1}; // its place in that screen's coordinates; (-1, -1) for the centre
    int aperture = 6;        // diameter of the measured spot in pixels
    int productType = 1;     // the q9d3's "ProductType": 1 q9d3, 2 the family's screen colorimeter
    QString matrix = QStringLiteral("Generic Type 3"); // the q9d3's active correction matrix
};
