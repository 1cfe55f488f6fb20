// The pre-adjustment meters: the contrast indicator with its reference rule, the clip-test figure and the
// brightness indicator with the luminance reachable at the target white, including readings that carry
// nothing (zero light, identical measurements, missing values).
#include "DisplayTestSupport.h"

#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "DisplayContrastClipTestModel.h"
#include "DisplayUtility.h"
#include "NoExtraction.h"
#include "PreCalBrightnessModel.h"
#include "PreCalConstrastModel.h"
#include "Utilities.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Gives a full-white patch with a neutral Lab reading at lightness L. L = -1 leaves the measured
// colour as constructed, which is the form the contrast tests use for a white with no Lab data.
PatchInfo withLightness(double L)
{
    PatchInfo patch(QColor(255, 255, 255));
    // -1 is compared exactly; any other value, NaN included, is written in, so NaN rows give a
    // patch whose L is not a number rather than one without Lab.
    if (L != -1.0) {
        patch.measuredColor.L = L;
        patch.measuredColor.a = 0.0;
        patch.measuredColor.b = 0.0;
    }
    return patch;
}

// White comes first and near-white second, the same order as the contrast model's own two patches
// (255, then 242 grey).
QList<PatchInfo> pair(double white, double nearWhite)
{
    return {withLightness(white), withLightness(nearWhite)};
}

// Sets only X, Y and Z and leaves Lab as constructed, so these patches serve the brightness model
// alone.
PatchInfo withXyz(double X, double Y, double Z)
{
    PatchInfo patch(QColor(255, 255, 255));
    patch.measuredColor.X = X;
    patch.measuredColor.Y = Y;
    patch.measuredColor.Z = Z;
    return patch;
}

// sRGB-like primaries whose sum is the targets' D65 white (x 0.31271, y 0.32902) at `luminance` cd/m².
QList<PatchInfo> srgbPrimaries(double luminance)
{
    // XYZ of the D65 white scaled to Y = 1, so X = x/y ≈ 0.9504 and Z = (1 − x − y)/y ≈ 1.0889.
    // The blue primary is this white minus red and green, so the three sum to it exactly; for
    // example, blue X ≈ 0.9504 − 0.4124 − 0.3576 = 0.1804.
    const double whiteX = 0.31271 / 0.32902;
    const double whiteZ = (1.0 - 0.31271 - 0.32902) / 0.32902;
    return {withXyz(0.4124 * luminance, 0.2126 * luminance, 0.0193 * luminance),
            withXyz(0.3576 * luminance, 0.7152 * luminance, 0.1192 * luminance),
            withXyz((whiteX - 0.4124 - 0.3576) * luminance, (1.0 - 0.2126 - 0.7152) * luminance,
                    (whiteZ - 0.0193 - 0.1192) * luminance)};
}

// The white of those primaries driven at r, g, b.
PatchInfo whiteOf(const QList<PatchInfo>& primaries, double r, double g, double b)
{
    // Each tristimulus value is the drive-weighted sum over the three primaries. For example,
    // drive (1, 1, 1.2) on srgbPrimaries(120) gives Y = 120 × (0.2126 + 0.7152 + 1.2 × 0.0722) ≈
    // 121.73.
    const double drive[3] = {r, g, b};
    double X = 0, Y = 0, Z = 0;
    for (int c = 0; c < 3; ++c) {
        X += drive[c] * primaries.at(c).measuredColor.X;
        Y += drive[c] * primaries.at(c).measuredColor.Y;
        Z += drive[c] * primaries.at(c).measuredColor.Z;
    }
    return withXyz(X, Y, Z);
}

// Stands for a reading that is no number; the rows expect the models to refuse it and leave their
// outputs alone.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// QtTest runs the private slots in declared order, and each name_data slot fills the rows that its
// namesake then reads with QFETCH.
class tst_PreCalComputations : public QObject
{
    Q_OBJECT

private slots:
    void patchLists();
    void contrastIndicator_data();
    void contrastIndicator();
    void contrastWithoutLabIsLogged();
    void contrastResetForgetsReference();
    void clipTestFigure_data();
    void clipTestFigure();
    void clipTestVerdict_data();
    void clipTestVerdict();
    void brightnessIndicator_data();
    void brightnessIndicator();
    void brightnessReadsTheTargetAfresh();
    void brightnessWithoutIlluminant();
};

void tst_PreCalComputations::patchLists()
{
    PreCalConstrastModel contrast;
    const QList<PatchInfo> two = contrast.getPatches();
    QCOMPARE(two.size(), 2);
    QCOMPARE(two.at(0).color, QColor(255, 255, 255));
    QCOMPARE(two.at(1).color, QColor(242, 242, 242));
    const QList<PatchInfo> six = contrast.getPatchesForClipTest();
    QCOMPARE(six.size(), 6);
    // Even indexes are 255 white and odd ones 242 grey, so the clip test's six patches are three
    // white/near-white pairs in the order pair() builds.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(six.at(i).color, i % 2 ? QColor(242, 242, 242) : QColor(255, 255, 255));

    // The brightness model is built on branch data made from the settings and utilities singletons
    // and on a DisplayUtility over a NoExtraction.
    DisplayBranchData data(BrondoSettings::getInstance(), Utilities::getInstance());
    NoExtraction extraction;
    DisplayUtility utility(extraction, nullptr);
    PreCalBrightnessModel brightness(&data, utility);
    QCOMPARE(brightness.getWhitePatch().color, QColor(255, 255, 255));
    const QList<PatchInfo> primaries = brightness.getPrimaryPatches();
    QCOMPARE(primaries.size(), 3);
    QCOMPARE(primaries.at(0).color, QColor(255, 0, 0));
    QCOMPARE(primaries.at(1).color, QColor(0, 255, 0));
    QCOMPARE(primaries.at(2).color, QColor(0, 0, 255));
    const QList<PatchInfo> extra = brightness.getExtraPatches();
    // Half-drive red, green and blue, then mid grey, then black, compared in this order.
    const QList<QColor> expected{QColor(128, 0, 0), QColor(0, 128, 0), QColor(0, 0, 128),
                                 QColor(128, 128, 128), QColor(0, 0, 0)};
    QCOMPARE(extra.size(), expected.size());
    for (int i = 0; i < extra.size(); ++i)
        QCOMPARE(extra.at(i).color, expected.at(i));
}

// The expected figure is 1 − (white − near-white)/2 while the near-white holds near its reference,
// so 1 L* apart gives 0.5 and 2 apart gives 0. A near-white below its reference gives −0.1 per L*
// beyond the first half: 1.5 below gives −0.1, 10.5 below gives −1, and lower stays at −1.
void tst_PreCalComputations::contrastIndicator_data()
{
    // A fresh calculator is given the reference pair first (never a figure), then the pair under test.
    QTest::addColumn<double>("referenceWhite");
    QTest::addColumn<double>("referenceNearWhite");
    QTest::addColumn<double>("white");
    QTest::addColumn<double>("nearWhite");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<double>("indicator");
    // This column is the reference lightness after both calls. A white more than 0.1 L* above the
    // reference replaces it and gets no figure, while a lower white, or one at most 0.1 higher,
    // keeps it.
    QTest::addColumn<double>("newReferenceWhite");

    QTest::newRow("identical pairs, 2 L* apart: no penalty")
        << 100.0 << 98.0 << 100.0 << 98.0 << true << 0.0 << 100.0;
    QTest::newRow("top clipped: near-white as light as white")
        << 90.0 << 90.0 << 90.0 << 90.0 << true << 1.0 << 90.0;
    QTest::newRow("one L* apart") << 100.0 << 99.0 << 100.0 << 99.0 << true << 0.5 << 100.0;
    QTest::newRow("white 0.1 L* higher keeps the reference")
        << 90.0 << 89.0 << 90.1 << 89.0 << true << 0.5 << 90.0;
    QTest::newRow("white rising more than 0.1 L* replaces it")
        << 90.0 << 89.0 << 90.2 << 88.0 << false << 0.0 << 90.2;
    QTest::newRow("white falling keeps the reference")
        << 90.0 << 89.0 << 85.0 << 84.0 << true << -0.45 << 90.0;
    QTest::newRow("near-white 1.5 below its reference: -0.1")
        << 100.0 << 98.0 << 100.0 << 96.5 << true << -0.1 << 100.0;
    QTest::newRow("near-white 10.5 below its reference: -1")
        << 100.0 << 98.0 << 100.0 << 87.5 << true << -1.0 << 100.0;
    QTest::newRow("far below: clamped at -1") << 100.0 << 98.0 << 100.0 << 40.0 << true << -1.0 << 100.0;
    // Both pairs read 0, so the reference becomes 0, and a white equal to its near-white reads as
    // fully clipped, giving 1.
    QTest::newRow("no light at all") << 0.0 << 0.0 << 0.0 << 0.0 << true << 1.0 << 0.0;
    // NaN in either patch gets no figure and leaves the 100 reference in place.
    QTest::newRow("near-white that is no number") << 100.0 << 98.0 << 100.0 << NaN << false << 0.0 << 100.0;
    QTest::newRow("white that is no number") << 100.0 << 98.0 << NaN << 98.0 << false << 0.0 << 100.0;
}

void tst_PreCalComputations::contrastIndicator()
{
    QFETCH(double, referenceWhite);
    QFETCH(double, referenceNearWhite);
    QFETCH(double, white);
    QFETCH(double, nearWhite);
    QFETCH(bool, answered);
    QFETCH(double, indicator);
    QFETCH(double, newReferenceWhite);

    PreCalConstrastModel model;
    // A fresh model's reference lightness is -1, the value that means no reference yet.
    QCOMPARE(model.reference().L, -1.0);
    // 42 is a value no row expects, so an untouched output shows that the call declined.
    double value = 42.0;
    // After a reset the first pair with a lightness always becomes the reference.
    QVERIFY(!model.calculateIndicator(value, pair(referenceWhite, referenceNearWhite)));
    QCOMPARE(value, 42.0);
    QCOMPARE(model.calculateIndicator(value, pair(white, nearWhite)), answered);
    if (answered)
        QVERIFY2(std::fabs(value - indicator) < 1e-9, qPrintable(QString::number(value, 'g', 17)));
    else
        QCOMPARE(value, 42.0);
    // Checked whether or not a figure came, since a rising white replaces the reference even when
    // the call declines.
    QCOMPARE(model.reference().L, newReferenceWhite);
}

void tst_PreCalComputations::contrastWithoutLabIsLogged()
{
    MainLog log;
    PreCalConstrastModel model;
    double value = 3.0;
    // A white without Lab data declines the call, writes the "no Lab data" line exactly once as
    // read back through the log's count(), and does not become the reference.
    QVERIFY(!model.calculateIndicator(value, pair(-1.0, 98.0)));
    QCOMPARE(value, 3.0);
    QCOMPARE(log.count(QStringLiteral("whitepatch: no Lab data.")), 1);
    QCOMPARE(model.reference().L, -1.0);
}

// reset() returns the model to its fresh state, so the next pair is taken as the reference again
// rather than compared with the old 100.
void tst_PreCalComputations::contrastResetForgetsReference()
{
    PreCalConstrastModel model;
    double value = 0.0;
    QVERIFY(!model.calculateIndicator(value, pair(100.0, 98.0)));
    // 60 lies below the 100 reference, so this pair gets a figure and the reference stays at 100.
    QVERIFY(model.calculateIndicator(value, pair(60.0, 58.0)));
    model.reset();
    QCOMPARE(model.reference().L, -1.0);
    QVERIFY(!model.calculateIndicator(value, pair(60.0, 58.0)));
    // Judged against itself, the 60/58 pair is 2 L* apart, which gives 0.
    QVERIFY(model.calculateIndicator(value, pair(60.0, 58.0)));
    QCOMPARE(value, 0.0);
}

// Six lightness values alternate white and near-white. By the rows, the first pair is ignored and
// the last pair is judged against the one before it: a last near-white of 87.5 against 98 gives
// −1, and a third white 0.2 higher declines.
void tst_PreCalComputations::clipTestFigure_data()
{
    QTest::addColumn<QList<double>>("lightness");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<double>("figure");

    QTest::newRow("top greys apart") << QList<double>{100, 98, 100, 98, 100, 98} << true << 0.0;
    QTest::newRow("top greys clipped") << QList<double>{100, 100, 100, 100, 100, 100} << true << 1.0;
    QTest::newRow("first pair not used") << QList<double>{0, 0, 100, 98, 100, 98} << true << 0.0;
    // Half an L* apart gives 1 − 0.5/2 = 0.75, the same rule the indicator follows.
    QTest::newRow("half an L* apart") << QList<double>{100, 99.5, 100, 99.5, 100, 99.5} << true << 0.75;
    QTest::newRow("third white still rising") << QList<double>{100, 98, 100, 98, 100.2, 98} << false << 0.0;
    QTest::newRow("third white 0.1 higher counts") << QList<double>{90, 88, 90, 88, 90.1, 88} << true << 0.0;
    QTest::newRow("last near-white fell 10.5") << QList<double>{100, 98, 100, 98, 100, 87.5} << true << -1.0;
    QTest::newRow("identical measurements") << QList<double>{50, 50, 50, 50, 50, 50} << true << 1.0;
    QTest::newRow("no light at all") << QList<double>{0, 0, 0, 0, 0, 0} << true << 1.0;
    QTest::newRow("readings that are no number")
        << QList<double>{NaN, NaN, NaN, NaN, NaN, NaN} << false << 0.0;
}

void tst_PreCalComputations::clipTestFigure()
{
    QFETCH(QList<double>, lightness);
    QFETCH(bool, answered);
    QFETCH(double, figure);

    PreCalConstrastModel model;
    QList<PatchInfo> six;
    for (double L : lightness)
        six << withLightness(L);
    double value = 42.0;
    // All six patches go to a fresh model in one call, unlike calculateIndicator, which needs a
    // reference call first.
    QCOMPARE(model.qualifyClipTest(value, six), answered);
    if (answered)
        QVERIFY2(std::fabs(value - figure) < 1e-9, qPrintable(QString::number(value, 'g', 17)));
    else
        QCOMPARE(value, 42.0);
    // The figure leaves the adjustment page's reference alone.
    QCOMPARE(model.reference().L, -1.0);
}

// The verdict passes only for a figure strictly inside (−0.1, 0.1); both bounds themselves fail.
void tst_PreCalComputations::clipTestVerdict_data()
{
    QTest::addColumn<double>("figure");
    QTest::addColumn<bool>("passed");
    QTest::newRow("0") << 0.0 << true;
    QTest::newRow("just below 0.1") << 0.0999 << true;
    QTest::newRow("just above -0.1") << -0.0999 << true;
    QTest::newRow("0.1 exactly") << 0.1 << false;
    QTest::newRow("-0.1 exactly") << -0.1 << false;
    QTest::newRow("clipped") << 1.0 << false;
    QTest::newRow("near-white fell") << -1.0 << false;
}

void tst_PreCalComputations::clipTestVerdict()
{
    QFETCH(double, figure);
    QFETCH(bool, passed);
    // clipTestPasses is static, so no model is built.
    QCOMPARE(DisplayContrastClipTestModel::clipTestPasses(figure), passed);
}

// Native rows expect (Y − target) × 0.05, unclamped, with reached equal to the measured Y; for
// example, 122.5 against 120 gives 0.125, and no light gives −120 × 0.05 = −6. D65 rows take
// reached from the primaries at the target white, so primaries reaching 120 against a target of
// 100 give (120 − 100) × 0.05 = 1.
void tst_PreCalComputations::brightnessIndicator_data()
{
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<double>("target");
    QTest::addColumn<QList<PatchInfo>>("primaries");
    QTest::addColumn<PatchInfo>("white");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<double>("indicator");
    QTest::addColumn<double>("luminance");

    const QList<PatchInfo> srgb = srgbPrimaries(120.0);
    // About 121.73, the measured Y of the white with blue driven at 1.2. The row expects only 120
    // reachable at the D65 white, so the figure against a 120 target works out to zero.
    const double bluishY = 120.0 * (0.2126 + 0.7152 + 1.2 * (1.0 - 0.2126 - 0.7152));

    QTest::newRow("native: 2 above target is the band's edge")
        << int(WHITE_POINT_NATIVE) << 120.0 << srgb << withXyz(115, 122, 130) << true << 0.1 << 122.0;
    QTest::newRow("native: 2.5 above points down")
        << int(WHITE_POINT_NATIVE) << 120.0 << srgb << withXyz(115, 122.5, 130) << true << 0.125 << 122.5;
    QTest::newRow("native: 20 above gives +1")
        << int(WHITE_POINT_NATIVE) << 120.0 << srgb << withXyz(130, 140, 150) << true << 1.0 << 140.0;
    QTest::newRow("native: 119.9 reached")
        << int(WHITE_POINT_NATIVE) << 120.0 << srgb << withXyz(114, 119.9, 130) << true << -0.005 << 119.9;
    QTest::newRow("native: no light")
        << int(WHITE_POINT_NATIVE) << 120.0 << srgb << withXyz(0, 0, 0) << true << -6.0 << 0.0;
    QTest::newRow("D65 on a D65 display")
        << int(WHITE_POINT_D65) << 100.0 << srgb << whiteOf(srgb, 1, 1, 1) << true << 1.0 << 120.0;
    QTest::newRow("D65 on a bluish display: reachable below measured")
        << int(WHITE_POINT_D65) << 120.0 << srgb << whiteOf(srgb, 1, 1, 1.2) << true
        << (bluishY - 120.0 * bluishY / 120.0) * 0.05 << 120.0;
    // Without light, with identical primaries or with dark primaries, the D65 rows decline,
    // whereas in native mode zero light still gives −6.
    QTest::newRow("D65: no light") << int(WHITE_POINT_D65) << 120.0 << srgb << withXyz(0, 0, 0) << false
                                   << 0.0 << 0.0;
    QTest::newRow("D65: identical primaries")
        << int(WHITE_POINT_D65) << 120.0
        << QList<PatchInfo>{withXyz(40, 40, 40), withXyz(40, 40, 40), withXyz(40, 40, 40)}
        << withXyz(120, 120, 120) << false << 0.0 << 0.0;
    QTest::newRow("D65: primaries without light")
        << int(WHITE_POINT_D65) << 120.0
        << QList<PatchInfo>{withXyz(0, 0, 0), withXyz(0, 0, 0), withXyz(0, 0, 0)} << withXyz(120, 120, 120)
        << false << 0.0 << 0.0;
    // A white without XYZ, or only two primaries, declines even in native mode.
    QTest::newRow("white without XYZ") << int(WHITE_POINT_NATIVE) << 120.0 << srgb
                                       << PatchInfo(QColor(255, 255, 255)) << false << 0.0 << 0.0;
    QTest::newRow("two primaries") << int(WHITE_POINT_NATIVE) << 120.0 << srgb.mid(0, 2)
                                   << withXyz(115, 122, 130) << false << 0.0 << 0.0;
}

void tst_PreCalComputations::brightnessIndicator()
{
    QFETCH(int, whitePoint);
    QFETCH(double, target);
    QFETCH(QList<PatchInfo>, primaries);
    QFETCH(PatchInfo, white);
    QFETCH(bool, answered);
    QFETCH(double, indicator);
    QFETCH(double, luminance);

    DisplayBranchData data(BrondoSettings::getInstance(), Utilities::getInstance());
    // The preset list is read before the advanced preset is chosen, and presetReadOk() confirms
    // that the preset loaded before the white point and target are set on it.
    data.getDisplayPresetList();
    data.setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    QVERIFY(data.presetReadOk());
    // The column holds an int, which is cast back to the WhitePoint enum.
    data.setWhitePoint(WhitePoint(whitePoint));
    data.setTargetLuminance(target);
    NoExtraction extraction;
    DisplayUtility utility(extraction, nullptr);
    PreCalBrightnessModel model(&data, utility);

    double value = 42.0;
    // Two distinct start values, so a declined call is seen to leave value and reached both
    // untouched.
    double reached = 43.0;
    QCOMPARE(model.calculateIndicator(value, reached, white, primaries), answered);
    if (answered) {
        QVERIFY2(std::fabs(value - indicator) < 1e-6, qPrintable(QString::number(value, 'g', 17)));
        QVERIFY2(std::fabs(reached - luminance) < 1e-6, qPrintable(QString::number(reached, 'g', 17)));
    } else {
        QCOMPARE(value, 42.0);
        QCOMPARE(reached, 43.0);
    }
}

// The target is changed on the branch data after the model is built. A measured Y of 120 reads 0
// against 120 and (120 − 100) × 0.05 = 1 against 100, so the model takes the target afresh at each
// call.
void tst_PreCalComputations::brightnessReadsTheTargetAfresh()
{
    DisplayBranchData data(BrondoSettings::getInstance(), Utilities::getInstance());
    data.getDisplayPresetList();
    data.setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    data.setWhitePoint(WHITE_POINT_NATIVE);
    data.setTargetLuminance(120.0);
    NoExtraction extraction;
    DisplayUtility utility(extraction, nullptr);
    PreCalBrightnessModel model(&data, utility);
    double value = 0.0;
    double reached = 0.0;
    QVERIFY(model.calculateIndicator(value, reached, withXyz(100, 120, 110), srgbPrimaries(120.0)));
    QCOMPARE(value, 0.0);
    data.setTargetLuminance(100.0);
    QVERIFY(model.calculateIndicator(value, reached, withXyz(100, 120, 110), srgbPrimaries(120.0)));
    QCOMPARE(value, 1.0);
    // A D65 target on the same white: what the display reaches there decides.
    data.setWhitePoint(WHITE_POINT_D65);
    const QList<PatchInfo> primaries = srgbPrimaries(120.0);
    QVERIFY(model.calculateIndicator(value, reached, whiteOf(primaries, 1, 1, 1.2), primaries));
    // On the bluish white, the reached luminance is 120, the primaries' D65 white, not the
    // measured ≈ 121.73.
    QVERIFY(std::fabs(reached - 120.0) < 1e-6);
}

void tst_PreCalComputations::brightnessWithoutIlluminant()
{
    // A measured white point target without its value names no standard illuminant: no figure.
    DisplayBranchData data(BrondoSettings::getInstance(), Utilities::getInstance());
    data.monitorType = MONITOR_TYPE_PROJECTOR;
    data.getDisplayPresetList();
    data.setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    data.setWhitePoint(WHITE_POINT_YXY);
    data.setTargetLuminance(120.0);
    PatchMeasurementData none;
    // With an empty measurement no white point value comes back, so the brightness call below must
    // decline and leave both outputs as they were set.
    QVERIFY(!data.whitePointValue(none));
    NoExtraction extraction;
    DisplayUtility utility(extraction, nullptr);
    PreCalBrightnessModel model(&data, utility);
    double value = 42.0;
    double reached = 43.0;
    const QList<PatchInfo> primaries = srgbPrimaries(120.0);
    QVERIFY(!model.calculateIndicator(value, reached, whiteOf(primaries, 1, 1, 1), primaries));
    QCOMPARE(value, 42.0);
    QCOMPARE(reached, 43.0);
}

// QTEST_MAIN supplies main(), creating the application object before the slots run.
QTEST_MAIN(tst_PreCalComputations)
#include "tst_PreCalComputations.moc"
