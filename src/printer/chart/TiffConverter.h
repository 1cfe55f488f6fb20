#pragma once

#include "ChartRaster.h"

#include <QImage>
#include <QSize>
#include <QString>

// Writes chart bitmaps as TIFF files (8 bits per sample, one uncompressed strip; RGB with associated
// alpha or separated CMYK) and reads such files back.
class TiffConverter
{
public:
    // The file records 72 x scale pixels per inch, so its nominal size in points is the pixel size divided
    // by the scale. False for a null bitmap or any failure.
    static bool saveImageFromCGImage(const ChartRaster& raster, int scale, const QString& path);
    // An 8-bit RGB, RGBA or CMYK file as a bitmap; a null bitmap otherwise. The resolution in pixels per
    // inch goes to resolution when given (72 when the file has none).
    static ChartRaster loadImage(const QString& path, double* resolution = nullptr);
    // Any picture TIFF the library can read, as an image; a null image otherwise, and for a file that
    // claims more than maxPixels pixels, before anything is decoded. The size the file claims goes to
    // claimed when given.
    static QImage loadPicture(const QString& path, qint64 maxPixels, QSize* claimed = nullptr);
    // An image as an RGB bitmap (opaque where the image is).
    static ChartRaster fromImage(const QImage& image);
};
