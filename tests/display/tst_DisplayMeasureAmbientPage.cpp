// The room-light page as the user meets it: after the instrument's calibration in the display branch's
// tree in the main window, the virtual lab's spectrophotometer with its diffuser over the optics reading
// the lab's room light. Lux turned into the target luminance, the instrument's states, errors, a result
// kept across visits, and no listening once the page is left.
#include "LabInstrument.h"
#include "PageTreeFixture.h"

#include "BaseWizardPageModel.h"
#include "BrondoDriver.h"
#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "DisplayDialModel.h"
#include "DisplayMeasureAmbientPageModel.h"
#include "DisplayMeasureAmbientPageView.h"
#include "FileUtility.h"
#include "MeasurementLogger.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Object names that mWizard->pageName() reports. The page under test gets AmbientPage from init,
// and the pages before and after it get the other two through startPageTree.
const QString CalibrationPage = QStringLiteral("CalibrateTandrelStandIn");
const QString AmbientPage = QStringLiteral("DisplayMeasureAmbientPage");
const QString PlacementPage = QStringLiteral("PlaceStandIn");

// Positions for VirtualLab::setDial, passed as ints in the data tables. In these tests DialAmbient
// puts the driver in ambient mode, DialCalibration is set before a calibration is started, and the
// other two count as the wrong position for this page.
enum Dial
{
    DialMeasure = 1,
    DialCalibration = 2,
    DialProjector = 3,
    DialAmbient = 4
};

// Reads the whole text log that the page's MeasurementLogger writes. A missing or unreadable file
// gives an empty array, so a size taken before a test still works as the offset of whatever the
// test appends.
QByteArray measurementLog()
{
    QFile file(FileUtility::getInstance()->getLoggerPath() + QStringLiteral("/MeasuredPatchesLogger.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each slot runs on a fresh calibrated instrument and page tree built by init and torn down by
// cleanup, so no state carries from one slot to the next.
class tst_DisplayMeasureAmbientPage : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after every test slot, and once for each data row of a
    // data-driven slot.
    void init();
    void cleanup();

    void luxGivesTheTargetLuminance_data();
    void luxGivesTheTargetLuminance();
    void instrumentState_data();
    void instrumentState();
    void turningTheDiffuserAwayKeepsTheResult();
    void measurementErrorShowsNotConnected();
    void refusedStartEndsMeasuring();
    void roomLightInfoShowsWhenTheLuminanceFollowsTheRoom();
    void fixedLuminanceShowsTheLevelOnly();
    void comingBackShowsTheEarlierResult();
    void regainingFocusTestsTheInstrumentAgain();
    void leavingStopsListening_data();
    void leavingStopsListening();
    void skipRules_data();
    void skipRules();

private:
    void showAmbient();
    // Returns false without clicking when Measure is hidden or disabled. Otherwise it clicks
    // Measure and waits up to 10 s for the model to stop measuring, which also passes at once if
    // the click never started a measurement.
    bool measure();
    // Plugs the instrument in and calibrates it; true when it is calibrated.
    bool plugInCalibrated();
    bool nextEnabled() const { return ::nextEnabled(*mWizard); }
    // The page's status text, which holds the result, the not-connected message or nothing.
    QString status() const { return mView->form().lblMeasureButtonLabel->text(); }

    // Owns the virtual lab and the driver. mLab and mDriver borrow from it, and cleanup clears
    // them before it is reset.
    std::unique_ptr<LabInstrument> mInstrument;
    VirtualLab* mLab = nullptr;
    BrondoDriver* mDriver = nullptr;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<DisplayDialModel> mDial;
    std::unique_ptr<WizardTestDriver> mWizard;
    // Set by the factory lambda in init when the tree builds the page. Cleanup clears them once
    // the wizard has been reset.
    DisplayMeasureAmbientPageModel* mModel = nullptr;
    DisplayMeasureAmbientPageView* mView = nullptr;
};

void tst_DisplayMeasureAmbientPage::init()
{
    // The lab starts calibrated with the diffuser dial at ambient. The driver is given time to
    // report ambient mode before the tree is built, so the page finds a ready instrument when it
    // is first shown.
    mInstrument = std::make_unique<LabInstrument>();
    mLab = mInstrument->lab.get();
    mDriver = mInstrument->driver.get();
    QVERIFY(mInstrument->calibrate());
    QVERIFY(mLab->setDial(DialAmbient));
    QTRY_VERIFY(mDriver->isDeviceInAmbientMode(DEVICE_TANDREL));

    // The branch takes the default preset and a luminance that follows the room rather than a
    // manual one, which is the case where the page is shown. It is set up for the first monitor
    // with the lab's instrument selected.
    mBranch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    mBranch->setManualLuminance(false);
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceName = QStringLiteral("Lab LCD");
    mBranch->selected = true;
    // The dial model works from the branch, so it is created only after the branch is filled in.
    mDial = std::make_unique<DisplayDialModel>(*mBranch);

    mWizard = std::make_unique<WizardTestDriver>();
    // Builds a calibration page, the page under test and a placement page, in that order. The
    // lambda runs when the tree makes the page and records the model and view for the slots.
    startPageTree(*mWizard, *mBranch, {QStringLiteral("Calibrate Tandrel"), CalibrationPage},
                  [&](BaseWizardPageModel* common, BaseWizardPageComponentAreas& areas) -> PageUnderTest {
                      mModel = new DisplayMeasureAmbientPageModel(
                          *mBranch, *mDriver, BrondoSettings::getInstance(), *mDial,
                          MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")));
                      mView = new DisplayMeasureAmbientPageView(common, mModel, areas);
                      mView->setObjectName(AmbientPage);
                      return {mModel, mView};
                  },
                  {QStringLiteral("Place"), PlacementPage});
    // Every slot starts on the calibration page and reaches the ambient page with Next, so the
    // skip rules and the page-shown handling run each time.
    QCOMPARE(mWizard->pageName(), CalibrationPage);
}

void tst_DisplayMeasureAmbientPage::cleanup()
{
    // The wizard is reset first because the page model holds references to the branch, the dial
    // model and the driver, which must outlive it.
    mWizard.reset();
    mModel = nullptr;
    mView = nullptr;
    mDial.reset();
    mBranch.reset();
    mLab = nullptr;
    mDriver = nullptr;
    mInstrument.reset();
}

void tst_DisplayMeasureAmbientPage::showAmbient()
{
    // settle lets queued work from the page change run before the page name is checked.
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), AmbientPage);
}

bool tst_DisplayMeasureAmbientPage::measure()
{
    QPushButton* button = mView->form().btnMeasure;
    if (!button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return QTest::qWaitFor([this] { return !mModel->isMeasuring(); }, 10000);
}

bool tst_DisplayMeasureAmbientPage::plugInCalibrated()
{
    // Each step short-circuits. A failed dial turn, a connection that does not appear within 5 s
    // or a refused start returns false without waiting for the calibration.
    mLab->plug();
    if (!mLab->setDial(DialCalibration) ||
        !QTest::qWaitFor([this] { return mDriver->isDeviceConnected(DEVICE_TANDREL); }, 5000) ||
        !mDriver->startDeviceCalibration(DEVICE_TANDREL))
        return false;
    // Calibration status 1 is what these tests treat as calibrated; instrumentState compares the
    // status with calibrated ? 1 : 0.
    return QTest::qWaitFor([this] { return mDriver->getCalibrationStatus(DEVICE_TANDREL) == 1; }, 5000);
}

void tst_DisplayMeasureAmbientPage::luxGivesTheTargetLuminance_data()
{
    // Columns: the room light in lux, the expected target in cd/m2, and a piece of text the status
    // must contain. For the first row, 0.12 x 500 + 25 = 85.
    QTest::addColumn<double>("lux");
    QTest::addColumn<double>("target");
    QTest::addColumn<QString>("message");

    // The spectrophotometer: 0.12 x lux + 25, held between 80 and 300 cd/m2.
    QTest::newRow("500 lux") << 500.0 << 85.0
                             << QStringLiteral("Your room's current ambient light level is 500 lux\nBased on "
                                               "this measurement, your display's luminance will be set to 85 "
                                               "cd/m\u00B2.");
    // 0.12 x 1000 + 25 = 145, which is inside the range and is kept.
    QTest::newRow("1000 lux") << 1000.0 << 145.0 << QStringLiteral("will be set to 145 cd/m\u00B2.");
    // 0.12 x 300 + 25 = 61 is under 80, so the target is raised to 80 and the status warns that
    // the reading was very low.
    QTest::newRow("300 lux, very low")
        << 300.0 << 80.0 << QStringLiteral("The ambient measurement taken was very low.");
    // 0.12 x 2300 + 25 = 301 is over 300, so the target is cut to 300 and the status gives the
    // very-high warning.
    QTest::newRow("2300 lux, very high")
        << 2300.0 << 300.0 << QStringLiteral("The ambient measurement taken was very high.");
    // 0 lux gives 25, which is raised to 80. This row only checks that the lux figure is reported.
    QTest::newRow("dark room") << 0.0 << 80.0 << QStringLiteral("level is 0 lux.");
}

void tst_DisplayMeasureAmbientPage::luxGivesTheTargetLuminance()
{
    QFETCH(double, lux);
    QFETCH(double, target);
    QFETCH(QString, message);
    // The room light is set before the page is shown, so the first reading returns it.
    mLab->setRoomLight(lux, 5000.0);
    // The log is read before measuring so that only the lines this run adds are checked below.
    const QByteArray logBefore = measurementLog();
    showAmbient();
    // Next stays off until the page has a result.
    QVERIFY(!nextEnabled());
    QVERIFY(measure());

    // The reading is written into the branch: the measured flag, the lux within 0.01, and the
    // derived target, whose value is printed if it is off.
    QVERIFY(mBranch->ambientMeasured);
    QVERIFY(qAbs(mBranch->ambientLux - lux) < 0.01);
    QVERIFY2(qAbs(mBranch->targetLuminance() - target) < 0.01,
             qPrintable(QString::number(mBranch->targetLuminance())));
    QVERIFY2(status().contains(message), qPrintable(status()));
    QVERIFY(nextEnabled());
    QVERIFY(mView->form().btnMeasure->isEnabled());
    // The page's picture switches to the measured one, compared by pixmap cache key.
    QCOMPARE(mView->shownPicture().cacheKey(), mView->measuredPicture().cacheKey());
    // Every result is written to the measurement log.
    const QByteArray added = measurementLog().mid(logBefore.size());
    QVERIFY(added.contains("Monitor Ambient Measurement \n"));
    // The logged level is the target figure, for example "Ambient Level: 85" for 500 lux.
    QVERIFY(added.contains("Ambient Level: " + QByteArray::number(target)));

    // Leaving forward keeps the target that the placement page goes on with.
    QVERIFY(mWizard->next());
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(qAbs(mBranch->targetLuminance() - target) < 0.01);
}

void tst_DisplayMeasureAmbientPage::instrumentState_data()
{
    // Columns: the dial position, whether the lab is plugged in, whether the driver is calibrated,
    // the expected status text, whether the diffuser warning shows, and whether Measure is
    // enabled.
    QTest::addColumn<int>("dial");
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<bool>("diffuserLabel");
    QTest::addColumn<bool>("measureEnabled");

    // A missing or uncalibrated instrument puts this message in the status. Out of position, the
    // status stays empty and the diffuser label explains the problem instead.
    const QString notConnected = QStringLiteral("\nTandrel Screen not connected. Please connect now.\n");
    QTest::newRow("ready") << int(DialAmbient) << true << true << QString() << false << true;
    QTest::newRow("wrong position") << int(DialMeasure) << true << true << QString() << true << false;
    QTest::newRow("projector position") << int(DialProjector) << true << true << QString() << true << false;
    // Both not-connected rows use DialAmbient, so the diffuser label never shows alongside the
    // connect message.
    QTest::newRow("not connected") << int(DialAmbient) << false << false << notConnected << false << false;
    QTest::newRow("not calibrated") << int(DialAmbient) << true << false << notConnected << false << false;
}

void tst_DisplayMeasureAmbientPage::instrumentState()
{
    QFETCH(int, dial);
    QFETCH(bool, plugged);
    QFETCH(bool, calibrated);
    QFETCH(QString, statusText);
    QFETCH(bool, diffuserLabel);
    QFETCH(bool, measureEnabled);
    QVERIFY(mLab->setDial(dial));
    if (!calibrated) {
        // Unplugged, the instrument forgets its calibration.
        mLab->unplug();
        QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
        // Plugging back in gives a connected but uncalibrated instrument, which is the "not
        // calibrated" row.
        if (plugged)
            mLab->plug();
    }
    // The driver must reach the row's state before the page is shown, so the page reads that state
    // on show rather than through a later change.
    QTRY_COMPARE(mDriver->isDeviceConnected(DEVICE_TANDREL), plugged);
    QTRY_COMPARE(mDriver->getCalibrationStatus(DEVICE_TANDREL), calibrated ? 1 : 0);
    // Ambient mode needs both a connection and the ambient dial position.
    QTRY_COMPARE(mDriver->isDeviceInAmbientMode(DEVICE_TANDREL), plugged && dial == DialAmbient);
    showAmbient();

    const Ui_DisplayMeasureAmbientPage& form = mView->form();
    QCOMPARE(status(), statusText);
    // isHidden reflects the label's own shown or hidden state regardless of its parents, unlike
    // isVisible.
    QCOMPARE(!form.lblDiffuserOutOfPosition->isHidden(), diffuserLabel);
    QCOMPARE(form.btnMeasure->isEnabled(), measureEnabled);
    // The warning label shows exactly in the uncalibrated rows.
    QCOMPARE(!form.lblWarning->isHidden(), !calibrated);
    // No row has measured yet, so Next is off in every row.
    QVERIFY(!nextEnabled());
    // The driver flags a wrong position only for a calibrated instrument off the ambient dial,
    // which means only the two wrong-position rows.
    QCOMPARE(mDriver->isWrongPosition(), calibrated && dial != DialAmbient);

    // Putting things right makes the page ready without leaving it; a plugged-in instrument is
    // calibrated first.
    if (!calibrated)
        QVERIFY(plugInCalibrated());
    // plugInCalibrated leaves the dial at calibration, so the dial is turned to ambient afterwards
    // in every row.
    QVERIFY(mLab->setDial(DialAmbient));
    // QTRY is used because the page learns of the change through the driver's reports.
    QTRY_VERIFY(form.btnMeasure->isEnabled());
    QVERIFY(form.lblDiffuserOutOfPosition->isHidden());
    QCOMPARE(mWizard->pageName(), AmbientPage);
}

void tst_DisplayMeasureAmbientPage::turningTheDiffuserAwayKeepsTheResult()
{
    // 500 lux gives the 85 cd/m2 checked below.
    mLab->setRoomLight(500.0, 5000.0);
    showAmbient();
    QVERIFY(measure());
    // Turning to the display position takes the instrument out of ambient mode.
    QVERIFY(mLab->setDial(DialMeasure));
    QTRY_VERIFY(!mView->form().btnMeasure->isEnabled());
    // The result stands and Next still goes on; Measure waits for the diffuser.
    QVERIFY(nextEnabled());
    QVERIFY(status().contains(QStringLiteral("85 cd/m")));
    QVERIFY(qAbs(mBranch->targetLuminance() - 85.0) < 0.01);
    QVERIFY(mLab->setDial(DialAmbient));
    QTRY_VERIFY(mView->form().btnMeasure->isEnabled());
}

void tst_DisplayMeasureAmbientPage::measurementErrorShowsNotConnected()
{
    showAmbient();
    // Arms the lab to fail the next Measure with error code 7. measure() still returns true
    // because measuring ends, and the page then shows the not-connected state.
    mLab->injectErrorCode(7, QStringLiteral("Measure"));
    QVERIFY(measure());
    QVERIFY(!mBranch->ambientMeasured);
    QCOMPARE(status(), QStringLiteral("\nTandrel Screen not connected. Please connect now.\n"));
    QVERIFY(!nextEnabled());
    QVERIFY(!mView->form().btnMeasure->isEnabled());
    // The next device state brings the ready state back; the next measurement succeeds.
    QVERIFY(mLab->setDial(DialMeasure));
    QVERIFY(mLab->setDial(DialAmbient));
    QTRY_VERIFY(mView->form().btnMeasure->isEnabled());
    QVERIFY(measure());
    QVERIFY(mBranch->ambientMeasured);
    QVERIFY(nextEnabled());
}

void tst_DisplayMeasureAmbientPage::refusedStartEndsMeasuring()
{
    showAmbient();
    // Counts the starts of measuring: exactly one is expected, for the refused press.
    QSignalSpy measuring(mModel, &DisplayMeasureAmbientPageModel::sgMeasuring);
    {
        // The instrument goes and its word of it is lost: Measure still looks available, and the page
        // learns of it only when the reading is refused.
        const std::shared_ptr<void> lostReports = mInstrument->loseStateReports();
        // While lostReports is held, the unplug's state reports do not reach the page, which is
        // why Measure still looks available. The handle is released at the end of the block, after
        // the click.
        mLab->unplug();
        QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
        QVERIFY(mView->form().btnMeasure->isVisible());
        QVERIFY(mView->form().btnMeasure->isEnabled());
        // Pressed without moving the focus: focus coming to the application would test the instrument.
        mView->form().btnMeasure->click();
    }
    // There is one sgMeasuring for the press, and the model is no longer measuring: the refused
    // start ended the measurement rather than leaving the page waiting.
    QCOMPARE(measuring.count(), 1);
    QVERIFY(!mModel->isMeasuring());
    QCOMPARE(status(), QStringLiteral("\nTandrel Screen not connected. Please connect now.\n"));
    QVERIFY(!mView->form().btnMeasure->isEnabled());
    QVERIFY(!mBranch->ambientMeasured);
    // Back works, and the page measures again once the instrument is back.
    QVERIFY(plugInCalibrated());
    QVERIFY(mLab->setDial(DialAmbient));
    QTRY_VERIFY(mView->form().btnMeasure->isEnabled());
    QVERIFY(measure());
    QVERIFY(mBranch->ambientMeasured);
    QVERIFY(nextEnabled());
    // Back still goes to the calibration page after a result.
    QVERIFY(mWizard->back());
    QCOMPARE(mWizard->pageName(), CalibrationPage);
}

void tst_DisplayMeasureAmbientPage::roomLightInfoShowsWhenTheLuminanceFollowsTheRoom()
{
    showAmbient();
    const Ui_DisplayMeasureAmbientPage& form = mView->form();
    // With the luminance following the room, as set in init, the info text shows.
    QVERIFY(form.lblInfoDisplay->isVisible());
    QCOMPARE(form.lblInfoDisplay->text(),
             QStringLiteral("Tandrel requires a measurement of your room's current ambient light level."));
    QVERIFY(form.lblClickDisplay->text().startsWith(
        QStringLiteral("Place your Tandrel on your work surface under the lighting conditions")));
    // A fixed luminance needs no room light to decide it.
    emit mModel->sgManualLuminance(true);
    QVERIFY(!form.lblInfoDisplay->isVisible());
    emit mModel->sgManualLuminance(false);
    QVERIFY(form.lblInfoDisplay->isVisible());
}

void tst_DisplayMeasureAmbientPage::fixedLuminanceShowsTheLevelOnly()
{
    // Edition 3 hides the page for a fixed luminance; reached all the same it measures without a target.
    mBranch->setManualLuminance(true);
    mBranch->setTargetLuminance(120.0);
    // shouldShowPage(PageNext) decides whether Next lands on the page. It is false here, so the
    // model is driven directly below instead of through the wizard.
    QVERIFY(!mModel->shouldShowPage(PageNext));
    mLab->setRoomLight(500.0, 5000.0);
    // qOverload picks the double overload of sgAmbientLevel.
    QSignalSpy level(mModel, qOverload<double>(&DisplayMeasureAmbientPageModel::sgAmbientLevel));
    mModel->onPageShown(PageNext);
    // onPageShown comes first so that the model is listening when the measurement is requested.
    mModel->onMeasureClicked();
    // QTRY is used because the reading arrives later, from the driver.
    QTRY_COMPARE(level.count(), 1);
    QVERIFY(qAbs(level.first().at(0).toDouble() - 500.0) < 0.01);
    // The target keeps the fixed 120 after a 500 lux reading, which would otherwise give 85.
    QCOMPARE(mBranch->targetLuminance(), 120.0);
    // The model was started by hand, so it is stopped by hand; no wizard navigation will stop it
    // here.
    mModel->stopListening();
}

void tst_DisplayMeasureAmbientPage::comingBackShowsTheEarlierResult()
{
    // 1000 lux gives a 145 cd/m2 target.
    mLab->setRoomLight(1000.0, 5000.0);
    showAmbient();
    QVERIFY(measure());
    // Goes forward to placement and back again, to check that the shown result survives the visit.
    QVERIFY(mWizard->next());
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(mWizard->back());
    QCOMPARE(mWizard->pageName(), AmbientPage);
    // At once, without measuring again.
    QVERIFY(nextEnabled());
    QVERIFY(status().contains(QStringLiteral("1000 lux")));
    QVERIFY(status().contains(QStringLiteral("145 cd/m")));
}

void tst_DisplayMeasureAmbientPage::regainingFocusTestsTheInstrumentAgain()
{
    showAmbient();
    QSignalSpy ready(mModel, &DisplayMeasureAmbientPageModel::sgReady);
    // Focus moving inside the application is no return to it.
    emit qApp->focusChanged(mView, mView->form().btnMeasure);
    QCOMPARE(ready.count(), 0);
    // A null old widget stands for focus coming from outside the application. The page then tests
    // the instrument once and emits sgReady.
    emit qApp->focusChanged(nullptr, mView->form().btnMeasure);
    QCOMPARE(ready.count(), 1);
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    // Once left, the page no longer follows the application's focus.
    const int before = ready.count();
    emit qApp->focusChanged(nullptr, mView->form().btnMeasure);
    QCOMPARE(ready.count(), before);
}

void tst_DisplayMeasureAmbientPage::leavingStopsListening_data()
{
    // Which way the page is left.
    QTest::addColumn<QString>("way");
    QTest::newRow("next") << QStringLiteral("next");
    QTest::newRow("back") << QStringLiteral("back");
}

void tst_DisplayMeasureAmbientPage::leavingStopsListening()
{
    QFETCH(QString, way);
    mLab->setRoomLight(500.0, 5000.0);
    showAmbient();
    // A finished measurement comes first, so Next is available and the model is known to be
    // listening.
    QVERIFY(measure());
    QVERIFY(mModel->isListening());
    if (way == QLatin1String("next"))
        QVERIFY(mWizard->next());
    else
        QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    QVERIFY(!mModel->isListening());
    // The view is hidden once the page is left.
    QVERIFY(mView->isHidden());
    // The instrument's changes no longer reach the page: nothing is shown or logged.
    QSignalSpy notConnected(mModel, &DisplayMeasureAmbientPageModel::sgNotConnected);
    const QByteArray logBefore = measurementLog();
    // If the model were still listening, the unplug would show the not-connected state and could
    // write to the log.
    mLab->unplug();
    QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
    WizardTestDriver::settle();
    QCOMPARE(notConnected.count(), 0);
    QCOMPARE(measurementLog().size(), logBefore.size());
}

void tst_DisplayMeasureAmbientPage::skipRules_data()
{
    // Columns: whether the luminance is fixed, the branch's monitor type, and whether Next from
    // calibration lands on the ambient page.
    QTest::addColumn<bool>("fixedLuminance");
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<bool>("shown");

    // Only a room-following luminance on a plain LCD or laptop shows the page. A fixed luminance,
    // the _PELLAN types and a projector all go straight to placement.
    QTest::newRow("from ambient light, LCD") << false << int(MONITOR_TYPE_LCD) << true;
    QTest::newRow("from ambient light, laptop") << false << int(MONITOR_TYPE_LAPTOP) << true;
    QTest::newRow("fixed luminance") << true << int(MONITOR_TYPE_LCD) << false;
    QTest::newRow("OEM display") << false << int(MONITOR_TYPE_LCD_PELLAN) << false;
    QTest::newRow("OEM laptop") << false << int(MONITOR_TYPE_LAPTOP_PELLAN) << false;
    QTest::newRow("projector") << false << int(MONITOR_TYPE_PROJECTOR) << false;
}

void tst_DisplayMeasureAmbientPage::skipRules()
{
    QFETCH(bool, fixedLuminance);
    QFETCH(int, monitorType);
    QFETCH(bool, shown);
    // These are set while on the calibration page, before Next, so the tree's skip decision reads
    // them.
    mBranch->setManualLuminance(fixedLuminance);
    mBranch->monitorType = MonitorType(monitorType);
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    // A skipped page means Next goes one page further, to placement.
    QCOMPARE(mWizard->pageName(), shown ? AmbientPage : PlacementPage);
}

// QTEST_MAIN creates the QApplication that the widgets and focus signals need, and runs every
// slot.
QTEST_MAIN(tst_DisplayMeasureAmbientPage)
#include "tst_DisplayMeasureAmbientPage.moc"
