// The flare page as the user meets it: after the instrument's calibration in the display branch's tree in the
// main window, the virtual lab's spectrophotometer held in front of the display in its projector position.
// Five readings handed to the run's profile object, the instrument's states, an error in the middle of the
// readings, and no listening once the page is left.
#include "LabInstrument.h"
#include "PageTreeFixture.h"

#include "BaseWizardPageModel.h"
#include "BrondoDriver.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "CxfIO.h"
#include "DisplayBranchData.h"
#include "DisplayDialModel.h"
#include "DisplayMeasureFlarePageModel.h"
#include "DisplayMeasureFlarePageView.h"
#include "DisplayTestSupport.h"
#include "MeasurementLogger.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"
#include "ZqColor.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Object names that mWizard->pageName() reports. FlarePage is set on the view in buildTree, and
// the other two are given to startPageTree.
const QString CalibrationPage = QStringLiteral("CalibrateTandrelStandIn");
const QString FlarePage = QStringLiteral("DisplayMeasureFlarePage");
const QString SavePage = QStringLiteral("SaveStandIn");

// Dial positions for VirtualLab::setDial. For this page DialProjector is the measuring position,
// the one that puts the driver in emissive-only mode; DialAmbient and DialMeasure ask for the
// diffuser to be rotated.
enum Dial
{
    DialMeasure = 1,
    DialCalibration = 2,
    DialProjector = 3,
    DialAmbient = 4
};

// Counts the XYZ colour objects stored under "FlareMeasurements" in the run's CxF document. A
// failed lookup gives 0. After a successful lookup, the array the call filled is released with
// ZqReleaseChart before the count is returned.
unsigned long flareColours(CxfIO* document)
{
    ZqColor** colors = nullptr;
    unsigned long count = 0;
    if (!document->getColorObjects(QStringLiteral("FlareMeasurements"), kZqColorSpace_XYZ, &colors, &count,
                                   true))
        return 0;
    ZqReleaseChart(colors, int32_t(count));
    return count;
}

} // namespace

// Each slot runs on a fresh calibrated instrument and page tree from init. skipRules rebuilds the
// tree for its own edition.
class tst_DisplayMeasureFlarePage : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after every test slot, once for each data row.
    void init();
    void cleanup();

    void fiveReadingsReachTheProfileObject_data();
    void fiveReadingsReachTheProfileObject();
    void instrumentState_data();
    void instrumentState();
    void errorDuringTheReadings();
    void escapeEndsTheReadings();
    void spaceBarWithoutInstrumentMeasuresNothing();
    void regainingFocusTestsTheInstrumentAgain();
    void leavingStopsListening_data();
    void leavingStopsListening();
    void skipRules_data();
    void skipRules();

private:
    // Takes the utilities as a parameter so that skipRules can rebuild the tree with an
    // EditionUtilities of its own.
    void buildTree(IUtilities* utilities);
    void showFlare();
    bool nextEnabled() const { return ::nextEnabled(*mWizard); }
    QString status() const { return mView->form().lblMeasureButtonLabel->text(); }

    // Passed to the page model by pointer. As the first member it is destroyed last, after cleanup
    // has already reset the wizard that holds the model.
    ColorTransform mTransform;
    std::unique_ptr<LabInstrument> mInstrument;
    VirtualLab* mLab = nullptr;
    BrondoDriver* mDriver = nullptr;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<DisplayDialModel> mDial;
    std::unique_ptr<WizardTestDriver> mWizard;
    DisplayMeasureFlarePageModel* mModel = nullptr;
    DisplayMeasureFlarePageView* mView = nullptr;
};

void tst_DisplayMeasureFlarePage::init()
{
    // The lab starts calibrated with the dial at the projector position. The driver reports
    // emissive-only mode before the tree is built, so the page finds a ready instrument when it is
    // first shown.
    mInstrument = std::make_unique<LabInstrument>();
    mLab = mInstrument->lab.get();
    mDriver = mInstrument->driver.get();
    QVERIFY(mInstrument->calibrate());
    QVERIFY(mLab->setDial(DialProjector));
    QTRY_VERIFY(mDriver->isDeviceInEmissiveOnlyMode(DEVICE_TANDREL));
    buildTree(Utilities::getInstance());
}

void tst_DisplayMeasureFlarePage::buildTree(IUtilities* utilities)
{
    // The old tree goes first because its page model holds references to the branch and dial model
    // that are replaced below.
    mWizard.reset();
    mBranch = std::make_unique<DisplayBranchData>(nullptr, utilities);
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    // Flare correction is on so that Next from calibration shows this page, as the skipRules table
    // confirms.
    mBranch->setFlareCorrection(true);
    mBranch->ambientLux = 250.0;
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceName = QStringLiteral("Lab LCD");
    mBranch->selected = true;
    mDial = std::make_unique<DisplayDialModel>(*mBranch);

    mWizard = std::make_unique<WizardTestDriver>();
    // Builds a calibration page, the page under test and a save page, in that order. The lambda
    // records the model and view when the tree makes the page.
    startPageTree(*mWizard, *mBranch, {QStringLiteral("Calibrate Tandrel"), CalibrationPage},
                  [&](BaseWizardPageModel* common, BaseWizardPageComponentAreas& areas) -> PageUnderTest {
                      mModel = new DisplayMeasureFlarePageModel(
                          *mBranch, *mDriver, BrondoSettings::getInstance(), *mDial,
                          MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")),
                          &mTransform);
                      mView = new DisplayMeasureFlarePageView(common, mModel, areas);
                      mView->setObjectName(FlarePage);
                      return {mModel, mView};
                  },
                  {QStringLiteral("Save"), SavePage});
    // Every build leaves the wizard on the calibration page.
    QCOMPARE(mWizard->pageName(), CalibrationPage);
}

void tst_DisplayMeasureFlarePage::cleanup()
{
    // The wizard is reset before the branch, dial model and instrument that its page model refers
    // to.
    mWizard.reset();
    mModel = nullptr;
    mView = nullptr;
    mDial.reset();
    mBranch.reset();
    mLab = nullptr;
    mDriver = nullptr;
    mInstrument.reset();
}

void tst_DisplayMeasureFlarePage::showFlare()
{
    // settle lets queued work from the page change run before the page name is checked.
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), FlarePage);
}

void tst_DisplayMeasureFlarePage::fiveReadingsReachTheProfileObject_data()
{
    // Whether the run is started with the space bar on the page or by clicking Measure.
    QTest::addColumn<bool>("spaceBar");
    QTest::newRow("Measure button") << false;
    QTest::newRow("space bar") << true;
}

void tst_DisplayMeasureFlarePage::fiveReadingsReachTheProfileObject()
{
    QFETCH(bool, spaceBar);
    showFlare();
    QVERIFY(!nextEnabled());
    QVERIFY(mView->form().btnMeasure->isEnabled());
    // sgMeasureInProgress carries the number of readings taken and the total before each reading.
    // sgFlareMeasurementCompleted carries whether the run succeeded.
    QSignalSpy progress(mModel, &DisplayMeasureFlarePageModel::sgMeasureInProgress);
    QSignalSpy done(mModel, &DisplayMeasureFlarePageModel::sgFlareMeasurementCompleted);
    if (spaceBar)
        QTest::keyClick(mView, Qt::Key_Space);
    else
        QTest::mouseClick(mView->form().btnMeasure, Qt::LeftButton);
    // The display darkens under the backdrop, which carries the progress.
    QWidget* backdrop = mWizard->areas().fullScreenBackdrop;
    QVERIFY(backdrop->isVisible());
    QVERIFY(mView->progress()->isVisible());
    // The progress bar is a child of the backdrop, so it shows and hides with it.
    QCOMPARE(mView->progress()->parentWidget(), backdrop);
    // All five readings must finish within 20 s. On failure, the message reports how far the run
    // got.
    QVERIFY(done.wait(20000));
    QVERIFY2(done.first().at(0).toBool(), qPrintable(QStringLiteral("progress %1 readings %2")
                                                         .arg(progress.count())
                                                         .arg(mBranch->flareMeasurements.size())));

    // There is one progress report per reading, (0, 5), (1, 5) up to (4, 5): readings already
    // taken, then the total.
    QCOMPARE(progress.count(), DisplayMeasureFlarePageModel::READINGS);
    for (int i = 0; i < progress.count(); ++i) {
        QCOMPARE(progress.at(i).at(0).toInt(), i);
        QCOMPARE(progress.at(i).at(1).toInt(), DisplayMeasureFlarePageModel::READINGS);
    }
    QCOMPARE(mBranch->flareMeasurements.size(), DisplayMeasureFlarePageModel::READINGS);
    for (const PatchMeasurementData& reading : mBranch->flareMeasurements)
        QVERIFY(reading.isXYZDataAvailable());
    // The readings went to the profile object and, beside it, into the run's CxF document.
    QCOMPARE(flareColours(mBranch->getCxfIORef()), 5ul);
    // With the run over, the backdrop and its progress bar are hidden again.
    QVERIFY(!backdrop->isVisible());
    QVERIFY(!mView->progress()->isVisible());
    // The status text and the green check mark a successful run, after which Next leads to the
    // save page.
    QCOMPARE(status(), QStringLiteral("Measurement complete. Flare detected."));
    QVERIFY(!mView->form().greenCheckLabel->isHidden());
    QVERIFY(nextEnabled());
    QVERIFY(mWizard->next());
    QCOMPARE(mWizard->pageName(), SavePage);
}

void tst_DisplayMeasureFlarePage::instrumentState_data()
{
    // Columns: the dial position, whether the lab is plugged in, whether the driver is calibrated,
    // whether Measure is offered, and the expected text of the not-connected and wrong-position
    // labels.
    QTest::addColumn<int>("dial");
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<bool>("measureShown");
    QTest::addColumn<QString>("notConnected");
    QTest::addColumn<QString>("wrongPosition");

    // Both wrong dial positions ask for the diffuser to be rotated away. A missing or uncalibrated
    // instrument gets the connect text instead, and no row shows both messages.
    const QString rotate =
        QStringLiteral("Ambient diffuser is covering the lens. Please rotate to the rear position.");
    const QString connect = QStringLiteral("Tandrel Screen not connected. Please connect now.");
    QTest::newRow("ready") << int(DialProjector) << true << true << true << QString() << QString();
    QTest::newRow("diffuser over the lens")
        << int(DialAmbient) << true << true << false << QString() << rotate;
    QTest::newRow("display position") << int(DialMeasure) << true << true << false << QString() << rotate;
    QTest::newRow("not connected") << int(DialProjector) << false << false << false << connect << QString();
    QTest::newRow("not calibrated") << int(DialProjector) << true << false << false << connect << QString();
}

void tst_DisplayMeasureFlarePage::instrumentState()
{
    QFETCH(int, dial);
    QFETCH(bool, plugged);
    QFETCH(bool, calibrated);
    QFETCH(bool, measureShown);
    QFETCH(QString, notConnected);
    QFETCH(QString, wrongPosition);
    QVERIFY(mLab->setDial(dial));
    if (!calibrated) {
        // Unplugged, the instrument forgets its calibration.
        mLab->unplug();
        QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
        // Plugging back in gives the connected but uncalibrated row.
        if (plugged)
            mLab->plug();
    }
    // The driver must reach the row's state before the page is shown, so the page reads that state
    // on show.
    QTRY_COMPARE(mDriver->isDeviceConnected(DEVICE_TANDREL), plugged);
    QTRY_COMPARE(mDriver->getCalibrationStatus(DEVICE_TANDREL), calibrated ? 1 : 0);
    // Emissive-only mode needs both a connection and the projector dial.
    QTRY_COMPARE(mDriver->isDeviceInEmissiveOnlyMode(DEVICE_TANDREL), plugged && dial == DialProjector);
    showFlare();

    const Ui_DisplayMeasureFlarePage& form = mView->form();
    // Measure counts as offered only when it is both shown and enabled.
    QCOMPARE(!form.btnMeasure->isHidden() && form.btnMeasure->isEnabled(), measureShown);
    // Each label is hidden exactly when its expected text is empty, and its text is checked only
    // when it shows.
    QCOMPARE(form.lblNotConnectedString->isHidden(), notConnected.isEmpty());
    if (!notConnected.isEmpty())
        QCOMPARE(form.lblNotConnectedString->text(), notConnected);
    QCOMPARE(form.lblWrongPositionString->isHidden(), wrongPosition.isEmpty());
    if (!wrongPosition.isEmpty())
        QCOMPARE(form.lblWrongPositionString->text(), wrongPosition);
    QCOMPARE(!form.lblWarning->isHidden(), !calibrated);
    // A picture is shown in every row.
    QVERIFY(!mView->shownPicture().isNull());
    QVERIFY(!nextEnabled());
    // A wrong position is flagged only for a calibrated instrument off the projector dial.
    QCOMPARE(mDriver->isWrongPosition(), calibrated && dial != DialProjector);

    // Only calibrated rows are put right here, because an uncalibrated instrument would need a
    // calibration first.
    if (calibrated) {
        // Turning the dial makes the page ready without leaving it.
        QVERIFY(mLab->setDial(DialProjector));
        // QTRY is used because the page learns of the turn through the driver's reports.
        QTRY_VERIFY(!form.btnMeasure->isHidden() && form.btnMeasure->isEnabled());
        QVERIFY(form.lblWrongPositionString->isHidden());
    }
}

void tst_DisplayMeasureFlarePage::errorDuringTheReadings()
{
    showFlare();
    QSignalSpy done(mModel, &DisplayMeasureFlarePageModel::sgFlareMeasurementCompleted);
    QSignalSpy progress(mModel, &DisplayMeasureFlarePageModel::sgMeasureInProgress);
    // The third reading fails.
    connect(mModel, &DisplayMeasureFlarePageModel::sgMeasureInProgress, this, [this](int done) {
        // The argument is the count of readings already taken, so 2 means the third reading comes
        // next.
        if (done == 2)
            mLab->injectErrorCode(7, QStringLiteral("Measure"));
    });
    QTest::mouseClick(mView->form().btnMeasure, Qt::LeftButton);
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().at(0).toBool(), false);
    QCOMPARE(status(), QStringLiteral("Error encountered while taking flare measurements. Click Measure to "
                                      "re-take measurements."));
    // The two readings taken before the failure stay on the branch, but none of them reach the CxF
    // document.
    QCOMPARE(mBranch->flareMeasurements.size(), 2);
    QCOMPARE(flareColours(mBranch->getCxfIORef()), 0ul);
    QVERIFY(!mWizard->areas().fullScreenBackdrop->isVisible());
    // Next stays available after the failed run, while Measure waits for a new device state.
    QVERIFY(nextEnabled());
    QVERIFY(!mView->form().btnMeasure->isEnabled());
    WizardTestDriver::settle();
    // After settling, no second completion has arrived.
    QCOMPARE(done.count(), 1);

    // The next state change brings Measure back; a new run clears the readings and takes all five.
    disconnect(mModel, &DisplayMeasureFlarePageModel::sgMeasureInProgress, this, nullptr);
    // Turning the dial away and back produces the fresh device state that brings Measure back.
    QVERIFY(mLab->setDial(DialMeasure));
    QVERIFY(mLab->setDial(DialProjector));
    QTRY_VERIFY(mView->form().btnMeasure->isEnabled());
    // Clearing the spy makes first() below the new run's result.
    done.clear();
    QTest::mouseClick(mView->form().btnMeasure, Qt::LeftButton);
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().at(0).toBool(), true);
    QCOMPARE(mBranch->flareMeasurements.size(), 5);
    QCOMPARE(flareColours(mBranch->getCxfIORef()), 5ul);
}

void tst_DisplayMeasureFlarePage::escapeEndsTheReadings()
{
    showFlare();
    QSignalSpy done(mModel, &DisplayMeasureFlarePageModel::sgFlareMeasurementCompleted);
    // Counts the reading sets the driver delivers, including any answer to the reading that Escape
    // interrupted.
    QSignalSpy readings(mDriver, &BrondoDriver::sgMeasurementSetReceived);
    connect(mModel, &DisplayMeasureFlarePageModel::sgMeasureInProgress, this, [this](int taken) {
        // Pressed while the third reading is under way.
        if (taken == 2)
            QTimer::singleShot(0, mView, [this] { QTest::keyClick(mView, Qt::Key_Escape); });
    });
    QTest::mouseClick(mView->form().btnMeasure, Qt::LeftButton);
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().at(0).toBool(), false);
    // Escape ends measuring and fails the run with the same status as an instrument error.
    QVERIFY(!mModel->isMeasuring());
    QCOMPARE(status(), QStringLiteral("Error encountered while taking flare measurements. Click Measure to "
                                      "re-take measurements."));
    QVERIFY(!mWizard->areas().fullScreenBackdrop->isVisible());
    QCOMPARE(mBranch->flareMeasurements.size(), 2);
    QCOMPARE(flareColours(mBranch->getCxfIORef()), 0ul);
    // The reading under way when Escape came (answered or not) is the last one, and it is not kept.
    (void)QTest::qWaitFor([&readings] { return readings.count() >= 3; }, 3000);
    const int answered = int(readings.count());
    // No further set arrives within 300 ms, so no fourth reading was started after Escape.
    QVERIFY(!readings.wait(300));
    QVERIFY(answered <= 3);
    // Even if the third set did arrive, only two readings stay on the branch.
    QCOMPARE(mBranch->flareMeasurements.size(), 2);
    QCOMPARE(done.count(), 1);
    // Back and Next both work from here.
    QVERIFY(nextEnabled());
    // Back goes to the calibration page after the stopped run.
    QVERIFY(mWizard->back());
    QCOMPARE(mWizard->pageName(), CalibrationPage);
}

void tst_DisplayMeasureFlarePage::spaceBarWithoutInstrumentMeasuresNothing()
{
    // Unplugged before the page is shown, so Measure is not offered.
    mLab->unplug();
    QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
    showFlare();
    QSignalSpy measuring(mModel, &DisplayMeasureFlarePageModel::sgMeasuring);
    // The space bar is sent straight to the page. With no instrument, no measuring starts and no
    // readings are taken.
    QTest::keyClick(mView, Qt::Key_Space);
    WizardTestDriver::settle();
    QCOMPARE(measuring.count(), 0);
    QVERIFY(mBranch->flareMeasurements.isEmpty());
}

void tst_DisplayMeasureFlarePage::regainingFocusTestsTheInstrumentAgain()
{
    showFlare();
    QSignalSpy ready(mModel, &DisplayMeasureFlarePageModel::sgReady);
    // Focus moving from the page to its own button stays inside the application, so no instrument
    // check runs.
    emit qApp->focusChanged(mView, mView->form().btnMeasure);
    QCOMPARE(ready.count(), 0);
    // A null old widget stands for focus coming from outside the application. The page tests the
    // instrument once and emits sgReady.
    emit qApp->focusChanged(nullptr, mView->form().btnMeasure);
    QCOMPARE(ready.count(), 1);
    // After Back the page has been left and should stop following focus.
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    // Once left, the page no longer follows the application's focus.
    const int before = ready.count();
    emit qApp->focusChanged(nullptr, mView->form().btnMeasure);
    QCOMPARE(ready.count(), before);
}

void tst_DisplayMeasureFlarePage::leavingStopsListening_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("next") << true;
    QTest::newRow("back") << false;
}

void tst_DisplayMeasureFlarePage::leavingStopsListening()
{
    // Whether the page is left with Next or with Back.
    QFETCH(bool, forward);
    showFlare();
    QVERIFY(mModel->isListening());
    // Next is off until a run has completed, so the forward case measures first.
    if (forward) {
        QSignalSpy done(mModel, &DisplayMeasureFlarePageModel::sgFlareMeasurementCompleted);
        QTest::mouseClick(mView->form().btnMeasure, Qt::LeftButton);
        QVERIFY(done.wait(20000));
        QVERIFY(mWizard->next());
    } else {
        QVERIFY(mWizard->back());
    }
    WizardTestDriver::settle();
    QVERIFY(!mModel->isListening());
    // With listening stopped, an unplug must not reach the page.
    QSignalSpy notConnected(mModel, &DisplayMeasureFlarePageModel::sgNotConnected);
    mLab->unplug();
    QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
    WizardTestDriver::settle();
    QCOMPARE(notConnected.count(), 0);
}

void tst_DisplayMeasureFlarePage::skipRules_data()
{
    // Columns: the edition for the tree's utilities, whether flare correction is on, the monitor
    // type, and whether Next from calibration lands on the flare page.
    QTest::addColumn<int>("edition");
    QTest::addColumn<bool>("flareCorrection");
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<bool>("shown");

    // Under TandrelForge, flare correction alone decides, projector included. Under TandrelScreen,
    // a projector skips the page even with correction on.
    QTest::newRow("flare correction") << int(TandrelForge) << true << int(MONITOR_TYPE_LCD) << true;
    QTest::newRow("no flare correction") << int(TandrelForge) << false << int(MONITOR_TYPE_LCD) << false;
    QTest::newRow("projector") << int(TandrelForge) << true << int(MONITOR_TYPE_PROJECTOR) << true;
    QTest::newRow("edition 8, display") << int(TandrelScreen) << true << int(MONITOR_TYPE_LCD) << true;
    QTest::newRow("edition 8, projector")
        << int(TandrelScreen) << true << int(MONITOR_TYPE_PROJECTOR) << false;
}

void tst_DisplayMeasureFlarePage::skipRules()
{
    QFETCH(int, edition);
    QFETCH(bool, flareCorrection);
    QFETCH(int, monitorType);
    QFETCH(bool, shown);
    // The utilities live in this stack frame, and buildTree replaces the tree that init built with
    // one that uses them.
    EditionUtilities utilities{SolutionEnum(edition)};
    buildTree(&utilities);
    // These are set on the new branch before Next so that the skip decision reads them.
    mBranch->setFlareCorrection(flareCorrection);
    mBranch->monitorType = MonitorType(monitorType);
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), shown ? FlarePage : SavePage);
    // The tree is torn down here while utilities is still in scope.
    mWizard.reset();
}

// QTEST_MAIN creates the QApplication that the widgets, keys and focus signals need, and runs
// every slot.
QTEST_MAIN(tst_DisplayMeasureFlarePage)
#include "tst_DisplayMeasureFlarePage.moc"
