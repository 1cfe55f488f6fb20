// The display branch's instrument-calibration adapters and dial rules: when each calibration page is shown,
// its title, instrument and exit dial position, all read from the run's state at the moment of the call.
#include "DisplayTestSupport.h"

#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationAmbientPageModel.h"
#include "DisplayCalibrationFlarePageModel.h"
#include "DisplayCalibrationPageModel.h"
#include "DisplayDialModel.h"

#include <QtTest>

#include <memory>

// Registering these types lets QTest data columns hold monitor types, dial positions and lists of
// dial positions; addColumn, QFETCH and QTEST need this for types Qt does not already know.
Q_DECLARE_METATYPE(MonitorType)
Q_DECLARE_METATYPE(DeviceDialPosition)
Q_DECLARE_METATYPE(QList<DeviceDialPosition>)

namespace {

// Builds a branch on the settings and utilities singletons with the default target chosen. The
// preset list is loaded before a preset is set, the same order every branch setup in these tests
// keeps. answersFollowTheRun checks presetReadOk afterwards, and withoutCalibrationTarget shows
// that a branch built without these two calls reads false.
std::unique_ptr<DisplayBranchData> branchWithTarget()
{
    auto branch =
        std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    branch->getDisplayPresetList();
    branch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    return branch;
}

} // namespace

// Each slot builds its own branch and adapters, so no state carries over from one test function to
// the next.
class tst_DisplayCalibrationAdapters : public QObject
{
    Q_OBJECT

private slots:
    void answersFollowTheRun_data();
    void answersFollowTheRun();
    void answersChangeAsTheRunProgresses();
    void titlesPerEdition_data();
    void titlesPerEdition();
    void withoutCalibrationTarget();
};

// The first six columns set the run's state and the rest are the answers expected from the screen,
// ambient and flare pages and the dial model. deviceSupported is a plain int so that a row can
// hold -1 for "no instrument chosen"; the test casts it to MeasurementDevice.
void tst_DisplayCalibrationAdapters::answersFollowTheRun_data()
{
    QTest::addColumn<MonitorType>("monitorType");
    QTest::addColumn<bool>("ambientMeasured");
    QTest::addColumn<bool>("patchesMeasured");
    QTest::addColumn<bool>("flareCorrection");
    QTest::addColumn<bool>("manualLuminance");
    QTest::addColumn<int>("deviceSupported");
    QTest::addColumn<bool>("screenShown");
    QTest::addColumn<DeviceDialPosition>("screenExit");
    QTest::addColumn<bool>("ambientShown");
    QTest::addColumn<bool>("flareShown");
    QTest::addColumn<QList<DeviceDialPosition>>("dialCalibrationExits");
    QTest::addColumn<DeviceDialPosition>("dialAmbientExit");

    // Local constants of the exact enum types keep the streamed values matching the declared
    // column types, which QTest checks for each cell.
    const MonitorType lcd = MONITOR_TYPE_LCD;
    const MonitorType projector = MONITOR_TYPE_PROJECTOR;
    const DeviceDialPosition measure = DIAL_POSITION_MEASURE;
    const DeviceDialPosition aimed = DIAL_POSITION_PROJECTOR;
    const DeviceDialPosition ambient = DIAL_POSITION_AMBIENT;
    using Exits = QList<DeviceDialPosition>;

    // Luminance from the ambient light, nothing measured yet: the ambient measurement comes first.
    QTest::newRow("ambient target, nothing measured")
        << lcd << false << false << false << false << 0 << false << measure << true << false << Exits{ambient}
        << measure;
    // Once the ambient light is measured, the screen page appears and the dial's calibration exit
    // moves from the ambient position to the measure position.
    QTest::newRow("ambient target, ambient measured")
        << lcd << true << false << false << false << 0 << true << measure << true << false << Exits{measure}
        << measure;
    // Adding flare correction to the previous row hides the ambient page while patches are still
    // unmeasured. The device value 7 only feeds the instrument comparison at the end of the test.
    QTest::newRow("ambient target, ambient measured, flare correction")
        << lcd << true << false << true << false << 7 << true << measure << false << false << Exits{measure}
        << measure;
    // With flare correction and patches measured, only the flare page is shown.
    QTest::newRow("flare correction, patches measured")
        << lcd << true << true << true << false << 0 << false << measure << false << true << Exits{measure}
        << measure;
    // Without flare correction the ambient and flare pages are still expected to show once patches
    // are measured, and the screen page stays shown.
    QTest::newRow("no flare correction, patches measured")
        << lcd << true << true << false << false << 0 << true << measure << true << true << Exits{measure}
        << measure;
    // A luminance set by hand needs no ambient measurement before the screen is measured.
    QTest::newRow("manual luminance, nothing measured")
        << lcd << false << false << false << true << 0 << true << measure << true << false << Exits{measure}
        << measure;
    // With the luminance set by hand, flare correction and patches measured, the ambient and flare
    // pages show and the screen page does not.
    QTest::newRow("manual luminance, flare correction, patches measured")
        << lcd << false << true << true << true << 0 << false << measure << true << true << Exits{measure}
        << measure;
    // A projector always calibrates before the screen, aimed at it.
    QTest::newRow("projector, ambient target, nothing measured")
        << projector << false << false << false << false << 0 << true << aimed << true << false
        << Exits{ambient} << aimed;
    // For a projector the screen page shows in every row, and its exit is the projector position.
    // Only before the ambient light is measured does the dial's calibration exit read the ambient
    // position.
    QTest::newRow("projector, ambient measured") << projector << true << false << false << false << 1 << true
                                                 << aimed << true << false << Exits{aimed} << aimed;
    QTest::newRow("projector, manual luminance") << projector << false << false << false << true << 0 << true
                                                 << aimed << true << false << Exits{aimed} << aimed;
    QTest::newRow("projector, flare correction, patches measured")
        << projector << true << true << true << false << 0 << true << aimed << false << true << Exits{aimed}
        << aimed;
    // -1 means no instrument chosen; the other answers match the LCD row with the ambient light
    // measured.
    QTest::newRow("no instrument chosen") << lcd << true << false << false << false << -1 << true << measure
                                          << true << false << Exits{measure} << measure;
}

// Sets the row's state partly on public fields and partly through setters, then checks that the
// two setters took effect before asking the adapters, so a setter failure shows up as a setup
// mismatch rather than as a wrong page answer.
void tst_DisplayCalibrationAdapters::answersFollowTheRun()
{
    QFETCH(MonitorType, monitorType);
    QFETCH(bool, ambientMeasured);
    QFETCH(bool, patchesMeasured);
    QFETCH(bool, flareCorrection);
    QFETCH(bool, manualLuminance);
    QFETCH(int, deviceSupported);

    auto branch = branchWithTarget();
    // Confirms that the default target was read, so the answers come from a real target and not
    // from the empty-target defaults of withoutCalibrationTarget.
    QVERIFY(branch->presetReadOk());
    branch->monitorType = monitorType;
    branch->ambientMeasured = ambientMeasured;
    branch->patchesMeasured = patchesMeasured;
    branch->setFlareCorrection(flareCorrection);
    branch->setManualLuminance(manualLuminance);
    branch->deviceSupported = deviceSupported;
    QCOMPARE(branch->doFlareCorrection(), flareCorrection);
    QCOMPARE(branch->manualLuminance(), manualLuminance);

    // The adapters are built on *branch after every field is set. answersChangeAsTheRunProgresses
    // shows they read the branch at each call rather than at construction.
    DisplayCalibrationPageModel screen(*branch, Utilities::getInstance());
    DisplayCalibrationAmbientPageModel ambient(*branch);
    DisplayCalibrationFlarePageModel flare(*branch);
    DisplayDialModel dial(*branch);

    // The action never matters.
    for (PageAction action : {PageNext, PagePrevious, PageBranchStart}) {
        QTEST(screen.shouldShowPage(action), "screenShown");
        QTEST(ambient.shouldShowPage(action), "ambientShown");
        QTEST(flare.shouldShowPage(action), "flareShown");
    }
    QTEST(screen.getCalibrationAllowedExitPositions(), "screenExit");
    // The ambient and flare pages answer with one fixed exit in every row; only the screen page's
    // exit comes from a column.
    QCOMPARE(ambient.getCalibrationAllowedExitPositions(), DIAL_POSITION_AMBIENT);
    QCOMPARE(flare.getCalibrationAllowedExitPositions(), DIAL_POSITION_PROJECTOR);
    // The dial's list and its single ambient exit are checked separately; in every row the list
    // holds exactly one position.
    QTEST(dial.getCalibrationAllowedExitPositions(), "dialCalibrationExits");
    QTEST(dial.getAmbientAllowedExitPosition(), "dialAmbientExit");

    // The int column is cast back to the device enum; for the -1 row all three pages must report
    // that same value.
    const auto device = static_cast<MeasurementDevice>(deviceSupported);
    QCOMPARE(screen.getMeasurementDevice(), device);
    QCOMPARE(ambient.getMeasurementDevice(), device);
    QCOMPARE(flare.getMeasurementDevice(), device);
}

// One adapter object serves its page node for the whole run: its answers move with the run's state.
void tst_DisplayCalibrationAdapters::answersChangeAsTheRunProgresses()
{
    auto branch = branchWithTarget();
    branch->setFlareCorrection(true);
    branch->setManualLuminance(false);
    DisplayCalibrationPageModel screen(*branch, Utilities::getInstance());
    DisplayCalibrationAmbientPageModel ambient(*branch);
    DisplayCalibrationFlarePageModel flare(*branch);
    DisplayDialModel dial(*branch);

    // Nothing is measured yet: only the ambient page shows, and the dial points the calibration at
    // the ambient position.
    QVERIFY(ambient.shouldShowPage(PageNext));
    QVERIFY(!screen.shouldShowPage(PageNext));
    QVERIFY(!flare.shouldShowPage(PageNext));
    QCOMPARE(dial.getCalibrationAllowedExitPositions(), QList<DeviceDialPosition>{DIAL_POSITION_AMBIENT});

    // With the ambient light measured, the ambient page gives way to the screen page and the dial
    // moves to the measure position.
    branch->ambientMeasured = true;
    QVERIFY(!ambient.shouldShowPage(PageNext));
    QVERIFY(screen.shouldShowPage(PageNext));
    QVERIFY(!flare.shouldShowPage(PageNext));
    QCOMPARE(dial.getCalibrationAllowedExitPositions(), QList<DeviceDialPosition>{DIAL_POSITION_MEASURE});

    // With the patches measured as well, the screen page hides and the flare page shows.
    branch->patchesMeasured = true;
    QVERIFY(!screen.shouldShowPage(PageNext));
    QVERIFY(flare.shouldShowPage(PageNext));

    // A new target after a reset of the run starts over.
    branch->ambientMeasured = false;
    branch->patchesMeasured = false;
    // Clearing both flags brings back the first stage's answers for the ambient and flare pages.
    QVERIFY(ambient.shouldShowPage(PageNext));
    QVERIFY(!flare.shouldShowPage(PageNext));
}

// Only one of the four editions expects the calibrate wording on the screen page; the other three
// keep the profile wording.
void tst_DisplayCalibrationAdapters::titlesPerEdition_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("screenTitle");

    QTest::newRow("this edition") << int(TandrelStudio) << QStringLiteral("Profile My Display");
    QTest::newRow("edition 2") << int(TandrelSketch) << QStringLiteral("Profile My Display");
    QTest::newRow("edition 6") << int(Kelm2Edition) << QStringLiteral("Calibrate My Display");
    QTest::newRow("edition 8") << int(TandrelScreen) << QStringLiteral("Profile My Display");
}

void tst_DisplayCalibrationAdapters::titlesPerEdition()
{
    QFETCH(int, edition);
    // The edition object lives on the stack and is passed by pointer to the screen page model,
    // which is declared after it and so never outlives it.
    EditionUtilities utilities(static_cast<SolutionEnum>(edition));
    auto branch = branchWithTarget();

    DisplayCalibrationPageModel screen(*branch, &utilities);
    DisplayCalibrationAmbientPageModel ambient(*branch);
    DisplayCalibrationFlarePageModel flare(*branch);

    QTEST(screen.getBranchTitle(), "screenTitle");
    // The ambient and flare pages take no utilities object, and their title is the same for every
    // edition row.
    QCOMPARE(ambient.getBranchTitle(), QStringLiteral("Profile My Display"));
    QCOMPARE(flare.getBranchTitle(), QStringLiteral("Profile My Display"));
}

// Before any target is chosen the flags of the target read as off: the luminance is not set by hand, so
// only the ambient calibration page is shown.
void tst_DisplayCalibrationAdapters::withoutCalibrationTarget()
{
    // No preset list is loaded and no preset is set, so presetReadOk is false and every target
    // flag reads as off.
    DisplayBranchData branch(BrondoSettings::getInstance(), Utilities::getInstance());
    QVERIFY(!branch.presetReadOk());
    // The screen page model gets no utilities object here, and its title is still the profile
    // wording.
    DisplayCalibrationPageModel screen(branch, nullptr);
    DisplayCalibrationAmbientPageModel ambient(branch);
    DisplayDialModel dial(branch);

    QVERIFY(!screen.shouldShowPage(PageNext));
    QVERIFY(ambient.shouldShowPage(PageNext));
    QCOMPARE(screen.getBranchTitle(), QStringLiteral("Profile My Display"));
    QCOMPARE(dial.getCalibrationAllowedExitPositions(), QList<DeviceDialPosition>{DIAL_POSITION_AMBIENT});

    // Measuring the ambient light brings in the screen page while the ambient page keeps showing.
    branch.ambientMeasured = true;
    QVERIFY(screen.shouldShowPage(PageNext));
    QVERIFY(ambient.shouldShowPage(PageNext));
}

// QTEST_MAIN supplies main and the application object, then runs every private slot in declaration
// order.
QTEST_MAIN(tst_DisplayCalibrationAdapters)
#include "tst_DisplayCalibrationAdapters.moc"
