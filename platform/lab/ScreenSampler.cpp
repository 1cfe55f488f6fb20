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
#include <condition_variable>
#include <map>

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
    ZqDeviceCenterObject& center = ZqDeviceCenterObject::instance();
    if (center.isMainThread()) {
        return read(screen, centre, aperture);
    }
    auto request = std::make_shared<Request>();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCancelled) {
            return std::nullopt;
        }
        mRequests.erase(std::remove_if(mRequests.begin(), mRequests.end(),
                                       [](const std::weak_ptr<Request>& weak) { return weak.expired(); }),
                        mRequests.end());
        mRequests.push_back(request);
    }
    center.runOnMainThread([request, screen, centre, aperture] {
        {
            std::lock_guard<std::mutex> lock(request->mutex);
            if (request->cancelled) {
                return;
            }
        }
        Pixels pixels = read(screen, centre, aperture);
        std::lock_guard<std::mutex> lock(request->mutex);
        request->pixels = std::move(pixels);
        request->done = true;
        request->finished.notify_all();
    });
    std::unique_lock<std::mutex> lock(request->mutex);
    request->finished.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&request] { return request->done || request->cancelled; });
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
        return Pixels{{QRgb(painted.toUInt()) | 0xff000000u, size * size}};
    }
    return std::nullopt;
}

ScreenSampler::Pixels ScreenSampler::read(int screen, QPoint centre, int aperture)
{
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
    if (centre == QPoint(-1, -1)) {
        centre = QPoint(geometry.width() / 2, geometry.height() / 2);
    }
    if (auto patch = patchWindowPixels(target, centre, size)) {
        return *patch;
    }
    const QImage image = target->grabWindow(0, centre.x() - size / 2, centre.y() - size / 2, size, size)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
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
