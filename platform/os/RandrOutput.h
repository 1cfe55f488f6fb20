#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

// One connected RandR output that shows a picture: its connector name, the CRTC that drives it and the
// EDID the monitor sent.
struct RandrOutput
{
    QString name;
    quint32 outputId = 0;
    quint32 crtcId = 0;
    QRect geometry;
    QByteArray edid;
};
