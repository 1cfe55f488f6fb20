#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

// One screen as the display services list it. The index is its position in Qt's screen list, which
// is also the virtual lab's screen number.
struct DisplayEntry
{
    int index = -1;
    // The RandR output id on X11, otherwise the position in the list plus one.
    quint32 id = 0;
    // The monitor's own name (EDID), else what Qt knows of it; may be empty.
    QString name;
    // Maker and model from the EDID ("DELA0B1"), else the serial number Qt reports; may be empty.
    QString hardwareId;
    // The connector (RandR output) or Qt's screen name.
    QString outputName;
    QRect geometry;
    bool isMain = false;
    // Made by Apple (EDID maker "APP").
    bool isApple = false;
    // The RandR CRTC driving it; 0 without X11.
    quint32 crtcId = 0;
    QByteArray edid;

    // The key that identifies the monitor from run to run: its EDID when there is one, else its
    // connector and position.
    QString key() const;
};
