#pragma once

#include <QPoint>
#include <QRgb>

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

    using Pixels = std::vector<std::pair<QRgb, int>>; // distinct pixel values with their counts

    // Empty when the wait was cut short (cancel, or no main thread came by within the time).
    std::optional<Pixels> sample(int screen, QPoint centre, int aperture, int timeoutMs);
    // Ends every wait; later reads from framework threads fail at once.
    void cancel();

    // The read itself, on the main thread. A position of (-1, -1) is the screen's centre; a screen
    // that does not exist (or no GUI) shows black.
    static Pixels read(int screen, QPoint centre, int aperture);

private:
    struct Request;

    static std::optional<Pixels> patchWindowPixels(QScreen* screen, QPoint centre, int size);

    std::mutex mMutex;
    bool mCancelled = false;
    std::vector<std::weak_ptr<Request>> mRequests;
};
