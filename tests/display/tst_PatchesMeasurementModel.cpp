// The display branch's patch measurement loop on the virtual lab: patches painted and measured in order
// after the settle time, stop requests honoured when the measurement in flight returns, a single patch
// measured as shown, and instrument faults ending the run with one error and no connection left behind.
#include "LabInstrument.h"

#include "ColorTransform.h"
#include "DisplayBranchData.h"
#include "MeasurementLogger.h"
#include "MonitorInfo.h"
#include "PatchesMeasurementModel.h"
#include "q9D3PatchesMeasurementModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Wraps each colour in a PatchInfo in the given order, so patch i of a run is colours.at(i) in the
// checks.
QList<PatchInfo> patchesOf(const QList<QColor>& colours)
{
    QList<PatchInfo> patches;
    for (const QColor& colour : colours)
        patches << PatchInfo(colour);
    return patches;
}

// Fixed, varied colours. Hue steps by 47 degrees, saturation stays within 80..255 and value within
// 40..255. For example, i=0 gives hue 0, saturation 80, value 40, and i=1 gives 47, 109, 93. For
// up to twelve patches every hue differs, so a patch stored in the wrong slot does not match.
QList<QColor> someColours(int count)
{
    QList<QColor> colours;
    for (int i = 0; i < count; ++i)
        colours << QColor::fromHsv((i * 47) % 360, 80 + (i * 29) % 176, 40 + (i * 53) % 216);
    return colours;
}

} // namespace

class tst_PatchesMeasurementModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void measuresEveryPatchInOrder_data();
    void measuresEveryPatchInOrder();
    void settleTimeBetweenPatchAndMeasurement();
    void stopIsHonouredWhenTheMeasurementReturns_data();
    void stopIsHonouredWhenTheMeasurementReturns();
    void singlePatchIsMeasuredAsShown();
    void instrumentFaultEndsTheRunOnce_data();
    void instrumentFaultEndsTheRunOnce();
    void projectorWithAnotherInstrumentKeepsItsMatrix();

private:
    void run(const QList<PatchInfo>& patches);

    // The lab instrument. Its driver answers the loop, and its lab gives the true XYZ that
    // readings are checked against.
    std::unique_ptr<LabInstrument> mInstrument;
    std::unique_ptr<DisplayBranchData> mBranch;
    // Made by the factory and owned here; the window is built on it.
    std::unique_ptr<ScreenPatchesPainter> mPainter;
    std::unique_ptr<PatchWindow> mWindow;
    // The loop under test. It gets the branch by reference and the driver and transform by
    // pointer, and it is released first in cleanup.
    std::unique_ptr<PatchesMeasurementModel> mLoop;
    // A member, so the pointer that init hands to the loop stays valid for the loop's whole life.
    ColorTransform mTransform;
};

void tst_PatchesMeasurementModel::init()
{
    mInstrument = std::make_unique<LabInstrument>();
    // Each test requires calibration to succeed before anything is measured.
    QVERIFY(mInstrument->calibrate());
    mBranch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    // Display 0 is the lab display that the instrument reads and that trueDisplayXyz(0, ...)
    // describes. The branch is marked as having a ready instrument of the supported kind.
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceReady = true;
    mPainter.reset(ScreenPatchesPainter::factory(nullptr));
    mWindow = std::make_unique<PatchWindow>(*mPainter);
    mLoop = std::make_unique<PatchesMeasurementModel>(
        *mBranch, mInstrument->driver.get(), &mTransform,
        MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")), Utilities::getInstance(),
        nullptr, nullptr);
    // This connection paints each patch the loop asks for. Without it, the instrument would read
    // whatever the window showed before.
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, mWindow.get(), &PatchWindow::showColour);
}

void tst_PatchesMeasurementModel::cleanup()
{
    // Released in the reverse order of creation. The settleTime setting is then removed, so a
    // value stored during one test does not reach the next.
    mLoop.reset();
    mWindow.reset();
    mPainter.reset();
    mBranch.reset();
    mInstrument.reset();
    QSettings().remove(QStringLiteral("settleTime"));
}

void tst_PatchesMeasurementModel::measuresEveryPatchInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one patch") << 1;
    QTest::newRow("twelve patches") << 12;
}

void tst_PatchesMeasurementModel::measuresEveryPatchInOrder()
{
    QFETCH(int, count);
    const QList<QColor> colours = someColours(count);
    QSignalSpy shown(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor);
    QSignalSpy done(mLoop.get(), &PatchesMeasurementModel::sgMeasurementsSuccessful);
    QSignalSpy failed(mLoop.get(), &PatchesMeasurementModel::sgMeasurementError);
    QVERIFY(mLoop->measurePatches(patchesOf(colours), true));
    // Waits up to 30 seconds for the single success signal. After it there must be no error and
    // exactly one display signal per patch.
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(shown.count(), count);

    // The success signal carries the measured patches as its first argument, in the order they
    // were shown.
    const QList<PatchInfo> measured = done.first().at(0).value<QList<PatchInfo>>();
    QCOMPARE(measured.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(shown.at(i).at(0).value<QColor>(), colours.at(i));
        QCOMPARE(measured.at(i).color, colours.at(i));
        // What the instrument read is that patch on the display, nothing painted before or after it.
        const CieXyz truth = mInstrument->lab->trueDisplayXyz(0, colours.at(i).rgb());
        const PatchMeasurementData& reading = measured.at(i).measuredColor;
        // The tolerance is 1% of the true value plus 0.05. A true Y of 100 allows 1.05; a Y near 0
        // allows 0.05.
        QVERIFY2(std::fabs(reading.Y - truth.Y) < 0.01 * truth.Y + 0.05,
                 qPrintable(QStringLiteral("patch %1: Y %2, truth %3").arg(i).arg(reading.Y).arg(truth.Y)));
        QVERIFY(std::fabs(reading.X - truth.X) < 0.01 * truth.X + 0.05);
        QVERIFY(std::fabs(reading.Z - truth.Z) < 0.01 * truth.Z + 0.05);
    }
    // A finished run leaves the loop no longer running.
    QVERIFY(!mLoop->isRunning());
}

void tst_PatchesMeasurementModel::settleTimeBetweenPatchAndMeasurement()
{
    // The instrument is replaced by one built with 40, which the loop later reports as its settle
    // time. The loop is rebuilt to receive the new driver, and its display signal is connected
    // again because the new object starts with no connections.
    mInstrument.reset();
    mInstrument = std::make_unique<LabInstrument>(40);
    QVERIFY(mInstrument->calibrate());
    mLoop = std::make_unique<PatchesMeasurementModel>(*mBranch, mInstrument->driver.get(), nullptr, nullptr,
                                                      Utilities::getInstance(), nullptr, nullptr);
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, mWindow.get(), &PatchWindow::showColour);
    // The time from a patch on screen to its measurement request is at least the settle time.
    QElapsedTimer sinceShown;
    QList<qint64> waits;
    // The timer restarts on each patch shown, and each measurement request records the time since
    // then, giving one wait per patch.
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, this,
            [&sinceShown] { sinceShown.start(); });
    connect(mInstrument->driver.get(), &BrondoDriver::sgDeviceMeasuring, this,
            [&sinceShown, &waits] { waits << sinceShown.elapsed(); });
    QSignalSpy done(mLoop.get(), &PatchesMeasurementModel::sgMeasurementsSuccessful);
    QVERIFY(mLoop->measurePatches(patchesOf(someColours(3)), true));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
    QCOMPARE(mLoop->settleTimeMs(), 40);
    QVERIFY(!waits.isEmpty());
    // Each wait must be at least 40 ms; a failure prints the wait found.
    for (qint64 wait : std::as_const(waits))
        QVERIFY2(wait >= 40, qPrintable(QString::number(wait)));
}

void tst_PatchesMeasurementModel::stopIsHonouredWhenTheMeasurementReturns_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<bool>("succeeds");
    // Patch 3 of 10: its result is stored, then the run ends in the error signal; on the last patch
    // the run is complete when the stop is looked at.
    QTest::newRow("third of ten") << 3 << false;
    QTest::newRow("last of ten") << 10 << true;
}

void tst_PatchesMeasurementModel::stopIsHonouredWhenTheMeasurementReturns()
{
    QFETCH(int, stopAt);
    QFETCH(bool, succeeds);
    QSignalSpy received(mInstrument->driver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QSignalSpy shown(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor);
    QSignalSpy done(mLoop.get(), &PatchesMeasurementModel::sgMeasurementsSuccessful);
    QSignalSpy failed(mLoop.get(), &PatchesMeasurementModel::sgMeasurementError);
    // Counts patches as they are shown. The stop is requested inside the display signal of patch
    // stopAt, before that patch's measurement has returned.
    int patch = 0;
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, this, [this, &patch, stopAt] {
        if (++patch == stopAt)
            mLoop->stopMeasurePatches();
    });
    QVERIFY(mLoop->measurePatches(patchesOf(someColours(10)), true));
    // Waits for the first answer of either kind.
    QTRY_COMPARE_WITH_TIMEOUT(done.count() + failed.count(), 1, 30000);
    // A second answer of either kind would be recorded while waiting for an error that must not come.
    QVERIFY(!failed.wait(50));
    QCOMPARE(done.count(), succeeds ? 1 : 0);
    QCOMPARE(failed.count(), succeeds ? 0 : 1);
    // Exactly stopAt patches were shown and measured. The measurement under way when the stop came
    // still returns, and no further patch follows.
    QCOMPARE(shown.count(), stopAt);
    QCOMPARE(received.count(), stopAt);
    QVERIFY(!mLoop->isRunning());
}

void tst_PatchesMeasurementModel::singlePatchIsMeasuredAsShown()
{
    const QColor shownColour(200, 120, 40);
    // The colour is painted directly, not through the loop, and the loop is then asked to measure
    // what is on screen.
    mWindow->showColour(shownColour);
    QSignalSpy shown(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor);
    QSignalSpy single(mLoop.get(), &PatchesMeasurementModel::sgSingleMeasurementsSuccessful);
    mLoop->measureSinglePatchDoNotUpdateDisplay(true);
    QTRY_COMPARE_WITH_TIMEOUT(single.count(), 1, 10000);
    // A single measurement must not emit a display colour.
    QCOMPARE(shown.count(), 0);
    const PatchMeasurementData reading = single.first().at(0).value<PatchMeasurementData>();
    // Compared with the lab's true XYZ for the painted colour, using the same tolerance of 1% plus
    // 0.05.
    const CieXyz truth = mInstrument->lab->trueDisplayXyz(0, shownColour.rgb());
    QVERIFY2(std::fabs(reading.Y - truth.Y) < 0.01 * truth.Y + 0.05, qPrintable(QString::number(reading.Y)));
    QVERIFY(!mLoop->isRunning());
}

void tst_PatchesMeasurementModel::instrumentFaultEndsTheRunOnce_data()
{
    QTest::addColumn<bool>("unplug");
    QTest::newRow("error code") << false;
    QTest::newRow("unplugged while measuring") << true;
}

void tst_PatchesMeasurementModel::instrumentFaultEndsTheRunOnce()
{
    QFETCH(bool, unplug);
    QSignalSpy done(mLoop.get(), &PatchesMeasurementModel::sgMeasurementsSuccessful);
    QSignalSpy failed(mLoop.get(), &PatchesMeasurementModel::sgMeasurementError);
    int patch = 0;
    // The fault is injected when the second patch is shown, so the run fails partway. The handle
    // is kept so the handler can be removed before the second run.
    auto fault = connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, this, [this, &patch, unplug] {
        if (++patch != 2)
            return;
        if (unplug)
            mInstrument->lab->injectUnplugDuringMeasurement();
        else
            mInstrument->lab->injectErrorCode(7);
    });
    QVERIFY(mLoop->measurePatches(patchesOf(someColours(5)), true));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
    // Another error within 100 ms would mean the fault was reported twice.
    QVERIFY(!failed.wait(100));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(done.count(), 0);
    QVERIFY(!mLoop->isRunning());
    disconnect(fault);

    // The next run, with the instrument back, hears each result once.
    if (unplug) {
        // After an unplug, the instrument is plugged back in and calibrated again before the
        // faults are cleared.
        mInstrument->lab->plug();
        QVERIFY(mInstrument->calibrate());
    }
    mInstrument->lab->clearFaults();
    QSignalSpy received(mInstrument->driver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mLoop->measurePatches(patchesOf(someColours(4)), true));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QCOMPARE(done.first().at(0).value<QList<PatchInfo>>().size(), 4);
    // The driver reported exactly four results for four patches, and the error count from the
    // failed run stayed at one.
    QCOMPARE(received.count(), 4);
    QCOMPARE(failed.count(), 1);
}

void tst_PatchesMeasurementModel::projectorWithAnotherInstrumentKeepsItsMatrix()
{
    // Allocated here and appended to the branch. It is removed from the branch before it is
    // deleted, so the branch keeps no pointer to freed memory when cleanup releases it.
    auto* monitor = new MonitorInfo;
    monitor->monitorDisplayName = QStringLiteral("Lab Projector");
    monitor->monitorMatrixCalibration = QStringLiteral("Generic Type 1");
    mBranch->monitors << monitor;
    mBranch->monitorType = MONITOR_TYPE_PROJECTOR;
    // The projector variant runs on the lab's driver. A one-patch run must leave the monitor's
    // matrix calibration text unchanged.
    q9D3PatchesMeasurementModel loop(*mBranch, nullptr, mInstrument->driver.get(), nullptr, nullptr,
                                     Utilities::getInstance(), nullptr, nullptr);
    QSignalSpy done(&loop, &PatchesMeasurementModel::sgMeasurementsSuccessful);
    QVERIFY(loop.measurePatches(patchesOf(someColours(1)), true));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(monitor->monitorMatrixCalibration, QStringLiteral("Generic Type 1"));
    mBranch->monitors.clear();
    delete monitor;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set before any test runs, so the default QSettings() used in cleanup is tied to these names.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_PatchesMeasurementModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PatchesMeasurementModel.moc"
