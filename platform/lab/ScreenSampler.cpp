/*
 * Turns what a screen shows under an instrument into a histogram of opaque pixel values. sample
 * and sampleField hand a read to sampleWith, which runs it at once on the main thread or queues it
 * there and waits with a timeout on a shared Request. cancel flags the sampler and every live
 * request so waiters return empty. The reads prefer a patch window's colour, then a measuring
 * window's rendering, then a screen grab.
 */
#include "ScreenSampler.h"

#include "ZqDeviceCenterObject.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>

// Shared by the waiting thread and the queued task, so either may outlive the other; done,
// cancelled and pixels are touched only under its mutex.
struct ScreenSampler::Request
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool cancelled = false;
    Pixels pixels;
};

std::optional<ScreenSampler::Pixels> ScreenSampler::sample(int screen, QPoint centre, int aperture,
                                                           int timeoutMs)
{
    // Captured by value, since the queued task may run after this call has returned.
    return sampleWith([screen, centre, aperture] { return read(screen, centre, aperture); }, timeoutMs);
}

std::optional<ScreenSampler::Pixels> ScreenSampler::sampleField(int screen, QPointF aim, double field,
                                                                int timeoutMs)
{
    return sampleWith([screen, aim, field] { return readField(screen, aim, field); }, timeoutMs);
}

std::optional<ScreenSampler::Pixels> ScreenSampler::sampleWith(const std::function<Pixels()>& readPixels,
                                                               int timeoutMs)
{
    ZqDeviceCenterObject& center = ZqDeviceCenterObject::instance();
    // Already on the main thread, the read runs directly instead of waiting for a task that this
    // same thread would have to run.
    if (center.isMainThread()) {
        return readPixels();
    }
    auto request = std::make_shared<Request>();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCancelled) {
            return std::nullopt;
        }
        // Requests whose waiters are gone are pruned, so the list does not grow with every read.
        mRequests.erase(std::remove_if(mRequests.begin(), mRequests.end(),
                                       [](const std::weak_ptr<Request>& weak) { return weak.expired(); }),
                        mRequests.end());
        mRequests.push_back(request);
    }
    // The task holds its own reference, so request stays valid after a timed-out waiter has
    // returned.
    center.runOnMainThread([request, readPixels] {
        {
            std::lock_guard<std::mutex> lock(request->mutex);
            if (request->cancelled) {
                return;
            }
        }
        Pixels pixels = readPixels();
        std::lock_guard<std::mutex> lock(request->mutex);
        request->pixels = std::move(pixels);
        request->done = true;
        request->finished.notify_all();
    });
    // The predicate covers spurious wakeups and a notify that came before the wait began.
    std::unique_lock<std::mutex> lock(request->mutex);
    request->finished.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&request] { return request->done || request->cancelled; });
    // Marked cancelled under its mutex, so a task still queued skips the read and one already
    // reading stores an unused result.
    if (!request->done) {
        request->cancelled = true;
        return std::nullopt;
    }
    return std::move(request->pixels);
}

void ScreenSampler::cancel()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCancelled = true;
    // Expired entries are skipped; live ones are woken so their waiters return empty at once.
    for (const auto& weak : mRequests) {
        if (auto request = weak.lock()) {
            std::lock_guard<std::mutex> requestLock(request->mutex);
            request->cancelled = true;
            request->finished.notify_all();
        }
    }
}

// A visible full-screen patch window on the screen answers with what it painted itself there, whatever
// other window (the virtual instrument's own, a dialog) lies over it: the instrument sits on the patch.
std::optional<ScreenSampler::Pixels> ScreenSampler::patchWindowPixels(QScreen* screen, QPoint centre,
                                                                      int size)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return std::nullopt;
    }
    const QPoint global = screen->geometry().topLeft() + centre;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        const QVariant painted = window->property(PATCH_PROPERTY);
        if (!painted.isValid() || !window->isVisible() || window->screen() != screen ||
            !window->frameGeometry().contains(global)) {
            continue;
        }
        // The painted colour, forced opaque, stands for the whole square; e.g. size 5 gives one
        // entry with count 25.
        return Pixels{{QRgb(painted.toUInt()) | 0xff000000u, size * size}};
    }
    return std::nullopt;
}

ScreenSampler::Pixels ScreenSampler::read(int screen, QPoint centre, int aperture)
{
    // Apertures below 1 read one pixel; black with size*size pixels is the answer whenever nothing
    // can be read.
    const int size = std::max(1, aperture);
    Pixels black{{qRgb(0, 0, 0), size * size}};
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return black;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screen < 0 || screen >= screens.size()) {
        return black;
    }
    QScreen* target = screens.at(screen);
    const QRect geometry = target->geometry();
    // (-1, -1) picks the screen's centre, e.g. (960, 540) on a 1920 x 1080 screen.
    if (centre == QPoint(-1, -1)) {
        centre = QPoint(geometry.width() / 2, geometry.height() / 2);
    }
    if (auto patch = patchWindowPixels(target, centre, size)) {
        return *patch;
    }
    const QImage image = screenImage(target, QRect(centre.x() - size / 2, centre.y() - size / 2, size, size));
    if (image.isNull()) {
        return black;
    }
    // A round spot: the pixels whose centres lie within the aperture.
    const double radius = size / 2.0;
    const double middleX = image.width() / 2.0;
    const double middleY = image.height() / 2.0;
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double dx = x + 0.5 - middleX;
            const double dy = y + 0.5 - middleY;
            // The +0.25 decides the border: sizes 1 to 3 keep every pixel, while with size 4 the
            // corner centres lie at 4.5 against 4.25 and fall out, leaving 12 of 16.
            if (dx * dx + dy * dy <= radius * radius + 0.25) {
                ++counts[line[x] | 0xff000000u];
            }
        }
    }
    if (counts.empty()) {
        return black;
    }
    return Pixels(counts.begin(), counts.end());
}

QImage ScreenSampler::screenImage(QScreen* screen, const QRect& area)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QRect global = area.translated(screen->geometry().topLeft());
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The first visible measuring window on this screen whose frame holds the whole area
            // renders it itself, so windows over it do not change the reading.
            if (!window->property(MEASURED_WINDOW_PROPERTY).toBool() || !window->isVisible() ||
                window->screen() != screen || !window->frameGeometry().contains(global)) {
                continue;
            }
            return window->grab(QRect(window->mapFromGlobal(global.topLeft()), area.size()))
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        }
    }
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

ScreenSampler::Pixels ScreenSampler::readField(int screen, QPointF aim, double field)
{
    // The field is sampled on a grid of about this many points across.
    constexpr int GRID = 96;
    // Without a GUI application no screen exists, and the answer is one black pixel.
    const QList<QScreen*> screens = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                        ? QGuiApplication::screens()
                                        : QList<QScreen*>();
    if (screen < 0 || screen >= screens.size()) {
        return Pixels{{qRgb(0, 0, 0), 1}};
    }
    QScreen* target = screens.at(screen);
    const QRect bounds(QPoint(0, 0), target->geometry().size());
    // field is a share of the screen's height: e.g. 0.5 on a 1080-pixel-high screen gives radius
    // 270, never below one pixel.
    const double radius = std::max(1.0, field * bounds.height() / 2.0);
    // aim (0, 0) is the middle, x = 1 the right edge and y = 1 the top edge, since screen y grows
    // downward.
    const QPointF centre(bounds.width() / 2.0 * (1.0 + aim.x()), bounds.height() / 2.0 * (1.0 - aim.y()));
    const QRect circle =
        QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius).toAlignedRect();
    // Only the on-screen part of the circle's bounding box is read.
    const QRect seen = circle & bounds;

    QImage image;
    QRgb uniform = 0;
    bool isUniform = false;
    if (!seen.isEmpty()) {
        const QPoint middle = seen.center();
        const std::optional<Pixels> patch = patchWindowPixels(target, middle, 1);
        const QRect global = seen.translated(target->geometry().topLeft());
        bool patchCovers = false;
        // The patch colour at the visible part's middle stands for the whole field only when a
        // visible patch window's frame holds all of that part; otherwise the screen is grabbed.
        if (patch && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->property(PATCH_PROPERTY).isValid() && window->isVisible() &&
                    window->frameGeometry().contains(global)) {
                    patchCovers = true;
                    break;
                }
            }
        }
        if (patchCovers) {
            isUniform = true;
            uniform = patch->front().first;
        } else {
            image = screenImage(target, seen);
        }
    }
    // The diameter is split into GRID steps, so about pi/4 of the 9216 grid points, some 7238, lie
    // inside the circle, whatever the radius.
    const double step = 2.0 * radius / GRID;
    std::map<QRgb, int> counts;
    for (int row = 0; row < GRID; ++row) {
        for (int column = 0; column < GRID; ++column) {
            const QPointF point(centre.x() - radius + (column + 0.5) * step,
                                centre.y() - radius + (row + 0.5) * step);
            const QPointF offset = point - centre;
            // Points outside the circle are not counted; points inside it but off the screen or
            // outside the grab count as black.
            if (offset.x() * offset.x() + offset.y() * offset.y() > radius * radius) {
                continue;
            }
            QRgb pixel = qRgb(0, 0, 0);
            const QPoint at(int(std::floor(point.x())), int(std::floor(point.y())));
            if (seen.contains(at)) {
                if (isUniform) {
                    pixel = uniform;
                } else if (!image.isNull()) {
                    const QPoint local = at - seen.topLeft();
                    if (image.rect().contains(local)) {
                        pixel = image.pixel(local) | 0xff000000u;
                    }
                }
            }
            ++counts[pixel];
        }
    }
    return Pixels(counts.begin(), counts.end());
}
