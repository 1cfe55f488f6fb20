/*
 * Tests ColorTransform's XYZ, Lab and Yxy conversions, its emissive spectral conversions, lux,
 * white point lookups, and the device-to-Lab transforms and gamut checks. Those last go through
 * the working ICC profiles from SystemPaths or through profiles written with Little CMS into a
 * temporary directory. All slots share one ColorTransform and one QTemporaryDir owned by the test
 * object. initTestCase creates the display logger and confirms the working profiles exist before
 * the profile slots run. Failures are detected through -1 fields, through results equal to a
 * default PatchMeasurementData, and through the lines added to the display log, which logText
 * reads back.
 */
#include "ColorTransform.h"
#include "ColourTestSupport.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "Qmx.h"
#include "SystemPaths.h"
#include "ZqColor.h"

#include <lcms2.h>

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Scaling every band of a known illuminant lets a test set the absolute light level while keeping
// the illuminant's chromaticity.
QList<double> emission(const qmx::SpectralTable& table, double scale)
{
    QList<double> values;
    for (double value : table.values) {
        values << value * scale;
    }
    return values;
}

// Only L, a and b are set, which is all the Lab-to-device calls and deltaE read.
PatchMeasurementData lab(double L, double a, double b)
{
    PatchMeasurementData data;
    data.L = L;
    data.a = a;
    data.b = b;
    return data;
}

// An RGB profile whose device values are Lab itself (R = 2.55 L, G = a + 128, B = b + 128, plus a
// quarter level so that truncation lands on whole levels), reading back lightness shifted by shift.
bool writeShiftingProfile(const QString& path, double shift)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigLabData);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double toDevice[3] = {0.25 / 255.0, 0.25 / 255.0, 0.25 / 255.0};
    const double toPcs[3] = {shift / 100.0, 0.0, 0.0};
    // Each pipeline is identity curves, then an identity matrix with an offset, then identity
    // curves again, so the offset alone sets the direction. In the Lab PCS scaled to 0..1, an
    // offset of shift/100 on the first channel moves L* by shift.
    const auto pipeline = [&](const double* offset) {
        cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
        cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocMatrix(nullptr, 3, 3, identity, offset));
        cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        return lut;
    };
    cmsPipeline* forward = pipeline(toPcs);
    cmsPipeline* inverse = pipeline(toDevice);
    // The && chain stops at the first failed write. cmsWriteTag keeps its own copy of each tag, so
    // forward, inverse and description are freed below whether or not the writes succeeded.
    bool ok = cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ()) &&
              cmsWriteTag(profile, cmsSigAToB0Tag, forward) && cmsWriteTag(profile, cmsSigBToA0Tag, inverse);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "shift");
    ok = ok && cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    ok = ok && cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsMLUfree(description);
    cmsPipelineFree(forward);
    cmsPipelineFree(inverse);
    cmsCloseProfile(profile);
    return ok;
}

// ΔE00 with unit weights is computed by Little CMS directly, giving the gamut tests a measure that
// is separate from ColorTransform.
double deltaE(PatchMeasurementData const& first, PatchMeasurementData const& second)
{
    const cmsCIELab a{first.L, first.a, first.b};
    const cmsCIELab b{second.L, second.a, second.b};
    return cmsCIE2000DeltaE(&a, &b, 1.0, 1.0, 1.0);
}

} // namespace

class tst_ColorTransform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void xyzToLabWritesTheThreeCoordinatesInOrder();
    void xyzToLabAgainstAReferenceWhite();
    void emissiveConversionsReportSuccess();
    void emissiveConversionsOfAMissingSpectrumFail();
    void tessacoreEmissiveConversions();
    void yxyNeedsXyz();
    void luxOfASpectrum();
    void whitePointChromaticity_data();
    void whitePointChromaticity();
    void classHelpers();
    void deviceToLabThroughWorkingProfiles_data();
    void deviceToLabThroughWorkingProfiles();
    void labToDeviceAndBack();
    void missingProfileGivesInvalidColourAndOneLine();
    void gamutCheckThroughWorkingProfiles();
    void gamutThresholdIsFourAndOver();
    void gamutCheckWithMissingProfileGivesNoAnswer();

private:
    // m_dir holds the written and missing profile files for the lifetime of the test object.
    QTemporaryDir m_dir;
    ColorTransform m_transform;
};

void tst_ColorTransform::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The log file starts empty when its logger is made: make it before reading it.
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
    // Printing the path makes a missing Lab profile easy to spot; the profile-based slots cannot
    // run without all three working profiles.
    QVERIFY2(QFile::exists(SystemPaths::getLabProfilePath()), qPrintable(SystemPaths::getLabProfilePath()));
    QVERIFY(QFile::exists(SystemPaths::getRgbProfilePath()));
    QVERIFY(QFile::exists(SystemPaths::getCMYKProfilePath()));
}

void tst_ColorTransform::xyzToLabWritesTheThreeCoordinatesInOrder()
{
    PatchMeasurementData data;
    data.X = 41.24;
    data.Y = 21.26;
    data.Z = 1.93;
    data.lux = 7.0;
    // The XYZ is on a 0..100 scale, and the call fills L, a and b in place while X and lux must
    // keep their values.
    QVERIFY(m_transform.convertXYZToLab(data));
    // sRGB red's D65 XYZ read against the D50 white.
    QVERIFY2(std::fabs(data.L - 53.24) < 0.01, qPrintable(QString::number(data.L)));
    QVERIFY2(std::fabs(data.a - 78.30) < 0.05, qPrintable(QString::number(data.a)));
    QVERIFY2(std::fabs(data.b - 62.17) < 0.05, qPrintable(QString::number(data.b)));
    QCOMPARE(data.lux, 7.0);
    QCOMPARE(data.X, 41.24);
}

void tst_ColorTransform::xyzToLabAgainstAReferenceWhite()
{
    PatchMeasurementData white;
    white.X = 95.047;
    white.Y = 100.0;
    white.Z = 108.883;
    PatchMeasurementData target = white;
    // A sample equal to its reference white gives L 100 with a and b at 0.
    QVERIFY(m_transform.convertXYZToLab_Tessacore(target, white));
    QVERIFY(std::fabs(target.L - 100.0) < 1e-9 && std::fabs(target.a) < 1e-9 && std::fabs(target.b) < 1e-9);

    PatchMeasurementData noWhite;
    PatchMeasurementData untouched = white;
    // A default PatchMeasurementData as the white makes the call fail and leaves L at -1.
    QVERIFY(!m_transform.convertXYZToLab_Tessacore(untouched, noWhite));
    QCOMPARE(untouched.L, -1.0);
}

// These two reported failure after every successful conversion.
void tst_ColorTransform::emissiveConversionsReportSuccess()
{
    PatchMeasurementData data;
    data.spectralData = emission(qmx::IlluminantD65, 0.01);
    QVERIFY(m_transform.convertSpectralToXYZEmissive(data, WHITE_POINT_D65));
    QVERIFY(data.Y > 0.0);
    const double sum = data.X + data.Y + data.Z;
    QVERIFY(std::fabs(data.X / sum - 0.31271) < 0.0002);

    PatchMeasurementData white = data;
    PatchMeasurementData target;
    target.spectralData = emission(qmx::IlluminantD65, 0.005);
    // The target's spectrum is half the white's, so Y/Yn is 0.5. That is above 0.008856, so L =
    // 116·∛0.5 - 16 ≈ 76.07, and with the same spectral shape a and b are 0. The Lab call leaves X
    // at -1.
    QVERIFY(m_transform.convertSpectralToLabEmissive(target, white, WHITE_POINT_D65));
    QVERIFY2(std::fabs(target.L - (116.0 * std::cbrt(0.5) - 16.0)) < 1e-9,
             qPrintable(QString::number(target.L)));
    QVERIFY(std::fabs(target.a) < 1e-9 && std::fabs(target.b) < 1e-9);
    QCOMPARE(target.X, -1.0);
}

void tst_ColorTransform::emissiveConversionsOfAMissingSpectrumFail()
{
    PatchMeasurementData data;
    QVERIFY(!m_transform.convertSpectralToXYZEmissive(data, WHITE_POINT_D65));
    QVERIFY(!m_transform.convertSpectral2XYZ_Tessacore_Emissive(data, WHITE_POINT_D65));
    QVERIFY(!m_transform.convertSpectral2Lab_Tessacore_Emissive(data, WHITE_POINT_D65));
    // All three fail on an empty spectrum and leave every field as in a default
    // PatchMeasurementData.
    QCOMPARE(data, PatchMeasurementData());
}

void tst_ColorTransform::tessacoreEmissiveConversions()
{
    PatchMeasurementData data;
    data.spectralData = emission(qmx::IlluminantD50, 0.01);
    data.spectralData << 1e6 << 1e6; // past the 36 bands: cut
    // If counted, the two 1e6 bands would swamp the sums, so matching D50's chromaticity shows
    // they are dropped.
    QVERIFY(m_transform.convertSpectral2XYZ_Tessacore_Emissive(data, WHITE_POINT_D50));
    const double sum = data.X + data.Y + data.Z;
    QVERIFY(std::fabs(data.X / sum - 0.34567) < 0.0002);
    QVERIFY(std::fabs(data.Y / sum - 0.35850) < 0.0002);

    PatchMeasurementData library = data;
    // The Tessacore path and the other emissive path must agree to a relative 1e-9.
    QVERIFY(m_transform.convertSpectralToXYZEmissive(library, WHITE_POINT_D50));
    QVERIFY(std::fabs(library.X - data.X) < 1e-9 * data.X);

    // D50 light of 100 cd/m^2 against the D50 white: L 100 and nearly neutral.
    PatchMeasurementData hundred;
    // Scaling by 100/data.Y makes this light's Y exactly 100.
    hundred.spectralData = emission(qmx::IlluminantD50, 0.01 * 100.0 / data.Y);
    QVERIFY(m_transform.convertSpectral2Lab_Tessacore_Emissive(hundred, WHITE_POINT_D50));
    const QString got = QStringLiteral("%1 %2 %3").arg(hundred.L).arg(hundred.a).arg(hundred.b);
    QVERIFY2(std::fabs(hundred.L - 100.0) < 1e-9, qPrintable(got));
    QVERIFY2(std::fabs(hundred.a) < 0.3 && std::fabs(hundred.b) < 0.3, qPrintable(got));
}

void tst_ColorTransform::yxyNeedsXyz()
{
    PatchMeasurementData data;
    // With X, Y and Z unset, the call fails and writes -1 into the Yxy fields.
    QVERIFY(!m_transform.convertXYZ2Yxy_Tessacore_Emissive(data));
    QCOMPARE(data.Yxy_Y, -1.0);
    QCOMPARE(data.Yxy_x, -1.0);
    data.X = 95.047;
    data.Y = 100.0;
    data.Z = 108.883;
    QVERIFY(m_transform.convertXYZ2Yxy_Tessacore_Emissive(data));
    QCOMPARE(data.Yxy_Y, 100.0);
    // The sum is 95.047 + 100 + 108.883 = 303.93, so x = 95.047/303.93 ≈ 0.31273 and y =
    // 100/303.93 ≈ 0.32902.
    QVERIFY(std::fabs(data.Yxy_x - 0.31273) < 1e-5);
    QVERIFY(std::fabs(data.Yxy_y - 0.32902) < 1e-5);
    PatchMeasurementData zero;
    zero.X = 0.0;
    zero.Y = 0.0;
    zero.Z = 0.0;
    // An all-zero XYZ sums to 0 and has no chromaticity, so the call fails.
    QVERIFY(!m_transform.convertXYZ2Yxy_Tessacore_Emissive(zero));
}

void tst_ColorTransform::luxOfASpectrum()
{
    QCOMPARE(m_transform.convertSpectralToLux({}), -1.0);
    // The library gives 500 lux for this spectrum: the program answers a fifth of it.
    QList<double> spectrum(36, 0.0);
    // Band 18 holds the only nonzero value, set so that 683 × 10 × 0.995 times it is exactly 500.
    spectrum[18] = 500.0 / (683.0 * 10.0 * 0.995);
    QVERIFY(std::fabs(m_transform.convertSpectralToLux(spectrum) - 100.0) < 1e-9);
}

void tst_ColorTransform::whitePointChromaticity_data()
{
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("native") << 1 << true << -1.0 << -1.0;
    QTest::newRow("D50") << 2 << true << 0.3456 << 0.3586;
    QTest::newRow("D55") << 3 << true << 0.3325 << 0.3476;
    QTest::newRow("D65") << 4 << true << 0.3127 << 0.3291;
    QTest::newRow("D75") << 5 << false << 7.0 << 7.0;
    QTest::newRow("measured XYZ") << 7 << false << 7.0 << 7.0;
}

void tst_ColorTransform::whitePointChromaticity()
{
    QFETCH(int, whitePoint);
    QFETCH(bool, answered);
    QFETCH(double, x);
    QFETCH(double, y);
    // Both outputs start at 7 so that rows answering false can be seen to write nothing.
    double outX = 7.0;
    double outY = 7.0;
    QCOMPARE(m_transform.calcColorXYFromWhitePoint(WhitePoint(whitePoint), &outX, &outY), answered);
    QCOMPARE(outX, x);
    QCOMPARE(outY, y);
}

void tst_ColorTransform::classHelpers()
{
    // WhitePoint(0) maps to no table and gives null, and WHITE_POINT_XYZ shares the D55 table.
    QVERIFY(!ColorTransform::getSpectralEmission(WhitePoint(0)));
    QCOMPARE(ColorTransform::getSpectralEmission(WHITE_POINT_NATIVE), &qmx::SpectralEmissionIdeal);
    QCOMPARE(ColorTransform::getSpectralEmission(WHITE_POINT_D65), &qmx::IlluminantD65);
    QCOMPARE(ColorTransform::getSpectralEmission(WHITE_POINT_D75), &qmx::IlluminantD75);
    QCOMPARE(ColorTransform::getSpectralEmission(WHITE_POINT_XYZ), &qmx::IlluminantD55);
    // 5000 × 1.4388/1.438 ≈ 5003 and 6500 × 1.4388/1.438 ≈ 6504, the rescaled temperatures. The
    // test expects "A" to give the same 5003 as D50.
    QCOMPARE(ColorTransform::convertWhitePointToColorTempK(WHITE_POINT_D50), 5003);
    QCOMPARE(ColorTransform::convertWhitePointToColorTempK(WHITE_POINT_D75), 7500);
    QCOMPARE(ColorTransform::convertWhitePointToColorTempK(WHITE_POINT_NATIVE), 0);
    QCOMPARE(ColorTransform::illuminantKelvin("D65"), 6504.0);
    QCOMPARE(ColorTransform::illuminantKelvin("D50"), 5003.0);
    QCOMPARE(ColorTransform::illuminantKelvin("A"), 5003.0);
    QCOMPARE(QString::fromLatin1(ColorTransform::D50), QStringLiteral("D50"));

    double bands[36];
    // The two given values are copied and band 35 is zeroed. From a 40-value list, getSpectral
    // takes the first 36 and returns true.
    ColorTransform::convertListToArray({1.0, 2.0}, bands);
    QCOMPARE(bands[1], 2.0);
    QCOMPARE(bands[35], 0.0);
    PatchMeasurementData data;
    data.spectralData = QList<double>(40, 3.0);
    QVERIFY(ColorTransform::getSpectral(bands, data));
    QCOMPARE(bands[35], 3.0);
}

void tst_ColorTransform::deviceToLabThroughWorkingProfiles_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("rgb");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("sRGB white") << QColor(255, 255, 255) << true << 100.0 << 0.0 << 0.0 << 0.05;
    // 128/255 decodes to linear 0.2159, and 116 × 0.2159^(1/3) - 16 gives L 53.585.
    QTest::newRow("sRGB grey") << QColor(128, 128, 128) << true << 53.585 << 0.0 << 0.0 << 0.05;
    QTest::newRow("sRGB red") << QColor(255, 0, 0) << true << 54.29 << 80.80 << 69.89 << 0.25;
    // The CMYK working profile's paper and solid cyan (its ink model, coated paper).
    QTest::newRow("paper") << QColor::fromCmykF(0, 0, 0, 0) << false << 95.0 << 0.0 << -2.0 << 0.3;
    QTest::newRow("cyan") << QColor::fromCmykF(1, 0, 0, 0) << false << 55.0 << -37.0 << -50.0 << 0.6;
}

void tst_ColorTransform::deviceToLabThroughWorkingProfiles()
{
    QFETCH(QColor, color);
    QFETCH(bool, rgb);
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, tolerance);
    PatchInfo patch(color);
    const PatchMeasurementData result =
        rgb ? m_transform.convertRgbToLab(patch) : m_transform.convertCmykToLab(patch);
    const QString got = QStringLiteral("%1 %2 %3").arg(result.L).arg(result.a).arg(result.b);
    QVERIFY2(std::fabs(result.L - L) < tolerance, qPrintable(got));
    QVERIFY2(std::fabs(result.a - a) < tolerance, qPrintable(got));
    QVERIFY2(std::fabs(result.b - b) < tolerance, qPrintable(got));
    QCOMPARE(result.X, -1.0);
}

void tst_ColorTransform::labToDeviceAndBack()
{
    const QColor red =
        m_transform.convertLab2RGB_WithProfile(lab(54.29, 80.80, 69.89), SystemPaths::getRgbProfilePath());
    QVERIFY(red.isValid());
    QVERIFY2(red.red() >= 254 && red.green() <= 1 && red.blue() <= 1, qPrintable(red.name()));
    QCOMPARE(red.alpha(), 255);

    const QColor cmyk =
        m_transform.convertLab2CMYK_WithProfile(lab(60.0, 10.0, 10.0), SystemPaths::getCMYKProfilePath());
    QVERIFY(cmyk.isValid());
    QCOMPARE(cmyk.spec(), QColor::Cmyk);
    // A Lab to CMYK to Lab trip through the CMYK profile must stay within ΔE00 1.5 of the start.
    const PatchMeasurementData back =
        m_transform.convertCMYK2Lab_WithProfile(cmyk, SystemPaths::getCMYKProfilePath());
    QVERIFY2(deltaE(back, lab(60.0, 10.0, 10.0)) < 1.5,
             qPrintable(QString::number(deltaE(back, lab(60, 10, 10)))));
}

void tst_ColorTransform::missingProfileGivesInvalidColourAndOneLine()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.icc"));
    // Only the log text added after this point is checked: exactly one line naming both the Lab
    // profile path and the missing file.
    const QString before = logText(QString::fromLatin1(DISPLAY_LOGGER));
    const QColor color = m_transform.convertLab2RGB_WithProfile(lab(50, 0, 0), missing);
    QVERIFY(!color.isValid());
    const QString added = logText(QString::fromLatin1(DISPLAY_LOGGER)).mid(before.size());
    QCOMPARE(added.count(QLatin1Char('\n')), 1);
    QVERIFY2(
        added.contains(QStringLiteral("Error getting the handle for Lab profile: %1 and device profile: %2")
                           .arg(SystemPaths::getLabProfilePath(), missing)),
        qPrintable(added));

    // The reverse direction through the missing profile gives a default PatchMeasurementData.
    const PatchMeasurementData none = m_transform.convertRGB2Lab_WithProfile(QColor(1, 2, 3), missing);
    QCOMPARE(none, PatchMeasurementData());
}

void tst_ColorTransform::gamutCheckThroughWorkingProfiles()
{
    // True means out of gamut, and the last argument picks the RGB or the CMYK branch: a neutral
    // and a mild blue fit sRGB, while a* 120 does not.
    QVERIFY(!m_transform.checkColorInGamut(lab(50, 0, 0), SystemPaths::getRgbProfilePath(), true));
    QVERIFY(!m_transform.checkColorInGamut(lab(60, 20, -20), SystemPaths::getRgbProfilePath(), true));
    QVERIFY(m_transform.checkColorInGamut(lab(50, 120, 0), SystemPaths::getRgbProfilePath(), true));
    QVERIFY(!m_transform.checkColorInGamut(lab(60, 10, 10), SystemPaths::getCMYKProfilePath(), false));
    QVERIFY(m_transform.checkColorInGamut(lab(50, 90, -100), SystemPaths::getCMYKProfilePath(), false));
}

// A profile that brings every colour back lighter by a set amount: the check answers "out" from a
// difference of 4.0 on, and "in" just below it.
void tst_ColorTransform::gamutThresholdIsFourAndOver()
{
    const PatchMeasurementData given = lab(50.0, 0.0, 0.0);
    double below = -1.0;
    double above = -1.0;
    // Shifts start at 4.0 and rise by 0.002, up to 4.3 after 150 steps. ΔE00 weights lightness
    // away from L 50 down, so the shift must exceed 4.0 before the difference does. The loop ends
    // at the first difference at or above 4.0, leaving below as the last one under it.
    for (int step = 0; step <= 150 && above < 0.0; ++step) {
        const QString profile = m_dir.filePath(QStringLiteral("shift-%1.icc").arg(step));
        QVERIFY(writeShiftingProfile(profile, 4.0 + step * 0.002));
        const QColor device = m_transform.convertLab2RGB_WithProfile(given, profile);
        const PatchMeasurementData back = m_transform.convertRGB2Lab_WithProfile(device, profile);
        const double difference = deltaE(given, back);
        const bool out = m_transform.checkColorInGamut(given, profile, true);
        // At every step, the class's verdict must match the ΔE00 of the same round trip measured
        // here.
        QCOMPARE(out, difference >= 4.0);
        if (difference < 4.0) {
            below = difference;
        } else {
            above = difference;
        }
    }
    // The last difference under 4.0 and the first at or over it must each lie within 0.01 of 4.0.
    QVERIFY2(below > 3.99 && above >= 4.0 && above < 4.01,
             qPrintable(QStringLiteral("%1 %2").arg(below).arg(above)));
}

// A missing profile once made the check compare the colour with L, a, b of -1 and answer from that.
void tst_ColorTransform::gamutCheckWithMissingProfileGivesNoAnswer()
{
    const QString missing = m_dir.filePath(QStringLiteral("gone.icc"));
    const QString before = logText(QString::fromLatin1(DISPLAY_LOGGER));
    // Both the RGB and CMYK branches must answer false, and the added log text must name the
    // missing file.
    QVERIFY(!m_transform.checkColorInGamut(lab(95.0, 0.0, 0.0), missing, true));
    QVERIFY(!m_transform.checkColorInGamut(lab(-1.0, -1.0, -1.0 + 10.0), missing, false));
    QVERIFY(logText(QString::fromLatin1(DISPLAY_LOGGER)).mid(before.size()).contains(missing));
}

QTEST_MAIN(tst_ColorTransform)
#include "tst_ColorTransform.moc"
