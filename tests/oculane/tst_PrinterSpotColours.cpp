/*
 * Tests three inputs of the profiling library: spot-colour clusters through a printer profile and
 * a Lab profile, the most common colours of a picture file, and colour lists parsed from text
 * measurement files. initTestCase writes a Lab v4 profile and one-pass CMYK and RGB printer
 * profiles into a temporary folder, and the spot-cluster tests read them. The picture tests write
 * their own TIFF and PNG files and compare extracted Lab values with Little CMS conversions of the
 * source sRGB colours.
 */
#include "PrinterTestKit.h"
#include "ZqHandles.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <lcms2.h>
#include <tiffio.h>

namespace {

// Saves Little CMS's built-in Lab v4 profile as Lab.icc in folder and returns its path.
QString labProfilePath(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("Lab.icc"));
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsSaveProfileToFile(lab, QFile::encodeName(path).constData());
    cmsCloseProfile(lab);
    return path;
}

// A one-pass profile of the lab printer at path.
bool writePrinterProfile(const QString& path, int32_t kind)
{
    // Null parameters leave every setting to the library. Only the file on disk is used, so the
    // handle is released at once and success is judged by the pointer alone.
    const VirtualPrinter printer{PrinterDescription()};
    const MeasuredPatches patches(printer, firstChart(kind));
    UniStringPtr file = makeUniString(path.toUtf8().constData());
    PRStatus status = kPRStatus_BadArgument;
    ZqDeviceProfile* profile =
        ZqProfileCreate(patches.devices(), patches.measured(), file.get(), patches.count(), nullptr, &status);
    ZqDeviceProfileRelease(profile);
    return profile != nullptr;
}

// Returns the device values of the chart that ZqSpotClusterCreate makes for the given spot Lab
// values. Only the measured colours reach the call, so the device entries are zeros that
// MeasuredPatches needs but nothing reads. ChartHolder owns the returned array and frees it on
// return.
std::vector<Coordinates> spotCluster(const QString& printer, const QString& lab,
                                     const std::vector<LabValue>& spots, PRStatus* status)
{
    const std::vector<Coordinates> anyDevices(spots.size(), Coordinates{0.0, 0.0, 0.0, 0.0});
    const MeasuredPatches colours(anyDevices, spots);
    UniStringPtr printerPath = makeUniString(printer.toUtf8().constData());
    UniStringPtr labPath = makeUniString(lab.toUtf8().constData());
    int32_t count = -1;
    ChartHolder chart(ZqSpotClusterCreate(printerPath.get(), labPath.get(), colours.measured(),
                                          colours.count(), &count, status),
                      &count);
    return coordinatesOf(chart.colours(), chart.count());
}

bool writeTiff(const QString& path, const QImage& image)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff) {
        return false;
    }
    // RGB888 gives 3 bytes per pixel, matching the 3 interleaved 8-bit samples declared below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(rgb.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rgb.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    bool ok = true;
    // Stops at the first scanline that returns -1; the file is closed either way.
    for (int row = 0; row < rgb.height() && ok; ++row) {
        ok = TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(row)), static_cast<uint32_t>(row),
                               0) >= 0;
    }
    TIFFClose(tiff);
    return ok;
}

// Two thirds red, one third blue.
QImage twoColourPicture()
{
    // Columns 40 to 59 turn blue: 20 × 30 = 600 pixels, leaving 1,200 red, twice as many.
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < 30; ++y) {
        for (int x = 40; x < 60; ++x) {
            image.setPixelColor(x, y, QColor(20, 40, 190));
        }
    }
    return image;
}

// Converts an 8-bit sRGB colour to Lab with relative colorimetric intent; the picture tests expect
// extraction results within 0.5 of these values.
LabValue srgbLab(const QColor& colour)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform =
        cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    const unsigned char rgb[3] = {static_cast<unsigned char>(colour.red()),
                                  static_cast<unsigned char>(colour.green()),
                                  static_cast<unsigned char>(colour.blue())};
    cmsCIELab out;
    cmsDoTransform(transform, rgb, &out, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return {out.L, out.a, out.b};
}

// Plain Euclidean Lab distance between a LabValue and the three doubles starting at b.
double distance(const LabValue& a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class tst_PrinterSpotColours : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void spotClustersFollowTheSpots_data();
    void spotClustersFollowTheSpots();
    void spotClustersNeedALabProfile();
    void pictureColoursMostCommonFirst_data();
    void pictureColoursMostCommonFirst();
    void pictureFailures();
    void measurementFiles_data();
    void measurementFiles();

private:
    QTemporaryDir mFolder;
    QString mCmykProfile;
    QString mRgbProfile;
    QString mLabProfile;
};

// Qt runs this first, so the profiles it writes can be shared by the spot-cluster tests.
void tst_PrinterSpotColours::initTestCase()
{
    QVERIFY(mFolder.isValid());
    mLabProfile = labProfilePath(mFolder);
    mCmykProfile = mFolder.filePath(QStringLiteral("cmyk.icc"));
    mRgbProfile = mFolder.filePath(QStringLiteral("rgb.icc"));
    QVERIFY(writePrinterProfile(mCmykProfile, kZqChartKind_CMYK));
    QVERIFY(writePrinterProfile(mRgbProfile, kZqChartKind_RGB));
}

// The rows total 9, 25 and 24 patches; the test also caps any chart at 25.
void tst_PrinterSpotColours::spotClustersFollowTheSpots_data()
{
    QTest::addColumn<bool>("cmyk");
    QTest::addColumn<int>("spots");
    QTest::addColumn<int>("perSpot");
    QTest::newRow("CMYK, one spot") << true << 1 << 9;
    QTest::newRow("CMYK, five spots") << true << 5 << 5;
    QTest::newRow("RGB, three spots") << false << 3 << 8;
}

void tst_PrinterSpotColours::spotClustersFollowTheSpots()
{
    QFETCH(bool, cmyk);
    QFETCH(int, spots);
    QFETCH(int, perSpot);
    const std::vector<LabValue> all = {
        {55.0, 40.0, 20.0}, {70.0, -20.0, 40.0}, {45.0, 5.0, -35.0}, {80.0, 5.0, 10.0}, {35.0, 20.0, 10.0}};
    // Each row takes the first spots entries of the five.
    const std::vector<LabValue> colours(all.begin(), all.begin() + spots);
    PRStatus status = kPRStatus_BadArgument;
    const std::vector<Coordinates> patches =
        spotCluster(cmyk ? mCmykProfile : mRgbProfile, mLabProfile, colours, &status);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(static_cast<int>(patches.size()), spots * perSpot);
    QVERIFY(patches.size() <= 25);

    // Each cluster starts with the device colour that prints its spot through the profile.
    cmsHPROFILE printer =
        cmsOpenProfileFromFile(QFile::encodeName(cmyk ? mCmykProfile : mRgbProfile).constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM forward = cmsCreateTransform(printer, cmyk ? TYPE_CMYK_DBL : TYPE_RGB_DBL, lab,
                                               TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    for (int s = 0; s < spots; ++s) {
        // Cluster s starts at index s × perSpot; with five spots of five patches, the centres are
        // at 0, 5, 10, 15 and 20.
        Coordinates centre = patches[static_cast<std::size_t>(s * perSpot)];
        QCOMPARE(centre.size(), std::size_t(cmyk ? 4 : 3));
        // RGB clusters come back as whole numbers from 0 to 255 and are scaled to the 0 to 1 range
        // of Little CMS double RGB.
        if (!cmyk) {
            for (double& value : centre) {
                QCOMPARE(value, std::round(value));
                value /= 255.0;
            }
        }
        cmsCIELab printed;
        cmsDoTransform(forward, centre.data(), &printed, 1);
        const double where[3] = {printed.L, printed.a, printed.b};
        // Each centre must print within 3 Lab units of its spot.
        QVERIFY2(distance(colours[static_cast<std::size_t>(s)], where) < 3.0, qPrintable(QString::number(s)));
    }
    cmsDeleteTransform(forward);
    cmsCloseProfile(lab);
    cmsCloseProfile(printer);
}

void tst_PrinterSpotColours::spotClustersNeedALabProfile()
{
    PRStatus status = kPRStatus_Success;
    // An RGB profile in the Lab position gives BadColorSpace and an empty chart; a missing printer
    // profile gives FileError.
    QVERIFY(spotCluster(mCmykProfile, mRgbProfile, {{50.0, 0.0, 0.0}}, &status).empty());
    QCOMPARE(status, kPRStatus_BadColorSpace);
    QVERIFY(
        spotCluster(mFolder.filePath(QStringLiteral("none.icc")), mLabProfile, {{50.0, 0.0, 0.0}}, &status)
            .empty());
    QCOMPARE(status, kPRStatus_FileError);
}

void tst_PrinterSpotColours::pictureColoursMostCommonFirst_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("TIFF") << QStringLiteral("tif");
    QTest::newRow("PNG") << QStringLiteral("png");
}

// Writes the two-colour picture as TIFF through libtiff or as PNG through Qt. Extraction fills a
// caller buffer with Lab triples, so the buffer needs three doubles per colour allowed.
void tst_PrinterSpotColours::pictureColoursMostCommonFirst()
{
    QFETCH(QString, format);
    const QString path = mFolder.filePath(QStringLiteral("picture.") + format);
    const QImage picture = twoColourPicture();
    QVERIFY(format == QLatin1String("tif") ? writeTiff(path, picture) : picture.save(path));
    UniStringPtr file = makeUniString(path.toUtf8().constData());

    // Two colours need six doubles; red comes first because it covers 1,200 of the 1,800 pixels.
    ZqSetMaximumColorCountForImageExtraction(2);
    double two[6] = {};
    PRStatus status = kPRStatus_BadArgument;
    ZqExtractColorsFromImage(file.get(), two, &status);
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY(distance(srgbLab(QColor(200, 30, 30)), two) < 0.5);
    QVERIFY(distance(srgbLab(QColor(20, 40, 190)), two + 3) < 0.5);

    // As many colours as asked for, even from a picture of two.
    ZqSetMaximumColorCountForImageExtraction(25);
    // Filled with -1000 so that any triple the call leaves unwritten fails the check; each of the
    // 25 triples must be red or blue.
    std::vector<double> many(25 * 3, -1000.0);
    ZqExtractColorsFromImage(file.get(), many.data(), &status);
    QCOMPARE(status, kPRStatus_Success);
    for (int i = 0; i < 25; ++i) {
        const bool red = distance(srgbLab(QColor(200, 30, 30)), &many[static_cast<std::size_t>(i * 3)]) < 0.5;
        const bool blue =
            distance(srgbLab(QColor(20, 40, 190)), &many[static_cast<std::size_t>(i * 3)]) < 0.5;
        QVERIFY(red || blue);
    }
}

void tst_PrinterSpotColours::pictureFailures()
{
    // Three colours fill nine doubles; the buffer is preset to 1 to 9 to show what failing calls
    // leave behind.
    ZqSetMaximumColorCountForImageExtraction(3);
    double lab[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    PRStatus status = kPRStatus_Success;
    UniStringPtr missing =
        makeUniString(mFolder.filePath(QStringLiteral("missing.tif")).toUtf8().constData());
    ZqExtractColorsFromImage(missing.get(), lab, &status);
    QCOMPARE(status, kPRStatus_FileError);
    QCOMPARE(lab[0], 1.0);

    const QString garbage = mFolder.filePath(QStringLiteral("garbage.tif"));
    // The explicit length 11 keeps the embedded NUL and the bytes after it. The data opens with
    // little-endian TIFF signature bytes but carries no image.
    QVERIFY(writeText(garbage, QByteArray("II*\0garbage", 11)));
    UniStringPtr broken = makeUniString(garbage.toUtf8().constData());
    ZqExtractColorsFromImage(broken.get(), lab, &status);
    QCOMPARE(status, kPRStatus_FileError);

    // A fully transparent picture has no colour to count, so extraction reports NotFound and the
    // buffer's last value stays 9.
    QImage clear(8, 8, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString transparent = mFolder.filePath(QStringLiteral("clear.png"));
    QVERIFY(clear.save(transparent));
    UniStringPtr nothing = makeUniString(transparent.toUtf8().constData());
    ZqExtractColorsFromImage(nothing.get(), lab, &status);
    QCOMPARE(status, kPRStatus_NotFound);
    QCOMPARE(lab[8], 9.0);
}

// Each row gives the file text, the colour space asked for, the expected status, the first
// colour's values and how many colours are read; failing rows expect 0 and no array.
void tst_PrinterSpotColours::measurementFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QList<double>>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("Lab lines") << QByteArray("50.5 1 -2\n60\t3\t4\n") << int(kZqColorSpace_CIELab)
                               << int(kPRStatus_Success) << QList<double>{50.5, 1, -2} << 2;
    // The header line, the column-name line, the sample ids, the ";" and "," separators, the "#"
    // comment and the blank line all drop out, leaving two CMYK colours, the first being 10, 20,
    // 30, 40.
    QTest::newRow("numbered, commented, with a header")
        << QByteArray(
               "CGATS.17\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n1; 10, 20, 30, 40 # first\n\n2 0 0 0 100\n")
        << int(kZqColorSpace_CMYK) << int(kPRStatus_Success) << QList<double>{10, 20, 30, 40} << 2;
    QTest::newRow("XYZ") << QByteArray("96.4 100 82.5\n") << int(kZqColorSpace_XYZ) << int(kPRStatus_Success)
                         << QList<double>{96.4, 100, 82.5} << 1;
    // One line with two values fails the whole file, not just that line.
    QTest::newRow("a short line") << QByteArray("50 1 2\n60 3\n") << int(kZqColorSpace_CIELab)
                                  << int(kPRStatus_ParseError) << QList<double>() << 0;
    // 300 is above the 0 to 255 RGB range.
    QTest::newRow("RGB over 255") << QByteArray("10 20 300\n") << int(kZqColorSpace_RGB)
                                  << int(kPRStatus_ParseError) << QList<double>() << 0;
    QTest::newRow("no colours") << QByteArray("# nothing\n") << int(kZqColorSpace_CIELab)
                                << int(kPRStatus_ParseError) << QList<double>() << 0;
    // Spectral is refused as a colour space before any parsing result counts.
    QTest::newRow("spectral") << QByteArray("1 2 3\n") << int(kZqColorSpace_Spectral)
                              << int(kPRStatus_BadColorSpace) << QList<double>() << 0;
}

void tst_PrinterSpotColours::measurementFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, space);
    QFETCH(int, expected);
    QFETCH(QList<double>, first);
    QFETCH(int, count);
    const QString path = mFolder.filePath(QStringLiteral("patches.txt"));
    QVERIFY(writeText(path, text));
    UniStringPtr file = makeUniString(path.toUtf8().constData());
    // Starts at -1 so that a 0 on failure must have been written by the call.
    int32_t read = -1;
    PRStatus status = kPRStatus_Success;
    ChartHolder colours(
        ZqColorMeasuredPatchesCreateFromFile(file.get(), static_cast<ZqColorSpace>(space), &read, &status),
        &read);
    QCOMPARE(status, expected);
    QCOMPARE(read, count);
    if (count > 0) {
        QCOMPARE(ZqColorGetColorSpace(colours.colours()[0], nullptr), static_cast<ZqColorSpace>(space));
        const Coordinates values = coordinatesOf(colours.colours()[0]);
        // Values are compared exactly; 50.5 and the other figures in the rows are exactly
        // representable, except 96.4 and 82.5, which parse to the same doubles as the literals.
        QCOMPARE(QList<double>(values.begin(), values.end()), first);
    } else {
        QVERIFY(!colours.colours());
    }
}

QTEST_MAIN(tst_PrinterSpotColours)
#include "tst_PrinterSpotColours.moc"
