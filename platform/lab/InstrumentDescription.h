#pragma once

#include <QPoint>
#include <QPointF>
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
    // In the projector position (the spectrophotometer's dial 3) the instrument stands away from the screen
    // and sees a wide round field: its diameter as a share of the screen's height, and where it points
    // (right and up as shares of half the screen's width and height; (0, 0) the centre). Beyond the screen's
    // edges it sees the dark wall.
    double projectorField = 0.4;
    QPointF aim{0.0, 0.0};
    int productType = 1; // the q9d3's "ProductType": 1 q9d3, 2 the family's screen colorimeter
    QString matrix = QStringLiteral("Generic Type 3"); // the q9d3's active correction matrix
};
