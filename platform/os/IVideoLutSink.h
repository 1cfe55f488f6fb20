#pragma once

#include <QVector>

// Somewhere other than the video card that takes a screen's video LUT: the virtual lab's displays.
// Ramps are 16-bit, one per channel, of one common size. Called from the GUI thread; an implementation
// must also be safe to call while its owner goes away (it answers false then).
class IVideoLutSink
{
public:
    virtual ~IVideoLutSink() = default;

    virtual bool setVideoLut(int screen, const QVector<quint16>& red, const QVector<quint16>& green,
                             const QVector<quint16>& blue) = 0;
    virtual bool videoLut(int screen, QVector<quint16>& red, QVector<quint16>& green,
                          QVector<quint16>& blue) = 0;
    virtual bool resetVideoLut(int screen) = 0;
};
