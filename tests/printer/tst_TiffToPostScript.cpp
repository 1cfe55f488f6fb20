/*
 * Tests the TIFF-to-PostScript converter by building small sample images in memory, writing each
 * as a TIFF with libtiff, converting them, and checking the results. Results are checked either
 * byte for byte against checked-in documents or by rendering with Ghostscript and comparing
 * pixels. Sample describes an image; packed and writeTiff turn it into strips or tiles;
 * expectedComponent gives what each rendered pixel must be; render, readAnymap and comparePage run
 * gs, parse its output and check the centred image and the paper around it. initTestCase must run
 * first, because it makes the temporary folder the current directory, and every relative file name
 * below resolves there. mBufferLimit is shared by the tests and convertAndRender, and cleanup sets
 * it back to 0 after each test.
 */
#include "TiffToPostScript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>

#include <ctime>
#include <functional>
#include <future>
#include <vector>

namespace {

// An image to write as TIFF and to compare renderings against; the converter's input is built from
// it, never read back.
struct Sample
{
    Sample() = default;
    Sample(const QString& name, uint32_t width, uint32_t height, uint16_t samples, uint16_t photometric,
           float resolution, uint32_t rowsPerStrip, const QByteArray& pixels)
        : name(name), width(width), height(height), samples(samples), photometric(photometric),
          resolution(resolution), rowsPerStrip(rowsPerStrip), pixels(pixels)
    {
    }

    QString name;
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    float resolution = 72.0F;
    uint32_t rowsPerStrip = 1;
    // One byte per sample value, samples of a pixel together, rows from the top.
    QByteArray pixels;
    uint16_t bits = 8;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t predictor = 1;
    // Tiles of this size in place of strips when not 0.
    uint32_t tileWidth = 0;
    uint32_t tileHeight = 0;
    uint16_t planar = PLANARCONFIG_CONTIG;
    // Red, green and blue entries of a palette image (16 bits each).
    QList<uint16_t> colourMap;

    // Index of sample c of pixel (x, y) in the interleaved byte array; for the 4 x 2 RGB sample,
    // (1, 1) component 2 is (1 * 4 + 1) * 3 + 2 = 17, the byte 32. Separate-plane samples still
    // store their pixels interleaved here.
    int sample(uint32_t x, uint32_t y, int c) const
    {
        return uchar(pixels.at(int((y * width + x) * samples) + c));
    }
};

Sample rgbSample()
{
    // Eight RGB pixels, 4 x 2 = 24 bytes; rowsPerStrip of 2 puts the whole image in one strip.
    const unsigned char data[] = {255, 0, 0, 0,   255, 0,  0,  0,   255, 255, 255, 255,
                                  0,   0, 0, 128, 64,  32, 10, 200, 90,  250, 128, 5};
    return {QStringLiteral("small-rgb"),
            4,
            2,
            3,
            PHOTOMETRIC_RGB,
            72.0F,
            2,
            QByteArray(reinterpret_cast<const char*>(data), sizeof(data))};
}

Sample cmykSample()
{
    QByteArray pixels;
    // Each value stays below 256 (at most 5 * 40 = 200 and 10 * 20 = 200); the product term is
    // reduced modulo 256.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            pixels.append(char(x * 40))
                .append(char(y * 40))
                .append(char((x + y) * 20))
                .append(char((x * y * 7) % 256));
    }
    // 216 dpi gives a scale of three device pixels per point in pageFor and comparePage.
    return {QStringLiteral("small-cmyk"), 6, 6, 4, PHOTOMETRIC_SEPARATED, 216.0F, 6, pixels};
}

// Five pixels wide, in two strips of two rows and one row.
Sample oddSample()
{
    QByteArray pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            pixels.append(char(20 + 50 * x + 7 * y));
    }
    return {QStringLiteral("odd-width"), 5, 3, 1, PHOTOMETRIC_MINISBLACK, 72.0F, 2, pixels};
}

// Smooth gradients with a few sharp edges: every sample differs from its neighbours.
QByteArray gradient(uint32_t width, uint32_t height, int samples, int levels = 256)
{
    QByteArray pixels;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            for (int c = 0; c < samples; ++c) {
                // Slopes that differ per component, plus a 90 step on a checkerboard of 5 x 3
                // blocks; for x = 5, y = 0, c = 0 this is 35 + 90 = 125.
                const uint32_t value = (x * (7 + 3 * uint32_t(c)) + y * (11 + 5 * uint32_t(c)) +
                                        ((x / 5 + y / 3) % 2) * 90 + uint32_t(c) * 40) %
                                       256;
                // Scales the 0..255 value into 0..levels-1; with 16 levels, 125 becomes 125 * 16 /
                // 256 = 7, a valid 4-bit palette index.
                pixels.append(char(value * uint32_t(levels) / 256));
            }
        }
    }
    return pixels;
}

// A gradient image in tiles of 16 x 16 pixels.
Sample tiledSample(const QString& name, uint32_t width, uint32_t height, uint16_t samples,
                   uint16_t photometric)
{
    // rowsPerStrip is 0 because tiled samples never write ROWSPERSTRIP.
    Sample sample(name, width, height, samples, photometric, 72.0F, 0, gradient(width, height, samples));
    sample.tileWidth = 16;
    sample.tileHeight = 16;
    return sample;
}

Sample tiledCmykSample()
{
    return tiledSample(QStringLiteral("tiled-cmyk"), 32, 32, 4, PHOTOMETRIC_SEPARATED);
}

// Three by two tiles over 40 x 24 pixels: the last column and row of tiles reach past the image.
Sample tiledRgbSample()
{
    // 40 x 24 needs 3 x 2 tiles of 16, covering 48 x 32; packed pads the overhang with zeros.
    return tiledSample(QStringLiteral("tiled-rgb"), 40, 24, 3, PHOTOMETRIC_RGB);
}

// One row of tiles, taller than the image.
Sample tileRowSample()
{
    // Three tiles of 16 x 16 across, each with six rows below the 10-row image.
    return tiledSample(QStringLiteral("tile-row"), 40, 10, 1, PHOTOMETRIC_MINISBLACK);
}

// One column of tiles as wide as the image, PackBits-compressed.
Sample tileColumnSample()
{
    // Three tiles down, covering 48 rows for 40, with four samples each.
    Sample sample = tiledSample(QStringLiteral("tile-column"), 16, 40, 4, PHOTOMETRIC_SEPARATED);
    sample.compression = COMPRESSION_PACKBITS;
    return sample;
}

// LZW with horizontal differencing, in strips of four rows (the last one of two).
Sample lzwSample()
{
    // 10 rows in strips of 4 give strips of 4, 4 and 2 rows.
    Sample sample{QStringLiteral("lzw-predictor"), 24, 10, 3, PHOTOMETRIC_RGB, 72.0F, 4, gradient(24, 10, 3)};
    sample.compression = COMPRESSION_LZW;
    sample.predictor = PREDICTOR_HORIZONTAL;
    return sample;
}

// Four bits per index into a 16-entry colour map.
Sample paletteSample()
{
    // 16 levels keep every index within the 4-bit range of the colour map.
    Sample sample{QStringLiteral("palette"), 12, 6, 1, PHOTOMETRIC_PALETTE, 72.0F, 6, gradient(12, 6, 1, 16)};
    sample.bits = 4;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 16; ++i)
            sample.colourMap << uint16_t(((i * (5 + 4 * channel) + channel * 60) % 256) * 257);
    }
    return sample;
}

// A bilevel fax-style image (0 is white), Group 4 coded.
Sample ccittSample()
{
    QByteArray pixels;
    for (uint32_t y = 0; y < 20; ++y) {
        for (uint32_t x = 0; x < 40; ++x)
            pixels.append(char(((x / 4 + y / 5) % 2 == 0 || x == y) ? 1 : 0));
    }
    Sample sample{QStringLiteral("ccitt-g4"), 40, 20, 1, PHOTOMETRIC_MINISWHITE, 72.0F, 20, pixels};
    sample.bits = 1;
    sample.compression = COMPRESSION_CCITTFAX4;
    return sample;
}

// RGB in separate planes.
Sample separateRgbSample()
{
    Sample sample{QStringLiteral("separate-rgb"), 9, 5, 3, PHOTOMETRIC_RGB, 72.0F, 5, gradient(9, 5, 3)};
    sample.planar = PLANARCONFIG_SEPARATE;
    return sample;
}

// Every call builds all eleven samples anew, so callers on different threads share no Sample
// objects.
QList<Sample> allSamples()
{
    return {rgbSample(),      cmykSample(),    oddSample(),        tiledCmykSample(),
            tiledRgbSample(), tileRowSample(), tileColumnSample(), lzwSample(),
            paletteSample(),  ccittSample(),   separateRgbSample()};
}

Sample sampleNamed(const QString& name)
{
    for (const Sample& sample : allSamples()) {
        if (sample.name == name)
            return sample;
    }
    // An unknown name gives an empty default Sample of 0 x 0 pixels.
    return Sample{};
}

// Rows [y, y + rows) and columns [x, x + columns) of one plane (or all samples for contiguous data), packed
// at the sample's bit depth, each row starting on a byte; outside the image is 0.
QByteArray packed(const Sample& sample, uint32_t x0, uint32_t y0, uint32_t columns, uint32_t rows, int plane)
{
    // In separate-plane layout each plane has one sample per pixel; in contiguous layout all
    // samples of a pixel sit together.
    const int perPixel = sample.planar == PLANARCONFIG_SEPARATE ? 1 : sample.samples;
    // Rounds each row up to whole bytes; 12 four-bit palette pixels take (48 + 7) / 8 = 6 bytes.
    const int rowBytes = int((columns * uint32_t(perPixel) * sample.bits + 7) / 8);
    QByteArray data(rowBytes * int(rows), '\0');
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t col = 0; col < columns; ++col) {
            const uint32_t x = x0 + col;
            const uint32_t y = y0 + r;
            // Tile areas past the image edge keep the zero fill that libtiff expects to find
            // there.
            if (x >= sample.width || y >= sample.height)
                continue;
            for (int c = 0; c < perPixel; ++c) {
                // With one sample per pixel, the plane picks the component; contiguous grey data
                // always passes plane 0.
                const int value = sample.sample(x, y, perPixel == 1 ? qMax(plane, 0) : c);
                const uint32_t bit = (col * uint32_t(perPixel) + uint32_t(c)) * sample.bits;
                char& byte = data[int(r) * rowBytes + int(bit / 8)];
                // Packs from the most significant bit down: at 4 bits the first value goes into
                // the high nibble (shift 4), the next into the low one (shift 0); at 8 bits the
                // shift is 0.
                byte = char(uchar(byte) | (value << (8 - sample.bits - int(bit % 8))));
            }
        }
    }
    return data;
}

// Writes the sample with libtiff and returns false if the file cannot be opened or a tile or
// scanline fails. A nonzero bits argument declares that depth in the header, but the pixel data
// are then all zero.
bool writeTiff(const Sample& sample, const QString& path, uint16_t bits = 0)
{
    if (bits == 0)
        bits = sample.bits;
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, sample.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, sample.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, sample.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, sample.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, sample.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, sample.compression);
    // The predictor tag is written only when it differs from 1, the value of no prediction.
    if (sample.predictor != 1)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, sample.predictor);
    if (sample.tileWidth > 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, sample.tileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, sample.tileHeight);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, sample.rowsPerStrip);
    }
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, sample.resolution);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, sample.resolution);
    if (!sample.colourMap.isEmpty()) {
        QList<uint16_t> map = sample.colourMap;
        // The colour map is three equal thirds; each TIFFSetField pointer starts at one of them.
        const int entries = int(map.size() / 3);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data() + entries, map.data() + 2 * entries);
    }
    const int planes = sample.planar == PLANARCONFIG_SEPARATE ? sample.samples : 1;
    bool ok = true;
    for (int plane = 0; plane < planes && ok; ++plane) {
        if (sample.tileWidth > 0) {
            // Tiles go plane by plane, then row of tiles by row, each cut from the sample at its
            // top-left corner (x, y).
            for (uint32_t y = 0; y < sample.height && ok; y += sample.tileHeight) {
                for (uint32_t x = 0; x < sample.width && ok; x += sample.tileWidth) {
                    QByteArray tile = packed(sample, x, y, sample.tileWidth, sample.tileHeight, plane);
                    ok = TIFFWriteTile(tiff, tile.data(), x, y, 0, uint16_t(plane)) >= 0;
                }
            }
            // Tiled images need no scanline pass.
            continue;
        }
        const QByteArray rows = packed(sample, 0, 0, sample.width, sample.height, plane);
        // Bytes per packed row, since packed makes every row the same length.
        const int rowBytes = int(rows.size() / int(sample.height));
        for (uint32_t y = 0; y < sample.height && ok; ++y) {
            // A deeper image than the sample holds (the refused case) gets zero rows.
            QByteArray row = bits == sample.bits
                                 ? rows.mid(int(y) * rowBytes, rowBytes)
                                 : QByteArray(int(sample.width * sample.samples * bits / 8), 0);
            // libtiff collects scanlines into strips of ROWSPERSTRIP rows; the plane argument
            // picks the plane in separate layout.
            ok = TIFFWriteScanline(tiff, row.data(), y, uint16_t(plane)) == 1;
        }
    }
    TIFFClose(tiff);
    return ok;
}

// The value of component c of a rendered pixel that the sample's pixel (x, y) must give.
int expectedComponent(const Sample& sample, uint32_t x, uint32_t y, int c)
{
    // Palette pixels render as the map entry of their index: the entry for component c is at c *
    // 16 + index for 4-bit data.
    if (sample.photometric == PHOTOMETRIC_PALETTE) {
        const int index = sample.sample(x, y, 0);
        return sample.colourMap.at(c * (1 << sample.bits) + index) / 257;
    }
    if (sample.bits == 1)
        return (sample.sample(x, y, 0) == 1) == (sample.photometric == PHOTOMETRIC_MINISWHITE) ? 0 : 255;
    return sample.sample(x, y, c);
}

// Returns an empty array when the file cannot be opened, which makes later comparisons fail.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A rendered page: width, height, components per pixel and the pixels, rows from the top.
struct Raster
{
    int width = 0;
    int height = 0;
    int components = 0;
    QByteArray data;
    // Same interleaved layout as Sample::sample, one byte per component.
    int at(int x, int y, int c) const { return uchar(data.at((y * width + x) * components + c)); }
};

// Portable anymap files as Ghostscript writes them (P5, P6 and P7, with comment lines).
Raster readAnymap(const QString& path)
{
    Raster raster;
    const QByteArray content = readAll(path);
    int at = 0;
    // Returns the text before the next newline and moves past it; when no newline is left, indexOf
    // gives -1, so at becomes 0, which ends the P7 header loop.
    auto nextLine = [&]() {
        const int end = int(content.indexOf('\n', at));
        const QByteArray line = content.mid(at, end - at);
        at = end + 1;
        return line;
    };
    const QByteArray magic = nextLine();
    if (magic == "P7") {
        // Reads P7 header lines, keeping WIDTH, HEIGHT and DEPTH, until ENDHDR or the end of the
        // content.
        for (QByteArray line = nextLine(); line != "ENDHDR" && at > 0; line = nextLine()) {
            const QList<QByteArray> words = line.split(' ');
            if (words.value(0) == "WIDTH")
                raster.width = words.value(1).toInt();
            else if (words.value(0) == "HEIGHT")
                raster.height = words.value(1).toInt();
            else if (words.value(0) == "DEPTH")
                raster.components = words.value(1).toInt();
        }
    } else {
        QByteArray line = nextLine();
        // Skips any comment lines between the magic number and the size line.
        while (line.startsWith('#'))
            line = nextLine();
        const QList<QByteArray> size = line.split(' ');
        raster.width = size.value(0).toInt();
        raster.height = size.value(1).toInt();
        // Skips the maxval line; the data that follow are read as one byte per component.
        nextLine();
        raster.components = magic == "P6" ? 3 : 1;
    }
    // Everything after the header is pixel data.
    raster.data = content.mid(at);
    return raster;
}

// The page of a sample: letter size, one point wider or higher where that centres the image on whole device
// pixels (one device pixel per image pixel).
QSize pageFor(const Sample& sample)
{
    // Device pixels per point: 1 at 72 dpi, 3 at 216 dpi.
    const int scale = int(sample.resolution) / 72;
    // Adds a point when the page and image pixel counts have different parity, so the margins come
    // out equal. The 5 x 3 image at 72 dpi gets 613 x 793; the 6 x 6 image at 216 dpi keeps 612 x
    // 792, since 1836 - 6 is even.
    return QSize(612 + (612 * scale - int(sample.width)) % 2, 792 + (792 * scale - int(sample.height)) % 2);
}

// Runs Ghostscript on the documents (a prelude first, when given) into an anymap file; empty on failure.
QString render(const Sample& sample, const QStringList& documents, bool epsf, const char* device,
               const QString& output)
{
    // Returns no file when gs is not on the PATH.
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        return QString();
    const QSize page = pageFor(sample);
    QStringList arguments{QStringLiteral("-q"),
                          QStringLiteral("-dSAFER"),
                          QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"),
                          QStringLiteral("-sDEVICE=%1").arg(QLatin1String(device)),
                          QStringLiteral("-r%1").arg(int(sample.resolution)),
                          QStringLiteral("-sOutputFile=%1").arg(output)};
    if (epsf) {
        // EPSF renderings get the page size from pageFor, fixed so the document cannot change it,
        // which gives them the same page as the PostScript form.
        arguments << QStringLiteral("-dDEVICEWIDTHPOINTS=%1").arg(page.width())
                  << QStringLiteral("-dDEVICEHEIGHTPOINTS=%1").arg(page.height())
                  << QStringLiteral("-dFIXEDMEDIA");
    }
    // Documents run in the order given, so a prelude can redefine operators before the converted
    // document uses them.
    arguments << documents;
    QProcess process;
    process.start(gs, arguments);
    // Waits at most 60 seconds; a timeout, a crash or a nonzero exit all count as failure, and
    // gs's output is logged.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << "gs failed:" << process.readAllStandardOutput() << process.readAllStandardError();
        return QString();
    }
    return output;
}

// The rendered page holds the sample's pixels (as expected() gives them) at its centre, and paper around.
QString comparePage(const Sample& sample, const Raster& page, int components,
                    const std::function<int(uint32_t, uint32_t, int)>& expected)
{
    // Returns an empty string on a match, otherwise a description of the first difference.
    const QSize size = pageFor(sample);
    const int scale = int(sample.resolution) / 72;
    // The page's size in pixels is its size in points times the scale, e.g. 1836 x 2376 for the
    // CMYK sample.
    if (page.width != size.width() * scale || page.height != size.height() * scale)
        return QStringLiteral("page of %1 x %2 pixels").arg(page.width).arg(page.height);
    if (page.components != components)
        return QStringLiteral("%1 components").arg(page.components);
    const int imageWidth = int(sample.width);
    const int imageHeight = int(sample.height);
    // pageFor makes these differences even, so the image starts at exactly these offsets.
    const int left = (page.width - imageWidth) / 2;
    const int top = (page.height - imageHeight) / 2;
    for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < imageWidth; ++x) {
            for (int c = 0; c < components; ++c) {
                const int want = expected(uint32_t(x), uint32_t(y), c);
                const int got = page.at(left + x, top + y, c);
                // Allows each component to be off by one level.
                if (qAbs(got - want) > 1)
                    return QStringLiteral("pixel %1,%2 component %3: %4, expected %5")
                        .arg(x)
                        .arg(y)
                        .arg(c)
                        .arg(got)
                        .arg(want);
            }
        }
    }
    // CMYK paper carries no ink (all zeros); grey and RGB paper is white (255).
    const int paper = components == 4 ? 0 : 255;
    // One pixel just outside each edge: left of the first row, right of the last row, above the
    // first column and below the last column.
    const QList<QPoint> around{{left - 1, top},
                               {left + imageWidth, top + imageHeight - 1},
                               {left, top - 1},
                               {left + imageWidth - 1, top + imageHeight}};
    for (const QPoint& p : around) {
        for (int c = 0; c < components; ++c) {
            if (page.at(p.x(), p.y(), c) != paper)
                return QStringLiteral("paper at %1,%2 is %3")
                    .arg(p.x())
                    .arg(p.y())
                    .arg(page.at(p.x(), p.y(), c));
        }
    }
    return QString();
}

int colourComponents(const Sample& sample)
{
    // Palette images render as RGB, with three components.
    return sample.photometric == PHOTOMETRIC_PALETTE ? 3 : sample.samples;
}

const char* deviceFor(int components)
{
    // pamcmyk32 writes P7 with DEPTH 4, ppmraw writes P6 and pgmraw writes P5, the three forms
    // readAnymap reads.
    return components == 4 ? "pamcmyk32" : components == 3 ? "ppmraw" : "pgmraw";
}

} // namespace

class tst_TiffToPostScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void goldenFiles_data();
    void goldenFiles();
    void ghostscriptRendersThePixels_data();
    void ghostscriptRendersThePixels();
    void tileLayouts_data();
    void tileLayouts();
    void levelOneFallback_data();
    void levelOneFallback();
    void levelOneRgbOnGreyOnlyInterpreter();
    void refusedImageWritesHeaderOnly();
    void failures();
    void conversionsAtOnceKeepTheirOwnOptions();

private:
    // Converts the sample's TIFF on its page and renders the result; the rendered file, or empty.
    QString convertAndRender(const Sample& sample, const QString& tag, const QStringList& prelude = {},
                             int components = 0);

    // Holds every TIFF, document and rendering, and is removed when the test object is destroyed.
    QTemporaryDir mFolder;
    // The buffer limit of the conversions convertAndRender makes.
    std::size_t mBufferLimit = 0;
};

void tst_TiffToPostScript::initTestCase()
{
    // Sets environment variables, then chdir, then writes TIFFs; each later step depends on the
    // previous one.
    QVERIFY(mFolder.isValid());
    // A fixed creation date, and titles as relative paths, make the documents comparable.
    qputenv("SOURCE_DATE_EPOCH", "0");
    qputenv("TZ", "UTC");
    // tzset makes the C library read the new TZ value at once.
    tzset();
    // From here on, relative names such as "small-rgb.tif" resolve inside the temporary folder.
    QVERIFY(QDir::setCurrent(mFolder.path()));
    for (const Sample& sample : allSamples())
        QVERIFY2(writeTiff(sample, sample.name + QStringLiteral(".tif")), qPrintable(sample.name));
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QFAIL("Ghostscript (gs) is not installed; scripts/install-deps.sh installs it");
}

void tst_TiffToPostScript::cleanup()
{
    // Later tests convert without a buffer limit unless they set one.
    mBufferLimit = 0;
}

void tst_TiffToPostScript::goldenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("epsf");
    // Six rows in both PostScript and EPSF form, then the tiled, LZW, palette and bilevel samples
    // in PostScript only; ghostscriptRendersThePixels uses the same table.
    for (bool epsf : {false, true}) {
        const char* suffix = epsf ? " EPSF" : " PostScript";
        QTest::newRow(QByteArray(QByteArray("RGB") + suffix).constData())
            << QStringLiteral("small-rgb") << epsf;
        QTest::newRow(QByteArray(QByteArray("CMYK") + suffix).constData())
            << QStringLiteral("small-cmyk") << epsf;
        QTest::newRow(QByteArray(QByteArray("odd width, two strips") + suffix).constData())
            << QStringLiteral("odd-width") << epsf;
    }
    QTest::newRow("tiled CMYK, 2 x 2 tiles") << QStringLiteral("tiled-cmyk") << false;
    QTest::newRow("tiled RGB, tiles past the edges") << QStringLiteral("tiled-rgb") << false;
    QTest::newRow("LZW with predictor, three strips") << QStringLiteral("lzw-predictor") << false;
    QTest::newRow("4-bit palette") << QStringLiteral("palette") << false;
    QTest::newRow("bilevel, CCITT Group 4") << QStringLiteral("ccitt-g4") << false;
}

void tst_TiffToPostScript::goldenFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, epsf);
    const Sample sample = sampleNamed(name);
    const QSize page = pageFor(sample);
    const QString extension = epsf ? QStringLiteral(".eps") : QStringLiteral(".ps");
    const QString output = name + QStringLiteral("-out") + extension;
    // The free function's last argument selects EPSF (1) or PostScript (0); 0 is success.
    QCOMPARE(convertTiffToPostcript(output, name + QStringLiteral(".tif"), page.width(), page.height(),
                                    epsf ? 1 : 0),
             0);
    // The expected document is the checked-in file with the same name and extension; an unreadable
    // file gives an empty array and fails here.
    const QByteArray expected = readAll(QStringLiteral(TANDREL_TEST_DATA_DIR "/") + name + extension);
    QVERIFY(!expected.isEmpty());
    // Byte-for-byte equality relies on the fixed epoch and time zone from initTestCase and on the
    // relative input name.
    QCOMPARE(readAll(output), expected);
}

void tst_TiffToPostScript::ghostscriptRendersThePixels_data()
{
    goldenFiles_data();
}

// The checked-in documents, rendered by Ghostscript, give back the TIFF's pixels at the centre of the page.
void tst_TiffToPostScript::ghostscriptRendersThePixels()
{
    QFETCH(QString, name);
    QFETCH(bool, epsf);
    const Sample sample = sampleNamed(name);
    const int components = colourComponents(sample);
    // Renders the checked-in document rather than a fresh conversion, so a golden file that
    // renders wrong fails even if it matches the converter byte for byte.
    const QString rendered =
        render(sample,
               {QStringLiteral(TANDREL_TEST_DATA_DIR "/") + name +
                (epsf ? QStringLiteral(".eps") : QStringLiteral(".ps"))},
               epsf, deviceFor(components),
               mFolder.filePath(name + (epsf ? QStringLiteral("-eps") : QString()) + QStringLiteral(".pnm")));
    QVERIFY(!rendered.isEmpty());
    const QString error =
        comparePage(sample, readAnymap(rendered), components,
                    [&](uint32_t x, uint32_t y, int c) { return expectedComponent(sample, x, y, c); });
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QString tst_TiffToPostScript::convertAndRender(const Sample& sample, const QString& tag,
                                               const QStringList& prelude, int components)
{
    // Writes "<sample>-<tag>.ps" in PostScript form (last argument 0) with the current
    // mBufferLimit; returns empty if conversion or rendering fails.
    const QSize page = pageFor(sample);
    const QString document = sample.name + QLatin1Char('-') + tag + QStringLiteral(".ps");
    TiffToPostScript converter;
    converter.setBufferLimit(mBufferLimit);
    if (converter.convert(document, sample.name + QStringLiteral(".tif"), page.width(), page.height(), 0) !=
        0)
        return QString();
    // A nonzero components value overrides the device, as the grey-only test does with 1.
    if (components == 0)
        components = colourComponents(sample);
    return render(sample, QStringList(prelude) << document, false, deviceFor(components),
                  mFolder.filePath(sample.name + QLatin1Char('-') + tag + QStringLiteral(".pnm")));
}

void tst_TiffToPostScript::tileLayouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArrayList>("absent");
    // One row of three tiles must step only im_x and clip each tile; no im_y loop or ge test may
    // appear.
    QTest::newRow("one row of tiles, taller than the image")
        << QStringLiteral("tile-row")
        << QByteArrayList{"0 0 1 1 rectclip\n/im_x 0 def\n{ % exec\n3 { % repeat\n",
                          "  /Width 16\n  /Height 16\n", "  /ImageMatrix [ 40 0 0 -10 im_x neg 10 ]\n",
                          " /im_x im_x 16 add def\n} repeat\n"}
        << QByteArrayList{"/im_y", " ge {"};
    // One column of tiles must step only im_y and decode PackBits with RunLengthDecode; no im_x or
    // im_h may appear.
    QTest::newRow("one column of tiles, PackBits")
        << QStringLiteral("tile-column")
        << QByteArrayList{"0 0 1 1 rectclip\n/im_y 0 def\n{ % exec\n3 { % repeat\n",
                          "  /ImageMatrix [ 16 0 0 -40 0 40 im_y sub ]\n",
                          "  /DataSource im_stream /RunLengthDecode filter\n",
                          " /im_y im_y 16 add def\n} repeat\n"}
        << QByteArrayList{"/im_x", "im_h"};
}

// Tiles of every arrangement are placed where they belong: the document's tile lines, and Ghostscript's
// rendering of it.
void tst_TiffToPostScript::tileLayouts()
{
    QFETCH(QString, name);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, absent);
    const Sample sample = sampleNamed(name);
    // Renders at the default buffer limit, so the Level 2/3 tile program is the form under test.
    const QString rendered = convertAndRender(sample, QStringLiteral("tiles"));
    QVERIFY(!rendered.isEmpty());
    const QByteArray document = readAll(name + QStringLiteral("-tiles.ps"));
    // Each entry may span several lines and must appear as one contiguous piece of text.
    for (const QByteArray& line : lines)
        QVERIFY2(document.contains(line), line.constData());
    for (const QByteArray& text : absent)
        QVERIFY2(!document.contains(text), text.constData());
    const QString error =
        comparePage(sample, readAnymap(rendered), colourComponents(sample),
                    [&](uint32_t x, uint32_t y, int c) { return expectedComponent(sample, x, y, c); });
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_TiffToPostScript::levelOneFallback_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("operatorLine");
    QTest::newRow("grey in strips") << QStringLiteral("odd-width") << QByteArray("\nimage\n");
    QTest::newRow("bilevel, CCITT") << QStringLiteral("ccitt-g4") << QByteArray("\nimage\n");
    QTest::newRow("RGB") << QStringLiteral("small-rgb") << QByteArray("\nfalse 3 colorimage\n");
    QTest::newRow("CMYK at 216 dpi") << QStringLiteral("small-cmyk") << QByteArray("\nfalse 4 colorimage\n");
    QTest::newRow("RGB in separate planes")
        << QStringLiteral("separate-rgb") << QByteArray("\ntrue 3 colorimage\n");
    QTest::newRow("palette") << QStringLiteral("palette") << QByteArray("\nfalse 3 colorimage\n");
    QTest::newRow("tiled RGB") << QStringLiteral("tiled-rgb") << QByteArray("\nfalse 3 colorimage\n");
    QTest::newRow("tiled CMYK") << QStringLiteral("tiled-cmyk") << QByteArray("\nfalse 4 colorimage\n");
}

// When the Level 2/3 form cannot have its buffers, the page carries the image in the Level 1 form, alone
// (no half-written Level 2/3 program before it), and it prints the same pixels.
void tst_TiffToPostScript::levelOneFallback()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, operatorLine);
    const Sample sample = sampleNamed(name);
    // A one-byte limit makes the Level 2/3 buffers impossible, so the converter must use the Level
    // 1 form.
    mBufferLimit = 1;
    const QString rendered = convertAndRender(sample, QStringLiteral("level1"));
    QVERIFY(!rendered.isEmpty());
    const QByteArray document = readAll(name + QStringLiteral("-level1.ps"));
    // Grey and bilevel images use image; colour uses colorimage, with true only for separate
    // planes.
    QVERIFY(document.contains(operatorLine));
    QVERIFY(document.contains("readhexstring"));
    QVERIFY(!document.contains("Level 2"));
    QVERIFY(!document.contains("im_stream"));
    // The document must still close with its showpage and trailer.
    QVERIFY(document.endsWith("showpage\n%%Trailer\n%%Pages: 1\n%%EOF\n"));
    const QString error =
        comparePage(sample, readAnymap(rendered), colourComponents(sample),
                    [&](uint32_t x, uint32_t y, int c) { return expectedComponent(sample, x, y, c); });
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Level 1 RGB on an interpreter without colorimage: the document's own definition draws it in grey.
void tst_TiffToPostScript::levelOneRgbOnGreyOnlyInterpreter()
{
    // Tiled RGB, forced into Level 1 form by the one-byte buffer limit.
    const Sample sample = tiledRgbSample();
    mBufferLimit = 1;
    QFile prelude(QStringLiteral("no-colorimage.ps"));
    QVERIFY(prelude.open(QIODevice::WriteOnly));
    // Makes where report colorimage as undefined and leaves every other lookup alone, so the
    // document behaves as on an interpreter without colorimage.
    prelude.write("/plainwhere /where load def\n"
                  "/where { dup /colorimage eq { pop false } { plainwhere } ifelse } bind def\n");
    prelude.close();
    // Renders on the one-component grey device.
    const QString rendered = convertAndRender(sample, QStringLiteral("grey"), {prelude.fileName()}, 1);
    QVERIFY(!rendered.isEmpty());
    const QString error = comparePage(sample, readAnymap(rendered), 1, [&](uint32_t x, uint32_t y, int) {
        // The weights add up to 256; the first pixel (0, 40, 80) gives (6000 + 2320) / 256 = 32.
        return (77 * sample.sample(x, y, 0) + 150 * sample.sample(x, y, 1) + 29 * sample.sample(x, y, 2)) /
               256;
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// A 16-bit image is refused: the header only, no page and no trailer, and the result says nothing can be
// printed.
void tst_TiffToPostScript::refusedImageWritesHeaderOnly()
{
    Sample wide = rgbSample();
    // A 24-byte 16-bit RGB header over zero rows; the converter is expected to refuse it with -3.
    QVERIFY(writeTiff(wide, QStringLiteral("sixteen.tif"), 16));
    QCOMPARE(convertTiffToPostcript(QStringLiteral("sixteen.ps"), QStringLiteral("sixteen.tif"), 612, 792, 0),
             -3);
    const QByteArray document = readAll(QStringLiteral("sixteen.ps"));
    QVERIFY(document.startsWith("%!PS-Adobe-3.0\n"));
    // The document ends right after the setup section.
    QVERIFY(document.endsWith("%%EndSetup\n"));
    QVERIFY(!document.contains("%%Page:"));
    QVERIFY(!document.contains("%%Trailer"));
}

void tst_TiffToPostScript::failures()
{
    // No TIFF: -1, and the output exists empty.
    QCOMPARE(convertTiffToPostcript(QStringLiteral("none.ps"), QStringLiteral("missing.tif"), 612, 792, 0),
             -1);
    // The output is created before the TIFF is found missing, so it is left behind with size 0.
    QVERIFY(QFile::exists(QStringLiteral("none.ps")));
    QCOMPARE(QFileInfo(QStringLiteral("none.ps")).size(), 0);
    // No output file: -2.
    QCOMPARE(convertTiffToPostcript(mFolder.filePath(QStringLiteral("no/such/folder.ps")),
                                    QStringLiteral("small-rgb.tif"), 612, 792, 0),
             -2);
    // An output that cannot be written to the end (a full disk): -2, not a document to print.
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        QCOMPARE(convertTiffToPostcript(QStringLiteral("/dev/full"), QStringLiteral("tiled-cmyk.tif"), 612,
                                        792, 0),
                 -2);
}

// Conversions on several threads at once, each with its own buffer limit and its own image: every one
// writes the document it writes alone.
void tst_TiffToPostScript::conversionsAtOnceKeepTheirOwnOptions()
{
    // One conversion: its sample, its buffer limit, and the document it writes when run alone.
    struct Job
    {
        QString name;
        std::size_t bufferLimit;
        QByteArray expected;
    };
    QList<Job> jobs{{QStringLiteral("tiled-cmyk"), 1, {}},
                    {QStringLiteral("lzw-predictor"), 0, {}},
                    {QStringLiteral("small-rgb"), 1, {}},
                    {QStringLiteral("tiled-rgb"), 0, {}}};
    // Runs each job alone first, to get the document every threaded run must reproduce.
    for (Job& job : jobs) {
        const Sample sample = sampleNamed(job.name);
        const QSize page = pageFor(sample);
        const QString output = job.name + QStringLiteral("-alone.ps");
        TiffToPostScript converter;
        converter.setBufferLimit(job.bufferLimit);
        QCOMPARE(converter.convert(output, job.name + QStringLiteral(".tif"), page.width(), page.height(), 0),
                 0);
        job.expected = readAll(output);
        // The limit decides the image form.
        QCOMPARE(job.expected.contains("im_stream"), job.bufferLimit == 0);
    }

    constexpr int Rounds = 40;
    std::promise<void> go;
    // A shared start signal: each thread sets up its converter, then waits so that all conversions
    // start together.
    const std::shared_future<void> started = go.get_future().share();
    std::vector<std::future<QString>> results;
    for (int j = 0; j < jobs.size(); ++j) {
        const Job job = jobs.at(j);
        // Each thread gets its own copy of the job, its own converter and its own file names
        // (thread and round number), so only the converter's internal state could make two runs
        // affect each other.
        results.push_back(std::async(std::launch::async, [job, j, started] {
            const Sample sample = sampleNamed(job.name);
            const QSize page = pageFor(sample);
            TiffToPostScript converter;
            converter.setBufferLimit(job.bufferLimit);
            started.wait();
            for (int round = 0; round < Rounds; ++round) {
                const QString output = QStringLiteral("%1-thread%2-%3.ps").arg(job.name).arg(j).arg(round);
                const int status = converter.convert(output, job.name + QStringLiteral(".tif"), page.width(),
                                                     page.height(), 0);
                if (status != 0)
                    return QStringLiteral("%1 round %2: status %3").arg(job.name).arg(round).arg(status);
                // Stops at the first round whose document differs from the one written alone.
                if (readAll(output) != job.expected)
                    return QStringLiteral("%1 round %2: another document").arg(job.name).arg(round);
            }
            return QString();
        }));
    }
    // Releases all threads at once.
    go.set_value();
    for (std::future<QString>& result : results) {
        // get waits for each thread and gives its first error, or an empty string.
        const QString error = result.get();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

// A test main without a GUI application; the moc include supplies the Q_OBJECT code for this file.
QTEST_GUILESS_MAIN(tst_TiffToPostScript)
#include "tst_TiffToPostScript.moc"
