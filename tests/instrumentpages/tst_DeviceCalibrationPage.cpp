// The instrument-calibration page where users meet it: in a branch in the main window, driven through
// the frame's buttons, with the virtual lab as the instrument. Each state of the spectrophotometer and
// the colorimeters, calibration on the worker and its faults, and the page's life across showings.
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "CalibrationPageRig.h"
#include "CommandResponses.h"
#include "PrintCalibrationPageModel.h"
#include "PrinterBranchData.h"
#include "PrinterDialModel.h"
#include "Utilities.h"
#include "VarnholtDevice.h"
#include "WizardStepPaneFooter.h"
#include "WizardStepPaneHeader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// The page's instruction texts, compared word for word with lblInstructions. A change to the
// page's wording has to be made here too.
const char NotConnected[] = "Device is Not Connected. Please connect the device.";
const char ReadyToCalibrate[] = "Device is Connected. Press Calibrate button to calibrate.";
const char NotReadyToCalibrate[] = "Device is Connected, but not ready to calibrate. Please turn the "
                                   "instrument dial into the calibrate position.";
const char Calibrating[] = "Device is being calibrated ... Please wait.";
const char CalibratedWrongPosition[] =
    "Device is calibrated, but not ready to measure. Turn the device to the indicated position to proceed.";
const char CalibratedReady[] = "Device is calibrated and ready to measure. Click Next to proceed.";
const char ColorimeterReady[] = "Device is connected and ready to measure. Click Next to proceed.";
const char DiffuserNotInPlace[] =
    "Device is connected, but the ambient diffuser is not in place. Please rotate "
    "the diffuser over the lens and push down to lock it into place.";
const char DiffuserInTheWay[] =
    "Device is connected, but the ambient diffuser is in the wrong position. Please rotate the diffuser away "
    "from the lens.";
const char ProReady[] = "Device is ready to measure. Please click next to continue.";
const char ProNotCalibrated[] = "Device is connected but not calibrated. Place the device on the calibration "
                                "plate and press the calibrate button.";

// A driver whose calibration start is held until the test lets it go, as a slow instrument link would.
class HeldCalibrationDriver : public BrondoDriver
{
public:
    using BrondoDriver::BrondoDriver;

    // Marks the call as entered and then blocks on the gate, so a test can keep the page's
    // calibration start inside the driver and act while it hangs. The base call still runs once
    // the gate opens or 10 s pass.
    bool startDeviceCalibration(MeasurementDevice device) override
    {
        inCall = true;
        // Never held for ever, whatever the page does.
        gate.tryAcquire(1, 10000);
        // inCall turns false only after the base call returns, so a test waiting for !inCall knows
        // the calibration request has gone through the driver.
        const bool started = BrondoDriver::startDeviceCalibration(device);
        inCall = false;
        return started;
    }

    // Starts with no permits, so each call blocks until release() is called, by the test itself or
    // by its backstop timer.
    QSemaphore gate;
    // Atomic because it is set inside the page's calibration call and polled by the test.
    // calibrateOnAHeldDriver waits for it to turn true after the click, which can only happen if
    // the click returns while the call is still held.
    std::atomic<bool> inCall{false};
};

} // namespace

// Each test builds its own rig into mRig, and cleanup() releases it, so no lab, driver or page
// outlives a test.
class tst_DeviceCalibrationPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void spectrophotometerStates_data();
    void spectrophotometerStates();
    void colorimeterStates_data();
    void colorimeterStates();
    void printerCalibrationOnTheWorker();
    void calibrationAnsweredWithAnErrorCode();
    void unplugDuringCalibration();
    void leavingWhileCalibratingReleasesTheWaitCursor();
    void showingAgainFollowsTheInstrumentOnce();
    void hidingDoesNotWaitForTheWorker();
    void releasingTheTreeDoesNotWaitForTheWorker();
    void laptopModuleNeverShowsThePage();
    void checklistAndArrow_data();
    void checklistAndArrow();
    void notConnectedTwiceRedrawsOnce();

private:
    // On the page over a driver that holds the calibration start, Calibrate pressed: the worker is in
    // the driver's call. Null when that state is not reached.
    HeldCalibrationDriver* calibrateOnAHeldDriver();

    // Held here rather than on the stack, so a QVERIFY that returns early still leaves the rig for
    // cleanup(), and so calibrateOnAHeldDriver can hand back a driver the rig owns.
    std::unique_ptr<CalibrationPageRig> mRig;
};

// Returns null at the first step that fails, which the callers turn into a failed QVERIFY. The
// driver belongs to mRig, so the returned pointer is valid as long as the rig exists.
HeldCalibrationDriver* tst_DeviceCalibrationPage::calibrateOnAHeldDriver()
{
    auto* driver = new HeldCalibrationDriver(
        new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    mRig = std::make_unique<CalibrationPageRig>(DEVICE_TANDREL, driver);
    CalibrationPageRig& rig = *mRig;
    // The dial goes to the calibration position before the page is shown, so the page opens ready
    // to calibrate with Calibrate enabled.
    if (!rig.settleInstrument() || !rig.turnDial(DIAL_POSITION_CALIBRATION))
        return nullptr;
    rig.start(new TestStrategy(DEVICE_TANDREL, DIAL_POSITION_MEASURE));
    if (!rig.wizard().next())
        return nullptr;
    QTest::mouseClick(rig.view()->form().btnCalibrate, Qt::LeftButton);
    // After the click, the test waits up to 5 s for the held call to be entered.
    if (!QTest::qWaitFor([driver] { return driver->inCall.load(); }, 5000))
        return nullptr;
    return driver;
}

// Set once for the whole run, before any test reads or writes BrondoSettings.
void tst_DeviceCalibrationPage::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
}

// Rows switch IgnoreNoDevice on, so each test starts with it off.
void tst_DeviceCalibrationPage::init()
{
    BrondoSettings::getInstance()->setValue(QStringLiteral("IgnoreNoDevice"), false);
}

// The rig goes first, so its pages stop reacting before the setting is reset. Then every override
// cursor still stacked is popped, so the next test's cursor checks start from none.
void tst_DeviceCalibrationPage::cleanup()
{
    mRig.reset();
    BrondoSettings::getInstance()->setValue(QStringLiteral("IgnoreNoDevice"), false);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// plugged and calibrated describe the instrument before the page shows, dial is the position it is
// turned to, and exit is the one the strategy allows leaving at. shown tells whether the wizard
// stops on the page, and marks lists the connected, calibrated and positioned icons in that order.
// As the row names read, 1 is measure, 2 calibrate, 3 projector and 4 ambient. For example, dial
// 1, exit 1 and no calibration give NotReadyToCalibrate, a disabled Calibrate button and an arrow
// to the calibration position from below.
void tst_DeviceCalibrationPage::spectrophotometerStates_data()
{
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<int>("dial");
    QTest::addColumn<int>("exit");
    QTest::addColumn<bool>("ignoreNoDevice");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("calibrate");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QString>("arrow");

    const QStringList none{"pending", "pending", "pending"};
    const QStringList connected{"check", "pending", "pending"};
    const QStringList calibrated{"check", "check", "pending"};
    const QStringList all{"check", "check", "check"};
    QTest::newRow("not connected") << false << false << 2 << 1 << false << true << NotConnected << false
                                   << false << none << "";
    // The same unplugged instrument with IgnoreNoDevice set: the page still shows and says not
    // connected, but Next is enabled.
    QTest::newRow("not connected, no instrument allowed")
        << false << false << 2 << 1 << true << true << NotConnected << true << false << none << "";
    QTest::newRow("at the calibration position")
        << true << false << 2 << 1 << false << true << ReadyToCalibrate << false << true << connected << "";
    QTest::newRow("measure position, not calibrated")
        << true << false << 1 << 1 << false << true << NotReadyToCalibrate << false << false << connected
        << "ArrowCalibrateFromBelow";
    QTest::newRow("projector position, not calibrated")
        << true << false << 3 << 1 << false << true << NotReadyToCalibrate << false << false << connected
        << "ArrowCalibrateFromAbove";
    QTest::newRow("ambient position, not calibrated")
        << true << false << 4 << 1 << false << true << NotReadyToCalibrate << false << false << connected
        << "ArrowCalibrateFromAbove";
    // Calibrated at the calibration position is not ready to calibrate: it is asked to turn.
    QTest::newRow("calibrated, still at calibration")
        << true << true << 2 << 1 << false << true << CalibratedWrongPosition << false << false << calibrated
        << "ArrowEmissiveFromAbove";
    // Calibrated at measure with ambient as the exit, so the arrow points from below to the
    // ambient position.
    QTest::newRow("calibrated, ambient wanted")
        << true << true << 1 << 4 << false << true << CalibratedWrongPosition << false << false << calibrated
        << "ArrowAmbientFromBelow";
    QTest::newRow("calibrated, projector wanted from ambient")
        << true << true << 4 << 3 << false << true << CalibratedWrongPosition << false << false << calibrated
        << "ArrowProjectorFromAbove";
    QTest::newRow("calibrated, projector wanted from measure")
        << true << true << 1 << 3 << false << true << CalibratedWrongPosition << false << false << calibrated
        << "ArrowProjectorFromBelow";
    QTest::newRow("calibrated, measure wanted from projector")
        << true << true << 3 << 1 << false << true << CalibratedWrongPosition << false << false << calibrated
        << "ArrowEmissiveFromAbove";
    // A ready instrument makes the wizard pass over the page; the view was filled all the same.
    QTest::newRow("ready to measure")
        << true << true << 1 << 1 << false << false << CalibratedReady << true << false << all << "";
    QTest::newRow("ready for the projector")
        << true << true << 3 << 3 << false << false << CalibratedReady << true << false << all << "";
    QTest::newRow("ready for ambient light")
        << true << true << 4 << 4 << false << false << CalibratedReady << true << false << all << "";
}

// The order matters. The setting is stored before the rig builds the page. Calibration runs before
// the dial is turned, because calibrate() itself sets the calibration position. The instrument is
// unplugged last, so it could still be calibrated.
void tst_DeviceCalibrationPage::spectrophotometerStates()
{
    QFETCH(bool, plugged);
    QFETCH(bool, calibrated);
    QFETCH(int, dial);
    QFETCH(int, exit);
    QFETCH(bool, ignoreNoDevice);
    QFETCH(bool, shown);
    QFETCH(QString, message);
    QFETCH(bool, next);
    QFETCH(bool, calibrate);
    QFETCH(QStringList, marks);
    QFETCH(QString, arrow);

    BrondoSettings::getInstance()->setValue(QStringLiteral("IgnoreNoDevice"), ignoreNoDevice);
    mRig = std::make_unique<CalibrationPageRig>(DEVICE_TANDREL);
    CalibrationPageRig& rig = *mRig;
    QVERIFY(rig.settleInstrument());
    if (calibrated)
        QVERIFY(rig.calibrate());
    QVERIFY(rig.turnDial(dial));
    if (!plugged) {
        rig.lab().unplug();
        QVERIFY(rig.settleInstrument());
    }
    rig.start(new TestStrategy(DEVICE_TANDREL, DeviceDialPosition(exit)));
    // start() shows "Before"; only next() brings up the calibration page, or skips it.
    QCOMPARE(rig.wizard().pageName(), QStringLiteral("BeforePage"));
    QVERIFY(rig.wizard().next());

    QCOMPARE(rig.onCalibrationPage(), shown);
    QCOMPARE(rig.wizard().pageName(),
             shown ? QStringLiteral("DeviceCalibrationPage") : QStringLiteral("AfterPage"));
    // These view checks hold for the skipped rows too.
    const Ui_DeviceCalibrationPage& form = rig.view()->form();
    QCOMPARE(form.lblInstructions->text(), message);
    QCOMPARE(form.btnCalibrate->isEnabled(), calibrate);
    QCOMPARE(QStringList({rig.markOf(form.lblConnectedIcon), rig.markOf(form.lblCalibratedIcon),
                          rig.markOf(form.lblPositionedIcon)}),
             marks);
    QCOMPARE(rig.view()->arrowName(), arrow);
    // No state, whether shown or passed over, may leave a wait cursor behind.
    QVERIFY(!QApplication::overrideCursor());
    if (shown) {
        QCOMPARE(rig.wizard().footer()->nextButton()->isEnabled(), next);
        // Calibrate is the default button in exactly the rows where it is enabled.
        QCOMPARE(form.btnCalibrate->isDefault(), calibrate);
        QCOMPARE(rig.wizard().branchTitle(), QStringLiteral("Profile My Display"));
        QVERIFY(form.btnCalibrate->isVisible());
        QVERIFY(form.lblPositionedText->isVisible());
        // While the page shows, the model follows the driver's device notices; later tests check
        // that it stops after leaving.
        QVERIFY(rig.model()->isFollowingDevice());
    }
}

// diffuser 0 leaves the lab's dial untouched; any other value is set on the device's own
// instrument, and 4 is the value the driver must report as ambient mode. rows lists the visible
// checklist texts, which are compared for every device except DEVICE_Q9_PRO.
void tst_DeviceCalibrationPage::colorimeterStates_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<int>("diffuser");
    QTest::addColumn<int>("exit");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<bool>("ignoreNoDevice");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QStringList>("rows");

    // rows: the texts of the checklist rows the user sees.
    const QStringList connect{"Connect Device"};
    const QStringList connected{"Connected!"};
    // A plugged colorimeter with no diffuser demand is ready, so the wizard passes over the page.
    QTest::newRow("q9 Display connected") << int(DEVICE_Q9_DISPLAY) << true << 0 << 1 << false << false
                                          << false << ColorimeterReady << true << connected;
    QTest::newRow("q9 Display missing") << int(DEVICE_Q9_DISPLAY) << false << 0 << 1 << false << false << true
                                        << NotConnected << false << connect;
    QTest::newRow("q9 Display missing, no instrument allowed")
        << int(DEVICE_Q9_DISPLAY) << false << 0 << 1 << false << true << true << NotConnected << true
        << connect;
    QTest::newRow("q9d3 diffuser away") << int(DEVICE_Q9D3) << true << 1 << 1 << false << false << false
                                        << ColorimeterReady << true << connected;
    // The diffuser at 4 with exit 1 is in the way, so the page stays and Next is off.
    QTest::newRow("q9d3 diffuser in the way") << int(DEVICE_Q9D3) << true << 4 << 1 << false << false << true
                                              << DiffuserInTheWay << false << connect;
    // The reverse case: exit 4 wants the diffuser in place, but it sits at 1.
    QTest::newRow("q9d3 diffuser wanted") << int(DEVICE_Q9D3) << true << 1 << 4 << false << false << true
                                          << DiffuserNotInPlace << false << connect;
    QTest::newRow("q9d3 diffuser in place") << int(DEVICE_Q9D3) << true << 4 << 4 << false << false << false
                                            << ColorimeterReady << true << connected;
    QTest::newRow("q9d3 missing, no instrument allowed")
        << int(DEVICE_Q9D3) << false << 1 << 1 << false << true << true << NotConnected << true << connect;
    QTest::newRow("q9 Pro missing") << int(DEVICE_Q9_PRO) << false << 0 << 1 << false << false << true
                                    << NotConnected << false
                                    << QStringList{"Connect Device", "Calibrate Device"};
    // The q9 Pro is never passed without the instrument.
    QTest::newRow("q9 Pro missing, no instrument allowed")
        << int(DEVICE_Q9_PRO) << false << 0 << 1 << false << true << true << NotConnected << false
        << QStringList{"Connect Device", "Calibrate Device"};
    QTest::newRow("q9 Pro not calibrated")
        << int(DEVICE_Q9_PRO) << true << 0 << 1 << false << false << true << ProNotCalibrated << false
        << QStringList{"Connect Device", "Calibrate Device"};
    QTest::newRow("q9 Pro calibrated")
        << int(DEVICE_Q9_PRO) << true << 0 << 1 << true << false << false << ProReady << true
        << QStringList{"Connect Device", "Calibrate Device"};
}

void tst_DeviceCalibrationPage::colorimeterStates()
{
    QFETCH(int, device);
    QFETCH(bool, plugged);
    QFETCH(int, diffuser);
    QFETCH(int, exit);
    QFETCH(bool, calibrated);
    QFETCH(bool, ignoreNoDevice);
    QFETCH(bool, shown);
    QFETCH(QString, message);
    QFETCH(bool, next);
    QFETCH(QStringList, rows);

    BrondoSettings::getInstance()->setValue(QStringLiteral("IgnoreNoDevice"), ignoreNoDevice);
    const auto instrument = MeasurementDevice(device);
    const QString name = CalibrationPageRig::instrumentName(instrument);
    mRig = std::make_unique<CalibrationPageRig>(instrument);
    CalibrationPageRig& rig = *mRig;
    // The lab's spectrophotometer is taken out first, so only the device's own instrument is
    // plugged.
    rig.lab().unplug(VirtualLab::Spectrophotometer);
    // The diffuser is set before the instrument is plugged, so the driver first sees it already in
    // that position.
    if (diffuser)
        rig.lab().setDial(diffuser, name);
    if (plugged)
        rig.lab().plug(name);
    QVERIFY(rig.settleInstrument());
    // Waits (5 s by default) until the driver's ambient mode agrees with the diffuser, so the page
    // starts from the settled state.
    if (diffuser)
        QVERIFY(QTest::qWaitFor([&] {
            return rig.driver().isDeviceInAmbientMode(instrument) == (diffuser == DIAL_POSITION_AMBIENT);
        }));
    // Only DEVICE_Q9_PRO rows set calibrated; the calibration goes straight through the driver,
    // not through the page.
    if (calibrated) {
        QVERIFY(rig.driver().startDeviceCalibration(instrument));
        QVERIFY(QTest::qWaitFor([&] { return rig.driver().getCalibrationStatus(instrument) == 1; }));
    }
    rig.start(new TestStrategy(instrument, DeviceDialPosition(exit)));
    QVERIFY(rig.wizard().next());

    QCOMPARE(rig.onCalibrationPage(), shown);
    const Ui_DeviceCalibrationPage& form = rig.view()->form();
    QCOMPARE(form.lblInstructions->text(), message);
    if (shown) {
        QCOMPARE(rig.wizard().footer()->nextButton()->isEnabled(), next);
        QStringList seen;
        for (const QLabel* row : {form.lblConnectedText, form.lblCalibratedText, form.lblPositionedText}) {
            // Hidden rows are left out, so seen holds only what the user can read.
            if (row->isVisible())
                seen.append(row->text());
        }
        // The colorimeters have nothing to calibrate or turn by hand: no Calibrate button, no such rows.
        if (instrument == DEVICE_Q9_PRO) {
            // DEVICE_Q9_PRO shows two rows; their texts are not compared, only the icons.
            QCOMPARE(seen.size(), 2);
            QCOMPARE(rig.markOf(form.lblConnectedIcon),
                     plugged ? QStringLiteral("check") : QStringLiteral("pending"));
            QCOMPARE(rig.markOf(form.lblCalibratedIcon), QStringLiteral("pending"));
        } else {
            QCOMPARE(seen, rows);
            QVERIFY(!form.btnCalibrate->isVisible());
            // The colorimeter layout marks the instrument as found whenever it is plugged in, a diffuser in
            // the way included: it is connected, only Next waits.
            QCOMPARE(rig.markOf(form.lblConnectedIcon),
                     plugged ? QStringLiteral("check") : QStringLiteral("pending"));
        }
    }
    // The colorimeters calibrate themselves once found uncalibrated.
    if (plugged && instrument != DEVICE_Q9_PRO)
        QTRY_COMPARE(rig.lab().calibrationStatus(name), 1);
    // DEVICE_Q9_PRO, by contrast, stays uncalibrated when the test did not calibrate it.
    if (instrument == DEVICE_Q9_PRO && !calibrated)
        QCOMPARE(rig.lab().calibrationStatus(name), 0);
}

void tst_DeviceCalibrationPage::printerCalibrationOnTheWorker()
{
    mRig = std::make_unique<CalibrationPageRig>(DEVICE_TANDREL);
    CalibrationPageRig& rig = *mRig;
    QVERIFY(rig.settleInstrument());
    // A 400 ms calibration keeps the Calibrating state on screen long enough to check the cursor
    // and the buttons.
    rig.lab().setCalibrationTime(400);
    QVERIFY(rig.turnDial(DIAL_POSITION_MEASURE));
    PrinterBranchData printer;
    PrinterDialModel dialModel;
    rig.start(new PrintCalibrationPageModel(printer, false), &dialModel);
    QVERIFY(rig.wizard().next());
    QVERIFY(rig.onCalibrationPage());
    // The title comes from the printer strategy, not from the rig's own branch data.
    QCOMPARE(rig.wizard().branchTitle(), QStringLiteral("Profile My Printer"));
    const Ui_DeviceCalibrationPage& form = rig.view()->form();
    QCOMPARE(form.lblInstructions->text(), QString::fromLatin1(NotReadyToCalibrate));

    // The user turns the dial to calibrate and presses Calibrate.
    rig.lab().setDial(DIAL_POSITION_CALIBRATION);
    // The dial was turned in the lab alone, so the page has to notice the change itself; QTRY
    // polls until it does.
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(ReadyToCalibrate));
    QVERIFY(form.btnCalibrate->isEnabled());
    QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(Calibrating));
    // While the worker calibrates, the page puts up a wait cursor and disables both Next and
    // Calibrate.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(!rig.wizard().footer()->nextButton()->isEnabled());
    QVERIFY(!form.btnCalibrate->isEnabled());

    // Calibrated: one restore leaves no wait cursor behind, and the page asks for the measure position.
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(CalibratedWrongPosition));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(rig.view()->arrowName(), QStringLiteral("ArrowEmissiveFromAbove"));
    QCOMPARE(rig.markOf(form.lblCalibratedIcon), QStringLiteral("check"));

    rig.lab().setDial(DIAL_POSITION_MEASURE);
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(CalibratedReady));
    QCOMPARE(rig.markOf(form.lblPositionedIcon), QStringLiteral("check"));
    // Next passes once the instrument is calibrated and at the measure position, and leaving ends
    // the page's following of the device.
    QVERIFY(rig.wizard().next());
    QCOMPARE(rig.wizard().pageName(), QStringLiteral("AfterPage"));
    QVERIFY(!rig.model()->isFollowingDevice());
    QCOMPARE(rig.lab().calibrationStatus(), 1);
    // The page's strategy refers to the branch data of this test.
    mRig.reset();
}

void tst_DeviceCalibrationPage::calibrationAnsweredWithAnErrorCode()
{
    mRig = std::make_unique<CalibrationPageRig>(DEVICE_TANDREL);
    CalibrationPageRig& rig = *mRig;
    QVERIFY(rig.settleInstrument());
    QVERIFY(rig.turnDial(DIAL_POSITION_CALIBRATION));
    rig.start(new TestStrategy(DEVICE_TANDREL, DIAL_POSITION_MEASURE));
    QVERIFY(rig.wizard().next());
    const Ui_DeviceCalibrationPage& form = rig.view()->form();
    QCOMPARE(form.lblInstructions->text(), QString::fromLatin1(ReadyToCalibrate));

    // Created before the click, so the observer is registered when the instrument answers.
    CommandResponses answers(QStringLiteral("Calibrate"));
    // Only the first "Calibrate" gets the error; the second click is answered with
    // kZqDeviceSuccess, as the final list shows.
    rig.lab().injectErrorCode(kZqDeviceErrorMeasurementFailed, QStringLiteral("Calibrate"));
    QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
    // The instrument refuses; nothing changes on it, and the page stays ready for another try.
    QTRY_COMPARE(answers.codes(), QList<int>{kZqDeviceErrorMeasurementFailed});
    QTRY_VERIFY(form.btnCalibrate->isEnabled());
    QTRY_VERIFY(!QApplication::overrideCursor());
    // Expected to time out: the status must stay 0 for the whole 100 ms.
    QVERIFY(!QTest::qWaitFor([&] { return rig.lab().calibrationStatus() != 0; }, 100));
    QCOMPARE(form.lblInstructions->text(), QString::fromLatin1(ReadyToCalibrate));
    QVERIFY(!rig.wizard().footer()->nextButton()->isEnabled());

    QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(CalibratedWrongPosition));
    QCOMPARE(rig.lab().calibrationStatus(), 1);
    // Codes are kept in arrival order: the failure, then the success.
    QCOMPARE(answers.codes(), (QList<int>{kZqDeviceErrorMeasurementFailed, kZqDeviceSuccess}));
}

void tst_DeviceCalibrationPage::unplugDuringCalibration()
{
    mRig = std::make_unique<CalibrationPageRig>(DEVICE_TANDREL);
    CalibrationPageRig& rig = *mRig;
    QVERIFY(rig.settleInstrument());
    QVERIFY(rig.turnDial(DIAL_POSITION_CALIBRATION));
    // A 5 s calibration leaves time to unplug while the page still shows Calibrating.
    rig.lab().setCalibrationTime(5000);
    rig.start(new TestStrategy(DEVICE_TANDREL, DIAL_POSITION_MEASURE));
    QVERIFY(rig.wizard().next());
    const Ui_DeviceCalibrationPage& form = rig.view()->form();
    QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(Calibrating));
    QVERIFY(QApplication::overrideCursor());

    rig.lab().unplug();
    // Losing the instrument ends the calibrating state: the page falls back to NotConnected, drops
    // its wait cursor and resets the connected icon and the dial picture.
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(NotConnected));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!form.btnCalibrate->isEnabled());
    QCOMPARE(rig.markOf(form.lblConnectedIcon), QStringLiteral("pending"));
    QCOMPARE(rig.view()->dialPicture(), DeviceCalibrationPageView::DialPicture::NotConnected);

    // Back again, the page takes it up from the start.
    rig.lab().setCalibrationTime(1);
    // The calibration time is back to 1 ms, so the second calibration ends almost at once.
    rig.lab().plug();
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(ReadyToCalibrate));
    QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
    QTRY_COMPARE(form.lblInstructions->text(), QString::fromLatin1(CalibratedWrongPosition));
    QVERIFY(!QApplication::overrideCursor());
}

void tst_DeviceCalibrationPage::leavingWhileCalibratingReleasesTheWaitCursor()
{
    mRig = std::make_unique<CalibrationPageRig>(DEVICE_TANDREL);
    CalibrationPageRig& rig = *mRig;
    QVERIFY(rig.settleInstrument());
    QVERIFY(rig.turnDial(DIAL_POSITION_CALIBRATION));
    // The long calibration keeps the page in its calibrating state while the test sends notices.
    rig.lab().setCalibrationTime(5000);
    rig.start(new TestStrategy(DEVICE_TANDREL, DIAL_POSITION_MEASURE));
    QVERIFY(rig.wizard().next());
    QTest::mouseClick(rig.view()->form().btnCalibrate, Qt::LeftButton);
    QTRY_VERIFY(QApplication::overrideCursor());

    // Each notice while calibrating keeps exactly one wait cursor of the page's.
    for (int i = 0; i < 3; ++i)
        emit rig.driver().sgDeviceState();
    // Override cursors stack in QApplication, so one restore leaving none proves the click and the
    // three notices left a single cursor. Had each pushed its own, four would be stacked and three
    // would remain.
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
    // With its cursor gone, the next notice puts one up again, since the page is still
    // calibrating.
    emit rig.driver().sgDeviceState();
    QVERIFY(QApplication::overrideCursor());

    // Leaving the page takes its cursor down, and later notices are ignored.
    QVERIFY(rig.wizard().back());
    QCOMPARE(rig.wizard().pageName(), QStringLiteral("BeforePage"));
    QVERIFY(!QApplication::overrideCursor());
    // Notices after leaving do not bring it back.
    emit rig.driver().sgDeviceState();
    QVERIFY(!QApplication::overrideCursor());
}

void tst_DeviceCalibrationPage::showingAgainFollowsTheInstrumentOnce()
{
    mRig = std::make_unique<CalibrationPageRig>(DEVICE_TANDREL);
    CalibrationPageRig& rig = *mRig;
    QVERIFY(rig.settleInstrument());
    QVERIFY(rig.turnDial(DIAL_POSITION_CALIBRATION));
    rig.start(new TestStrategy(DEVICE_TANDREL, DIAL_POSITION_MEASURE));
    // Three showings, each by Back and then Next, must leave the model connected to the driver
    // only once. A single notice then gives one sgSetCalibrationParameters, where connecting at
    // each showing would give three.
    for (int showing = 0; showing < 3; ++showing) {
        if (showing > 0)
            QVERIFY(rig.wizard().back());
        QCOMPARE(rig.wizard().pageName(), QStringLiteral("BeforePage"));
        QVERIFY(rig.wizard().next());
        QVERIFY(rig.onCalibrationPage());
    }

    // The spy is made after the showings, so it counts only the notice below.
    QSignalSpy evaluations(rig.model(), &DeviceCalibrationPageModel::sgSetCalibrationParameters);
    emit rig.driver().sgDeviceState();
    QCOMPARE(evaluations.count(), 1);

    // Left: the page no longer follows the instrument.
    QVERIFY(rig.wizard().back());
    QCOMPARE(rig.wizard().pageName(), QStringLiteral("BeforePage"));
    evaluations.clear();
    emit rig.driver().sgDeviceState();
    QCOMPARE(evaluations.count(), 0);
    QVERIFY(!rig.model()->isFollowingDevice());
}

void tst_DeviceCalibrationPage::hidingDoesNotWaitForTheWorker()
{
    HeldCalibrationDriver* driver = calibrateOnAHeldDriver();
    QVERIFY(driver);
    CalibrationPageRig& rig = *mRig;

    // Should the page wait for the worker, this lets it go after a while instead of never.
    QTimer::singleShot(5000, driver, [driver] { driver->gate.release(); });
    // The backstop timer releases the gate at 5 s. A Back that waited for the worker would then
    // return late and fail the 2500 ms bound instead of blocking for the full 10 s. With the
    // driver as the timer's context, the timer is dropped if the driver goes.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(rig.wizard().back());
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QStringLiteral("Back took %1 ms").arg(clock.elapsed())));
    QCOMPARE(rig.wizard().pageName(), QStringLiteral("BeforePage"));
    // The worker is still inside the held call after Back, so the page left without finishing it.
    QVERIFY(driver->inCall.load());

    // The worker ends on its own and its calibration reaches the instrument.
    driver->gate.release();
    QTRY_VERIFY(!driver->inCall.load());
    QTRY_COMPARE(rig.lab().calibrationStatus(), 1);
    // Shown again, the page finds the calibrated instrument.
    QVERIFY(rig.wizard().next());
    // Shown again at the calibration position with measure as the exit, the now-calibrated
    // instrument gives CalibratedWrongPosition.
    QCOMPARE(rig.view()->form().lblInstructions->text(), QString::fromLatin1(CalibratedWrongPosition));
}

// A tree released while the calibration start still runs (Home, a replaced tree) leaves the worker to end
// and go on its own.
void tst_DeviceCalibrationPage::releasingTheTreeDoesNotWaitForTheWorker()
{
    HeldCalibrationDriver* driver = calibrateOnAHeldDriver();
    QVERIFY(driver);
    CalibrationPageRig& rig = *mRig;

    // The same backstop as in hidingDoesNotWaitForTheWorker.
    QTimer::singleShot(5000, driver, [driver] { driver->gate.release(); });
    QElapsedTimer clock;
    clock.start();
    // Destroys the pages while the worker is in the driver's call. The driver stays in the rig, so
    // the worker can still finish and calibrate the lab.
    rig.releaseWizard();
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QStringLiteral("Release took %1 ms").arg(clock.elapsed())));
    QVERIFY(driver->inCall.load());

    driver->gate.release();
    QTRY_VERIFY(!driver->inCall.load());
    QTRY_COMPARE(rig.lab().calibrationStatus(), 1);
}

void tst_DeviceCalibrationPage::laptopModuleNeverShowsThePage()
{
    mRig = std::make_unique<CalibrationPageRig>(DEVICE_TANDREL);
    CalibrationPageRig& rig = *mRig;
    QVERIFY(rig.settleInstrument());
    // Set before start(), so the page is built for the laptop module. It is then passed over
    // without evaluating the device.
    rig.data().deviceSupported = DeviceCalibrationPageModel::LAPTOP_CALIBRATION_MODULE;
    rig.start(new TestStrategy(DEVICE_TANDREL, DIAL_POSITION_MEASURE));
    // The spy is attached before next(), so any evaluation during the skip would be counted.
    QSignalSpy evaluations(rig.model(), &DeviceCalibrationPageModel::sgSetCalibrationParameters);
    QVERIFY(rig.wizard().next());
    QCOMPARE(rig.wizard().pageName(), QStringLiteral("AfterPage"));
    QCOMPARE(evaluations.count(), 0);
}

void tst_DeviceCalibrationPage::checklistAndArrow_data()
{
    using Dial = DeviceCalibrationPageView::DialPicture;
    // target 1 to 4 picks the wanted-position icon through the switch in checklistAndArrow
    // (reflective, calibrate, projector, ambient), and dial is a DialPicture value. For example,
    // "calibrate from measure" wants 2 with the Emissive dial and expects ArrowCalibrateFromBelow.
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("dial");
    QTest::addColumn<QString>("calibratedRow");
    QTest::addColumn<QString>("positionedRow");
    QTest::addColumn<QString>("arrow");

    QTest::newRow("ambient at ambient") << 4 << int(Dial::Ambient) << "Calibrated!"
                                        << "Correct Position!"
                                        << "";
    QTest::newRow("ambient from measure") << 4 << int(Dial::Emissive) << "Calibrated!"
                                          << "Position to Measure"
                                          << "ArrowAmbientFromBelow";
    QTest::newRow("calibrate at calibrate") << 2 << int(Dial::Calibrate) << "Calibrate Device"
                                            << "Position to Measure"
                                            << "";
    QTest::newRow("calibrate from ambient") << 2 << int(Dial::Ambient) << "Calibrate Device"
                                            << "Position to Measure"
                                            << "ArrowCalibrateFromAbove";
    QTest::newRow("calibrate from projector") << 2 << int(Dial::Projector) << "Calibrate Device"
                                              << "Position to Measure"
                                              << "ArrowCalibrateFromAbove";
    QTest::newRow("calibrate from measure") << 2 << int(Dial::Emissive) << "Calibrate Device"
                                            << "Position to Measure"
                                            << "ArrowCalibrateFromBelow";
    QTest::newRow("measure at measure") << 1 << int(Dial::Emissive) << "Calibrated!"
                                        << "Correct Position!"
                                        << "";
    QTest::newRow("measure from calibrate") << 1 << int(Dial::Calibrate) << "Calibrated!"
                                            << "Position to Measure"
                                            << "ArrowEmissiveFromAbove";
    QTest::newRow("projector at projector") << 3 << int(Dial::Projector) << "Calibrated!"
                                            << "Correct Position!"
                                            << "";
    QTest::newRow("projector from ambient") << 3 << int(Dial::Ambient) << "Calibrated!"
                                            << "Position to Measure"
                                            << "ArrowProjectorFromAbove";
    QTest::newRow("projector from calibrate") << 3 << int(Dial::Calibrate) << "Calibrated!"
                                              << "Position to Measure"
                                              << "ArrowProjectorFromBelow";
    QTest::newRow("projector from measure") << 3 << int(Dial::Emissive) << "Calibrated!"
                                            << "Position to Measure"
                                            << "ArrowProjectorFromBelow";
}

void tst_DeviceCalibrationPage::checklistAndArrow()
{
    using Dial = DeviceCalibrationPageView::DialPicture;
    QFETCH(int, target);
    QFETCH(int, dial);
    QFETCH(QString, calibratedRow);
    QFETCH(QString, positionedRow);
    QFETCH(QString, arrow);

    WizardTestDriver wizard;
    // The view stands alone on the wizard's regions, without a model or a driver, so only its icon
    // setters decide the checklist and the arrow.
    DeviceCalibrationPageView view(wizard.areas());
    switch (target) {
    case 1:
        view.setTargetIconReflective();
        break;
    case 2:
        view.setTargetIconCalibrate();
        break;
    case 3:
        view.setTargetIconProjector();
        break;
    // Any other target, which is 4 in the rows, is ambient.
    default:
        view.setTargetIconAmbient();
        break;
    }
    switch (Dial(dial)) {
    case Dial::Calibrate:
        view.setDeviceIconCalibrate();
        break;
    case Dial::Projector:
        view.setDeviceIconProjector();
        break;
    case Dial::Ambient:
        view.setDeviceIconAmbient();
        break;
    // Emissive, like any other picture not listed, falls back to the reflective dial icon.
    default:
        view.setDeviceIconReflective();
        break;
    }
    const Ui_DeviceCalibrationPage& form = view.form();
    // The connected row is never set here, so it reads "Connected!" in every row.
    QCOMPARE(form.lblConnectedText->text(), QStringLiteral("Connected!"));
    QCOMPARE(form.lblCalibratedText->text(), calibratedRow);
    QCOMPARE(form.lblPositionedText->text(), positionedRow);
    QCOMPARE(view.arrowName(), arrow);
    // The dial, the wanted position and the arrow make one picture of the dial's size.
    QCOMPARE(form.deviceConnectedIconContainer->pixmap().size(), form.deviceConnectedIconContainer->size());
}

void tst_DeviceCalibrationPage::notConnectedTwiceRedrawsOnce()
{
    WizardTestDriver wizard;
    DeviceCalibrationPageView view(wizard.areas());
    // A repeated connected call clears the target set in between. Then, with the view already not
    // connected, setting a target and repeating the not-connected call clears the target again and
    // adds exactly one to redrawCount.
    view.setDeviceConnectedIcon(true);
    view.setTargetIconCalibrate();
    view.setDeviceConnectedIcon(true);
    QCOMPARE(view.targetPicture(), DeviceCalibrationPageView::TargetPicture::None);
    view.setDeviceConnectedIcon(false);
    const int redraws = view.redrawCount();
    view.setTargetIconCalibrate();
    view.setDeviceConnectedIcon(false);
    // The target goes even though the dial picture stays; nothing is drawn again.
    QCOMPARE(view.targetPicture(), DeviceCalibrationPageView::TargetPicture::None);
    QCOMPARE(view.redrawCount(), redraws + 1);
    QCOMPARE(view.form().lblConnectedText->text(), QStringLiteral("Connect Device"));
}

// In a widget test, QTEST_MAIN builds a QApplication, which the views and the override cursors
// need.
QTEST_MAIN(tst_DeviceCalibrationPage)
#include "tst_DeviceCalibrationPage.moc"
