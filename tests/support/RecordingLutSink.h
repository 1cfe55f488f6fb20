#pragma once

#include "IVideoLutSink.h"

#include <QList>
#include <QMap>

// A video LUT sink that keeps the LUT it is given per screen (as one vector: red, green, blue) and the
// screens it was asked to reset, in order.
class RecordingLutSink : public IVideoLutSink
{
public:
    bool setVideoLut(int screen, const QVector<quint16>& red, const QVector<quint16>& green,
                     const QVector<quint16>& blue) override
    {
        luts[screen] = red + green + blue;
        return true;
    }
    bool videoLut(int screen, QVector<quint16>& red, QVector<quint16>& green, QVector<quint16>& blue) override
    {
        if (!luts.contains(screen))
            return false;
        const QVector<quint16> lut = luts.value(screen);
        const qsizetype size = lut.size() / 3;
        red = lut.mid(0, size);
        green = lut.mid(size, size);
        blue = lut.mid(2 * size, size);
        return true;
    }
    bool resetVideoLut(int screen) override
    {
        resets.append(screen);
        luts.remove(screen);
        return true;
    }

    QMap<int, QVector<quint16>> luts;
    QList<int> resets;
};
