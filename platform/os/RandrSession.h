#pragma once

#include "RandrOutput.h"

#include <QByteArray>
#include <QList>
#include <QVector>

#include <memory>

struct _XDisplay;

// A connection of our own to the X server, for what Qt does not offer: the outputs' EDID, the CRTC gamma
// ramps (the video card LUTs) and properties of the root window. There is one only when the program runs
// on X11 (Qt's xcb platform), the server answers and has RandR 1.2 or later; offscreen, Wayland and
// headless runs get none, and callers treat that as "not available". Errors the server reports are
// caught, never fatal. GUI thread only.
class RandrSession
{
public:
    static std::unique_ptr<RandrSession> open();
    ~RandrSession();

    RandrSession(const RandrSession&) = delete;
    RandrSession& operator=(const RandrSession&) = delete;

    // Connected outputs that have a CRTC, in the server's order.
    QList<RandrOutput> outputs();

    // The CRTC's gamma ramps; false when the server refuses.
    bool gamma(quint32 crtc, QVector<quint16>& red, QVector<quint16>& green, QVector<quint16>& blue);
    // Loads ramps of one common size (at least 2 entries), resampled to the CRTC's ramp size.
    bool setGamma(quint32 crtc, const QVector<quint16>& red, const QVector<quint16>& green,
                  const QVector<quint16>& blue);

    // What a write of a root window property left there.
    enum class PropertyWrite
    {
        Written, // the property holds the data, whole
        Deleted, // the server did not take the data: the property is gone
        Failed   // nor could it be deleted; it may hold part of the data
    };
    // Replaces an 8-bit property of the root window (such as "_ICC_PROFILE") with data of the named type,
    // in as many requests as the server's request size needs: whatever was read can be written back.
    // Nobody sees it half written, and a write the server refuses, also part-way, leaves no property.
    PropertyWrite setRootProperty(const QByteArray& name, const QByteArray& data,
                                  const QByteArray& type = QByteArrayLiteral("CARDINAL"));
    // The data of such a property, whatever its type (its name in `type`); empty when it is not set.
    QByteArray rootProperty(const QByteArray& name, QByteArray* type = nullptr);
    // Deletes the property; true also when it was not set.
    bool removeRootProperty(const QByteArray& name);

private:
    explicit RandrSession(_XDisplay* display);

    _XDisplay* mDisplay;
};
