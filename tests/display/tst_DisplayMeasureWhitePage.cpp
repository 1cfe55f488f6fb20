// The native white page as the user meets it: after the instrument placement in the display branch's tree,
// full-screen white on the virtual lab's display, read once by the lab's spectrophotometer a second after the
// page shows. The readings become the native target luminance and white; a page sent back by an instrument
// that is not ready keeps nothing connected, so a later visit reacts once.
#include "LabInstrument.h"
#include "ModalAnswer.h"

#include "BaseWizardPageModel.h"
#include "BrondoDriver.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "DisplayBranchData.h"
#include "DisplayMeasureWhiteModel.h"
#include "DisplayMeasureWhiteView.h"
#include "ScreenPatchesPainter.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"

#include <QMessageBox>
#include <QtTest>

#include <memory>

namespace {

// Name of the test page built before the white page; the wizard starts here and every back or
// refusal lands here.
const QString PlacementPage = QStringLiteral("PlaceStandIn");
// Name the wizard reports while the white page is current.
const QString WhitePage = QStringLiteral("DisplayMeasureWhitePage");
// Name of the test page after the white page; reaching it is how the tests see that the page went
// on, whether it measured or was skipped.
const QString AimingPage = QStringLiteral("AimStandIn");

// Positions the virtual lab's instrument dial is turned to with setDial: one where it can read a
// screen and one where it cannot.
enum Dial
{
    DialMeasure = 1,
    DialCalibration = 2
};

} // namespace

class tst_DisplayMeasureWhitePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void measuredWhiteBecomesTheTarget_data();
    void measuredWhiteBecomesTheTarget();
    void notReadyGoesBackAndALaterVisitReactsOnce_data();
    void notReadyGoesBackAndALaterVisitReactsOnce();
    void skipRules_data();
    void skipRules();
    void failedReadingEndsTheStep_data();
    void failedReadingEndsTheStep();
    void escapeLeavesTheWhiteScreen();

private:
    // Walks from the placement stand-in into the page; true when the page measured and went on.
    bool walkThroughThePage();

    // Owns the virtual lab and the driver; mLab and mDriver only borrow them through get(), so
    // they are nulled in cleanup before this is reset.
    std::unique_ptr<LabInstrument> mInstrument;
    VirtualLab* mLab = nullptr;
    BrondoDriver* mDriver = nullptr;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<ScreenPatchesPainter> mPainter;
    // The branch keeps a pointer to this record, so changing a field here, as skipRules does with
    // the automatic control flag, reaches the page without touching the branch.
    MonitorInfo mMonitor;
    // Passed by address to the page's model, so it must live as long as the wizard does.
    ColorTransform mTransform;
    std::unique_ptr<WizardTestDriver> mWizard;
    // Built in init and handed to the wizard's page node; the test keeps plain pointers for spying
    // and checks, and cleanup only nulls them after the wizard is gone.
    DisplayMeasureWhiteModel* mModel = nullptr;
    DisplayMeasureWhiteView* mView = nullptr;
};

void tst_DisplayMeasureWhitePage::init()
{
    mInstrument = std::make_unique<LabInstrument>();
    mLab = mInstrument->lab.get();
    mDriver = mInstrument->driver.get();
    // Each test starts with a calibrated instrument in the measuring position; the wait below
    // holds until the driver reports the mode, which comes asynchronously.
    QVERIFY(mInstrument->calibrate());
    QVERIFY(mLab->setDial(DialMeasure));
    QTRY_VERIFY(mDriver->isDeviceInReflAndEmissiveMode(DEVICE_TANDREL));

    mBranch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    // The preset list is built before a preset is chosen by key, the same order as the branch
    // helper in the preset tests.
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    mMonitor = MonitorInfo();
    mMonitor.monitorDisplayName = QStringLiteral("Lab LCD");
    mMonitor.monitorType = MONITOR_TYPE_LCD;
    mMonitor.monitorDDCEnabled = true;
    // Monitor 0 is the lab display, the same index the lab's true white is read from.
    mBranch->monitors << &mMonitor;
    mBranch->setMonitorIndex(0);
    // The branch is set up as if the user had already picked the display and the instrument.
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceName = QStringLiteral("Lab LCD");
    mBranch->selected = true;
    mPainter.reset(ScreenPatchesPainter::factory(nullptr));

    mWizard = std::make_unique<WizardTestDriver>();
    BaseWizardPageComponentAreas& areas = mWizard->areas();
    WizardPageLauncher* root = makeBranchRoot(areas, *mBranch);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Place"), PlacementPage).node);
    // The view takes the shared page model, the white page model, the painter and the areas.
    auto* common = new BaseWizardPageModel(*mBranch);
    mModel = new DisplayMeasureWhiteModel(mBranch.get(), mDriver, &mTransform);
    mView = new DisplayMeasureWhiteView(common, mModel, mPainter.get(), areas);
    auto* node = new WizardPageLauncher(mModel, mView, *mBranch);
    node->keepWithPage(common);
    root->addChildAfter(node);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Aim"), AimingPage).node);
    mWizard->start(root, *mBranch);
    QCOMPARE(mWizard->pageName(), PlacementPage);
}

void tst_DisplayMeasureWhitePage::cleanup()
{
    // The wizard goes first because the page's model and view were built on the driver, the
    // painter and the branch, which are released after it.
    mWizard.reset();
    mModel = nullptr;
    mView = nullptr;
    mPainter.reset();
    mBranch.reset();
    mLab = nullptr;
    mDriver = nullptr;
    mInstrument.reset();
}

bool tst_DisplayMeasureWhitePage::walkThroughThePage()
{
    // A refused next() fails at once; otherwise the page has up to ten seconds to measure or be
    // skipped, and a skipped page also ends on the aiming page.
    if (!mWizard->next())
        return false;
    return QTest::qWaitFor([this] { return mWizard->pageName() == AimingPage; }, 10000);
}

void tst_DisplayMeasureWhitePage::measuredWhiteBecomesTheTarget_data()
{
    QTest::addColumn<bool>("nativeLuminance");
    QTest::addColumn<int>("whitePoint");

    // Each row has at least one native part, so the page shows and measures; the other part must
    // stay as it was.
    QTest::newRow("native luminance, D65") << true << int(WHITE_POINT_D65);
    QTest::newRow("fixed luminance, native white") << false << int(WHITE_POINT_NATIVE);
    QTest::newRow("native luminance and white") << true << int(WHITE_POINT_NATIVE);
}

void tst_DisplayMeasureWhitePage::measuredWhiteBecomesTheTarget()
{
    QFETCH(bool, nativeLuminance);
    QFETCH(int, whitePoint);
    mBranch->setWhitePoint(WhitePoint(whitePoint));
    mBranch->setNativeLuminance(nativeLuminance);
    // With a fixed luminance the value set here is the one that must survive the measurement.
    if (!nativeLuminance)
        mBranch->setTargetLuminance(120.0);
    // The targets are read before the page runs so the part that is not native can be compared
    // with its old value.
    const double luminanceBefore = mBranch->targetLuminance();
    PatchMeasurementData whiteBefore;
    mBranch->whitePointValue(whiteBefore);
    QSignalSpy readings(mDriver, &BrondoDriver::sgMeasurementSetReceived);

    QVERIFY(mWizard->next());
    // White fills the display at once; the reading waits for the screen to settle.
    QVERIFY(mView->isVisible());
    QCOMPARE(mView->currentPatchColor(), QColor(255, 255, 255));
    // No reading is taken yet at the moment the white shows, because the reading waits for the
    // screen to settle.
    QCOMPARE(readings.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), AimingPage, 10000);
    QVERIFY(!mView->isVisible());
    // Once it has gone on, the model no longer listens to the driver.
    QVERIFY(!mModel->isListening());

    // The lab's true XYZ for full white on display 0 is the reference; a native luminance must be
    // within 1% of its Y.
    const CieXyz truth = mLab->trueDisplayXyz(0, qRgb(255, 255, 255));
    if (nativeLuminance)
        QVERIFY2(qAbs(mBranch->targetLuminance() - truth.Y) < 0.01 * truth.Y,
                 qPrintable(QString::number(mBranch->targetLuminance())));
    else
        QCOMPARE(mBranch->targetLuminance(), luminanceBefore);
    PatchMeasurementData white;
    mBranch->whitePointValue(white);
    if (whitePoint == WHITE_POINT_NATIVE) {
        // Chromaticity is x = X/(X+Y+Z), y = Y/(X+Y+Z); for X 95, Y 100, Z 108.9 the sum is 303.9,
        // giving x about 0.3126 and y about 0.3291, each checked to within 0.002.
        const double sum = truth.X + truth.Y + truth.Z;
        QVERIFY(qAbs(white.Yxy_x - truth.X / sum) < 0.002);
        QVERIFY(qAbs(white.Yxy_y - truth.Y / sum) < 0.002);
        QVERIFY(qAbs(white.Yxy_Y - truth.Y) < 0.01 * truth.Y);
    } else {
        QCOMPARE(white.Yxy_x, whiteBefore.Yxy_x);
        QCOMPARE(white.Yxy_y, whiteBefore.Yxy_y);
    }
    // After the events settle, exactly one reading shows the page did not measure twice.
    WizardTestDriver::settle();
    QCOMPARE(readings.count(), 1);
}

void tst_DisplayMeasureWhitePage::notReadyGoesBackAndALaterVisitReactsOnce_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::newRow("calibration position") << QStringLiteral("calibration position");
    QTest::newRow("not calibrated") << QStringLiteral("not calibrated");
    QTest::newRow("not connected") << QStringLiteral("not connected");
}

void tst_DisplayMeasureWhitePage::notReadyGoesBackAndALaterVisitReactsOnce()
{
    // The three rows put the instrument in a state where it cannot read the screen, each by a
    // different path.
    QFETCH(QString, instrument);
    mBranch->setNativeLuminance(true);
    QSignalSpy completed(mModel, &DisplayMeasureWhiteModel::sgPageCompleted);
    QSignalSpy readings(mDriver, &BrondoDriver::sgMeasurementSetReceived);

    // The instrument cannot read the screen: the page sends the user back at once, measuring nothing.
    if (instrument == QLatin1String("calibration position")) {
        QVERIFY(mLab->setDial(DialCalibration));
    } else {
        // Unplugged, the instrument forgets its calibration.
        mLab->unplug();
        QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
        // Plugging it back in gives an instrument that is connected but, per the note above, no
        // longer calibrated.
        if (instrument == QLatin1String("not calibrated"))
            mLab->plug();
    }
    // Waits until the driver sees either the wrong mode or no calibration, so the page meets the
    // unready state on entry.
    QTRY_VERIFY(!mDriver->isDeviceInReflAndEmissiveMode(DEVICE_TANDREL) ||
                mDriver->getCalibrationStatus(DEVICE_TANDREL) == 0);
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().at(0).value<PageAction>(), PagePrevious);
    QVERIFY(!mModel->isListening());
    // The branch records that the instrument is not ready.
    QVERIFY(!mBranch->deviceReady);
    // The wait of that visit measures nothing later.
    QVERIFY(!QTest::qWaitFor([&readings] { return readings.count() > 0; }, 1500));

    // Second visit, instrument ready: one reading, one completion, on to the next page.
    if (instrument == QLatin1String("calibration position")) {
        QVERIFY(mLab->setDial(DialMeasure));
    } else {
        mLab->plug();
        QTRY_VERIFY(mDriver->isDeviceConnected(DEVICE_TANDREL));
        QVERIFY(mInstrument->calibrate());
    }
    // The second visit starts only after the driver again reports the measuring mode.
    QTRY_VERIFY(mDriver->isDeviceInReflAndEmissiveMode(DEVICE_TANDREL));
    QVERIFY(walkThroughThePage());
    WizardTestDriver::settle();
    // One reading and a second completion across both visits: the first visit left nothing
    // connected that could answer this reading again.
    QCOMPARE(readings.count(), 1);
    QCOMPARE(completed.count(), 2);
    QCOMPARE(completed.last().at(0).value<PageAction>(), PageNext);

    // Readings of later pages no longer reach it.
    mBranch->setTargetLuminance(77.0);
    QVERIFY(mDriver->startMeasurement(DEVICE_TANDREL));
    QTRY_COMPARE(readings.count(), 2);
    WizardTestDriver::settle();
    QCOMPARE(mBranch->targetLuminance(), 77.0);
    QCOMPARE(completed.count(), 2);
    QCOMPARE(mWizard->pageName(), AimingPage);
}

void tst_DisplayMeasureWhitePage::skipRules_data()
{
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<bool>("nativeLuminance");
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<bool>("ddc");
    QTest::addColumn<bool>("shown");

    // The page shows only for an LCD with automatic control and a native luminance or native
    // white; any other row is skipped without reading.
    QTest::newRow("native luminance")
        << int(MONITOR_TYPE_LCD) << true << int(WHITE_POINT_D65) << true << true;
    QTest::newRow("native white") << int(MONITOR_TYPE_LCD) << false << int(WHITE_POINT_NATIVE) << true
                                  << true;
    QTest::newRow("neither native") << int(MONITOR_TYPE_LCD) << false << int(WHITE_POINT_D65) << true
                                    << false;
    QTest::newRow("no automatic control")
        << int(MONITOR_TYPE_LCD) << true << int(WHITE_POINT_D65) << false << false;
    QTest::newRow("projector") << int(MONITOR_TYPE_PROJECTOR) << true << int(WHITE_POINT_NATIVE) << true
                               << false;
}

void tst_DisplayMeasureWhitePage::skipRules()
{
    QFETCH(int, monitorType);
    QFETCH(bool, nativeLuminance);
    QFETCH(int, whitePoint);
    QFETCH(bool, ddc);
    QFETCH(bool, shown);
    // The type is set on the branch, while automatic control is set on the monitor record the
    // branch points to.
    mBranch->monitorType = MonitorType(monitorType);
    mBranch->setNativeLuminance(nativeLuminance);
    mBranch->setWhitePoint(WhitePoint(whitePoint));
    mMonitor.monitorDDCEnabled = ddc;
    QSignalSpy readings(mDriver, &BrondoDriver::sgMeasurementSetReceived);
    // walkThroughThePage also succeeds for a skipped page, so the reading count is what tells
    // shown from skipped.
    QVERIFY(walkThroughThePage());
    WizardTestDriver::settle();
    QCOMPARE(readings.count(), shown ? 1 : 0);
    // Going back never shows it.
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    // The count is unchanged after going back, so no reading happened on the way back.
    QCOMPARE(readings.count(), shown ? 1 : 0);
}

void tst_DisplayMeasureWhitePage::failedReadingEndsTheStep_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("error code") << QStringLiteral("error code");
    QTest::newRow("unplugged while reading") << QStringLiteral("unplugged while reading");
    QTest::newRow("refused start") << QStringLiteral("refused start");
}

void tst_DisplayMeasureWhitePage::failedReadingEndsTheStep()
{
    QFETCH(QString, fault);
    mBranch->setNativeLuminance(true);
    // 77 stands in for a target no reading gives, so a failed step must leave it as it is.
    mBranch->setTargetLuminance(77.0);
    QSignalSpy completed(mModel, &DisplayMeasureWhiteModel::sgPageCompleted);
    QString boxText;
    // The error comes once the white screen is gone (the white screen is itself application modal).
    connect(mModel, &DisplayMeasureWhiteModel::sgPageCompleted, this, [&boxText] {
        // The handler is queued at completion, so it answers the first modal to open after the
        // white page is gone; only a message box's text is kept, and any modal is closed.
        answerNextModal([&boxText](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                boxText = box->text();
            modal->close();
        });
    });

    // These two faults are set up before entering the page; the third is staged once the white
    // screen shows.
    if (fault == QLatin1String("error code"))
        mLab->injectErrorCode(7, QStringLiteral("Measure"));
    else if (fault == QLatin1String("unplugged while reading"))
        mLab->injectUnplugDuringMeasurement();
    QVERIFY(mWizard->next());
    QVERIFY(mView->isVisible());
    // The handle returned for lost state reports is held only while the instrument is unplugged
    // and released once the error has been seen.
    std::shared_ptr<void> lostReports;
    if (fault == QLatin1String("refused start")) {
        // The instrument goes while the screen settles, and its word of it is lost: the page learns it
        // only when the reading is refused.
        lostReports = mInstrument->loseStateReports();
        mLab->unplug();
        // The wait is short so the unplug lands within the settle delay, before the page asks for
        // the reading.
        QTRY_VERIFY_WITH_TIMEOUT(!mDriver->isDeviceConnected(DEVICE_TANDREL), 500);
    }

    // Not left on a white screen: back on the page before, with the error shown.
    QTRY_COMPARE_WITH_TIMEOUT(boxText, QStringLiteral("Tandrel detected an error in measurements."), 10000);
    lostReports.reset();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(!mView->isVisible());
    QVERIFY(!mModel->isListening());
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().at(0).value<PageAction>(), PagePrevious);
    QCOMPARE(mBranch->targetLuminance(), 77.0);

    // Back and Next work: with the instrument back the step measures and goes on.
    if (fault != QLatin1String("error code")) {
        mLab->plug();
        QTRY_VERIFY(mDriver->isDeviceConnected(DEVICE_TANDREL));
        QVERIFY(mInstrument->calibrate());
        QTRY_VERIFY(mDriver->isDeviceInReflAndEmissiveMode(DEVICE_TANDREL));
    }
    // The modal answerer is dropped so a successful second pass opens nothing.
    disconnect(mModel, &DisplayMeasureWhiteModel::sgPageCompleted, this, nullptr);
    QVERIFY(walkThroughThePage());
    QCOMPARE(completed.count(), 2);
    // The measured luminance replaces 77, showing the step works again after the failure.
    QVERIFY(mBranch->targetLuminance() != 77.0);
    QVERIFY(mWizard->back());
    QCOMPARE(mWizard->pageName(), PlacementPage);
}

void tst_DisplayMeasureWhitePage::escapeLeavesTheWhiteScreen()
{
    mBranch->setNativeLuminance(true);
    mBranch->setTargetLuminance(77.0);
    QSignalSpy completed(mModel, &DisplayMeasureWhiteModel::sgPageCompleted);
    QSignalSpy readings(mDriver, &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mWizard->next());
    QVERIFY(mView->isVisible());
    QTest::keyClick(mView, Qt::Key_Escape);
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(!mView->isVisible());
    QVERIFY(!mModel->isListening());
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().at(0).value<PageAction>(), PagePrevious);
    // Nothing is measured afterwards, and no error is shown.
    QVERIFY(!QTest::qWaitFor([&readings] { return readings.count() > 0; }, 1500));
    // No modal is open: a cancel by the user shows no error, unlike a failed reading.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(mBranch->targetLuminance(), 77.0);
}

QTEST_MAIN(tst_DisplayMeasureWhitePage)
#include "tst_DisplayMeasureWhitePage.moc"
