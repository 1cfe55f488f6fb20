/*
 * Writes chart bitmaps to TIFF files through libtiff and reads them back; it also decodes any TIFF
 * picture into a QImage and turns a QImage into an RGB bitmap. Each method swaps in a silent error
 * and warning handler before its first libtiff call and puts the previous ones back afterwards, so
 * failures show only as false or a null result. Each file handle is owned by a unique_ptr with
 * TiffClose inside an inner scope, so it is closed before the handlers are restored.
 */
#include "TiffConverter.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

// Deleter for the file handle: the handle is closed on every way out of its scope, including early
// failures.
struct TiffClose
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Library messages go nowhere here; failures come back as results.
void quietHandler(const char*, const char*, va_list) {}

} // namespace

// Four 8-bit samples per pixel for either model: RGB plus an associated-alpha sample, or CMYK.
// Rows are copied into a writable vector because TIFFWriteScanline takes a non-const buffer. Scale
// 2, for example, records 144 pixels per inch.
bool TiffConverter::saveImageFromCGImage(const ChartRaster& raster, int scale, const QString& path)
{
    if (raster.isNull() || scale <= 0)
        return false;
    const TIFFErrorHandler oldError = TIFFSetErrorHandler(quietHandler);
    const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(quietHandler);
    bool written = false;
    {
        std::unique_ptr<TIFF, TiffClose> tiff(TIFFOpen(QFile::encodeName(path).constData(), "w"));
        if (tiff) {
            TIFF* t = tiff.get();
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(raster.width()));
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(raster.height()));
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
            TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
            TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
            // All rows in one strip.
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(raster.height()));
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
            TIFFSetField(t, TIFFTAG_XRESOLUTION, float(72 * scale));
            TIFFSetField(t, TIFFTAG_YRESOLUTION, float(72 * scale));
            if (raster.model() == ChartRaster::Rgb) {
                TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
                const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
                TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
            } else {
                TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
                TIFFSetField(t, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
            }
            written = true;
            // Writing stops at the first scan line the library refuses.
            for (int y = 0; y < raster.height() && written; ++y) {
                std::vector<uchar> line(raster.row(y), raster.row(y) + raster.bytesPerRow());
                written = TIFFWriteScanline(t, line.data(), uint32_t(y), 0) == 1;
            }
            // The flush result counts too, so a file whose buffered data never reached the disk is
            // reported as not written.
            written = written && TIFFFlush(t) == 1;
        }
    }
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    // A partial or unwritten file is removed and does not stay behind.
    if (!written)
        QFile::remove(path);
    return written;
}

// Only 8-bit, contiguous files with RGB (3 or 4 samples) or separated CMYK (4 samples) pass;
// anything else gives a null bitmap.
ChartRaster TiffConverter::loadImage(const QString& path, double* resolution)
{
    const TIFFErrorHandler oldError = TIFFSetErrorHandler(quietHandler);
    const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(quietHandler);
    ChartRaster result;
    {
        std::unique_ptr<TIFF, TiffClose> tiff(TIFFOpen(QFile::encodeName(path).constData(), "r"));
        if (tiff) {
            TIFF* t = tiff.get();
            uint32_t width = 0, height = 0;
            uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG;
            TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
            TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
            TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
            TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
            const bool known = TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric) == 1;
            const bool cmyk = known && photometric == PHOTOMETRIC_SEPARATED && samples == 4;
            const bool rgb = known && photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4);
            // Each side must be from 1 to 20000 pixels, which caps the raster allocated below.
            const bool sizeOk = width > 0 && height > 0 && width <= 20000 && height <= 20000;
            if (bits == 8 && planar == PLANARCONFIG_CONTIG && (cmyk || rgb) && sizeOk) {
                float xres = 0;
                if (resolution)
                    *resolution = TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres) == 1 && xres > 0 ? xres : 72.0;
                ChartRaster raster(int(width), int(height), cmyk ? ChartRaster::Cmyk : ChartRaster::Rgb);
                std::vector<uchar> line(size_t(TIFFScanlineSize(t)));
                // The library's scan line must hold at least width x samples bytes before the
                // per-pixel copy reads from it.
                bool ok = line.size() >= size_t(width) * samples;
                for (uint32_t y = 0; y < height && ok; ++y) {
                    ok = TIFFReadScanline(t, line.data(), y, 0) == 1;
                    uchar* target = raster.row(int(y));
                    for (uint32_t x = 0; x < width && ok; ++x) {
                        const uchar* source = line.data() + size_t(x) * samples;
                        target[4 * x] = source[0];
                        target[4 * x + 1] = source[1];
                        target[4 * x + 2] = source[2];
                        // Three-sample RGB gets an opaque fourth byte, so every bitmap row has
                        // four bytes per pixel.
                        target[4 * x + 3] = samples == 4 ? source[3] : 255;
                    }
                }
                // A read that fails part way leaves the result null rather than half filled.
                if (ok)
                    result = raster;
            }
        }
    }
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    return result;
}

// The size is checked against INT_MAX because QSize and QImage take int. With maxPixels 100000000,
// a file claiming 20000 x 20000 (400000000) still reports its size through claimed but decodes
// nothing.
QImage TiffConverter::loadPicture(const QString& path, qint64 maxPixels, QSize* claimed)
{
    const TIFFErrorHandler oldError = TIFFSetErrorHandler(quietHandler);
    const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(quietHandler);
    QImage image;
    {
        std::unique_ptr<TIFF, TiffClose> tiff(TIFFOpen(QFile::encodeName(path).constData(), "r"));
        uint32_t width = 0, height = 0;
        const bool sized = tiff && TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) &&
                           TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) && width > 0 &&
                           height > 0 && width <= uint32_t(INT_MAX) && height <= uint32_t(INT_MAX);
        if (sized && claimed)
            *claimed = QSize(int(width), int(height));
        // The header's word decides before a byte is allocated: a tiny file may claim a giant picture.
        if (sized && qint64(width) * qint64(height) <= maxPixels) {
            std::vector<uint32_t> pixels(size_t(width) * height);
            // The library decodes any format it supports into packed 8-bit RGBA words, rows
            // ordered from the top.
            if (TIFFReadRGBAImageOriented(tiff.get(), width, height, pixels.data(), ORIENTATION_TOPLEFT, 0)) {
                image = QImage(int(width), int(height), QImage::Format_ARGB32);
                for (uint32_t y = 0; y < height; ++y) {
                    auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
                    for (uint32_t x = 0; x < width; ++x) {
                        const uint32_t p = pixels[size_t(y) * width + x];
                        line[x] =
                            qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
                    }
                }
            }
        }
    }
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    return image;
}

// Converting to premultiplied RGBA8888 first gives rows whose bytes run R, G, B, A with associated
// alpha, the same layout saveImageFromCGImage writes for an RGB bitmap; bytesPerRow bytes of each
// line are copied.
ChartRaster TiffConverter::fromImage(const QImage& image)
{
    if (image.isNull())
        return ChartRaster();
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ChartRaster raster(source.width(), source.height(), ChartRaster::Rgb);
    for (int y = 0; y < source.height(); ++y)
        std::copy(source.constScanLine(y), source.constScanLine(y) + raster.bytesPerRow(), raster.row(y));
    return raster;
}
