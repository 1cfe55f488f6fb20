// The display run's shared state: reset values, copies, the colour-library objects of the run, the custom
// attributes of a display profile and a target changed after its parameters were built.
#include "DisplayTestSupport.h"

#include "BrondoSettings.h"
#include "CxfIO.h"
#include "DeviceProfileRecordManager.h"
#include "DeviceProfileRecordWriter.h"
#include "DisplayBranchData.h"
#include "DisplayPreset.h"
#include "ProfileFileUtility.h"
#include "ZqDisplayProfileObject.h"
#include "ZqDisplayProfileParams.h"
#include "ZqNameValueMap.h"
#include "ZqNameValueMapUtil.h"
#include "ZqProfileParams.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// A branch data on the real services with the "Easy" target current on the first screen.
std::unique_ptr<DisplayBranchData> easyBranch()
{
    // Builds on the two singletons, so every branch made here shares the real settings and
    // utilities with the rest of the process.
    auto branch =
        std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    // The monitor is chosen before the preset list is read; resetValues and
    // displayProfileObjectFollowsTheRun use the same order to rebuild the targets.
    branch->setMonitorIndex(0);
    // The returned list is discarded: the call runs for its effect of loading the presets, which
    // setDisplayPreset then looks up by key.
    branch->getDisplayPresetList();
    // The default key selects the preset that the other tests call the "Easy" target and that
    // carries the key name "DEFAULT".
    branch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    return branch;
}

// Treats the object as usable when it can hand out a target chart with at least one colour and
// reports success while doing so.
bool displayObjectWorks(_ZqDisplayProfileObject* object)
{
    int32_t count = 0;
    PRStatus status = kPRStatus_Success;
    ZqColor** targets = ZqDisplayProfileObjectGetNextTarget(object, &count, &status);
    // The chart is released before the result is judged, so it is given back on both outcomes.
    ZqReleaseChart(targets, count);
    return status == kPRStatus_Success && count > 0;
}

} // namespace

// Each slot works on its own branch objects, and init empties the application's settings store
// first, so values written by one test, such as device records, do not reach the next.
class tst_DisplayBranchData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void resetValues();
    void copiesShareAndNeverRelease();
    void displayProfileObjectFollowsTheRun();
    void presetWithoutVideoTargetsInThisEdition();
    void activeMonitorBounds_data();
    void activeMonitorBounds();
    void convertFromZqType_data();
    void convertFromZqType();
    void attributeMap();
    void attributeMapWithoutWhite();
    void attributesBack_data();
    void attributesBack();
    void attributeRoundTripThroughTheLibrary();
    void targetChangedAfterParametersReachesTheRun();
    void updateFromProfileRefFillsDefaultTarget();
    void edidNamesStayInTheirFolderAndGroup_data();
    void edidNamesStayInTheirFolderAndGroup();
};

void tst_DisplayBranchData::init()
{
    // Without this, edidNamesStayInTheirFolderAndGroup could find display groups left by an
    // earlier row and its count of one would fail.
    QSettings().clear();
}

// Checks the constructor's defaults, then changes every field and checks that reset restores them,
// except for the monitor list.
void tst_DisplayBranchData::resetValues()
{
    MonitorInfo display;
    DisplayBranchData branch(BrondoSettings::getInstance(), Utilities::getInstance());
    QVERIFY(branch.monitors.isEmpty());
    QCOMPARE(branch.branchName, QStringLiteral("Profile My Display"));
    QCOMPARE(branch.reminderDays, 7);
    QCOMPARE(branch.monitorIndex(), -1);
    QCOMPARE(branch.monitorType, MONITOR_TYPE_LCD);
    QVERIFY(branch.showSettingsPages);

    // The list holds a pointer to a local, so the branch must not outlive this function.
    branch.monitors = {&display};
    branch.setMonitorIndex(0);
    branch.getDisplayPresetList();
    branch.setDisplayPreset(QStringLiteral("ADVANCED"));
    branch.showSettingsPages = false;
    branch.ddcCalibrated = true;
    branch.originalProfilePath = QStringLiteral("/tmp/x.icc");
    branch.newLut = {1, 2, 3};
    branch.ambientLux = 250.0;
    branch.monitorType = MONITOR_TYPE_PROJECTOR;
    branch.reminderDays = 30;
    branch.reset();

    // Reset keeps the detected monitors but clears the chosen index, so a new run has to pick a
    // screen again.
    QCOMPARE(branch.monitors, QList<MonitorInfo*>{&display});
    QCOMPARE(branch.monitorIndex(), -1);
    QVERIFY(branch.showSettingsPages);
    QVERIFY(!branch.ddcCalibrated);
    QVERIFY(branch.originalProfilePath.isEmpty());
    QVERIFY(branch.newLut.isEmpty());
    QCOMPARE(branch.ambientLux, 0.0);
    QCOMPARE(branch.monitorType, MONITOR_TYPE_LCD);
    QCOMPARE(branch.reminderDays, 7);
    QVERIFY(!branch.currentPreset());

    // The log is captured from here on, so only the messages from the two getters below are
    // counted.
    MainLog log;
    // With no preset, the getter logs one "No preset." message and returns 0; the next getter adds
    // a second message, which brings the count to 2.
    QCOMPARE(int(branch.whitePoint()), 0);
    QCOMPARE(log.count(QStringLiteral("No preset.")), 1);
    QCOMPARE(branch.targetLuminance(), 0.0);
    QCOMPARE(log.count(QStringLiteral("No preset.")), 2);
    QVERIFY(branch.displayPresetName().isEmpty());
    QVERIFY(!branch.getProfileParamsRef());
}

// A copy or an assignment shares the original's document, preset and profile object instead of
// building its own.
void tst_DisplayBranchData::copiesShareAndNeverRelease()
{
    auto branch = easyBranch();
    _ZqDisplayProfileObject* object = branch->getDisplayProfileObject();
    QVERIFY(object);
    CxfIO* document = branch->getCxfIORef();
    DisplayPreset* preset = branch->currentPreset();
    {
        // The copy gets the same pointers, and the checks below show that resetting it does not
        // reach the original's preset.
        DisplayBranchData copy(*branch);
        QCOMPARE(copy.getCxfIORef(), document);
        QCOMPARE(copy.currentPreset(), preset);
        QCOMPARE(copy.getDisplayProfileObject(), object);
        copy.reset();
        QVERIFY(!copy.currentPreset());
        // A branch with null services is only a target for the assignment; all of its values come
        // from the original.
        DisplayBranchData assigned(nullptr, nullptr);
        assigned = *branch;
        QCOMPARE(assigned.getCxfIORef(), document);
        // Rebuilding the profile object on the assigned copy must leave the original's object
        // intact, as checked after the block.
        assigned.initDisplayProfileObject();
    }
    // Neither the copy's reset, its re-initialisation nor its end released the original's objects.
    QCOMPARE(branch->getDisplayProfileObject(), object);
    // The object is still usable after the copies have gone, not merely the same address.
    QVERIFY(displayObjectWorks(object));
    QCOMPARE(branch->getCxfIORef(), document);
    QCOMPARE(branch->currentPreset(), preset);
    QCOMPARE(preset->keyName, QStringLiteral("DEFAULT"));
}

void tst_DisplayBranchData::displayProfileObjectFollowsTheRun()
{
    auto branch = easyBranch();
    _ZqDisplayProfileObject* first = branch->getDisplayProfileObject();
    QVERIFY(first);
    QVERIFY(displayObjectWorks(first));
    // A second call without init returns the object already built rather than a new one.
    QCOMPARE(branch->getDisplayProfileObject(), first);

    // init builds the object again; the test does not require the new address to differ from the
    // old one.
    branch->initDisplayProfileObject();
    _ZqDisplayProfileObject* second = branch->getDisplayProfileObject();
    QVERIFY(second);
    QVERIFY(displayObjectWorks(second));

    // Reset drops the targets; without one nothing is built, and the next call tries again.
    DisplayPreset* dropped = branch->currentPreset();
    // Reset drops the current preset, so the getter builds nothing and returns null until a preset
    // is chosen again.
    branch->reset();
    QVERIFY(!branch->getDisplayProfileObject());
    // Pages may still hold a dropped target: it stays usable.
    QCOMPARE(dropped->keyName, QStringLiteral("DEFAULT"));
    // Same order as easyBranch: monitor, then preset list, then preset key.
    branch->setMonitorIndex(0);
    branch->getDisplayPresetList();
    branch->setDisplayPreset(QStringLiteral("DEFAULT"));
    QVERIFY(branch->getDisplayProfileObject());
}

// Unknown keys and keys in the wrong case leave the current preset unchanged; only the exact key
// "ADVANCED" switches it.
void tst_DisplayBranchData::presetWithoutVideoTargetsInThisEdition()
{
    auto branch = easyBranch();
    DisplayPreset* easy = branch->currentPreset();
    branch->setDisplayPreset(QStringLiteral("NTSC"));
    QCOMPARE(branch->currentPreset(), easy);
    branch->setDisplayPreset(QStringLiteral("advanced"));
    QCOMPARE(branch->currentPreset(), easy);
    branch->setDisplayPreset(QStringLiteral("ADVANCED"));
    QCOMPARE(branch->displayPresetShortName(), QStringLiteral("Advanced"));
}

// Two monitors are attached. An expected value of -1 stands for a null result, both for "none
// chosen" and for an index past the end.
void tst_DisplayBranchData::activeMonitorBounds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    QTest::newRow("none chosen") << -1 << -1;
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << 1 << 1;
    QTest::newRow("one past the end") << 2 << -1;
}

void tst_DisplayBranchData::activeMonitorBounds()
{
    QFETCH(int, index);
    QFETCH(int, expected);
    MonitorInfo first;
    MonitorInfo second;
    DisplayBranchData branch(nullptr, nullptr);
    branch.monitors = {&first, &second};
    branch.setMonitorIndex(index);
    // A negative expected value is mapped to nullptr, so an index outside 0..1 must give no
    // monitor.
    QCOMPARE(branch.getActiveMonitorInfo(), expected < 0 ? nullptr : branch.monitors.at(expected));
}

// Each library illuminant maps to the branch's own white-point value, e.g. D65 (2) gives 4. Any
// value past the four named illuminants, and -1, falls back to 0.
void tst_DisplayBranchData::convertFromZqType_data()
{
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<int>("whitePoint");
    QTest::newRow("D50") << 0 << 2;
    QTest::newRow("D55") << 1 << 3;
    QTest::newRow("D65") << 2 << 4;
    QTest::newRow("D75") << 3 << 5;
    QTest::newRow("other") << 4 << 0;
    QTest::newRow("none") << -1 << 0;
}

void tst_DisplayBranchData::convertFromZqType()
{
    QFETCH(int, illuminant);
    QFETCH(int, whitePoint);
    QCOMPARE(int(DisplayBranchData::convertFromZqType(ZqWhitePointCIEIlluminant(illuminant))), whitePoint);
}

// With the "Easy" preset, the map has three keys: the flag as "On"/"Off", the luminance as text,
// and the white as "Y;x;y".
void tst_DisplayBranchData::attributeMap()
{
    auto branch = easyBranch();
    branch->setFlareCorrection(true);
    branch->measuredLuminance = 118.5;
    const QMap<QString, QString> map = branch->getAttributeMap();
    QCOMPARE(map.size(), 3);
    QCOMPARE(map.value(QStringLiteral("FlareCompensation")), QStringLiteral("On"));
    QCOMPARE(map.value(QStringLiteral("MeasuredLuminance")), QStringLiteral("118.5"));
    // The stored white has Y 1, followed by the x and y of the preset's white point.
    QCOMPARE(map.value(QStringLiteral("MeasuredWhitePoint")), QStringLiteral("1;0.31271;0.32902"));
}

// A branch with no preset gives only two keys, because there is no white to write.
void tst_DisplayBranchData::attributeMapWithoutWhite()
{
    DisplayBranchData branch(nullptr, nullptr);
    QMap<QString, QString> map = branch.getAttributeMap();
    QCOMPARE(map.size(), 2);
    QCOMPARE(map.value(QStringLiteral("FlareCompensation")), QStringLiteral("Off"));
    QCOMPARE(map.value(QStringLiteral("MeasuredLuminance")), QStringLiteral("0"));

    // A projector's "Easy" target has the native white: no white value to store.
    branch.monitorType = MONITOR_TYPE_PROJECTOR;
    branch.getDisplayPresetList();
    branch.setDisplayPreset(QStringLiteral("DEFAULT"));
    map = branch.getAttributeMap();
    QCOMPARE(map.size(), 2);
}

void tst_DisplayBranchData::attributesBack_data()
{
    QTest::addColumn<QString>("flare");
    QTest::addColumn<QString>("luminance");
    QTest::addColumn<QString>("white");
    QTest::addColumn<bool>("flareOn");
    QTest::addColumn<double>("measured");
    QTest::addColumn<double>("whiteX");
    QTest::addColumn<int>("whiteErrors");
    // The white is read as Y;x;y, so the second number becomes Yxy_x.
    QTest::newRow("all read") << "On"
                              << "118.5"
                              << "100;0.3127;0.329" << true << 118.5 << 0.3127 << 0;
    // Only the exact text "On" turns the flag on, so "on" is read as off.
    QTest::newRow("on in lower case is off") << "on"
                                             << "90"
                                             << "1;0.3457;0.3585" << false << 90.0 << 0.3457 << 0;
    // Luminance text that is not a number becomes 0. The empty parts between semicolons are
    // skipped, leaving three numbers, "1;0.2990;0.3149", which are read without error.
    QTest::newRow("empty parts are dropped") << "Off"
                                             << "not a number"
                                             << ";1;;0.2990;0.3149;" << false << 0.0 << 0.2990 << 0;
    // Any count of numbers other than three logs one read error and keeps the preset's white,
    // whose x is 0.31271.
    QTest::newRow("two numbers keep the white") << "On"
                                                << "50"
                                                << "100;0.31" << true << 50.0 << 0.31271 << 1;
    QTest::newRow("four numbers keep the white") << "On"
                                                 << "50"
                                                 << "1;0.3;0.3;0.3" << true << 50.0 << 0.31271 << 1;
}

void tst_DisplayBranchData::attributesBack()
{
    QFETCH(QString, flare);
    QFETCH(QString, luminance);
    QFETCH(QString, white);
    QFETCH(bool, flareOn);
    QFETCH(double, measured);
    QFETCH(double, whiteX);
    QFETCH(int, whiteErrors);
    auto branch = easyBranch();
    MainLog log;
    // A key the branch does not use is passed in too and has no effect on the checked values.
    branch->updateFromAttributeMap({{QStringLiteral("FlareCompensation"), flare},
                                    {QStringLiteral("MeasuredLuminance"), luminance},
                                    {QStringLiteral("MeasuredWhitePoint"), white},
                                    {QStringLiteral("Unknown"), QStringLiteral("x")}});
    QCOMPARE(branch->doFlareCorrection(), flareOn);
    QCOMPARE(branch->measuredLuminance, measured);
    PatchMeasurementData value;
    // This succeeds because easyBranch chose a preset; with no preset there would be no white to
    // read.
    QVERIFY(branch->whitePointValue(value));
    QVERIFY(qAbs(value.Yxy_x - whiteX) < 1e-9);
    // The white's XYZ follows the chromaticity it was given.
    QVERIFY(qAbs(value.X / (value.X + value.Y + value.Z) - whiteX) < 1e-9);
    QCOMPARE(log.count(QStringLiteral("Error reading white point value.")), whiteErrors);
}

void tst_DisplayBranchData::attributeRoundTripThroughTheLibrary()
{
    // What one run stores in the profile's parameters comes back into another run.
    auto source = easyBranch();
    source->setFlareCorrection(true);
    source->measuredLuminance = 131.25;
    PatchMeasurementData white;
    white.Yxy_Y = 1.0;
    white.Yxy_x = 0.3;
    white.Yxy_y = 0.31;
    // The new white is stored on the current preset, which getProfileParamsRef then writes into
    // the parameters' custom attributes.
    QVERIFY(source->setWhitePointValue(white));
    _ZqProfileParams* params = source->getProfileParamsRef();
    QVERIFY(params);

    auto target = easyBranch();
    PRStatus status = kPRStatus_Success;
    // The name/value map is released as soon as it has been converted; the target branch reads
    // only the QMap copy.
    ZqNameValueMap* map = ZqProfileDisplayParamsGetCustomAttributes(params, &status);
    QVERIFY(map);
    QMap<QString, QString> attributes;
    QString error;
    QVERIFY(ZqNameValueMapUtil::convertZqNameValueMapToQMap(map, attributes, error));
    ZqNameValueMapRelease(map);
    target->updateFromAttributeMap(attributes);
    QVERIFY(target->doFlareCorrection());
    QCOMPARE(target->measuredLuminance, 131.25);
    PatchMeasurementData back;
    QVERIFY(target->whitePointValue(back));
    QCOMPARE(back.Yxy_x, 0.3);
    QCOMPARE(back.Yxy_y, 0.31);
}

// Parameters built before the settings changed must be rebuilt by initDisplayProfileObject before
// measuring.
void tst_DisplayBranchData::targetChangedAfterParametersReachesTheRun()
{
    auto branch = easyBranch();
    QVERIFY(branch->getDisplayProfileObject());
    _ZqProfileParams* params = branch->getProfileParamsRef();
    PRStatus status = kPRStatus_Success;
    // The "Easy" target starts at illuminant 2 (the D65 row of convertFromZqType_data) and at a
    // luminosity of 120.
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(params, &status), 2);
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(params, &status), 120.0);

    // The user goes back to the settings page and picks another white point and luminance.
    branch->setWhitePoint(WHITE_POINT_D50);
    branch->setTargetLuminance(100.0);
    // The measuring page starts the run.
    branch->initDisplayProfileObject();
    QVERIFY(branch->getDisplayProfileObject());
    params = branch->getProfileParamsRef();
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(params, &status), 100.0);

    // A field written straight into the run (the measured room light) reaches it when measuring starts.
    branch->ambientLux = 321.0;
    branch->initDisplayProfileObject();
    QCOMPARE(ZqProfileDisplayParamsGetAmbient(branch->getProfileParamsRef(), &status), 321.0);

    // The profile worker takes the parameters after the object: both describe the same target.
    branch->setNativeLuminance(true);
    QVERIFY(branch->getDisplayProfileObject());
    QCOMPARE(ZqProfileDisplayParamsGetLuminanceType(branch->getProfileParamsRef(), &status), 2);
}

// Parameters built by one branch restore the preset key and its settings on a new branch that has
// no services.
void tst_DisplayBranchData::updateFromProfileRefFillsDefaultTarget()
{
    auto source = easyBranch();
    source->setWhitePoint(WHITE_POINT_D55);
    source->setTargetLuminance(95.0);
    source->setPrintSimulation(false);
    source->setFlareCorrection(true);
    source->ambientLux = 42.0;
    source->initDisplayProfileObject();
    _ZqProfileParams* params = source->getProfileParamsRef();
    QVERIFY(params);

    DisplayBranchData fresh(nullptr, nullptr);
    // The fresh branch has no preset list loaded, yet it ends up on the "DEFAULT" preset.
    fresh.updateFromProfileRef(params);
    QCOMPARE(fresh.displayPresetName(), QStringLiteral("DEFAULT"));
    QCOMPARE(fresh.whitePoint(), WHITE_POINT_D55);
    QCOMPARE(fresh.targetLuminance(), 95.0);
    QVERIFY(!fresh.isNativeLuminance());
    QVERIFY(!fresh.printSimulation());
    QVERIFY(fresh.doFlareCorrection());
    QCOMPARE(fresh.ambientLux, 42.0);
}

// Rows hold device names with parent folders, an absolute path, backslashes and control
// characters.
void tst_DisplayBranchData::edidNamesStayInTheirFolderAndGroup_data()
{
    QTest::addColumn<QString>("edidName");
    QTest::newRow("folders") << "../../.config/autostart/evil";
    QTest::newRow("absolute") << "/etc/passwd";
    QTest::newRow("backslashes") << "..\\..\\x";
    QTest::newRow("control characters") << "Lab\nLCD\t2";
}

// The name read from the display must not move the profile file out of the profile folder, nor
// split the settings record across groups.
void tst_DisplayBranchData::edidNamesStayInTheirFolderAndGroup()
{
    QFETCH(QString, edidName);
    auto branch = easyBranch();
    branch->deviceName = edidName;
    const QString fileName = ProfileFileUtility::profileFileName(*branch);
    const QString path = ProfileFileUtility::profileFilePath(fileName);
    // The base path is compared with a trailing slash added to the file's folder, so it is
    // expected to end in one.
    QCOMPARE(QFileInfo(path).absolutePath() + QLatin1Char('/'), ProfileFileUtility::getProfileBasePath());

    branch->profileFileName = fileName;
    DeviceProfileRecordManager records(new DeviceProfileRecordWriter);
    records.updateDisplayProfileRecord(*branch);
    QSettings settings;
    settings.beginGroup(QStringLiteral("Devices/Displays"));
    // A single child group shows the name was stored as one group key, even when it contains
    // slashes; this relies on init having cleared the store.
    QCOMPARE(settings.childGroups().size(), 1);
    // The listed name comes back exactly as given, so the record can be found again under the raw
    // device name.
    QCOMPARE(records.getDisplayNames(), QStringList{edidName});
    QCOMPARE(records.getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, edidName, QString()).profileFileName,
             fileName);
}

int main(int argc, char** argv)
{
    // The organisation and application names are set before any test runs, so each
    // default-constructed QSettings in init and in the tests opens the same store.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_DisplayBranchData test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplayBranchData.moc"
