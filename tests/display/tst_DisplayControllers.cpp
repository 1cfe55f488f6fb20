// Automatic display control below the page: the library adapter's status table, and the DDC controller
// with its worker on the virtual lab's DDC/CI monitor, measured by the lab's instrument through the
// program's driver while the test's window paints the patches the library asks for.
#include "LabInstrument.h"

#include "BrondoMeasureThread.h"
#include "CalTargetDisplayBrondo.h"
#include "ColorTransform.h"
#include "DisplayBranchData.h"
#include "MonitorInfo.h"
#include "QuentarDDCCalibratorThread.h"
#include "QuentarDDCWrapper.h"
#include "QuentarDisplayController.h"

#include <QSignalSpy>
#include <QtTest>

#include <QSemaphore>

#include <atomic>
#include <cmath>
#include <memory>

namespace {
// Builds the one DDC monitor every lab test runs on. refuseWrites makes it reject control writes.
// Its white (0.2950, 0.3100), luminance 300, contrast 75 and gains 100/94/98 are all away from the
// D65/120 target, so a successful run has to move them.
DisplayDescription ddcMonitor(bool refuseWrites = false)
{
    DisplayDescription display;
    display.ddc = true;
    display.refuseWrites = refuseWrites;
    display.white = QPointF(0.2950, 0.3100);
    display.luminance = 300.0;
    display.contrast = 75.0;
    display.gains = {100.0, 94.0, 98.0};
    return display;
}

// Counts the library calls and answers with fixed codes; registration is refused when asked to.
class ScriptedWrapper : public IQuentarDDCWrapper
{
public:
    // Each call increments inits. The tests compare that count with 1 or 2 to see how often a
    // controller registered with the library.
    bool quentarDDCInit(CalTargetDisplayBrondo*, BrondoDDCCalibratorThread*) override
    {
        ++inits;
        return acceptInit;
    }
    // Keeps the third argument, the target luminance, for targetWhiteAndLuminanceReachTheLibrary
    // to compare: 120 for the D65 row and -1 for native luminance.
    int quentarDoPrecalibration(int, int, float l, float, float) override
    {
        luminance = l;
        return precal;
    }
    // Keeps the target white chromaticity passed in: about 0.3127 for D65 and -1 for native white.
    int quentarDiscoverMonitor(int, int, float x, float y) override
    {
        whiteX = x;
        whiteY = y;
        return discover;
    }
    // The check and the support query both answer with check. Setting check to 3 is what makes
    // initializeController return false in uncontrollableMonitorIsNotStarted.
    int quentarDDCCheckMonitor(int, int) override { return check; }
    int quentarDDCIsMonitorSupported(int, int) override { return check; }
    // The name and device ID lookups always fail here, so no name or ID ever comes from a scripted
    // wrapper.
    int quentarDDCGetMonitorName(int, int, char*) override { return -1; }
    bool quentarDDCGetMonitorDirectDeviceID(int, int, unsigned long*) override { return false; }
    // Counts requests to give the monitor its settings back and always answers 1.
    int quentarDDCRestoreMonitor(int, int) override
    {
        ++restores;
        return 1;
    }

    // Every code defaults to 1, so an unmodified wrapper lets each call succeed. A test overrides
    // only the code it studies.
    int inits = 0;
    int restores = 0;
    bool acceptInit = true;
    int check = 1;
    int discover = 1;
    int precal = 1;
    float luminance = 0.0f, whiteX = 0.0f, whiteY = 0.0f;
};
// Holds the DDC worker inside its first library call (a rescan of the buses, a slow monitor) until the
// test lets it go; tells whether it is inside and whether the controller's wrapper was freed.
struct LibraryGate
{
    // The worker releases entered once it is inside the library. The test releases released to let
    // it continue. inside stays true only while the worker is held.
    QSemaphore entered;
    QSemaphore released;
    std::atomic<bool> inside{false};
    std::atomic<bool> wrapperFreed{false};
    // Checks made on the GUI thread pass through without blocking and are only counted here. This
    // lets a test tell whether initializeController actually asked the library.
    std::atomic<int> guiThreadChecks{0};
};

class GatedWrapper : public ScriptedWrapper
{
public:
    // The gate is shared so that it outlives the wrapper. The destructor still has somewhere to
    // record wrapperFreed, and the test can read it after the controller and its worker have let
    // go.
    explicit GatedWrapper(std::shared_ptr<LibraryGate> gate) : mGate(std::move(gate)) {}
    ~GatedWrapper() override { mGate->wrapperFreed = true; }
    // Only a call from a thread other than the application's blocks. The 20-second tryAcquire
    // bounds the hold, so a test that never releases the gate cannot keep the worker inside
    // forever.
    int quentarDDCCheckMonitor(int x, int y) override
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            ++mGate->guiThreadChecks;
        } else {
            mGate->inside = true;
            mGate->entered.release();
            mGate->released.tryAcquire(1, 20000);
            mGate->inside = false;
        }
        return ScriptedWrapper::quentarDDCCheckMonitor(x, y);
    }

private:
    std::shared_ptr<LibraryGate> mGate;
};
} // namespace

// Each test function builds its own fixture through makeLab, makeBranch and makeController.
// cleanup tears everything down after each one, so no test sees another's controller or lab.
class tst_DisplayControllers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void statusTranslation_data();
    void statusTranslation();
    void runOutcomeFollowsTheLibrary_data();
    void runOutcomeFollowsTheLibrary();
    void targetWhiteAndLuminanceReachTheLibrary_data();
    void targetWhiteAndLuminanceReachTheLibrary();
    void secondVisitRegistersOnce();
    void uncontrollableMonitorIsNotStarted();
    void twoMonitorsTakeTheLibraryInTurn();
    void labMonitorIsAdjusted();
    void refusedWriteIsReported();
    void instrumentErrorEndsTheRunOnce();
    void cancelEndsTheWorker();
    void searchEndedEarlyGivesTheMonitorBack_data();
    void searchEndedEarlyGivesTheMonitorBack();
    void checkWaitsForTheLastWorker();
    void cancelAfterTheLastStepGivesTheMonitorBack();
    void destroyedWhileTheLibraryIsSlow();

private:
    void makeLab(const DisplayDescription& display);
    void makeBranch();
    QuentarDisplayController* makeController(IQuentarDDCWrapper* wrapper = nullptr);

    // These are held by unique_ptr so cleanup can destroy them in a chosen order. mMonitor and
    // mTransform are plain members because their addresses are handed to the branch and the
    // controller.
    std::unique_ptr<LabInstrument> mInstrument;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<ScreenPatchesPainter> mPainter;
    std::unique_ptr<PatchWindow> mWindow;
    std::unique_ptr<BrondoMeasureThread> mMeasure;
    std::unique_ptr<QuentarDisplayController> mController;
    ColorTransform mTransform;
    MonitorInfo mMonitor;
};

// The controller goes first, then the measure thread, window, painter, branch and instrument. The
// controller was given the branch, the driver, the measure thread and a connection to the window,
// so it must be gone before any of them. Removing settleTime keeps that setting from carrying over
// into the next test.
void tst_DisplayControllers::cleanup()
{
    mController.reset();
    mMeasure.reset();
    mWindow.reset();
    mPainter.reset();
    mBranch.reset();
    mInstrument.reset();
    QSettings().remove(QStringLiteral("settleTime"));
}

// The lab has a single display, at index 0. The instrument must calibrate before anything measures
// through its driver. The painter comes from the factory with a null argument, and the window
// paints through that painter.
void tst_DisplayControllers::makeLab(const DisplayDescription& display)
{
    mInstrument = std::make_unique<LabInstrument>(0, QList<DisplayDescription>{display});
    QVERIFY(mInstrument->calibrate());
    mPainter.reset(ScreenPatchesPainter::factory(nullptr));
    mWindow = std::make_unique<PatchWindow>(*mPainter);
    mMeasure = std::make_unique<BrondoMeasureThread>(*mInstrument->driver);
}

void tst_DisplayControllers::makeBranch()
{
    // The branch is set up the way the controller reads it: monitor 0 named "Lab LCD", the
    // supported device, the default preset, D65 white and a fixed target of 120 rather than native
    // luminance. The preset list is loaded before the preset is chosen by name.
    mBranch = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mMonitor.monitorDisplayId = 0;
    mMonitor.monitorDisplayName = QStringLiteral("Lab LCD");
    mBranch->monitors = {&mMonitor};
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    mBranch->setWhitePoint(WHITE_POINT_D65);
    mBranch->setNativeLuminance(false);
    mBranch->setTargetLuminance(120.0);
}

QuentarDisplayController* tst_DisplayControllers::makeController(IQuentarDDCWrapper* wrapper)
{
    // Tests without a lab pass a null driver and a null measure thread. The lab tests pass a null
    // wrapper and still see the virtual monitor change, so the controller then works through a
    // wrapper of its own.
    mController = std::make_unique<QuentarDisplayController>(
        *mBranch, mInstrument ? mInstrument->driver.get() : nullptr, mMeasure.get(), &mTransform, wrapper);
    // Only lab tests have a window. Each patch the controller asks for is painted as that RGB
    // colour so the instrument can measure it.
    if (mWindow) {
        connect(mController.get(), &BaseDisplayController::sgDisplayPatchForDDC, mWindow.get(),
                [this](int r, int g, int b) { mWindow->showColour(QColor(r, g, b)); });
    }
    return mController.get();
}

void tst_DisplayControllers::statusTranslation_data()
{
    // Library status to program status: 1–3 are kept as they are; 4 ("refused") becomes 11; 5–7
    // shift down to 4–6; 8 becomes 7; 9–11 become 8–10. Anything outside 1–11, including 0, 12 and
    // negatives, becomes 0.
    QTest::addColumn<int>("library");
    QTest::addColumn<int>("program");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("4 refused") << 4 << 11;
    QTest::newRow("5") << 5 << 4;
    QTest::newRow("6") << 6 << 5;
    QTest::newRow("7") << 7 << 6;
    QTest::newRow("8 off screen") << 8 << 7;
    QTest::newRow("9") << 9 << 8;
    QTest::newRow("10") << 10 << 9;
    QTest::newRow("11") << 11 << 10;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("12") << 12 << 0;
    QTest::newRow("negative") << -3 << 0;
}

void tst_DisplayControllers::statusTranslation()
{
    QFETCH(int, library);
    QFETCH(int, program);
    // A default-constructed wrapper is enough here because only the translation is exercised.
    QCOMPARE(QuentarDDCWrapper().getResult(QuentarDDC_Status_e(library)), program);
}

void tst_DisplayControllers::runOutcomeFollowsTheLibrary_data()
{
    // discover and precal are the library's answers; success is the expected argument of
    // sgFinished. Precalibration codes 1, 8, 9 and 10 count as adjusted, while 11, 0 and 7 fail.
    // Discovery codes 7 and 2 fail the run even though precalibration would answer 1.
    QTest::addColumn<int>("discover");
    QTest::addColumn<int>("precal");
    QTest::addColumn<bool>("success");
    QTest::newRow("adjusted") << 1 << 1 << true;
    QTest::newRow("adjusted 8") << 1 << 8 << true;
    QTest::newRow("adjusted 9") << 1 << 9 << true;
    QTest::newRow("adjusted 10") << 1 << 10 << true;
    QTest::newRow("refused") << 1 << 11 << false;
    QTest::newRow("unknown") << 1 << 0 << false;
    QTest::newRow("instrument off at precalibration") << 1 << 7 << false;
    QTest::newRow("instrument off at discovery") << 7 << 1 << false;
    QTest::newRow("discovery failed") << 2 << 1 << false;
}

void tst_DisplayControllers::runOutcomeFollowsTheLibrary()
{
    QFETCH(int, discover);
    QFETCH(int, precal);
    QFETCH(bool, success);
    makeBranch();
    auto* wrapper = new ScriptedWrapper;
    wrapper->discover = discover;
    wrapper->precal = precal;
    QuentarDisplayController* controller = makeController(wrapper);
    QVERIFY(controller->initializeController());
    // A successful earlier run must not make this one succeed.
    mBranch->ddcCalibrated = true;
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    QSignalSpy errors(controller, &BaseDisplayController::sgMeasurementError);
    controller->startCalibration();
    // The run finishes on its own through a single sgFinished, never through sgMeasurementError,
    // whatever the library answers.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toBool(), success);
    QCOMPARE(mBranch->ddcCalibrated, success);
    QCOMPARE(errors.count(), 0);
    // A failure text appears only for the refusal, discovery 1 followed by precalibration 11.
    // Every other outcome leaves it empty, failures included.
    QCOMPARE(controller->failureText().isEmpty(), precal != 11 || discover != 1);
}

void tst_DisplayControllers::targetWhiteAndLuminanceReachTheLibrary_data()
{
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<bool>("nativeLuminance");
    QTest::addColumn<bool>("started");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("luminance");
    // For D65 the library receives x ≈ 0.3127 and luminance 120. Native white and native luminance
    // both reach it as -1. D75 is expected to finish with false.
    QTest::newRow("D65 120") << int(WHITE_POINT_D65) << false << true << 0.3127f << 120.0f;
    QTest::newRow("native white, native luminance")
        << int(WHITE_POINT_NATIVE) << true << true << -1.0f << -1.0f;
    QTest::newRow("D75") << int(WHITE_POINT_D75) << false << false << 0.0f << 0.0f;
}

void tst_DisplayControllers::targetWhiteAndLuminanceReachTheLibrary()
{
    QFETCH(int, whitePoint);
    QFETCH(bool, nativeLuminance);
    QFETCH(bool, started);
    QFETCH(float, x);
    QFETCH(float, luminance);
    makeBranch();
    mBranch->setWhitePoint(WhitePoint(whitePoint));
    mBranch->setNativeLuminance(nativeLuminance);
    auto* wrapper = new ScriptedWrapper;
    QuentarDisplayController* controller = makeController(wrapper);
    QVERIFY(controller->initializeController());
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    controller->startCalibration();
    // The count check covers a run that emits sgFinished before startCalibration returns, as the
    // D75 row may. A wait alone would miss a signal that was already sent.
    QVERIFY(finished.count() == 1 || finished.wait(10000));
    QCOMPARE(finished.first().at(0).toBool(), started);
    if (started) {
        // White x is compared within 0.002, while the luminance has to match exactly.
        QVERIFY(std::fabs(wrapper->whiteX - x) < 0.002f);
        QCOMPARE(wrapper->luminance, luminance);
    }
}

void tst_DisplayControllers::secondVisitRegistersOnce()
{
    makeBranch();
    auto* wrapper = new ScriptedWrapper;
    QuentarDisplayController* controller = makeController(wrapper);
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    // Two complete visits on one controller, each starting with initializeController. Registration
    // still happens only on the first visit.
    for (int visit = 1; visit <= 2; ++visit) {
        QVERIFY(controller->initializeController());
        controller->startCalibration();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), visit, 10000);
    }
    QCOMPARE(wrapper->inits, 1);
    // One relay per run: a patch asked for reaches the page once.
    QSignalSpy patches(controller, &BaseDisplayController::sgDisplayPatchForDDC);
    // Registering listeners twice in a row must not double the relay from the patch target to the
    // controller.
    controller->patchTarget()->setPatchColor(1, 2, 3);
    controller->registerListeners();
    controller->registerListeners();
    emit controller->patchTarget()->sgDisplayPatchForDDC(1, 2, 3);
    QCOMPARE(patches.count(), 1);
}

void tst_DisplayControllers::uncontrollableMonitorIsNotStarted()
{
    makeBranch();
    auto* wrapper = new ScriptedWrapper;
    // With the check answering 3, initializeController refuses. startCalibration then reports
    // sgFinished(false) at once: the count is taken without waiting.
    wrapper->check = 3;
    QuentarDisplayController* controller = makeController(wrapper);
    QVERIFY(!controller->initializeController());
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    controller->startCalibration();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
}

void tst_DisplayControllers::twoMonitorsTakeTheLibraryInTurn()
{
    makeBranch();
    auto* first = new ScriptedWrapper;
    auto* second = new ScriptedWrapper;
    // Two controllers share one branch and have no instrument, so only registration is exercised.
    // a registers (1), then b registers. a's next call registers again (2) because b now holds the
    // callbacks, and a's call after that finds its own and does not.
    QuentarDisplayController a(*mBranch, nullptr, nullptr, &mTransform, first);
    {
        QuentarDisplayController b(*mBranch, nullptr, nullptr, &mTransform, second);
        QVERIFY(a.initializeController());
        QVERIFY(b.initializeController());
        // The library holds the second monitor's callbacks: the first registers again when it runs again.
        QVERIFY(a.initializeController());
        QVERIFY(a.initializeController());
        QCOMPARE(first->inits, 2);
        QCOMPARE(second->inits, 1);
    }
    // The second one went without taking the first one's registration away.
    QVERIFY(a.initializeController());
    QCOMPARE(first->inits, 2);
}

void tst_DisplayControllers::labMonitorIsAdjusted()
{
    // A full run with the controller's own wrapper against the lab monitor. It needs more than
    // five patches and ends with full white within 6 of 120 and within 0.004 of D65's (0.3127,
    // 0.3290).
    makeLab(ddcMonitor());
    makeBranch();
    QuentarDisplayController* controller = makeController();
    QVERIFY(controller->initializeController());
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    QSignalSpy patches(controller, &BaseDisplayController::sgDisplayPatchForDDC);
    controller->startCalibration();
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QVERIFY(mBranch->ddcCalibrated);
    QVERIFY(patches.count() > 5);
    const CieXyz white = mInstrument->lab->trueDisplayXyz(0, qRgb(255, 255, 255));
    QVERIFY2(std::fabs(white.Y - 120.0) < 6.0, qPrintable(QString::number(white.Y)));
    // Chromaticity comes from XYZ: x = X/(X+Y+Z) and y = Y/(X+Y+Z).
    const double sum = white.X + white.Y + white.Z;
    QVERIFY(std::hypot(white.X / sum - 0.3127, white.Y / sum - 0.3290) < 0.004);
}

void tst_DisplayControllers::refusedWriteIsReported()
{
    // The monitor refuses every write, so the run must end with false, leave ddcCalibrated clear
    // and set a failure text.
    makeLab(ddcMonitor(true));
    makeBranch();
    QuentarDisplayController* controller = makeController();
    QVERIFY(controller->initializeController());
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    controller->startCalibration();
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(!mBranch->ddcCalibrated);
    QVERIFY(!controller->failureText().isEmpty());
}

void tst_DisplayControllers::instrumentErrorEndsTheRunOnce()
{
    makeLab(ddcMonitor());
    makeBranch();
    QuentarDisplayController* controller = makeController();
    QVERIFY(controller->initializeController());
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    QSignalSpy errors(controller, &BaseDisplayController::sgMeasurementError);
    QSignalSpy patches(controller, &BaseDisplayController::sgDisplayPatchForDDC);
    controller->startCalibration();
    // Waiting for at least three patches makes the injected error code 5 land in the middle of the
    // run. Exactly one sgMeasurementError is expected, with the worker already stopped and no
    // sgFinished.
    QTRY_VERIFY_WITH_TIMEOUT(patches.count() >= 3, 30000);
    mInstrument->lab->injectErrorCode(5);
    QVERIFY(errors.wait(60000));
    QVERIFY(!controller->calibratorThread()->isRunning());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!mBranch->ddcCalibrated);
}

void tst_DisplayControllers::cancelEndsTheWorker()
{
    makeLab(ddcMonitor());
    makeBranch();
    QuentarDisplayController* controller = makeController();
    QVERIFY(controller->initializeController());
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    QSignalSpy patches(controller, &BaseDisplayController::sgDisplayPatchForDDC);
    controller->startCalibration();
    // The cancel comes after two patches and must be answered by a single sgFinished(false).
    QTRY_VERIFY_WITH_TIMEOUT(patches.count() >= 2, 30000);
    controller->cancelCalibration();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(!mBranch->ddcCalibrated);
    // Destroying the controller in the middle of a run ends the worker too.
    QVERIFY(controller->initializeController());
    controller->startCalibration();
    // The patch spy still counts the two patches of the cancelled run, so at least four means the
    // second run has started measuring.
    QTRY_VERIFY_WITH_TIMEOUT(patches.count() >= 4, 30000);
    mController.reset();
}

void tst_DisplayControllers::searchEndedEarlyGivesTheMonitorBack_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("cancelled after the 0 % brightness probe") << QStringLiteral("cancel");
    QTest::newRow("instrument unplugged in the search") << QStringLiteral("unplug");
    QTest::newRow("write refused in the search") << QStringLiteral("refuse");
    QTest::newRow("released in the search (Home, quit)") << QStringLiteral("release");
}

void tst_DisplayControllers::searchEndedEarlyGivesTheMonitorBack()
{
    QFETCH(QString, end);
    makeLab(ddcMonitor());
    makeBranch();
    // The monitor's starting brightness, contrast and gains are recorded. Whichever way the search
    // ends, they must be back exactly.
    VirtualDisplay& display = mInstrument->lab->display(0);
    const double brightness = display.brightness();
    const double contrast = display.contrast();
    const auto gains = display.rgbGains();
    QuentarDisplayController* controller = makeController();
    QVERIFY(controller->initializeController());
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    QSignalSpy errors(controller, &BaseDisplayController::sgMeasurementError);
    if (end == QLatin1String("refuse"))
        display.refuseWriteAfter(2);
    bool struck = false;
    // The patch of the measurement after the brightness went to 0 %.
    connect(controller, &BaseDisplayController::sgDisplayPatchForDDC, this, [&] {
        if (struck || display.brightness() > 0.0)
            return;
        struck = true;
        if (end == QLatin1String("cancel"))
            mController->cancelCalibration();
        else if (end == QLatin1String("unplug"))
            mInstrument->lab->injectUnplugDuringMeasurement();
        else if (end == QLatin1String("release"))
            QMetaObject::invokeMethod(
                this, [this] { mController.reset(); }, Qt::QueuedConnection);
    });
    controller->startCalibration();
    if (end == QLatin1String("release")) {
        // With the controller gone there is nothing to spy on; the test waits only for the queued
        // reset to happen.
        QTRY_VERIFY_WITH_TIMEOUT(!mController, 60000);
    } else {
        // Either one sgFinished or one sgMeasurementError ends the run. A finish must carry false,
        // and the worker must stop within ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count() + errors.count(), 1, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->calibratorThread()->isRunning(), 10000);
        QVERIFY(finished.isEmpty() || !finished.first().at(0).toBool());
        QVERIFY(!mBranch->ddcCalibrated);
    }
    // Every ending except refuse must actually have struck at 0 % brightness.
    QVERIFY(struck || end == QLatin1String("refuse"));
    QCOMPARE(display.brightness(), brightness);
    QCOMPARE(display.contrast(), contrast);
    QCOMPARE(display.rgbGains(), gains);
}

void tst_DisplayControllers::checkWaitsForTheLastWorker()
{
    makeBranch();
    auto gate = std::make_shared<LibraryGate>();
    QuentarDisplayController* controller = makeController(new GatedWrapper(gate));
    QVERIFY(controller->initializeController());
    // initializeController made exactly one check, from the GUI thread, which the gate let
    // through.
    QCOMPARE(gate->guiThreadChecks.load(), 1);
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    controller->startCalibration();
    QVERIFY(gate->entered.tryAcquire(1, 10000));
    controller->cancelCalibration();
    // While the cancelled worker is still in the library, no new check enters it and the page goes on
    // by hand.
    QVERIFY(controller->calibratorThread()->isRunning());
    // The cancelled worker is still held in the library, so a new initialization fails without
    // calling check; the count stays at 1.
    QVERIFY(!controller->initializeController());
    QCOMPARE(gate->guiThreadChecks.load(), 1);
    // Once the worker is let go, the run ends with false and the worker stops. Only then does
    // initialization check again, bringing the count to 2, and succeed.
    gate->released.release();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!controller->calibratorThread()->isRunning(), 10000);
    QVERIFY(controller->initializeController());
    QCOMPARE(gate->guiThreadChecks.load(), 2);
}

void tst_DisplayControllers::destroyedWhileTheLibraryIsSlow()
{
    makeBranch();
    auto gate = std::make_shared<LibraryGate>();
    QuentarDisplayController* controller = makeController(new GatedWrapper(gate));
    QVERIFY(controller->initializeController());
    controller->startCalibration();
    QVERIFY(gate->entered.tryAcquire(1, 10000));
    // The controller is destroyed while its worker is held inside the library.
    mController.reset();
    // Destruction did not wait for the library: the worker is still in it, and holds what it uses.
    QVERIFY(gate->inside);
    QVERIFY(!gate->wrapperFreed);
    gate->released.release();
    // Once it has left the library, what it used is freed.
    QTRY_VERIFY_WITH_TIMEOUT(gate->wrapperFreed, 10000);
    // The next controller has the library to itself.
    auto* wrapper = new ScriptedWrapper;
    controller = makeController(wrapper);
    QVERIFY(controller->initializeController());
    // A fresh controller with a fresh wrapper registers once, unaffected by the destroyed one.
    QCOMPARE(wrapper->inits, 1);
}

void tst_DisplayControllers::cancelAfterTheLastStepGivesTheMonitorBack()
{
    makeLab(ddcMonitor());
    makeBranch();
    VirtualDisplay& display = mInstrument->lab->display(0);
    const double brightness = display.brightness();
    const double contrast = display.contrast();
    const auto gains = display.rgbGains();
    QuentarDisplayController* controller = makeController();
    QVERIFY(controller->initializeController());
    QSignalSpy finished(controller, &BaseDisplayController::sgFinished);
    // The worker has kept the library's adjustment and is about to end when the user cancels.
    QSemaphore kept;
    QSemaphore cancelled;
    std::atomic<bool> first{true};
    // context owns the connection, so it is dropped when the test function returns.
    QObject context;
    connect(
        controller->calibratorThread(), &BrondoDDCCalibratorThread::sgRunResult, &context,
        [&](int, int, bool adjusted) {
            if (adjusted && first.exchange(false)) {
                kept.release();
                cancelled.tryAcquire(1, 60000);
            }
        },
        Qt::DirectConnection);
    controller->startCalibration();
    // qWaitFor keeps the event loop turning while it polls, so queued signals from the worker are
    // still delivered.
    QVERIFY(QTest::qWaitFor([&] { return kept.tryAcquire(); }, 120000));
    // The changed contrast shows the adjustment really reached the monitor before the cancel.
    QVERIFY(display.contrast() != contrast);
    controller->cancelCalibration();
    cancelled.release();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(!mBranch->ddcCalibrated);
    QTRY_VERIFY_WITH_TIMEOUT(!controller->calibratorThread()->isRunning(), 10000);
    QCOMPARE(display.brightness(), brightness);
    QCOMPARE(display.contrast(), contrast);
    QCOMPARE(display.rgbGains(), gains);
}

// QTEST_MAIN provides the application object that the thread checks and signal waits rely on. The
// .moc include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(tst_DisplayControllers)
#include "tst_DisplayControllers.moc"
