/*
 * Tests the DDC/CI precalibration library against a simulated lab. A VirtualLab models monitors
 * whose brightness, contrast and RGB gains the library sets over DDC. A calibrator callback
 * reports the simulated true colour of the patch the target callback was asked to show, so the
 * library's loop of setting controls and measuring runs with no hardware. makeLab builds a lab and
 * registers the callbacks through QuentarDDCInit; cleanup unregisters them, then destroys the
 * calibrator and then the lab. main points the offscreen platform at a two-screen configuration
 * before the application starts.
 */
#include "DdcutilMonitorControls.h"
#include "MonitorControls.h"
#include "QuentarDDC.h"
#include "VirtualLab.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <lcms2.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace {
// Shows nothing: the instrument below reads the patch's true colour off the lab's monitor.
class TruthTarget : public CCalTargetDisplayBase
{
public:
    // Counts the patches shown, so a test can require exactly one measurement per patch.
    bool DisplayPatchColor(bool) override
    {
        ++patches;
        return true;
    }
    bool DisplayBlackBackground(bool) override { return true; }
    bool BuildTargetValues(double) override { return true; }
    int patches = 0;
};

class TruthCalibrator : public CGenericCalibrator
{
public:
    TruthCalibrator(VirtualLab& lab, TruthTarget& target) : mLab(lab), mTarget(target) {}
    bool MeasureYxy(dYxy* out, short) override
    {
        // With failAfter of 3, three measurements succeed and every later one fails, so measured
        // stops at 3.
        if (failAfter >= 0 && measured >= failAfter)
            return false;
        // The user cancels as the monitor goes dark.
        if (cancelAtDarkness && mLab.display(0).brightness() <= 0.0)
            return false;
        // Counts only successful measurements.
        ++measured;
        const CieXyz xyz =
            mLab.trueDisplayXyz(screen, qRgb(mTarget.patchRed(), mTarget.patchGreen(), mTarget.patchBlue()));
        const double sum = xyz.X + xyz.Y + xyz.Z;
        // Off the screen, the instrument reads a fixed 0.2 luminance whatever patch is shown.
        out->Y = offScreen ? 0.2 : xyz.Y;
        // A black patch has an XYZ sum of 0, so the D65 chromaticity is reported instead of
        // dividing by zero.
        out->x = sum > 0 ? xyz.X / sum : 0.3127;
        out->y = sum > 0 ? xyz.Y / sum : 0.3290;
        return true;
    }
    int measured = 0;
    int failAfter = -1;
    bool offScreen = false;
    bool cancelAtDarkness = false;
    // Index of the lab display whose true colour is read; the twin-monitor test changes it.
    int screen = 0;

private:
    // Held by reference, so the lab must outlive the calibrator; cleanup resets the calibrator
    // first.
    VirtualLab& mLab;
    TruthTarget& mTarget;
};

double whiteDeltaE2000(const CieXyz& measured, double x, double y)
{
    // The measured white against the target white of the same luminance.
    const cmsCIEXYZ reference{x / y * measured.Y, measured.Y, (1.0 - x - y) / y * measured.Y};
    const cmsCIEXYZ sample{measured.X, measured.Y, measured.Z};
    cmsCIELab a, b;
    // The reference serves as its own white point, so it maps to L 100, a 0, b 0, and the sample
    // is judged against that same white.
    cmsXYZ2Lab(&reference, &a, &reference);
    cmsXYZ2Lab(&reference, &b, &sample);
    return cmsCIE2000DeltaE(&a, &b, 1.0, 1.0, 1.0);
}

QPoint screenPoint()
{
    const QRect r = QGuiApplication::primaryScreen()->geometry();
    // A point 10 pixels inside the top-left corner of the primary screen.
    return {r.x() + 10, r.y() + 10};
}
} // namespace

class tst_QuentarDDC : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void checkFollowsTheLabMonitor_data();
    void checkFollowsTheLabMonitor();
    void precalibrationReachesTheTarget_data();
    void precalibrationReachesTheTarget();
    void nativeTargetsLeaveTheGainsAlone();
    void refusedWritesAreReported();
    void cancelledMeasurementEndsTheRun();
    void instrumentOffTheScreen();
    void unregisteredCallbacks();
    void withoutLabAndDdcBusNoMonitor();
    void unfinishedSearchGivesTheControlsBack_data();
    void unfinishedSearchGivesTheControlsBack();
    void abandonedAdjustmentIsGivenBack();
    void monitorOfTheScreenIsChosen_data();
    void monitorOfTheScreenIsChosen();
    void connectorLeadsToItsBus_data();
    void connectorLeadsToItsBus();
    void twinMonitorsEachTurnedOnlyWhenCalibrated_data();
    void twinMonitorsEachTurnedOnlyWhenCalibrated();
    void labDeletedWhileTheWorkerRuns();

private:
    std::unique_ptr<VirtualLab> makeLab(bool ddc, bool refuse = false);
    std::unique_ptr<VirtualLab> mLab;
    TruthTarget mTarget;
    std::unique_ptr<TruthCalibrator> mCalibrator;
};

std::unique_ptr<VirtualLab> tst_QuentarDDC::makeLab(bool ddc, bool refuse)
{
    LabDescription description = LabDescription::defaults();
    DisplayDescription display;
    // mTarget is a member shared by every test, so its patch count is reset with each new lab.
    mTarget.patches = 0;
    display.ddc = ddc;
    display.refuseWrites = refuse;
    // A badly set monitor: bluish, highlights clipped, too bright.
    display.white = QPointF(0.2900, 0.3050);
    display.luminance = 320.0;
    display.contrast = 80.0;
    display.gains = {100.0, 92.0, 97.0};
    description.displays = {display};
    // Zero noise makes the readings repeatable, so tolerances can be tight.
    description.noise = 0.0;
    auto lab = std::make_unique<VirtualLab>(description);
    // Each lab gets its own calibrator, which is registered here and replaces any earlier
    // registration.
    mCalibrator = std::make_unique<TruthCalibrator>(*lab, mTarget);
    QuentarDDCInit(&mTarget, mCalibrator.get());
    return lab;
}

void tst_QuentarDDC::cleanup()
{
    // Unregistering first means no registered pointer outlives the calibrator or the lab destroyed
    // next.
    QuentarDDCInit(nullptr, nullptr);
    mCalibrator.reset();
    mLab.reset();
}

void tst_QuentarDDC::checkFollowsTheLabMonitor_data()
{
    QTest::addColumn<bool>("ddc");
    QTest::addColumn<int>("status");
    QTest::newRow("controllable") << true << int(QUENTAR_DDC_OK);
    QTest::newRow("no DDC/CI") << false << int(QUENTAR_DDC_NOT_SUPPORTED);
}

void tst_QuentarDDC::checkFollowsTheLabMonitor()
{
    QFETCH(bool, ddc);
    QFETCH(int, status);
    mLab = makeLab(ddc);
    const QPoint p = screenPoint();
    QCOMPARE(int(QuentarDDCCheckMonitor(p.x(), p.y())), status);
    // A point on no screen has no monitor.
    QCOMPARE(int(QuentarDDCCheckMonitor(-100000, -100000)), int(QUENTAR_DDC_NO_MONITOR));
    char name[64] = {};
    // A monitor name is returned only when the monitor speaks DDC/CI.
    QCOMPARE(QuentarDDCGetMonitorName(p.x(), p.y(), name) > 0, ddc);
}

void tst_QuentarDDC::precalibrationReachesTheTarget_data()
{
    QTest::addColumn<double>("luminance");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Each row is a luminance and the chromaticity of D65, D50 or D55.
    QTest::newRow("D65 120") << 120.0 << 0.3127 << 0.3290;
    QTest::newRow("D50 100") << 100.0 << 0.3457 << 0.3585;
    QTest::newRow("D55 160") << 160.0 << 0.3324 << 0.3474;
}

void tst_QuentarDDC::precalibrationReachesTheTarget()
{
    QFETCH(double, luminance);
    QFETCH(double, x);
    QFETCH(double, y);
    mLab = makeLab(true);
    const QPoint p = screenPoint();
    QCOMPARE(int(QuentarDiscoverMonitor(p.x(), p.y(), float(x), float(y))), int(QUENTAR_DDC_OK));
    QCOMPARE(int(QuentarDoPrecalibration(p.x(), p.y(), float(luminance), float(x), float(y))),
             int(QUENTAR_DDC_OK));
    const CieXyz white = mLab->trueDisplayXyz(0, qRgb(255, 255, 255));
    // Luminance must lie within 5 % of the target: for 120, between 114 and 126.
    QVERIFY2(std::fabs(white.Y - luminance) <= 0.05 * luminance, qPrintable(QString::number(white.Y)));
    const double dE = whiteDeltaE2000(white, x, y);
    // The white must be within a ΔE2000 of 2 of the target chromaticity at the same luminance.
    QVERIFY2(dE < 2.0, qPrintable(QString::number(dE)));
    // The clipped highlights were given back.
    QVERIFY(mLab->display(0).contrast() < 80.0);
    // Each patch shown was measured exactly once.
    QVERIFY(mTarget.patches == mCalibrator->measured);
}

void tst_QuentarDDC::nativeTargetsLeaveTheGainsAlone()
{
    mLab = makeLab(true);
    const QPoint p = screenPoint();
    const auto gains = mLab->display(0).rgbGains();
    const double brightness = mLab->display(0).brightness();
    // -1 for luminance and chromaticity asks for native settings, so gains and brightness must
    // stay as they were.
    QCOMPARE(int(QuentarDoPrecalibration(p.x(), p.y(), -1.0f, -1.0f, -1.0f)), int(QUENTAR_DDC_OK));
    QCOMPARE(mLab->display(0).rgbGains(), gains);
    QCOMPARE(mLab->display(0).brightness(), brightness);
}

void tst_QuentarDDC::refusedWritesAreReported()
{
    mLab = makeLab(true, true);
    const QPoint p = screenPoint();
    // The check still reports OK because it does not write; only precalibration runs into the
    // refusal.
    QCOMPARE(int(QuentarDDCCheckMonitor(p.x(), p.y())), int(QUENTAR_DDC_OK));
    QCOMPARE(int(QuentarDoPrecalibration(p.x(), p.y(), 120.0f, 0.3127f, 0.3290f)),
             int(QUENTAR_DDC_WRITE_REFUSED));
}

void tst_QuentarDDC::cancelledMeasurementEndsTheRun()
{
    mLab = makeLab(true);
    mCalibrator->failAfter = 3;
    const QPoint p = screenPoint();
    QCOMPARE(int(QuentarDoPrecalibration(p.x(), p.y(), 120.0f, 0.3127f, 0.3290f)),
             int(QUENTAR_DDC_MEASURE_FAILED));
    // Nothing is measured after the cancelled measurement.
    QCOMPARE(mCalibrator->measured, 3);
}

void tst_QuentarDDC::instrumentOffTheScreen()
{
    mLab = makeLab(true);
    mCalibrator->offScreen = true;
    const QPoint p = screenPoint();
    // The fixed 0.2 luminance from an instrument off the screen lets discovery report that the
    // instrument is not on the screen.
    QCOMPARE(int(QuentarDiscoverMonitor(p.x(), p.y(), 0.3127f, 0.3290f)), int(QUENTAR_DDC_INSTRUMENT_OFF));
}

void tst_QuentarDDC::unregisteredCallbacks()
{
    mLab = makeLab(true);
    // A null calibrator makes init fail, and the following discovery reports that the callbacks
    // are not registered.
    QVERIFY(!QuentarDDCInit(&mTarget, nullptr));
    const QPoint p = screenPoint();
    QCOMPARE(int(QuentarDiscoverMonitor(p.x(), p.y(), 0.3127f, 0.3290f)), int(QUENTAR_DDC_NOT_REGISTERED));
}

void tst_QuentarDDC::withoutLabAndDdcBusNoMonitor()
{
    // The offscreen screens have no EDID, so no DDC/CI monitor of the machine can match them.
    QVERIFY(!VirtualLab::current());
    const QPoint p = screenPoint();
    const int status = QuentarDDCCheckMonitor(p.x(), p.y());
    // On such a machine either status is accepted.
    QVERIFY2(status == QUENTAR_DDC_NO_MONITOR || status == QUENTAR_DDC_NOT_SUPPORTED,
             qPrintable(QString::number(status)));
}

void tst_QuentarDDC::unfinishedSearchGivesTheControlsBack_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("cancelled at the 0 % brightness probe") << QStringLiteral("dark");
    QTest::newRow("cancelled while steering the white") << QStringLiteral("measure");
    QTest::newRow("write refused halfway") << QStringLiteral("refuse");
}

void tst_QuentarDDC::unfinishedSearchGivesTheControlsBack()
{
    QFETCH(QString, fault);
    mLab = makeLab(true);
    VirtualDisplay& display = mLab->display(0);
    const double brightness = display.brightness();
    const double contrast = display.contrast();
    const auto gains = display.rgbGains();
    // dark fails every measurement once brightness reaches 0; measure lets twelve succeed; refuse
    // lets the display take three writes and refuse the rest.
    if (fault == QLatin1String("dark"))
        mCalibrator->cancelAtDarkness = true;
    else if (fault == QLatin1String("measure"))
        mCalibrator->failAfter = 12;
    else
        display.refuseWriteAfter(3);
    const QPoint p = screenPoint();
    const int status = QuentarDoPrecalibration(p.x(), p.y(), 120.0f, 0.3127f, 0.3290f);
    // A refused write reports write-refused; both cancellations report a failed measurement.
    QCOMPARE(int(status),
             int(fault == QLatin1String("refuse") ? QUENTAR_DDC_WRITE_REFUSED : QUENTAR_DDC_MEASURE_FAILED));
    // Every control must be back at its value from before the run.
    QCOMPARE(display.brightness(), brightness);
    QCOMPARE(display.contrast(), contrast);
    QCOMPARE(display.rgbGains(), gains);
    // Given back already: nothing is left to restore.
    QCOMPARE(int(QuentarDDCRestoreMonitor(p.x(), p.y())), int(QUENTAR_DDC_NO_MONITOR));
}

void tst_QuentarDDC::abandonedAdjustmentIsGivenBack()
{
    mLab = makeLab(true);
    VirtualDisplay& display = mLab->display(0);
    const double brightness = display.brightness();
    const double contrast = display.contrast();
    const auto gains = display.rgbGains();
    const QPoint p = screenPoint();
    QCOMPARE(int(QuentarDoPrecalibration(p.x(), p.y(), 120.0f, 0.3127f, 0.3290f)), int(QUENTAR_DDC_OK));
    // The contrast must have changed, which proves the run took effect before the restore.
    QVERIFY(display.contrast() != contrast);
    // Another monitor's point has nothing to give back.
    QCOMPARE(int(QuentarDDCRestoreMonitor(p.x() + 1, p.y())), int(QUENTAR_DDC_NO_MONITOR));
    // Restoring at the monitor's own point succeeds and puts all three controls back.
    QCOMPARE(int(QuentarDDCRestoreMonitor(p.x(), p.y())), int(QUENTAR_DDC_OK));
    QCOMPARE(display.brightness(), brightness);
    QCOMPARE(display.contrast(), contrast);
    QCOMPARE(display.rgbGains(), gains);
}

void tst_QuentarDDC::monitorOfTheScreenIsChosen_data()
{
    const QByteArray model = QByteArray(128, 'a');
    const QByteArray other = QByteArray(128, 'b');
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<int>("bus");
    QTest::addColumn<QList<QByteArray>>("edids");
    QTest::addColumn<QList<int>>("buses");
    QTest::addColumn<int>("chosen");
    // A single EDID match is chosen whatever its bus; several matches need one on the screen's
    // bus; no match, an unknown bus among twins or an empty EDID gives -1; only the first 128-byte
    // block is compared.
    QTest::newRow("one of its model, bus unknown")
        << model << -1 << QList<QByteArray>{other, model} << QList<int>{3, 5} << 1;
    QTest::newRow("two of one model, the first on its bus")
        << model << 3 << QList<QByteArray>{model, model} << QList<int>{3, 5} << 0;
    QTest::newRow("two of one model, the last on its bus")
        << model << 5 << QList<QByteArray>{model, model} << QList<int>{3, 5} << 1;
    QTest::newRow("two of one model, bus unknown")
        << model << -1 << QList<QByteArray>{model, model} << QList<int>{3, 5} << -1;
    QTest::newRow("two of one model, neither on its bus")
        << model << 7 << QList<QByteArray>{model, model} << QList<int>{3, 5} << -1;
    QTest::newRow("none of its model") << model << 3 << QList<QByteArray>{other} << QList<int>{3} << -1;
    QTest::newRow("screen without EDID")
        << QByteArray() << 3 << QList<QByteArray>{QByteArray()} << QList<int>{3} << -1;
    QTest::newRow("longer EDID, first block compared")
        << model + QByteArray(128, 'x') << 5 << QList<QByteArray>{model, model} << QList<int>{3, 5} << 1;
}

void tst_QuentarDDC::monitorOfTheScreenIsChosen()
{
    QFETCH(QByteArray, edid);
    QFETCH(int, bus);
    QFETCH(QList<QByteArray>, edids);
    QFETCH(QList<int>, buses);
    QFETCH(int, chosen);
    QList<MonitorIdentity> candidates;
    for (int i = 0; i < edids.size(); ++i)
        candidates.append({edids.at(i), buses.at(i)});
    QCOMPARE(chooseMonitor({edid, bus}, candidates), chosen);
}

void tst_QuentarDDC::connectorLeadsToItsBus_data()
{
    QTest::addColumn<QString>("connector");
    QTest::addColumn<int>("bus");
    QTest::newRow("DDC channel") << QStringLiteral("DP-1") << 7;
    QTest::newRow("name without its dash") << QStringLiteral("DP1") << 7;
    QTest::newRow("AUX channel of a DisplayPort") << QStringLiteral("DP-2") << 9;
    QTest::newRow("HDMI type left out") << QStringLiteral("HDMI-1") << 4;
    QTest::newRow("unknown connector") << QStringLiteral("VGA-1") << -1;
    QTest::newRow("no connector") << QString() << -1;
}

void tst_QuentarDDC::connectorLeadsToItsBus()
{
    QFETCH(QString, connector);
    QFETCH(int, bus);
    // Builds a fake DRM tree: card0-DP-1 has a ddc link to devices/i2c-7, card0-DP-2 holds i2c-9,
    // and card1-HDMI-A-1 holds i2c-4.
    QTemporaryDir drm;
    const QDir root(drm.path());
    QVERIFY(root.mkpath(QStringLiteral("devices/i2c-7")));
    QVERIFY(root.mkpath(QStringLiteral("card0-DP-1")));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("devices/i2c-7")),
                        root.filePath(QStringLiteral("card0-DP-1/ddc"))));
    QVERIFY(root.mkpath(QStringLiteral("card0-DP-2/i2c-9")));
    QVERIFY(root.mkpath(QStringLiteral("card1-HDMI-A-1/i2c-4")));
    // DP1 still finds DP-1, HDMI-1 finds HDMI-A-1, and VGA-1 or an empty name finds no bus.
    QCOMPARE(DdcutilMonitorControls::busOfConnector(connector, drm.path()), bus);
}

void tst_QuentarDDC::twinMonitorsEachTurnedOnlyWhenCalibrated_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("firstBus");
    QTest::addColumn<int>("secondBus");
    QTest::addColumn<bool>("toldApart");
    QTest::newRow("the first, buses 3 and 5") << 0 << 3 << 5 << true;
    QTest::newRow("the second, buses 3 and 5") << 1 << 3 << 5 << true;
    QTest::newRow("the first, buses 5 and 3") << 0 << 5 << 3 << true;
    QTest::newRow("the second, buses 5 and 3") << 1 << 5 << 3 << true;
    QTest::newRow("both on one bus") << 0 << 4 << 4 << false;
}

void tst_QuentarDDC::twinMonitorsEachTurnedOnlyWhenCalibrated()
{
    QFETCH(int, screen);
    QFETCH(int, firstBus);
    QFETCH(int, secondBus);
    QFETCH(bool, toldApart);
    // Two screens exist only when main has loaded the two-screen configuration.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    // Two monitors of one model: one EDID, told apart by their DDC buses alone.
    LabDescription description = LabDescription::defaults();
    description.noise = 0.0;
    for (int i = 0; i < 2; ++i) {
        DisplayDescription display;
        display.screen = i;
        display.name = QStringLiteral("Lab Twin 24");
        display.ddc = true;
        // The buses differ in every row except the last, where both monitors share bus 4.
        display.ddcBus = i == 0 ? firstBus : secondBus;
        display.contrast = 80.0;
        display.gains = {100.0, 92.0, 97.0};
        description.displays << display;
    }
    mLab = std::make_unique<VirtualLab>(description);
    mCalibrator = std::make_unique<TruthCalibrator>(*mLab, mTarget);
    // The calibrator reads the screen under test, so measurements follow that monitor.
    mCalibrator->screen = screen;
    QVERIFY(QuentarDDCInit(&mTarget, mCalibrator.get()));
    VirtualDisplay& own = mLab->display(screen);
    VirtualDisplay& other = mLab->display(1 - screen);
    const double contrast = other.contrast();
    const auto gains = other.rgbGains();
    const double brightness = other.brightness();
    const QRect r = QGuiApplication::screens().at(screen)->geometry();
    // On one shared bus the twins cannot be told apart, so both calls report not-supported.
    const QuentarDDC_Status_e expected = toldApart ? QUENTAR_DDC_OK : QUENTAR_DDC_NOT_SUPPORTED;
    QCOMPARE(int(QuentarDDCCheckMonitor(r.x() + 10, r.y() + 10)), int(expected));
    QCOMPARE(int(QuentarDoPrecalibration(r.x() + 10, r.y() + 10, 120.0f, 0.3127f, 0.3290f)), int(expected));
    // The monitor under test gets a lower contrast only when it can be told apart; the other
    // monitor's controls never change.
    QCOMPARE(own.contrast() < 80.0, toldApart);
    QCOMPARE(other.contrast(), contrast);
    QCOMPARE(other.rgbGains(), gains);
    QCOMPARE(other.brightness(), brightness);
}

namespace {
// Answers its first measurement only after the test let it go, with a fixed reading (it never reads the
// lab); every later one fails, as a cancelled run does.
class HeldCalibrator : public CGenericCalibrator
{
public:
    bool MeasureYxy(dYxy* out, short) override
    {
        // Only the first call, seeing 0, gives a reading; every later call fails.
        if (measured++ > 0)
            return false;
        // Tells the test that the worker is inside the library.
        entered.release();
        // Waits for the test for up to 20 seconds, then answers anyway so the worker cannot hang.
        released.tryAcquire(1, 20000);
        out->Y = 200.0;
        out->x = 0.3127;
        out->y = 0.3290;
        return true;
    }
    QSemaphore entered;
    QSemaphore released;
    // Atomic because the worker thread increments it while the test thread reads it.
    std::atomic<int> measured{0};
};
} // namespace

void tst_QuentarDDC::labDeletedWhileTheWorkerRuns()
{
    mLab = makeLab(true);
    HeldCalibrator calibrator;
    QVERIFY(QuentarDDCInit(&mTarget, &calibrator));
    const QPoint p = screenPoint();
    // The GUI thread checks the monitor before the worker starts, as the controller does.
    QCOMPARE(int(QuentarDDCCheckMonitor(p.x(), p.y())), int(QUENTAR_DDC_OK));
    std::atomic<int> status{0};
    // The lambda captures p and status by reference; both outlive the thread because wait() is
    // called below.
    std::unique_ptr<QThread> worker(
        QThread::create([&] { status = QuentarDoPrecalibration(p.x(), p.y(), 120.0f, 0.3127f, 0.3290f); }));
    worker->start();
    // The lab is deleted only once the worker is known to be inside the first measurement.
    QVERIFY(calibrator.entered.tryAcquire(1, 10000));
    // Quit deletes the lab while the worker is in the library; the worker still sets the monitor's
    // controls and gives them back.
    mLab.reset();
    mCalibrator.reset();
    calibrator.released.release();
    QVERIFY(worker->wait(30000));
    // The second measurement fails, so the run ends with a failed measurement; measured of at
    // least 2 shows the worker went on after the lab was gone.
    QCOMPARE(status.load(), int(QUENTAR_DDC_MEASURE_FAILED));
    QVERIFY(calibrator.measured >= 2);
}

int main(int argc, char** argv)
{
    // Only under the offscreen platform, the platform string gets a config file with two screens.
    // This has to happen before QGuiApplication is built, because the platform plugin is loaded at
    // construction.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-two-displays.json");
    QGuiApplication app(argc, argv);
    tst_QuentarDDC test;
    // qExec is called directly, not through QTEST_MAIN, so the environment can be set first.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_QuentarDDC.moc"
