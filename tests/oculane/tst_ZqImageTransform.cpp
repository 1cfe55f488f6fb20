/*
 * Runs ZqImageTransform on small PNG and TIFF images in a temporary directory and checks both the
 * status and the output file it leaves. initTestCase must run first. It writes the display profile
 * and each source image, including 16-bit ones and a named pipe. The data-driven statusByImage
 * rows and sameProfileKeepsThePixels then pass these images by name to the transform helper. A
 * status of 0 must come with an output file, and any other status with none.
 */
#include "TestProfiles.h"
#include "ZqHandles.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <lcms2.h>
#include <tiffio.h>

#include <vector>

#include <sys/stat.h>

namespace {

// Serialises the lcms sRGB profile by calling cmsSaveProfileToMem twice: first with a null buffer
// to learn the size, then into a byte array of exactly that size.
QByteArray srgbProfileData()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray data(static_cast<qsizetype>(size), '\0');
    cmsSaveProfileToMem(profile, data.data(), &size);
    cmsCloseProfile(profile);
    return data;
}

// A 4 x 2 RGB TIFF of the given depth, with or without an embedded profile.
bool writeTiff(const QString& path, int bits, bool withProfile)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff) {
        return false;
    }
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    const QByteArray icc = srgbProfileData();
    // Only files written with withProfile carry the ICC tag; untagged.tif is the one without it.
    if (withProfile) {
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(icc.size()), icc.constData());
    }
    // One scanline is 4 pixels of 3 samples, so 12 bytes at 8 bits and 24 bytes at 16. Filling
    // with 40 * i wraps past 255, so byte 7 holds 280 - 256 = 24. The same row is written for both
    // image lines.
    std::vector<unsigned char> row(static_cast<std::size_t>(4 * 3 * bits / 8), 0);
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = static_cast<unsigned char>(40 * i);
    }
    bool ok = true;
    for (uint32_t y = 0; y < 2; ++y) {
        // Once a write fails, the && skips the remaining writes; the file is still closed and
        // false is returned.
        ok = ok && TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
    }
    TIFFClose(tiff);
    return ok;
}

PRStatus transform(const QString& source, const QString& profile, const QString& destination)
{
    UniStringPtr from = makeUniString(source.toUtf8().constData());
    UniStringPtr through = makeUniString(profile.toUtf8().constData());
    UniStringPtr to = makeUniString(destination.toUtf8().constData());
    // Preset to -1 so a call that never writes the status is seen as -1, not as leftover stack
    // content.
    PRStatus status = -1;
    ZqImageTransform(from.get(), through.get(), to.get(), &status);
    return status;
}

} // namespace

class tst_ZqImageTransform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statusByImage_data();
    void statusByImage();
    void sameProfileKeepsThePixels();

private:
    QString m_profile;
    QTemporaryDir m_dir;
};

void tst_ZqImageTransform::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_profile = m_dir.filePath(QStringLiteral("display.icc"));
    QVERIFY(writeTestProfile(m_profile, TestProfileContents()));

    // The three PNGs share the colour 200/100/50. They differ only in the sRGB tag and, for
    // deep.png, in the RGBA64 format, which is saved with 16 bits per channel.
    QImage image(4, 2, QImage::Format_RGB888);
    image.fill(QColor(200, 100, 50));
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    QVERIFY(image.save(m_dir.filePath(QStringLiteral("tagged.png"))));
    QImage untagged(4, 2, QImage::Format_RGB888);
    untagged.fill(QColor(200, 100, 50));
    QVERIFY(untagged.save(m_dir.filePath(QStringLiteral("untagged.png"))));
    QImage deep(4, 2, QImage::Format_RGBA64);
    deep.fill(QColor(200, 100, 50));
    deep.setColorSpace(QColorSpace(QColorSpace::SRgb));
    QVERIFY(deep.save(m_dir.filePath(QStringLiteral("deep.png"))));
    QVERIFY(writeTiff(m_dir.filePath(QStringLiteral("tagged.tif")), 8, true));
    QVERIFY(writeTiff(m_dir.filePath(QStringLiteral("untagged.tif")), 8, false));
    QVERIFY(writeTiff(m_dir.filePath(QStringLiteral("deep.tif")), 16, true));
    // A named pipe given a .png name, so only its file type can make it fail.
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("fifo.png"))).constData(), 0600), 0);
}

void tst_ZqImageTransform::statusByImage_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("status");
    QTest::newRow("PNG with a profile") << "tagged.png"
                                        << "out.png" << 0;
    QTest::newRow("PNG to TIFF") << "tagged.png"
                                 << "out.tif" << 0;
    QTest::newRow("TIFF with a profile") << "tagged.tif"
                                         << "out2.tif" << 0;
    // Failing rows reuse none.png and none.tif; the existence check in statusByImage holds only
    // because no failing row ever creates them.
    QTest::newRow("PNG without a profile") << "untagged.png"
                                           << "none.png" << int(kZqImageStatus_NoEmbeddedProfile);
    QTest::newRow("TIFF without a profile") << "untagged.tif"
                                            << "none.tif" << int(kZqImageStatus_NoEmbeddedProfile);
    QTest::newRow("16-bit PNG") << "deep.png"
                                << "none.png" << int(kZqImageStatus_SixteenBit);
    QTest::newRow("16-bit TIFF") << "deep.tif"
                                 << "none.tif" << int(kZqImageStatus_SixteenBit);
    QTest::newRow("missing image") << "missing.png"
                                   << "none.png" << int(kPRStatus_FileError);
    // A FIFO is refused before it is opened; opening it would wait for a writer.
    QTest::newRow("FIFO as the image") << "fifo.png"
                                       << "none.png" << int(kPRStatus_FileError);
}

void tst_ZqImageTransform::statusByImage()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(int, status);
    const QString output = m_dir.filePath(destination);
    QCOMPARE(transform(m_dir.filePath(source), m_profile, output), status);
    // An output file is expected exactly when the status is 0, so a failed call must not leave a
    // partial file behind.
    QCOMPARE(QFile::exists(output), status == 0);
}

void tst_ZqImageTransform::sameProfileKeepsThePixels()
{
    const QString output = m_dir.filePath(QStringLiteral("same.png"));
    QCOMPARE(transform(m_dir.filePath(QStringLiteral("tagged.png")), m_profile, output), kPRStatus_Success);
    const QImage image(output);
    QCOMPARE(image.size(), QSize(4, 2));
    // Every pixel was filled with the same colour, so (1,1) stands for all of them; up to 1 step
    // of difference per channel is allowed.
    const QColor pixel = image.pixelColor(1, 1);
    QVERIFY(std::abs(pixel.red() - 200) <= 1 && std::abs(pixel.green() - 100) <= 1 &&
            std::abs(pixel.blue() - 50) <= 1);
}

QTEST_MAIN(tst_ZqImageTransform)
#include "tst_ZqImageTransform.moc"
