// The display utility on the virtual lab's display: reading and resetting the video LUT, installing and
// activating profiles, the active profile's path, a profile's LUT, preview transforms, display ids and the
// algebra of a display's primaries.
#include "../colour/support/DisplayTestProfiles.h"
#include "DisplayTestSupport.h"

#include "DisplayServices.h"
#include "DisplayUtility.h"
#include "IProfileDataExtraction.h"
#include "NoProfiling.h"
#include "ProfileFileUtility.h"
#include "VirtualLab.h"

#include <QApplication>
#include <QColorSpace>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Builds the table of a display with no correction loaded: three channels, red then green then
// blue, each of 256 entries scaled by 257 so that 0..255 spans the whole 16-bit range. For
// example, entry 128 is 32896 and entry 255 is 65535. The tests compare whole vectors against it,
// so both the channel order and the length of 768 matter.
QVector<unsigned short> identity()
{
    QVector<unsigned short> values;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i)
            values.append(static_cast<unsigned short>(i * 257));
    }
    return values;
}

// A raw vcgt table of three rising ramps; with a dip, one entry of the blue ramp falls below the one before.
QByteArray risingVcgt(bool blueDip)
{
    // The tag is built byte by byte: these 12 bytes are the signature and eight zero bytes. Three
    // header values and the entries follow, each written high byte first by put16.
    QByteArray tag("vcgt\0\0\0\0\0\0\0\0", 12);
    auto put16 = [&tag](int v) {
        tag.append(char((v >> 8) & 0xFF));
        tag.append(char(v & 0xFF));
    };
    // The header values 3, 256 and 2 agree with the body written below: three channels of 256
    // entries, two bytes per entry.
    put16(3);
    put16(256);
    put16(2);
    // Each channel rises from 0 to 65535. With the dip, blue entry 200 is written as 100, well
    // below entry 199 (51143), so the ramp falls once, and only in blue.
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i)
            put16(channel == 2 && blueDip && i == 200 ? 100 : i * 257);
    }
    return tag;
}

// Only the measured XYZ of the patch is set. The tests pass three of these as the red, green and
// blue primaries, in that order.
PatchInfo primary(double X, double Y, double Z)
{
    PatchInfo patch;
    patch.measuredColor.X = X;
    patch.measuredColor.Y = Y;
    patch.measuredColor.Z = Z;
    return patch;
}

// Per-channel gamma values for the installed profile's video card table. They differ from one
// another, so a channel read back in the wrong place would not match gammaRamps(Curves).
const QVector<double> Curves{1.0, 1.25, 0.8};

} // namespace

class tst_DisplayUtility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void installReadAndResetTheLut();
    void installErrors();
    void currentProfilePathWithoutProfile();
    void profileLut_data();
    void profileLut();
    void transformStatus_data();
    void transformStatus();
    void primaries();
    void singularPrimaries();
    void whitePointTexts();
    void displayIdOfAScreen();

private:
    // Writes a test profile into the scratch folder and returns its full path. It returns an empty
    // string when writing fails, and the install call rejects an empty name.
    QString profile(const QString& name, const DisplayTestProfile& contents);

    // Holds every profile and image the tests write. QTemporaryDir removes it when the test object
    // is destroyed.
    QTemporaryDir mScratch;
    // Handed to each DisplayUtility by reference. As a member it outlives mUtility, which is
    // released in cleanup.
    NoProfiling mExtraction;
    // Created afresh in init and released in cleanup, so each test function starts from a new lab
    // display and a new utility.
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<DisplayUtility> mUtility;
};

QString tst_DisplayUtility::profile(const QString& name, const DisplayTestProfile& contents)
{
    const QString path = mScratch.filePath(name);
    return writeDisplayTestProfile(path, contents) ? path : QString();
}

void tst_DisplayUtility::initTestCase()
{
    // Every written profile lands in mScratch, so an unusable temporary folder would make each
    // later test fail for an unrelated reason.
    QVERIFY(mScratch.isValid());
    // The reset test expects the linear profile to become current after resetLUT, so the file must
    // exist before any test runs. When it is missing, its path is printed.
    QVERIFY2(QFileInfo::exists(DisplayUtility::linearProfilePath()),
             qPrintable(DisplayUtility::linearProfilePath()));
}

void tst_DisplayUtility::init()
{
    // A new lab per test function drops any table or profile that the previous test loaded on the
    // display.
    mLab = std::make_unique<VirtualLab>(LabDescription::defaults());
    mUtility = std::make_unique<DisplayUtility>(mExtraction, nullptr);
}

void tst_DisplayUtility::cleanup()
{
    // The utility is released before the lab, the reverse of the order in which init creates them.
    mUtility.reset();
    mLab.reset();
}

void tst_DisplayUtility::installReadAndResetTheLut()
{
    DisplayTestProfile contents;
    contents.vcgtGamma = Curves;
    const QString path = profile(QStringLiteral("Lab LCD_D65_202401011200.icc"), contents);
    // Seeded with text so that the check below proves a successful install empties it rather than
    // leaving it alone.
    QString error = QStringLiteral("stale");
    QVERIFY(mUtility->installProfileAndSetDisplayLuts(path, 0, false, error));
    QVERIFY(error.isEmpty());

    // The installed profile is expected in the profile base folder under the same file name,
    // spaces included, and it becomes display 0's current profile.
    const QString installed =
        ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab LCD_D65_202401011200.icc");
    QCOMPARE(mUtility->getCurrentProfilePath(0), installed);
    // Three ramps shaped by the curves 1.0, 1.25 and 0.8. The live table, the per-screen table and
    // the table read back from the installed file must all equal it.
    const QVector<unsigned short> curved = gammaRamps(Curves);
    QCOMPARE(mUtility->getCurrentLUTs(0), curved);
    QCOMPARE(mUtility->getLutForScreenID(0), curved);
    QCOMPARE(mUtility->extractAndSetLUT(installed, 0), curved);

    // Handing a table over changes nothing on the display.
    mUtility->setLutForScreenID(identity(), 0);
    QCOMPARE(mUtility->getCurrentLUTs(0), curved);

    // Resetting loads the identity table and makes the linear profile current in place of the
    // installed one.
    QVERIFY(mUtility->resetLUT(0));
    QCOMPARE(mUtility->getCurrentLUTs(0), identity());
    QCOMPARE(QFileInfo(mUtility->getCurrentProfilePath(0)).fileName(),
             QStringLiteral("Varnholt_LinearProfile.icc"));
    // What the instrument sees follows the loaded table.
    QCOMPARE(mLab->trueDisplayXyz(0, qRgb(128, 128, 128)).Y,
             mLab->trueDisplayXyz(0, qRgb(128, 128, 128), false).Y);
}

void tst_DisplayUtility::installErrors()
{
    // One error string serves both failures, and each call overwrites it.
    QString error = QStringLiteral("stale");
    QVERIFY(!mUtility->installProfileAndSetDisplayLuts(QString(), 0, true, error));
    QCOMPARE(error, QStringLiteral("Empty profile name. Unable to install and activate"));

    const QString missing = mScratch.filePath(QStringLiteral("missing.icc"));
    QVERIFY(!mUtility->installProfileAndSetDisplayLuts(missing, 0, true, error));
    // The failure text must end with the fixed phrase and the missing path; the check that follows
    // requires other text before that phrase.
    QVERIFY2(error.endsWith(QStringLiteral("Failed to install and active profile: ") + missing),
             qPrintable(error));
    QVERIFY(!error.startsWith(QStringLiteral("Failed")));
    // A failed install leaves the display's table at identity.
    QCOMPARE(mUtility->getCurrentLUTs(0), identity());
}

void tst_DisplayUtility::currentProfilePathWithoutProfile()
{
    // The log is opened before the call so that the message about display 9 is counted.
    MainLog log;
    // Index 9 names no display of the lab. The path and both table queries come back empty, and
    // the missing default profile is logged exactly once.
    QVERIFY(mUtility->getCurrentProfilePath(9).isEmpty());
    QCOMPARE(
        log.count(QStringLiteral("Unable to get default profile for DisplayIndex [9] with error code [")), 1);
    QVERIFY(mUtility->getCurrentLUTs(9).isEmpty());
    QVERIFY(mUtility->getLutForScreenID(9).isEmpty());
}

void tst_DisplayUtility::profileLut_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("errors");
    // Only the rising table is usable. A single falling blue entry is rejected with one logged
    // error. Tables of 255 or 257 entries, and a profile without a table, are rejected without
    // that error.
    QTest::newRow("rising") << risingVcgt(false) << true << 0;
    QTest::newRow("blue falls once") << risingVcgt(true) << false << 1;
    QTest::newRow("255 entries") << rawVcgtTable(255) << false << 0;
    QTest::newRow("257 entries") << rawVcgtTable(257) << false << 0;
    QTest::newRow("no video card gamma") << QByteArray() << false << 0;
}

void tst_DisplayUtility::profileLut()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, usable);
    QFETCH(int, errors);
    DisplayTestProfile contents;
    contents.rawVcgt = raw;
    // Each row writes its own file, named after its data tag, so no row reads a profile that
    // another row wrote.
    const QString path =
        profile(QStringLiteral("%1.icc").arg(QString::fromLatin1(QTest::currentDataTag())), contents);
    MainLog log;
    const QVector<unsigned short> lut = mUtility->extractAndSetLUT(path, 0);
    // A table that cannot be used is a failure, never handed on.
    QCOMPARE(lut.isEmpty(), !usable);
    // A usable rising table built from i*257 equals the identity table entry for entry.
    if (usable)
        QCOMPARE(lut, identity());
    QCOMPARE(log.count(QStringLiteral("Error generating the Luts. Will not be applied.")), errors);
    // Nothing reaches the display.
    QCOMPARE(mUtility->getCurrentLUTs(0), identity());
}

void tst_DisplayUtility::transformStatus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("message");
    QTest::newRow("with profile") << "srgb" << true << "";
    QTest::newRow("100: no embedded profile")
        << "plain" << false << "The image selected does not have an embedded profile.";
    QTest::newRow("46: 16-bit") << "deep" << false
                                << "The image selected is 16-bit which is currently not supported.";
    QTest::newRow("other: missing file") << "missing" << false << "Failed to transform image (";
}

void tst_DisplayUtility::transformStatus()
{
    QFETCH(QString, kind);
    QFETCH(bool, converted);
    QFETCH(QString, message);
    // Source and preview names carry the row's kind, so rows share no files. The missing row never
    // writes its source.
    const QString source = mScratch.filePath(kind + QStringLiteral("-source.png"));
    const QString destination = mScratch.filePath(kind + QStringLiteral("-preview.png"));
    if (kind != QLatin1String("missing")) {
        // The deep row uses a format with 16 bits per channel. Every row except plain embeds an
        // sRGB colour space.
        QImage image(32, 16, kind == QLatin1String("deep") ? QImage::Format_RGBX64 : QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        if (kind != QLatin1String("plain"))
            image.setColorSpace(QColorSpace::SRgb);
        QVERIFY(image.save(source));
    }
    DisplayTestProfile contents;
    // The target is a profile written with default contents, the same for every row.
    const QString target = profile(QStringLiteral("target.icc"), contents);
    MainLog log;
    const QPixmap preview = mUtility->transformImage(source, destination, target);
    // A converted preview keeps the 32x16 size of its source. Each failing row logs its message
    // once instead.
    QCOMPARE(!preview.isNull(), converted);
    if (converted)
        QCOMPARE(preview.size(), QSize(32, 16));
    else
        QCOMPARE(log.count(message), 1);
}

void tst_DisplayUtility::primaries()
{
    // These are the sRGB primaries in XYZ. Summed per component they give white: X is
    // 0.4124+0.3576+0.1805=0.9505, Y is 0.2126+0.7152+0.0722=1.0 and Z is
    // 0.0193+0.1192+0.9505=1.089. This is what RGB 1,1,1 must convert to.
    const QList<PatchInfo> srgb{primary(0.4124, 0.2126, 0.0193), primary(0.3576, 0.7152, 0.1192),
                                primary(0.1805, 0.0722, 0.9505)};
    const qmx::XYZColor white = mUtility->calcXYZfromRGB(qmx::rgbColor(1.0, 1.0, 1.0), srgb);
    QVERIFY(qAbs(white.X - 0.9505) < 1e-9);
    QVERIFY(qAbs(white.Y - 1.0) < 1e-9);
    QVERIFY(qAbs(white.Z - 1.089) < 1e-9);
    // Converting white back must give 1,1,1, so the two calls invert each other for these
    // primaries.
    const qmx::rgbColor back = mUtility->calcRGBfromXYZ(white, srgb);
    QVERIFY(qAbs(back.r - 1.0) < 1e-9 && qAbs(back.g - 1.0) < 1e-9 && qAbs(back.b - 1.0) < 1e-9);
    // Outside the gamut: components below zero stay.
    const qmx::rgbColor outside = mUtility->calcRGBfromXYZ(qmx::XYZColor(0.1, 0.5, 0.0), srgb);
    QVERIFY(outside.r < 0.0 || outside.b < 0.0);
    // Converting forward again restores the original XYZ within 1e-9, so the negative component
    // went through both conversions unclamped.
    const qmx::XYZColor again = mUtility->calcXYZfromRGB(outside, srgb);
    QVERIFY(qAbs(again.X - 0.1) < 1e-9 && qAbs(again.Y - 0.5) < 1e-9 && qAbs(again.Z) < 1e-9);
}

void tst_DisplayUtility::singularPrimaries()
{
    // Red and green are the same point, so the three primaries do not span XYZ. The test expects
    // every component of the result to be exactly 0.
    const QList<PatchInfo> twoAlike{primary(0.4, 0.2, 0.02), primary(0.4, 0.2, 0.02),
                                    primary(0.18, 0.07, 0.95)};
    const qmx::rgbColor rgb = mUtility->calcRGBfromXYZ(qmx::XYZColor(0.5, 0.5, 0.5), twoAlike);
    QCOMPARE(rgb.r, 0.0);
    QCOMPARE(rgb.g, 0.0);
    QCOMPARE(rgb.b, 0.0);
}

void tst_DisplayUtility::whitePointTexts()
{
    QCOMPARE(DisplayUtility::convertWhitePointToQString(WHITE_POINT_NATIVE), QStringLiteral("Native"));
    QCOMPARE(DisplayUtility::convertWhitePointToQString(WHITE_POINT_D50), QStringLiteral("D50"));
    QCOMPARE(DisplayUtility::convertWhitePointToQString(WHITE_POINT_D75), QStringLiteral("D75"));
    // Both YXY and XYZ are written as D65.
    QCOMPARE(DisplayUtility::convertWhitePointToQString(WHITE_POINT_YXY), QStringLiteral("D65"));
    QCOMPARE(DisplayUtility::convertWhitePointToQString(WHITE_POINT_XYZ), QStringLiteral("D65"));
    std::string text = "unchanged";
    // Given zero, convertWhitePointToChar leaves the string as it was; given a known white point,
    // it replaces the whole text.
    mUtility->convertWhitePointToChar(WhitePoint(0), text);
    QCOMPARE(text, std::string("unchanged"));
    mUtility->convertWhitePointToChar(WHITE_POINT_D55, text);
    QCOMPARE(text, std::string("D55"));
    mUtility->convertWhitePointToChar(WHITE_POINT_NATIVE, text);
    QCOMPARE(text, std::string("Native"));
}

void tst_DisplayUtility::displayIdOfAScreen()
{
    // Zero-filled so that the check on ids[0] sees only what getCMDisplayIDType wrote.
    unsigned int ids[IDisplayUtility::MAX_DISPLAY_IDS] = {};
    // For display index 0 the call returns 0, and its first id must match the first entry that
    // DisplayServices lists.
    QCOMPARE(mUtility->getCMDisplayIDType(ids, 0), 0);
    const QList<DisplayEntry> entries = DisplayServices::displays(nullptr);
    QVERIFY(!entries.isEmpty());
    QCOMPARE(ids[0], entries.first().id);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_DisplayUtility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplayUtility.moc"
