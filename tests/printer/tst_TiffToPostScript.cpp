#include "TiffToPostScript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>

#include <ctime>
#include <vector>

namespace {

struct Sample
{
    QString name;
    uint32_t width;
    uint32_t height;
    uint16_t samples;
    uint16_t photometric;
    float resolution;
    uint32_t rowsPerStrip;
    QByteArray pixels;
};

Sample rgbSample()
{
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
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            pixels.append(char(x * 40))
                .append(char(y * 40))
                .append(char((x + y) * 20))
                .append(char((x * y * 7) % 256));
    }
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

bool writeTiff(const Sample& sample, const QString& path, uint16_t bits = 8)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, sample.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, sample.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, sample.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, sample.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, sample.rowsPerStrip);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, sample.resolution);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, sample.resolution);
    const int rowBytes = int(sample.width) * sample.samples * bits / 8;
    QByteArray row(rowBytes, '\0');
    bool ok = true;
    for (uint32_t y = 0; y < sample.height && ok; ++y) {
        if (bits == 8)
            row = sample.pixels.mid(int(y) * rowBytes, rowBytes);
        ok = TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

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
    int at(int x, int y, int c) const { return uchar(data.at((y * width + x) * components + c)); }
};

// Portable anymap files as Ghostscript writes them (P5, P6 and P7, with comment lines).
Raster readAnymap(const QString& path)
{
    Raster raster;
    const QByteArray content = readAll(path);
    int at = 0;
    auto nextLine = [&]() {
        const int end = int(content.indexOf('\n', at));
        const QByteArray line = content.mid(at, end - at);
        at = end + 1;
        return line;
    };
    const QByteArray magic = nextLine();
    if (magic == "P7") {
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
        while (line.startsWith('#'))
            line = nextLine();
        const QList<QByteArray> size = line.split(' ');
        raster.width = size.value(0).toInt();
        raster.height = size.value(1).toInt();
        nextLine();
        raster.components = magic == "P6" ? 3 : 1;
    }
    raster.data = content.mid(at);
    return raster;
}

} // namespace

class tst_TiffToPostScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void goldenFiles_data();
    void goldenFiles();
    void ghostscriptRendersThePixels_data();
    void ghostscriptRendersThePixels();
    void refusedImageWritesHeaderOnly();
    void failures();

private:
    QTemporaryDir mFolder;
    QString mOldFolder;
};

void tst_TiffToPostScript::initTestCase()
{
    QVERIFY(mFolder.isValid());
    // A fixed creation date, and titles as relative paths, make the documents comparable.
    qputenv("SOURCE_DATE_EPOCH", "0");
    qputenv("TZ", "UTC");
    tzset();
    QVERIFY(QDir::setCurrent(mFolder.path()));
    for (const Sample& sample : {rgbSample(), cmykSample(), oddSample()})
        QVERIFY(writeTiff(sample, sample.name + QStringLiteral(".tif")));
}

void tst_TiffToPostScript::goldenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<bool>("epsf");
    for (bool epsf : {false, true}) {
        const char* suffix = epsf ? " EPSF" : " PostScript";
        QTest::newRow(QByteArray(QByteArray("RGB") + suffix).constData())
            << QStringLiteral("small-rgb") << 612.0 << 792.0 << epsf;
        QTest::newRow(QByteArray(QByteArray("CMYK") + suffix).constData())
            << QStringLiteral("small-cmyk") << 612.0 << 792.0 << epsf;
        QTest::newRow(QByteArray(QByteArray("odd width, two strips") + suffix).constData())
            << QStringLiteral("odd-width") << 613.0 << 793.0 << epsf;
    }
}

void tst_TiffToPostScript::goldenFiles()
{
    QFETCH(QString, name);
    QFETCH(double, pageWidth);
    QFETCH(double, pageHeight);
    QFETCH(bool, epsf);
    const QString extension = epsf ? QStringLiteral(".eps") : QStringLiteral(".ps");
    const QString output = name + QStringLiteral("-out") + extension;
    QCOMPARE(
        convertTiffToPostcript(output, name + QStringLiteral(".tif"), pageWidth, pageHeight, epsf ? 1 : 0),
        0);
    const QByteArray expected = readAll(QStringLiteral(TANDREL_TEST_DATA_DIR "/") + name + extension);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readAll(output), expected);
}

void tst_TiffToPostScript::ghostscriptRendersThePixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("epsf");
    for (bool epsf : {false, true}) {
        QTest::newRow(epsf ? "RGB EPSF" : "RGB") << QStringLiteral("small-rgb") << epsf;
        QTest::newRow(epsf ? "CMYK EPSF" : "CMYK") << QStringLiteral("small-cmyk") << epsf;
        QTest::newRow(epsf ? "odd width EPSF" : "odd width") << QStringLiteral("odd-width") << epsf;
    }
}

// The checked-in documents, rendered by Ghostscript, give back the TIFF's pixels at the centre of the page.
void tst_TiffToPostScript::ghostscriptRendersThePixels()
{
    QFETCH(QString, name);
    QFETCH(bool, epsf);
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        QFAIL("Ghostscript (gs) is not installed; scripts/install-deps.sh installs it");
    const Sample sample = name == QLatin1String("small-rgb")    ? rgbSample()
                          : name == QLatin1String("small-cmyk") ? cmykSample()
                                                                : oddSample();
    const bool odd = name == QLatin1String("odd-width");
    const int pageWidth = odd ? 613 : 612;
    const int pageHeight = odd ? 793 : 792;
    // One device pixel per image pixel.
    const int dpi = int(sample.resolution);
    const char* device = sample.samples == 4 ? "pamcmyk32" : sample.samples == 3 ? "ppmraw" : "pgmraw";
    const QString rendered =
        mFolder.filePath(name + (epsf ? QStringLiteral("-eps") : QString()) + QStringLiteral(".pnm"));
    QStringList arguments{QStringLiteral("-q"),
                          QStringLiteral("-dSAFER"),
                          QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"),
                          QStringLiteral("-sDEVICE=%1").arg(QLatin1String(device)),
                          QStringLiteral("-r%1").arg(dpi),
                          QStringLiteral("-sOutputFile=%1").arg(rendered)};
    if (epsf) {
        arguments << QStringLiteral("-dDEVICEWIDTHPOINTS=%1").arg(pageWidth)
                  << QStringLiteral("-dDEVICEHEIGHTPOINTS=%1").arg(pageHeight)
                  << QStringLiteral("-dFIXEDMEDIA");
    }
    arguments << QStringLiteral(TANDREL_TEST_DATA_DIR "/") + name +
                     (epsf ? QStringLiteral(".eps") : QStringLiteral(".ps"));
    QProcess process;
    process.start(gs, arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);

    const Raster page = readAnymap(rendered);
    const int scale = dpi / 72;
    QCOMPARE(page.width, pageWidth * scale);
    QCOMPARE(page.height, pageHeight * scale);
    QCOMPARE(page.components, int(sample.samples));
    // Centred: the image's lower-left corner in points, as device pixels from the top.
    const int imageWidth = int(sample.width);
    const int imageHeight = int(sample.height);
    const int left = (pageWidth * scale - imageWidth) / 2;
    const int top = (pageHeight * scale - imageHeight) / 2;
    for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < imageWidth; ++x) {
            for (int c = 0; c < sample.samples; ++c) {
                const int expected = uchar(sample.pixels.at((y * imageWidth + x) * sample.samples + c));
                const int got = page.at(left + x, top + y, c);
                if (qAbs(got - expected) > 1)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 component %3: %4, expected %5")
                                         .arg(x)
                                         .arg(y)
                                         .arg(c)
                                         .arg(got)
                                         .arg(expected)));
            }
        }
    }
    // Paper around the image.
    const int paper = sample.samples == 4 ? 0 : 255;
    QCOMPARE(page.at(left - 1, top, 0), paper);
    QCOMPARE(page.at(left + imageWidth, top + imageHeight - 1, 0), paper);
    QCOMPARE(page.at(left, top - 1, 0), paper);
    QCOMPARE(page.at(left, top + imageHeight, 0), paper);
}

// A 16-bit image is refused: the header only, no page and no trailer, and the result is still 0.
void tst_TiffToPostScript::refusedImageWritesHeaderOnly()
{
    Sample wide = rgbSample();
    QVERIFY(writeTiff(wide, QStringLiteral("sixteen.tif"), 16));
    QCOMPARE(convertTiffToPostcript(QStringLiteral("sixteen.ps"), QStringLiteral("sixteen.tif"), 612, 792, 0),
             0);
    const QByteArray document = readAll(QStringLiteral("sixteen.ps"));
    QVERIFY(document.startsWith("%!PS-Adobe-3.0\n"));
    QVERIFY(document.endsWith("%%EndSetup\n"));
    QVERIFY(!document.contains("%%Page:"));
    QVERIFY(!document.contains("%%Trailer"));
}

void tst_TiffToPostScript::failures()
{
    // No TIFF: -1, and the output exists empty.
    QCOMPARE(convertTiffToPostcript(QStringLiteral("none.ps"), QStringLiteral("missing.tif"), 612, 792, 0),
             -1);
    QVERIFY(QFile::exists(QStringLiteral("none.ps")));
    QCOMPARE(QFileInfo(QStringLiteral("none.ps")).size(), 0);
    // No output file: -2.
    QCOMPARE(convertTiffToPostcript(mFolder.filePath(QStringLiteral("no/such/folder.ps")),
                                    QStringLiteral("small-rgb.tif"), 612, 792, 0),
             -2);
}

QTEST_GUILESS_MAIN(tst_TiffToPostScript)
#include "tst_TiffToPostScript.moc"
