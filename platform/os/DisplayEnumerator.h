#pragma once

#include "DisplayEntry.h"
#include "RandrOutput.h"

#include <QList>
#include <QRect>
#include <QString>

// Lists the screens: Qt's screens in Qt's order, named and identified from the EDID that X11 RandR
// reports for their output where there is one, else from what Qt knows. GUI thread only.
class DisplayEnumerator
{
public:
    // What Qt tells of one screen.
    struct QtScreen
    {
        QString name;
        QString model;
        QString serialNumber;
        QRect geometry;
        bool primary = false;
    };

    DisplayEnumerator() = delete;

    // The screens now; empty without a GUI application. `mirrored` tells whether screens show the
    // same picture (clones).
    static QList<DisplayEntry> displays(bool* mirrored);

    // The entries of the given screens and RandR outputs (outputs matched to screens by name).
    static QList<DisplayEntry> describe(const QList<QtScreen>& screens, const QList<RandrOutput>& outputs,
                                        bool* mirrored);

    // Two screens with the same area, or two outputs on one CRTC or on the same area, are clones.
    static bool isMirrored(const QList<QtScreen>& screens, const QList<RandrOutput>& outputs);
};
