// Calibration targets: the list per edition and run, white points, luminance levels and the colour
// library's display-profile parameters built from a target step by step.
#include "DisplayTestSupport.h"

#include "AmbientLevelTypes.h"
#include "AppModel.h"
#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "DisplayPreset.h"
#include "ZqDisplayProfileParams.h"
#include "ZqNameValueMap.h"
#include "ZqNameValueMapUtil.h"
#include "ZqProfileParams.h"

#include <QApplication>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// Copies a name-value map returned by the colour library into a QMap and releases it, so a
// getter's result can be passed straight in; a null map gives an empty result, and the conversion
// error text is ignored.
QMap<QString, QString> toMap(ZqNameValueMap* map)
{
    QMap<QString, QString> result;
    QString error;
    if (map)
        ZqNameValueMapUtil::convertZqNameValueMapToQMap(map, result, error);
    ZqNameValueMapRelease(map);
    return result;
}

} // namespace

class tst_DisplayPreset : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void presetList_data();
    void presetList();
    void videoTargets();
    void standardWhite();
    void whiteValueRules_data();
    void whiteValueRules();
    void zqWhitePoint_data();
    void zqWhitePoint();
    void ambientLevels();
    void parametersOfTheEasyTarget();
    void gammaRow_data();
    void gammaRow();
    void versionAndHitTarget_data();
    void versionAndHitTarget();
    void whitePointRows_data();
    void whitePointRows();
    void measuredXYZWhiteFixesTheLuminance();
    void projectorRule();
    void noCurrentPresetBuildsNothing();
    void statusFailureStopsAndLogs();
    void parametersStayUntilReleased();

private:
    // Builds a branch for the edition and monitor type with its preset list built and DEFAULT
    // chosen; a new utilities object replaces mUtilities on each call, and the branch only borrows
    // it.
    std::unique_ptr<DisplayBranchData> branch(SolutionEnum edition = TandrelStudio,
                                              MonitorType type = MONITOR_TYPE_LCD);

    std::unique_ptr<EditionUtilities> mUtilities;
};

std::unique_ptr<DisplayBranchData> tst_DisplayPreset::branch(SolutionEnum edition, MonitorType type)
{
    // The utilities are kept in the member because the returned branch holds a pointer to them.
    mUtilities = std::make_unique<EditionUtilities>(edition);
    auto data = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), mUtilities.get());
    data->monitorType = type;
    data->setMonitorIndex(0);
    data->getDisplayPresetList();
    data->setDisplayPreset(QStringLiteral("DEFAULT"));
    return data;
}

void tst_DisplayPreset::init()
{
    // The settings object is a singleton shared by every test, so gamma 2.2, version 4 profiles
    // and hitting the target luminance are restored before each one.
    BrondoSettings* settings = BrondoSettings::getInstance();
    settings->setGamma(GAMMA_22);
    settings->setVersion2DisplayProfile(false);
    // The first read of the switch resets it once; read it before switching it on.
    settings->isTargetLuminosityEnabled();
    settings->setTargetLuminosity(true);
}

void tst_DisplayPreset::presetList_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<QStringList>("keys");
    // Two presets are the base list; editions with video targets add Rec709, NTSC and PAL/SECAM
    // after them, but a projector keeps only the two.
    const QStringList two{QStringLiteral("DEFAULT"), QStringLiteral("ADVANCED")};
    const QStringList five{QStringLiteral("DEFAULT"), QStringLiteral("ADVANCED"), QStringLiteral("REC709"),
                           QStringLiteral("NTSC"), QStringLiteral("PAL_SECAM")};
    QTest::newRow("this edition") << int(TandrelStudio) << int(MONITOR_TYPE_LCD) << two;
    QTest::newRow("edition 2") << int(TandrelSketch) << int(MONITOR_TYPE_LCD) << two;
    QTest::newRow("edition 1") << int(TandrelForge) << int(MONITOR_TYPE_LCD) << five;
    QTest::newRow("edition 8") << int(TandrelScreen) << int(MONITOR_TYPE_LCD) << five;
    QTest::newRow("edition 8 projector") << int(TandrelScreen) << int(MONITOR_TYPE_PROJECTOR) << two;
    QTest::newRow("projector here") << int(TandrelStudio) << int(MONITOR_TYPE_PROJECTOR) << two;
}

void tst_DisplayPreset::presetList()
{
    QFETCH(int, edition);
    QFETCH(int, monitorType);
    QFETCH(QStringList, keys);
    auto data = branch(SolutionEnum(edition), MonitorType(monitorType));
    QStringList found;
    // Order matters: the keys are compared as a list, and later checks take the easy preset at 0
    // and advanced at 1.
    for (const DisplayPreset* preset : data->getDisplayPresetList())
        found.append(preset->keyName);
    QCOMPARE(found, keys);

    const DisplayPreset* easy = data->getDisplayPresetList().at(0);
    const DisplayPreset* advanced = data->getDisplayPresetList().at(1);
    QCOMPARE(easy->name, QStringLiteral("Easy"));
    QVERIFY(!easy->preCal);
    QVERIFY(advanced->preCal);
    QVERIFY(advanced->advancedCalibration);
    QVERIFY(!advanced->printSimulation);
    // A projector's easy target takes native white and native luminance, shown as a luminance of
    // -1, with no print simulation.
    if (monitorType == MONITOR_TYPE_PROJECTOR) {
        QCOMPARE(easy->whitePoint, WHITE_POINT_NATIVE);
        QVERIFY(easy->nativeLuminance);
        QCOMPARE(easy->targetLuminance, -1.0);
        QVERIFY(!easy->printSimulation);
        // The advanced projector preset's white point is 0, the value with no illuminant in the
        // white point table below.
        QCOMPARE(int(advanced->whitePoint), 0);
        QVERIFY(advanced->nativeLuminance);
    } else {
        QCOMPARE(easy->whitePoint, WHITE_POINT_D65);
        QCOMPARE(easy->targetLuminance, 120.0);
        QVERIFY(easy->printSimulation);
        QCOMPARE(advanced->whitePoint, WHITE_POINT_D65);
        QVERIFY(!advanced->nativeLuminance);
    }
    // The list is built once.
    QCOMPARE(data->getDisplayPresetList().at(0), easy);
}

void tst_DisplayPreset::videoTargets()
{
    auto data = branch(TandrelForge);
    const QList<DisplayPreset*> presets = data->getDisplayPresetList();
    // Index 2 is Rec709 and index 4 PAL/SECAM, following the five-key order above.
    const DisplayPreset* rec709 = presets.at(2);
    QCOMPARE(rec709->shortName, QStringLiteral("Rec709"));
    QCOMPARE(rec709->whiteValue.Yxy_x, 0.313);
    QVERIFY(rec709->luminanceSelectable);
    QVERIFY(rec709->explicitProfileVersion);
    QCOMPARE(rec709->contrastRatio, -1.0);
    const DisplayPreset* pal = presets.at(4);
    QCOMPARE(pal->whiteValue.Yxy_x, 0.3128);
    QCOMPARE(pal->contrastRatio, 266.667);
    QCOMPARE(pal->targetLuminance, 80.0);

    // Selecting NTSC by key is enough for the branch's profile parameters to carry its contrast
    // ratio, profile version 2 and white.
    data->setDisplayPreset(QStringLiteral("NTSC"));
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetContrastRatio(data->getProfileParamsRef(), &status), 266.667);
    QCOMPARE(ZqProfileDisplayParamsGetProfileVersion(data->getProfileParamsRef(), &status), 2);
    // The array is filled in the order Y, x, y, so indexes 1 and 2 hold the chromaticity.
    double Yxy[3] = {};
    ZqProfileDisplayParamsGetWhiteYxy(data->getProfileParamsRef(), Yxy, &status);
    QCOMPARE(Yxy[1], 0.31);
    QCOMPARE(Yxy[2], 0.316);
}

void tst_DisplayPreset::standardWhite()
{
    DisplayPreset preset(QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("P"), nullptr);
    // D65 stores a white of relative luminance 1 with x 0.31271, X about 0.950429 and Z about
    // 1.0889.
    preset.setWhitePoint(WHITE_POINT_D65);
    QCOMPARE(preset.whiteValue.Yxy_Y, 1.0);
    QCOMPARE(preset.whiteValue.Yxy_x, 0.31271);
    QVERIFY(qAbs(preset.whiteValue.X - 0.950429) < 1e-6);
    QVERIFY(qAbs(preset.whiteValue.Z - 1.088900) < 1e-6);

    MainLog log;
    // Native white has no standard value: the kind changes, the stored white keeps D65's x, and
    // the missing value is logged once.
    preset.setWhitePoint(WHITE_POINT_NATIVE);
    QCOMPARE(preset.whitePoint, WHITE_POINT_NATIVE);
    QCOMPARE(preset.whiteValue.Yxy_x, 0.31271);
    QCOMPARE(log.count(QStringLiteral("No whitepoint value.")), 1);
}

void tst_DisplayPreset::whiteValueRules_data()
{
    QTest::addColumn<QList<double>>("XYZ");
    QTest::addColumn<QList<double>>("Yxy");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<double>>("expected");
    // -1 marks a component as not given; each row gives XYZ, Yxy, or neither.
    const QList<double> none{-1.0, -1.0, -1.0};
    QTest::newRow("nothing") << none << none << false << "No whitepoint value." << none;
    QTest::newRow("y zero") << none << QList<double>{100.0, 0.3, 0.0005} << false
                            << "Cannot convert Yxy to XYZ when y == 0." << none;
    QTest::newRow("black") << QList<double>{0.0, 0.0, 0.0} << none << false
                           << "Cannot convert XYZ to Yxy when XYZ == (0, 0, 0)." << none;
    QTest::newRow("Yxy completed") << none << QList<double>{100.0, 0.3, 0.6} << true << ""
                                   << QList<double>{50.0, 100.0, 16.6666666667};
    QTest::newRow("XYZ completed") << QList<double>{20.0, 30.0, 50.0} << none << true << ""
                                   << QList<double>{30.0, 0.2, 0.3};
}

void tst_DisplayPreset::whiteValueRules()
{
    QFETCH(QList<double>, XYZ);
    QFETCH(QList<double>, Yxy);
    QFETCH(bool, stored);
    QFETCH(QString, message);
    QFETCH(QList<double>, expected);
    DisplayPreset preset(QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("P"), nullptr);
    PatchMeasurementData value;
    value.X = XYZ[0];
    value.Y = XYZ[1];
    value.Z = XYZ[2];
    value.Yxy_Y = Yxy[0];
    value.Yxy_x = Yxy[1];
    value.Yxy_y = Yxy[2];
    MainLog log;
    // The setter and getter return the same flag: a refused value is neither stored nor readable.
    QCOMPARE(preset.setWhitePointValue(value), stored);
    PatchMeasurementData out;
    QCOMPARE(preset.whitePointValue(out), stored);
    if (!message.isEmpty())
        QVERIFY(log.count(message) >= 1);
    if (!stored)
        return;
    // A row given as Yxy checks the derived XYZ: Y 100, x 0.3, y 0.6 gives X = 100·0.3/0.6 = 50
    // and Z = 100·(1−0.3−0.6)/0.6 ≈ 16.667. A row given as XYZ checks the derived Yxy: 20, 30, 50
    // sums to 100, giving Y 30, x 0.2, y 0.3.
    if (Yxy[1] > 0) {
        QVERIFY(qAbs(out.X - expected[0]) < 1e-6);
        QVERIFY(qAbs(out.Y - expected[1]) < 1e-6);
        QVERIFY(qAbs(out.Z - expected[2]) < 1e-6);
    } else {
        QCOMPARE(out.Yxy_Y, expected[0]);
        QCOMPARE(out.Yxy_x, expected[1]);
        QCOMPARE(out.Yxy_y, expected[2]);
    }
    // The caller's record holds the completed form too.
    QCOMPARE(value.X, out.X);
    QCOMPARE(value.Yxy_x, out.Yxy_x);
}

void tst_DisplayPreset::zqWhitePoint_data()
{
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<int>("illuminant");
    // Only D50 to D75 map to a library illuminant, 0 to 3 in order; every other kind gives -1.
    QTest::newRow("none") << 0 << -1;
    QTest::newRow("native") << 1 << -1;
    QTest::newRow("D50") << 2 << 0;
    QTest::newRow("D55") << 3 << 1;
    QTest::newRow("D65") << 4 << 2;
    QTest::newRow("D75") << 5 << 3;
    QTest::newRow("Yxy") << 6 << -1;
    QTest::newRow("XYZ") << 7 << -1;
}

void tst_DisplayPreset::zqWhitePoint()
{
    QFETCH(int, whitePoint);
    QFETCH(int, illuminant);
    DisplayPreset preset(QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("P"), nullptr);
    preset.whitePoint = WhitePoint(whitePoint);
    QCOMPARE(preset.zqWhitePoint(), illuminant);
    // For the four illuminants the conversion back gives the starting white point kind.
    if (illuminant >= 0)
        QCOMPARE(int(DisplayBranchData::convertFromZqType(ZqWhitePointCIEIlluminant(illuminant))),
                 whitePoint);
}

void tst_DisplayPreset::ambientLevels()
{
    // 119.95 falls on a level and 120.1 falls on none, so the match has a small tolerance; -1 also
    // maps to no level.
    QCOMPARE(AmbientLevelTypes::convertFromDouble(119.95), 4);
    QCOMPARE(AmbientLevelTypes::convertFromDouble(120.1), -1);
    QCOMPARE(AmbientLevelTypes::convertFromDouble(80.0), 0);
    QCOMPARE(AmbientLevelTypes::convertFromDouble(-1.0), -1);
    QCOMPARE(AmbientLevelTypes::convertToDouble(AMBIENT_LEVEL_140), 140.0);
    QCOMPARE(AmbientLevelTypes::convertToDouble(AMBIENT_LEVEL_NATIVE), -1.0);
    const QMap<AmbientLevel, QString> table = AmbientLevelTypes::getAmbientLevelType();
    // The table has eight levels, including Native, which converts to -1 like a native luminance.
    QCOMPARE(table.size(), 8);
    QCOMPARE(table.value(AMBIENT_LEVEL_100), QStringLiteral("100"));
    QCOMPARE(table.value(AMBIENT_LEVEL_NATIVE), QStringLiteral("Native"));
}

void tst_DisplayPreset::parametersOfTheEasyTarget()
{
    auto data = branch();
    // The ambient value is kept in full in the parameters but written to the dictionary as
    // 123.457, six significant digits; the measured luminance goes into the custom attributes.
    data->ambientLux = 123.456789;
    data->measuredLuminance = 118.5;
    _ZqProfileParams* params = data->getProfileParamsRef();
    QVERIFY(params);
    PRStatus status = kPRStatus_Success;
    // Version 4 and hitting the target follow from what init wrote to the settings.
    QCOMPARE(ZqProfileDisplayParamsGetProfileVersion(params, &status), 4);
    QCOMPARE(ZqProfileDisplayParamsGetHitTargetLuminosity(params, &status), 1);
    QCOMPARE(ZqProfileDisplayParamsGetLuminanceType(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(params, &status), 120.0);
    QCOMPARE(ZqProfileDisplayParamsGetUseCIECAM02(params, &status), 1);
    QCOMPARE(ZqProfileDisplayParamsGetAmbient(params, &status), 123.456789);
    QCOMPARE(ZqProfileDisplayParamsGetWrite_mmod_Tag(params, &status), 1);
    QCOMPARE(ZqProfileDisplayParamsGetWriteWCSTag(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetDisplayType(params, &status), 1);
    // The easy LCD target's D65 white appears as illuminant 2, as in the white point table.
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(params, &status), 2);
    const QMap<QString, QString> dictionary = toMap(ZqProfileDisplayParamsGetDictTagMap(params, &status));
    QCOMPARE(dictionary.value(QStringLiteral("CreatorApp")), AppModel::applicationCreatorName());
    QCOMPARE(dictionary.value(QStringLiteral("MeasuredAmbient")), QStringLiteral("123.457"));
    const QMap<QString, QString> custom = toMap(ZqProfileDisplayParamsGetCustomAttributes(params, &status));
    QCOMPARE(custom.value(QStringLiteral("MeasuredLuminance")), QStringLiteral("118.5"));
    QCOMPARE(custom.value(QStringLiteral("FlareCompensation")), QStringLiteral("Off"));
}

void tst_DisplayPreset::gammaRow_data()
{
    QTest::addColumn<int>("gamma");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("srgb");
    QTest::newRow("1.8") << int(GAMMA_18) << 1.8 << 0;
    // A stored 2.0 is written as 2.2; sRGB sets the sRGB flag instead, so its gamma value is not
    // compared.
    QTest::newRow("a stored 2.0 builds 2.2") << int(GAMMA_20) << 2.2 << 0;
    QTest::newRow("2.2") << int(GAMMA_22) << 2.2 << 0;
    QTest::newRow("sRGB") << int(GAMMA_SRGB) << -1.0 << 1;
}

void tst_DisplayPreset::gammaRow()
{
    QFETCH(int, gamma);
    QFETCH(double, expected);
    QFETCH(int, srgb);
    BrondoSettings::getInstance()->setGamma(eGamma(gamma));
    auto data = branch();
    _ZqProfileParams* params = data->getProfileParamsRef();
    QVERIFY(params);
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetSRGBGamma(params, &status) != 0, srgb != 0);
    if (!srgb)
        QCOMPARE(ZqProfileDisplayParamsGetGamma(params, &status), expected);
}

void tst_DisplayPreset::versionAndHitTarget_data()
{
    QTest::addColumn<bool>("version2");
    QTest::addColumn<bool>("hitEnabled");
    QTest::addColumn<bool>("native");
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("hit");
    // The target is hit only when the setting is on, the luminance is not native and the edition
    // is not the OEM display one; luminance type 2 marks native, 0 fixed.
    QTest::newRow("version 4, hit") << false << true << false << int(TandrelStudio) << 4 << 1;
    QTest::newRow("version 2, no hit") << true << false << false << int(TandrelStudio) << 2 << 0;
    QTest::newRow("native never hits") << false << true << true << int(TandrelStudio) << 4 << 0;
    QTest::newRow("OEM display edition never hits") << false << true << false << int(PellanEdition) << 4 << 0;
}

void tst_DisplayPreset::versionAndHitTarget()
{
    QFETCH(bool, version2);
    QFETCH(bool, hitEnabled);
    QFETCH(bool, native);
    QFETCH(int, edition);
    QFETCH(int, version);
    QFETCH(int, hit);
    BrondoSettings::getInstance()->setVersion2DisplayProfile(version2);
    BrondoSettings::getInstance()->setTargetLuminosity(hitEnabled);
    auto data = branch(SolutionEnum(edition));
    data->setNativeLuminance(native);
    _ZqProfileParams* params = data->getProfileParamsRef();
    QVERIFY(params);
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetProfileVersion(params, &status), version);
    QCOMPARE(ZqProfileDisplayParamsGetHitTargetLuminosity(params, &status), hit);
    QCOMPARE(ZqProfileDisplayParamsGetLuminanceType(params, &status), native ? 2 : 0);
}

void tst_DisplayPreset::whitePointRows_data()
{
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("illuminant");
    // -2 means the illuminant is not checked; rows of white point type 3 also carry the white as
    // Yxy.
    QTest::newRow("D50") << 2 << int(MONITOR_TYPE_LCD) << 0 << 0;
    QTest::newRow("D75") << 5 << int(MONITOR_TYPE_LCD) << 0 << 3;
    QTest::newRow("native") << 1 << int(MONITOR_TYPE_LCD) << 1 << -2;
    QTest::newRow("measured Yxy") << 6 << int(MONITOR_TYPE_LCD) << 3 << -2;
    QTest::newRow("OEM display takes Yxy") << 4 << int(MONITOR_TYPE_LCD_PELLAN) << 3 << -2;
}

void tst_DisplayPreset::whitePointRows()
{
    QFETCH(int, whitePoint);
    QFETCH(int, monitorType);
    QFETCH(int, type);
    QFETCH(int, illuminant);
    auto data = branch(TandrelStudio, MonitorType(monitorType));
    // The branch white is set to D65 first, then only the kind is overwritten on the preset and
    // its parameters released, so the rebuild sees the new kind with the D65 value, which is why x
    // is 0.31271.
    data->setWhitePoint(WHITE_POINT_D65);
    data->currentPreset()->whitePoint = WhitePoint(whitePoint);
    data->currentPreset()->releaseProfileParams();
    _ZqProfileParams* params = data->getProfileParamsRef();
    QVERIFY(params);
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params, &status), type);
    if (illuminant > -2)
        QCOMPARE(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(params, &status), illuminant);
    if (type == 3) {
        double Yxy[3] = {};
        ZqProfileDisplayParamsGetWhiteYxy(params, Yxy, &status);
        QCOMPARE(Yxy[1], 0.31271);
    }
}

void tst_DisplayPreset::measuredXYZWhiteFixesTheLuminance()
{
    // With hitting the target switched off and a native luminance of 80 asked for, a white given
    // as XYZ still fixes the target: white point type 2, fixed luminance, Y 100 as the target and
    // hit set.
    BrondoSettings::getInstance()->setTargetLuminosity(false);
    auto data = branch();
    data->setNativeLuminance(true);
    data->setTargetLuminance(80.0);
    PatchMeasurementData white;
    white.X = 95.0;
    white.Y = 100.0;
    white.Z = 108.9;
    data->currentPreset()->whitePoint = WHITE_POINT_XYZ;
    QVERIFY(data->setWhitePointValue(white));
    _ZqProfileParams* params = data->getProfileParamsRef();
    QVERIFY(params);
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params, &status), 2);
    QCOMPARE(ZqProfileDisplayParamsGetLuminanceType(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(params, &status), 100.0);
    QCOMPARE(ZqProfileDisplayParamsGetHitTargetLuminosity(params, &status), 1);
}

void tst_DisplayPreset::projectorRule()
{
    // A projector writes display type 0, native white and native luminance.
    auto data = branch(TandrelStudio, MONITOR_TYPE_PROJECTOR);
    _ZqProfileParams* params = data->getProfileParamsRef();
    QVERIFY(params);
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetDisplayType(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params, &status), 1);
    QCOMPARE(ZqProfileDisplayParamsGetLuminanceType(params, &status), 2);
    // A native contrast writes no ratio.
    QCOMPARE(ZqProfileDisplayParamsGetContrastRatio(params, &status) > 0.0, false);
}

void tst_DisplayPreset::noCurrentPresetBuildsNothing()
{
    auto data = branch();
    DisplayPreset* easy = data->currentPreset();
    // After reset the branch has no current target, so neither the preset held from before nor the
    // branch builds parameters.
    data->reset();
    // A preset still held after the reset builds nothing without a current target.
    QVERIFY(!easy->getProfileParamsRef());
    QVERIFY(!data->getProfileParamsRef());
}

void tst_DisplayPreset::statusFailureStopsAndLogs()
{
    auto data = branch();
    // No screen at that index: the make-and-model step fails.
    data->setMonitorIndex(57);
    MainLog log;
    QVERIFY(!data->getProfileParamsRef());
    // Exactly one log line per failed build; the failure also leaves no display profile object.
    QCOMPARE(log.count(QStringLiteral("ZqGEt_mmod_TagInfo() failed, error = ")), 1);
    QVERIFY(!data->getDisplayProfileObject());
    // The next request tries again.
    data->setMonitorIndex(0);
    QVERIFY(data->getProfileParamsRef());
    QVERIFY(data->getDisplayProfileObject());
}

void tst_DisplayPreset::parametersStayUntilReleased()
{
    auto data = branch();
    DisplayPreset* preset = data->currentPreset();
    _ZqProfileParams* params = preset->getProfileParamsRef();
    QVERIFY(params);
    // Written into the target directly, a change waits for the release; the contrast setter rebuilds.
    preset->targetLuminance = 90.0;
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(preset->getProfileParamsRef(), &status), 120.0);
    preset->setContrastRatio(500.0);
    // The contrast setter rebuilt them, so both the new luminance of 90 and the contrast of 500
    // are now present.
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(preset->getProfileParamsRef(), &status), 90.0);
    QCOMPARE(ZqProfileDisplayParamsGetContrastRatio(preset->getProfileParamsRef(), &status), 500.0);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Settings objects made with QSettings' default constructor take these organisation and
    // application names.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_DisplayPreset test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplayPreset.moc"
