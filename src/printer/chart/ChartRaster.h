#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <array>

// A chart bitmap of 8 bits per component and 4 bytes per pixel, rows from the top: device RGB with
// premultiplied alpha last, or device CMYK without alpha (Qt has no CMYK image, so shapes are drawn as
// anti-aliased coverage and mixed into the channels here). Nothing is painted where nothing was drawn.
class ChartRaster
{
public:
    enum ColourModel
    {
        Rgb = 1,
        Cmyk = 2
    };

    ChartRaster() = default;
    ChartRaster(int width, int height, ColourModel model);

    bool isNull() const { return mWidth <= 0 || mHeight <= 0; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    ColourModel model() const { return mModel; }
    int bytesPerRow() const { return 4 * mWidth; }
    const uchar* row(int y) const;
    uchar* row(int y);
    const QByteArray& data() const { return mData; }
    // The four bytes of a pixel (R, G, B, A or C, M, Y, K).
    std::array<uchar, 4> pixel(int x, int y) const;

    // Fills a path given in pixel coordinates with colour components 0..1 (R, G, B or C, M, Y, K) at full
    // opacity.
    void fill(const QPainterPath& path, const std::array<double, 4>& components);

    // What a screen or an RGB printer driver shows of the chart: RGB as is over white, CMYK by the naive
    // conversion without a profile.
    QImage toImage() const;

private:
    int mWidth = 0;
    int mHeight = 0;
    ColourModel mModel = Rgb;
    QByteArray mData;
};
