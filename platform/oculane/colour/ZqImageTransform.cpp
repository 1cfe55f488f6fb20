/*
 * Converts an 8-bit image from its embedded ICC profile to an RGB profile read from a file, and
 * writes the result to a destination path. ZqImageTransform checks its arguments, then picks
 * readTiff when the file's first bytes are a TIFF header and readQtImage otherwise. Both readers
 * fill a Raster with tightly packed rows and the embedded profile bytes. The embedded profile must
 * match the raster's layout and the output profile must be RGB; lcms2 then converts the pixels row
 * by row with perceptual intent, copying alpha when there is one. The result goes to writeTiff
 * when the destination suffix is tif or tiff and to writeQtImage otherwise, with the output
 * profile embedded either way.
 */
#include "ZqImageTransform.h"

#include "AtomicFile.h"
#include "IccProfileTags.h"
#include "RegularFile.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTemporaryFile>

#include <lcms2.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

using oculane_detail::setStatus;

namespace {

// Cap on width times height, checked before pixel memory is allocated. With 100,000,000 pixels,
// 10000 × 10000 passes exactly, while 12000 × 9000 = 108,000,000 is refused with
// kPRStatus_TooLarge.
constexpr qint64 kMaximumPixels = 100LL * 1000 * 1000;

using oculane_icc::ProfileHandle;

// Lets std::unique_ptr own an lcms2 transform, whose handle is an untyped pointer, and delete it
// on every return path.
struct TransformDeleter
{
    void operator()(void* handle) const { cmsDeleteTransform(handle); }
};

// Closes the libtiff handle when a TiffHandle leaves scope, including on the early returns in the
// readers and the writer.
struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Channel arrangement of a decoded raster. It selects the channel count, the lcms2 input format
// and the colour space the embedded profile must declare.
enum class Layout
{
    Grey,
    Rgb,
    Rgba,
    Cmyk
};

// An 8-bit image with its embedded profile.
struct Raster
{
    int width = 0;
    int height = 0;
    Layout layout = Layout::Rgb;
    std::vector<unsigned char> pixels; // rows one after another, no padding
    // Embedded ICC profile bytes, copied out of the decoder so that they outlive it.
    std::vector<char> icc;

    // Bytes per pixel. Multiplied by the width it gives the row stride used everywhere below; for
    // example, 1000 Rgba pixels make a 4000-byte row.
    int channels() const
    {
        switch (layout) {
        case Layout::Grey:
            return 1;
        case Layout::Rgb:
            return 3;
        case Layout::Rgba:
        case Layout::Cmyk:
            return 4;
        }
        return 3;
    }
};

// Chooses the writer by the destination's name alone, ignoring case, so "out.TIFF" is written as
// TIFF.
bool isTiffName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("tif") || suffix == QLatin1String("tiff");
}

// Chooses the reader by content rather than name: the four bytes must be one of the two TIFF
// byte-order headers. A file that cannot be opened, or is shorter than four bytes, goes to the Qt
// reader.
bool looksLikeTiff(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray magic = file.read(4);
    return magic == QByteArray("II*\0", 4) || magic == QByteArray("MM\0*", 4);
}

// Accepts only contiguous 8-bit RGB, RGBA, CMYK or min-is-black grey data from the first
// directory, and only when it carries an ICC profile. A 16-bit file gets its own status so callers
// can tell it apart from other unsupported files.
PRStatus readTiff(const QString& path, Raster& raster)
{
    TiffHandle tiff(TIFFOpen(QFile::encodeName(path).constData(), "r"));
    if (!tiff) {
        return kPRStatus_FileError;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t photometric = 0;
    uint16_t planar = PLANARCONFIG_CONTIG;
    // A missing width or height stays zero, which the check below turns into Unsupported.
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    // Photometric is read without a default, so a file that lacks this tag is refused.
    if (!TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric)) {
        return kZqImageStatus_Unsupported;
    }
    if (bits == 16) {
        return kZqImageStatus_SixteenBit;
    }
    if (bits != 8 || planar != PLANARCONFIG_CONTIG || width == 0 || height == 0) {
        return kZqImageStatus_Unsupported;
    }
    // Multiplied in 64 bits so that two large 32-bit dimensions cannot wrap around before the
    // comparison.
    if (static_cast<qint64>(width) * height > kMaximumPixels) {
        return kPRStatus_TooLarge;
    }
    if (photometric == PHOTOMETRIC_RGB && samples == 3) {
        raster.layout = Layout::Rgb;
    } else if (photometric == PHOTOMETRIC_RGB && samples == 4) {
        raster.layout = Layout::Rgba;
    } else if (photometric == PHOTOMETRIC_SEPARATED && samples == 4) {
        raster.layout = Layout::Cmyk;
    } else if (photometric == PHOTOMETRIC_MINISBLACK && samples == 1) {
        raster.layout = Layout::Grey;
    } else {
        return kZqImageStatus_Unsupported;
    }
    uint32_t iccSize = 0;
    void* iccData = nullptr;
    // An image without a profile is refused rather than assumed to be in some default space.
    if (!TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &iccSize, &iccData) || iccSize == 0 || !iccData) {
        return kZqImageStatus_NoEmbeddedProfile;
    }
    if (iccSize > oculane_icc::kMaximumProfileSize) {
        return kPRStatus_TooLarge;
    }
    raster.icc.assign(static_cast<const char*>(iccData), static_cast<const char*>(iccData) + iccSize);
    raster.width = static_cast<int>(width);
    raster.height = static_cast<int>(height);
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(raster.channels());
    // Each scanline is read straight into the raster at row * rowBytes, so libtiff's row size must
    // equal the stride the raster assumes, or the reads would overrun or misalign rows.
    if (static_cast<std::size_t>(TIFFScanlineSize(tiff.get())) != rowBytes) {
        return kZqImageStatus_Unsupported;
    }
    raster.pixels.resize(rowBytes * height);
    for (uint32_t row = 0; row < height; ++row) {
        // Rows are read in increasing order, which sequential scanline access to compressed strips
        // requires.
        if (TIFFReadScanline(tiff.get(), raster.pixels.data() + row * rowBytes, row, 0) < 0) {
            return kPRStatus_FileError;
        }
    }
    return kPRStatus_Success;
}

// Decodes anything Qt's image plugins can read, flattening it to packed 8-bit grey, RGB or RGBA.
PRStatus readQtImage(const QString& path, Raster& raster)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size comes from the header before any pixels are decoded. When a format cannot report
    // it, the size is invalid and this limit is not applied here.
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMaximumPixels) {
        return kPRStatus_TooLarge;
    }
    QImage image;
    if (!reader.read(&image)) {
        // A failed read of an existing file counts as an unsupported format; a missing file counts
        // as a file error.
        return QFile::exists(path) ? PRStatus(kZqImageStatus_Unsupported) : PRStatus(kPRStatus_FileError);
    }
    // Formats with 64-bit pixels and 16-bit grey are reported rather than reduced to 8 bits.
    if (image.depth() == 64 || image.format() == QImage::Format_Grayscale16) {
        return kZqImageStatus_SixteenBit;
    }
    if (!image.colorSpace().isValid()) {
        return kZqImageStatus_NoEmbeddedProfile;
    }
    const QByteArray icc = image.colorSpace().iccProfile();
    if (icc.isEmpty()) {
        return kZqImageStatus_NoEmbeddedProfile;
    }
    raster.icc.assign(icc.begin(), icc.end());
    // Grey is kept as it is. Every other format is converted so that its bytes match TYPE_RGBA_8
    // or TYPE_RGB_8.
    if (image.format() == QImage::Format_Grayscale8) {
        raster.layout = Layout::Grey;
    } else if (image.hasAlphaChannel()) {
        raster.layout = Layout::Rgba;
        image = image.convertToFormat(QImage::Format_RGBA8888);
    } else {
        raster.layout = Layout::Rgb;
        image = image.convertToFormat(QImage::Format_RGB888);
    }
    raster.width = image.width();
    raster.height = image.height();
    const std::size_t rowBytes =
        static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.channels());
    raster.pixels.resize(rowBytes * static_cast<std::size_t>(raster.height));
    // QImage rows are padded to 32-bit boundaries, so each row is copied separately and the
    // padding is dropped. For example, a 3-pixel RGB888 row holds 9 bytes of data in a 12-byte
    // scanline.
    for (int row = 0; row < raster.height; ++row) {
        const uchar* line = image.constScanLine(row);
        std::copy(line, line + rowBytes, raster.pixels.data() + static_cast<std::size_t>(row) * rowBytes);
    }
    return kPRStatus_Success;
}

// lcms2 input format that describes the byte order of Raster::pixels for each layout.
cmsUInt32Number sourceFormat(Layout layout)
{
    switch (layout) {
    case Layout::Grey:
        return TYPE_GRAY_8;
    case Layout::Rgb:
        return TYPE_RGB_8;
    case Layout::Rgba:
        return TYPE_RGBA_8;
    case Layout::Cmyk:
        return TYPE_CMYK_8;
    }
    return TYPE_RGB_8;
}

// Colour space the embedded profile must declare. Rgba shares RGB because alpha is not part of the
// profile.
cmsColorSpaceSignature layoutSpace(Layout layout)
{
    switch (layout) {
    case Layout::Grey:
        return cmsSigGrayData;
    case Layout::Cmyk:
        return cmsSigCmykData;
    case Layout::Rgb:
    case Layout::Rgba:
        return cmsSigRgbData;
    }
    return cmsSigRgbData;
}

// Writes packed 8-bit RGB or RGBA rows as an LZW-compressed TIFF with the output profile embedded.
PRStatus writeTiff(const QString& path, const std::vector<unsigned char>& pixels, int width, int height,
                   bool alpha, const std::vector<char>& icc)
{
    // Written beside the destination and moved over it, so that a failure leaves no half-written image.
    QTemporaryFile temporary(QFileInfo(path).absolutePath() + QStringLiteral("/.zqimage-XXXXXX.tif"));
    if (!temporary.open()) {
        return kZqImageStatus_WriteFailed;
    }
    const QString temporaryName = temporary.fileName();
    // Only the reserved name is kept; libtiff reopens it for writing.
    temporary.close();
    {
        TiffHandle tiff(TIFFOpen(QFile::encodeName(temporaryName).constData(), "w"));
        if (!tiff) {
            return kZqImageStatus_WriteFailed;
        }
        // The output is always RGB, because the output profile was required to be RGB.
        const int channels = alpha ? 4 : 3;
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, channels);
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Marks the fourth sample as unassociated (not premultiplied) alpha.
        if (alpha) {
            const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        TIFFSetField(tiff.get(), TIFFTAG_ICCPROFILE, static_cast<uint32_t>(icc.size()), icc.data());
        const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
        // The row is copied into a scratch buffer because TIFFWriteScanline takes a non-const
        // buffer, while pixels is const.
        std::vector<unsigned char> row(rowBytes);
        for (int y = 0; y < height; ++y) {
            std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                      pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes), row.begin());
            if (TIFFWriteScanline(tiff.get(), row.data(), static_cast<uint32_t>(y), 0) < 0) {
                QFile::remove(temporaryName);
                return kZqImageStatus_WriteFailed;
            }
        }
        // The last strip and the directory reach the disk only here: a refusal must stop the rename.
        if (TIFFFlush(tiff.get()) != 1 || ::fsync(TIFFFileno(tiff.get())) != 0) {
            QFile::remove(temporaryName);
            return kZqImageStatus_WriteFailed;
        }
    }
    // The TIFF handle was closed at the end of the block above, so only a complete file is renamed
    // over the destination.
    if (std::rename(QFile::encodeName(temporaryName).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporaryName);
        return kZqImageStatus_WriteFailed;
    }
    return kPRStatus_Success;
}

// Encodes through Qt in the format named by the destination suffix, or as PNG when there is no
// suffix. AtomicFile::write runs the encoder against its own device.
PRStatus writeQtImage(const QString& path, const std::vector<unsigned char>& pixels, int width, int height,
                      bool alpha, const std::vector<char>& icc)
{
    const int channels = alpha ? 4 : 3;
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // A null image means Qt could not allocate it, for example for very large dimensions.
    if (image.isNull()) {
        return kPRStatus_OutOfMemory;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (int y = 0; y < height; ++y) {
        std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                  pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes), image.scanLine(y));
    }
    const QColorSpace space =
        QColorSpace::fromIccProfile(QByteArray(icc.data(), static_cast<qsizetype>(icc.size())));
    // A profile Qt cannot parse is dropped, and the image is still written without a colour space.
    if (space.isValid()) {
        image.setColorSpace(space);
    }
    // The suffix is lowercased, so "out.JPG" asks for "jpg". A suffix Qt has no writer for makes
    // save fail, which is reported as WriteFailed.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    const auto encode = [&image, &format](QIODevice& device) {
        return image.save(&device, format.isEmpty() ? "png" : format.constData());
    };
    if (!AtomicFile::write(path, encode).ok()) {
        return kZqImageStatus_WriteFailed;
    }
    return kPRStatus_Success;
}

} // namespace

void ZqImageTransform(const ZqUniString* source, const ZqUniString* profile, const ZqUniString* destination,
                      PRStatus* status)
{
    if (!source || !profile || !destination) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // An empty path after the UTF-8 conversion is refused below as a bad argument.
    const QString sourcePath = QString::fromUtf8(ZqUniStringToUtf8(source, nullptr));
    const QString destinationPath = QString::fromUtf8(ZqUniStringToUtf8(destination, nullptr));
    if (sourcePath.isEmpty() || destinationPath.isEmpty()) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // A FIFO or a device would hold the readers below for ever: only a regular file is opened.
    if (!QFile::exists(sourcePath) || !RegularFile::isAbsentOrRegular(sourcePath)) {
        setStatus(status, kPRStatus_FileError);
        return;
    }
    Raster raster;
    PRStatus result =
        looksLikeTiff(sourcePath) ? readTiff(sourcePath, raster) : readQtImage(sourcePath, raster);
    if (result != kPRStatus_Success) {
        setStatus(status, result);
        return;
    }
    // The embedded profile must describe the pixels' own space. For example, a CMYK TIFF carrying
    // an RGB profile is refused as a bad profile.
    ProfileHandle input(oculane_icc::openProfileFromMemory(raster.icc.data(), raster.icc.size(), &result));
    if (!input || cmsGetColorSpace(input.get()) != layoutSpace(raster.layout)) {
        setStatus(status, kPRStatus_BadProfile);
        return;
    }
    std::vector<char> outputData;
    // The output profile's bytes are kept because they are embedded again in the written image.
    if (!oculane_icc::readProfileFile(ZqUniStringToUtf8(profile, nullptr), outputData, &result)) {
        setStatus(status, result);
        return;
    }
    ProfileHandle output(oculane_icc::openProfileFromMemory(outputData.data(), outputData.size(), &result));
    if (!output || cmsGetColorSpace(output.get()) != cmsSigRgbData) {
        // When the profile cannot be opened, the status set by openProfileFromMemory is passed on;
        // a profile that opens but is not RGB is a bad profile.
        setStatus(status, output ? kPRStatus_BadProfile : result);
        return;
    }
    // Only Rgba carries alpha. The fourth CMYK channel is ink, so CMYK becomes 3-channel RGB.
    const bool alpha = raster.layout == Layout::Rgba;
    std::unique_ptr<void, TransformDeleter> transform(cmsCreateTransform(
        input.get(), sourceFormat(raster.layout), output.get(), alpha ? TYPE_RGBA_8 : TYPE_RGB_8,
        INTENT_PERCEPTUAL, alpha ? cmsFLAGS_COPY_ALPHA : 0));
    if (!transform) {
        setStatus(status, kPRStatus_TransformFailed);
        return;
    }
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> converted(static_cast<std::size_t>(raster.width) *
                                         static_cast<std::size_t>(raster.height) *
                                         static_cast<std::size_t>(channels));
    // Input and output strides can differ. For example, a 100-pixel CMYK row is 400 bytes in and
    // 300 bytes out.
    const std::size_t inRow =
        static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.channels());
    const std::size_t outRow = static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(channels);
    for (int y = 0; y < raster.height; ++y) {
        cmsDoTransform(transform.get(), raster.pixels.data() + static_cast<std::size_t>(y) * inRow,
                       converted.data() + static_cast<std::size_t>(y) * outRow,
                       static_cast<cmsUInt32Number>(raster.width));
    }
    result = isTiffName(destinationPath)
                 ? writeTiff(destinationPath, converted, raster.width, raster.height, alpha, outputData)
                 : writeQtImage(destinationPath, converted, raster.width, raster.height, alpha, outputData);
    setStatus(status, result);
}
