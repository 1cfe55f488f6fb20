#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <QRgb>
#include <functional>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Reads what the screen shows under the instrument's aperture. Qt's screens may be read only on the
// main thread, so a read from a framework thread is queued for the main thread (worked off by the
// Qt event loop or ZqDeviceCenterRunLoopOnce) and waited for.
class QScreen;

class ScreenSampler
{
public:
    // The dynamic property by which a full-screen patch window records the colour it painted.
    static constexpr char PATCH_PROPERTY[] = "screenPatchColour";
    // A full-screen measuring window that paints more than one colour (a bar over a field) carries this
    // property (true): the instrument reads the window's own rendering, whatever lies over it.
    static constexpr char MEASURED_WINDOW_PROPERTY[] = "screenMeasuredWindow";

    using Pixels = std::vector<std::pair<QRgb, int>>; // distinct pixel values with their counts

    // Empty when the wait was cut short (cancel, or no main thread came by within the time).
    std::optional<Pixels> sample(int screen, QPoint centre, int aperture, int timeoutMs);
    // The wide round field of an instrument standing away from the screen (see readField).
    std::optional<Pixels> sampleField(int screen, QPointF aim, double field, int timeoutMs);
    // Ends every wait; later reads from framework threads fail at once.
    void cancel();

    // The read itself, on the main thread. A position of (-1, -1) is the screen's centre; a screen
    // that does not exist (or no GUI) shows black.
    static Pixels read(int screen, QPoint centre, int aperture);
    // A round field of diameter field x the screen's height around the aimed point (right and up as shares
    // of half the screen's width and height); the part beyond the screen's edges is black.
    static Pixels readField(int screen, QPointF aim, double field);

private:
    struct Request;

    static std::optional<Pixels> patchWindowPixels(QScreen* screen, QPoint centre, int size);
    // What the screen shows in a rectangle of its own coordinates: a patch window's colour, a measuring
    // window's own rendering, else the screen's grab; null when none can be had.
    static QImage screenImage(QScreen* screen, const QRect& area);
    std::optional<Pixels> sampleWith(const std::function<Pixels()>& read, int timeoutMs);

    std::mutex mMutex;
    bool mCancelled = false;
    std::vector<std::weak_ptr<Request>> mRequests;
};
