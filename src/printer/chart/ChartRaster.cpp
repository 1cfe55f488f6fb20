/*
 * Keeps a chart page as raw four-byte pixels, RGB with premultiplied alpha or CMYK, in one byte
 * array that starts at zero: no colour and full transparency in RGB, no ink in CMYK, both white on
 * paper. fill draws a path through a QPainter coverage mask and blends the colour into the bytes
 * by that coverage. toImage turns either model into an RGB image over white.
 */
#include "ChartRaster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

uchar toByte(double fraction)
{
    // Fractions outside 0..1 are clamped and rounded: 0.5 becomes 127.5, rounded to 128.
    return uchar(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

} // namespace

ChartRaster::ChartRaster(int width, int height, ColourModel model)
    : mWidth(std::max(0, width)), mHeight(std::max(0, height)), mModel(model),
      mData(qsizetype(mWidth) * mHeight * 4, '\0')
{
}

const uchar* ChartRaster::row(int y) const
{
    return reinterpret_cast<const uchar*>(mData.constData()) + qsizetype(y) * bytesPerRow();
}

uchar* ChartRaster::row(int y)
{
    return reinterpret_cast<uchar*>(mData.data()) + qsizetype(y) * bytesPerRow();
}

std::array<uchar, 4> ChartRaster::pixel(int x, int y) const
{
    const uchar* p = row(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

void ChartRaster::fill(const QPainterPath& path, const std::array<double, 4>& components)
{
    if (isNull())
        return;
    // The path's box is grown a pixel each way for anti-aliased edges and cut to the raster; a
    // path wholly outside it draws nothing.
    const QRect bounds =
        path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(0, 0, mWidth, mHeight);
    if (bounds.isEmpty())
        return;
    // Coverage of the shape over its bounding box, anti-aliased.
    QImage coverage(bounds.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(-bounds.topLeft());
        painter.fillPath(path, Qt::black);
    }
    std::array<uchar, 4> value{};
    if (mModel == Rgb)
        value = {toByte(components[0]), toByte(components[1]), toByte(components[2]), 255};
    else
        value = {toByte(components[0]), toByte(components[1]), toByte(components[2]), toByte(components[3])};
    for (int y = 0; y < bounds.height(); ++y) {
        const uchar* cover = coverage.constScanLine(y);
        uchar* target = row(bounds.top() + y) + 4 * bounds.left();
        for (int x = 0; x < bounds.width(); ++x, target += 4) {
            const int a = cover[x];
            // Uncovered pixels keep their bytes; fully covered ones take the colour as is, without
            // rounding.
            if (a == 0)
                continue;
            if (a == 255) {
                std::copy(value.begin(), value.end(), target);
                continue;
            }
            // Source over: premultiplied RGBA mixes all four bytes alike; CMYK mixes the inks.
            for (int c = 0; c < 4; ++c)
                target[c] = uchar((value[c] * a + target[c] * (255 - a) + 127) / 255);
        }
    }
}

QImage ChartRaster::toImage() const
{
    QImage image(mWidth, mHeight, QImage::Format_RGB32);
    for (int y = 0; y < mHeight; ++y) {
        const uchar* source = row(y);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < mWidth; ++x, source += 4) {
            if (mModel == Rgb) {
                // Premultiplied colour over white paper.
                const int paper = 255 - source[3];
                // Adding 255 minus alpha puts premultiplied colour over white: an untouched pixel
                // (0, 0, 0, 0) becomes (255, 255, 255).
                target[x] = qRgb(source[0] + paper, source[1] + paper, source[2] + paper);
            } else {
                const int k = source[3];
                // Example: C 255, M 0, Y 0, K 0 gives (0, 255, 255); K 255 gives black whatever
                // the inks.
                target[x] = qRgb((255 - source[0]) * (255 - k) / 255, (255 - source[1]) * (255 - k) / 255,
                                 (255 - source[2]) * (255 - k) / 255);
            }
        }
    }
    return image;
}
