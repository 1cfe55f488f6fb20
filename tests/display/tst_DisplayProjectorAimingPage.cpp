// The projector aiming page as the user meets it: after the instrument placement in the display branch's
// tree, full screen on the virtual lab's display standing in for the projection, read by the lab's
// spectrophotometer in its projector position through the shared patch loop. For each aim the page passes
// on or tells which way to correct; it goes back without a usable instrument or on a failed reading, and
// listens no more once left.
#include "LabInstrument.h"
#include "PageTreeFixture.h"

#include "BaseWizardPageModel.h"
#include "BrondoDriver.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "DisplayBranchData.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "DisplayProjectorAngleFinderPageView.h"
#include "MeasurementLogger.h"
#include "ModelConfiguration.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"
#include "q9D3PatchesMeasurementModel.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// Name of the page the tree starts on; each test compares mWizard->pageName() against these three
// names to see where the wizard stands.
const QString PlacementPage = QStringLiteral("PlaceStandIn");
const QString AimingPage = QStringLiteral("DisplayProjectorAngleFinderPage");
const QString NextPage = QStringLiteral("AdjustStandIn");
// The sentence that ends every correction message. aimDecidesTheOutcome checks the shown text ends
// with it, except for the could-not-detect message, which carries its own wording.
const QString AlignSentence = QStringLiteral(
    "Align Tandrel until the optics are pointing at the center of the projected image and then try again.");

// Positions passed to mLab->setDial. init turns the dial to DialProjector.
// instrumentNotUsableGoesBack turns it to the other two to make the instrument unusable for this
// page.
enum Dial
{
    DialMeasure = 1,
    DialCalibration = 2,
    DialProjector = 3
};

using Finder = DisplayProjectorAngleFinderPageModel;

} // namespace

// Drives the projector aiming page inside a small page tree between a placement page and a next
// page, with a fresh lab instrument per test.
class tst_DisplayProjectorAimingPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aimDecidesTheOutcome_data();
    void aimDecidesTheOutcome();
    void tryAgainAfterAimingBetterPassesOn();
    void cancelGoesBack();
    void instrumentNotUsableGoesBack_data();
    void instrumentNotUsableGoesBack();
    void failedReadingGoesBack();
    void skipRules_data();
    void skipRules();

private:
    bool showAiming();

    std::unique_ptr<LabInstrument> mInstrument;
    VirtualLab* mLab = nullptr;
    BrondoDriver* mDriver = nullptr;
    std::unique_ptr<DisplayBranchData> mBranch;
    ColorTransform mTransform;
    std::unique_ptr<q9D3PatchesMeasurementModel> mLoop;
    std::unique_ptr<WizardTestDriver> mWizard;
    Finder* mModel = nullptr;
    DisplayProjectorAngleFinderPageView* mView = nullptr;
};

// IgnoreNoDevice is set false first so the page is not skipped. The instrument is calibrated,
// turned to the projector dial, and awaited in emissive-only mode, all before the page tree is
// built, so the page sees a usable instrument.
void tst_DisplayProjectorAimingPage::init()
{
    BrondoSettings::getInstance()->setValue(QStringLiteral("IgnoreNoDevice"), false);
    mInstrument = std::make_unique<LabInstrument>();
    mLab = mInstrument->lab.get();
    mDriver = mInstrument->driver.get();
    QVERIFY(mInstrument->calibrate());
    QVERIFY(mLab->setDial(DialProjector));
    QTRY_VERIFY(mDriver->isDeviceInEmissiveOnlyMode(DEVICE_TANDREL));

    mBranch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    mBranch->monitorType = MONITOR_TYPE_PROJECTOR;
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceName = QStringLiteral("Lab Projector");
    mBranch->selected = true;
    IMeasurementLogger* logger = MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt"));
    // The patch loop is built on the branch and the driver, then handed to the page model, so the
    // page measures through it.
    mLoop = std::make_unique<q9D3PatchesMeasurementModel>(*mBranch, nullptr, mDriver, &mTransform, logger,
                                                          Utilities::getInstance(), nullptr, nullptr);

    mWizard = std::make_unique<WizardTestDriver>();
    // The lambda builds the model and view under test inside the tree. The raw pointers are kept
    // so tests can reach the page; cleanup only nulls them.
    startPageTree(*mWizard, *mBranch, {QStringLiteral("Place"), PlacementPage},
                  [&](BaseWizardPageModel* common, BaseWizardPageComponentAreas& areas) -> PageUnderTest {
                      mModel =
                          new Finder(*mBranch, mDriver, BrondoSettings::getInstance(), &mTransform, logger,
                                     nullptr, Utilities::getInstance(), new ModelConfiguration, mLoop.get());
                      mView = new DisplayProjectorAngleFinderPageView(common, mModel, areas);
                      return {mModel, mView};
                  },
                  {QStringLiteral("Adjust"), NextPage});
    // The tree starts on the placement page, so a test reaches the aiming page with one next().
    QCOMPARE(mWizard->pageName(), PlacementPage);
}

void tst_DisplayProjectorAimingPage::cleanup()
{
    // Teardown runs in reverse of construction. The wizard, holding the page, goes before the
    // loop, branch and instrument it refers to. The loop goes before the branch it was built on.
    // The instrument goes last because mLab and mDriver point into it.
    mWizard.reset();
    mModel = nullptr;
    mView = nullptr;
    mLoop.reset();
    mBranch.reset();
    mLab = nullptr;
    mDriver = nullptr;
    mInstrument.reset();
}

bool tst_DisplayProjectorAimingPage::showAiming()
{
    // True only when Next was accepted and the aiming view is actually on screen.
    return mWizard->next() && mView->isVisible();
}

void tst_DisplayProjectorAimingPage::aimDecidesTheOutcome_data()
{
    // Aim offsets on the lab. In the rows, (0,0) and (0.2,-0.1) pass, and 0.75 along one axis
    // draws that direction's message.
    QTest::addColumn<QPointF>("aim");
    QTest::addColumn<QString>("message"); // empty: the page passes on

    QTest::newRow("centre") << QPointF(0, 0) << QString();
    QTest::newRow("nearly centred") << QPointF(0.2, -0.1) << QString();
    QTest::newRow("too high") << QPointF(0, 0.75)
                              << QStringLiteral("The Tandrel is pointing too high.  <br>");
    QTest::newRow("too low") << QPointF(0, -0.75) << QStringLiteral("The Tandrel is pointing too low.  <br>");
    QTest::newRow("too far right") << QPointF(0.75, 0)
                                   << QStringLiteral("Tandrel is pointing too far right.  <br>");
    QTest::newRow("too far left") << QPointF(-0.75, 0)
                                  << QStringLiteral("Tandrel is pointing too far left.  <br>");
    // Both axes are off here, but x at 0.8 is further off than y at 0.55, so only the right-hand
    // message is expected.
    QTest::newRow("high and right, right worse")
        << QPointF(0.8, 0.55) << QStringLiteral("Tandrel is pointing too far right.  <br>");
    // At 1.9 the instrument misses the image entirely and the page gives the detection message
    // instead of a direction.
    QTest::newRow("off the image")
        << QPointF(0, 1.9)
        << QStringLiteral(
               "Tandrel could not detect the projected image. <br>Align Tandrel so that the optics are "
               "pointing at the center of the projected image and then try again.");
}

void tst_DisplayProjectorAimingPage::aimDecidesTheOutcome()
{
    QFETCH(QPointF, aim);
    QFETCH(QString, message);
    mLab->setAim(aim);
    QSignalSpy bars(mModel, &Finder::sgShowNextBarState);
    QVERIFY(showAiming());
    if (message.isEmpty()) {
        // Passing, the page moves on by itself within 20 seconds and its view hides.
        QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), NextPage, 20000);
        QVERIFY(!mView->isVisible());
        // Every edge had its bar: top, right, bottom, left.
        QCOMPARE(bars.count(), 4);
        // Bars arrive in edge order: the first carries Position(1), the fourth Position(4).
        for (int i = 0; i < 4; ++i)
            QCOMPARE(bars.at(i).at(0).value<Finder::Position>(), Finder::Position(i + 1));
        QVERIFY(!mModel->isListening());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(mView->messagePanel()->isVisible(), 20000);
    const QString shown = mView->messageLabel()->text();
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    // The detection message has its own align wording, so the AlignSentence suffix is only checked
    // for direction messages.
    if (!message.startsWith(QStringLiteral("Tandrel could not")))
        QVERIFY(shown.endsWith(AlignSentence));
    // The grey screen, no bar, and the user decides.
    QCOMPARE(mView->backgroundColour(), QColor(100, 100, 100));
    QCOMPARE(mView->barPosition(), Finder::NoEdge);
    QVERIFY(mView->isVisible());
    QVERIFY(mView->cancelButton()->isVisible());
    QVERIFY(mView->tryAgainButton()->isVisible());
}

void tst_DisplayProjectorAimingPage::tryAgainAfterAimingBetterPassesOn()
{
    // First aimed too high to draw the message. The aim is centred only after the failure, and the
    // spy is created after it too, so it counts only the retry's bars.
    mLab->setAim(QPointF(0, 0.75));
    QVERIFY(showAiming());
    QTRY_VERIFY_WITH_TIMEOUT(mView->messagePanel()->isVisible(), 20000);
    mLab->setAim(QPointF(0, 0));
    QSignalSpy bars(mModel, &Finder::sgShowNextBarState);
    QTest::mouseClick(mView->tryAgainButton(), Qt::LeftButton);
    // The panel hides at once on the click, before any new reading arrives.
    QVERIFY(mView->messagePanel()->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), NextPage, 20000);
    // White again, then all four edges.
    QCOMPARE(bars.count(), 4);
}

void tst_DisplayProjectorAimingPage::cancelGoesBack()
{
    mLab->setAim(QPointF(-0.75, 0));
    QVERIFY(showAiming());
    QTRY_VERIFY_WITH_TIMEOUT(mView->messagePanel()->isVisible(), 20000);
    QTest::mouseClick(mView->cancelButton(), Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(!mView->isVisible());
    // The model has stopped listening. Unplugging afterwards proves it: no sgMeasurementsDone
    // follows.
    QVERIFY(!mModel->isListening());
    // Nothing of the page reacts any more to the instrument.
    QSignalSpy done(mModel, &Finder::sgMeasurementsDone);
    mLab->unplug();
    QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
    WizardTestDriver::settle();
    QCOMPARE(done.count(), 0);
}

void tst_DisplayProjectorAimingPage::instrumentNotUsableGoesBack_data()
{
    // Each row breaks one condition. Two rows set a wrong dial position. One leaves the instrument
    // unplugged. One plugs it back without calibration.
    QTest::addColumn<int>("dial");
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<bool>("calibrated");
    QTest::newRow("display position") << int(DialMeasure) << true << true;
    QTest::newRow("calibration position") << int(DialCalibration) << true << true;
    QTest::newRow("not connected") << int(DialProjector) << false << false;
    QTest::newRow("not calibrated") << int(DialProjector) << true << false;
}

void tst_DisplayProjectorAimingPage::instrumentNotUsableGoesBack()
{
    QFETCH(int, dial);
    QFETCH(bool, plugged);
    QFETCH(bool, calibrated);
    QVERIFY(mLab->setDial(dial));
    // Unplugging drops the calibration. The "not calibrated" row plugs in again, while "not
    // connected" stays unplugged.
    if (!calibrated) {
        // Unplugged, the instrument forgets its calibration.
        mLab->unplug();
        QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
        if (plugged)
            mLab->plug();
    }
    // The driver's state must match the row before Next, or the test would race the plug events.
    QTRY_COMPARE(mDriver->isDeviceConnected(DEVICE_TANDREL), plugged);
    QTRY_COMPARE(mDriver->getCalibrationStatus(DEVICE_TANDREL), calibrated ? 1 : 0);
    QSignalSpy readings(mDriver, &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    // Back at once, without a message and without measuring.
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(!mView->isVisible());
    QVERIFY(mView->messagePanel()->isHidden());
    QVERIFY(!mModel->isListening());
    // Watches for 300 ms that no measurement set arrives. qWaitFor returns false when that time
    // runs out.
    QVERIFY(!QTest::qWaitFor([&readings] { return readings.count() > 0; }, 300));
}

void tst_DisplayProjectorAimingPage::failedReadingGoesBack()
{
    // The lab's next Measure call fails. The page then reports done with false and returns to
    // placement without showing a message.
    mLab->injectErrorCode(7, QStringLiteral("Measure"));
    QSignalSpy done(mModel, &Finder::sgMeasurementsDone);
    QVERIFY(mWizard->next());
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QCOMPARE(done.first().at(0).toBool(), false);
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), PlacementPage, 20000);
    QVERIFY(!mView->isVisible());
    QVERIFY(mView->messagePanel()->isHidden());
}

void tst_DisplayProjectorAimingPage::skipRules_data()
{
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<bool>("ignoreNoDevice");
    QTest::addColumn<bool>("shown");

    // The page is shown only for a projector, and only while IgnoreNoDevice is false.
    QTest::newRow("projector") << int(MONITOR_TYPE_PROJECTOR) << false << true;
    QTest::newRow("display") << int(MONITOR_TYPE_LCD) << false << false;
    QTest::newRow("projector, no instrument wanted") << int(MONITOR_TYPE_PROJECTOR) << true << false;
}

void tst_DisplayProjectorAimingPage::skipRules()
{
    QFETCH(int, monitorType);
    QFETCH(bool, ignoreNoDevice);
    QFETCH(bool, shown);
    mBranch->monitorType = MonitorType(monitorType);
    BrondoSettings::getInstance()->setValue(QStringLiteral("IgnoreNoDevice"), ignoreNoDevice);
    // Every row is expected to end on NextPage within 20 seconds. Whether the aiming page took
    // part is then read from shouldShowPage.
    QVERIFY(mWizard->next());
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), NextPage, 20000);
    QCOMPARE(mModel->shouldShowPage(PageNext), shown);
    // Going back never shows it.
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(!mView->isVisible());
    // Put back so later tests start with the page enabled; init sets it false as well.
    BrondoSettings::getInstance()->setValue(QStringLiteral("IgnoreNoDevice"), false);
}

// Supplies main, creating the application object the widgets need.
QTEST_MAIN(tst_DisplayProjectorAimingPage)
#include "tst_DisplayProjectorAimingPage.moc"
