// The measurement and calibration workers on the emulated instruments: one outcome per run, an end
// for a measurement that can never start, and a wait on the GUI thread that does not block what the
// worker waits for.
#include "BrondoCalibrationThread.h"
#include "BrondoDriver.h"
#include "BrondoMeasureThread.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "InstrumentTestSupport.h"
#include "LogFileNames.h"
#include "ResponseRecorder.h"
#include "Utilities.h"

#include "VarnholtDevice.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

class tst_BrondoMeasureThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resultEndsTheRun();
    void errorEndsTheRun();
    void outcomesInEitherOrder_data();
    void outcomesInEitherOrder();
    void measurementThatCanNeverStart();
    void runsContinuedFromFinishedConnectOnce();
    void startWhileWaitingIsRefused();
    void waitOnTheGuiThreadWhileTheScreenIsRead();
    void lostInstrumentEndsRunsUntilItIsBack();
    void waitWithoutStartOnlyDisconnects();
    void destroyedWhileWaiting();
    void calibrationWorker();
    void startsOnAWorkerWhileTheGuiThreadStops();

private:
    void calibrate();

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
    BrondoSDKWrapper* mAdapter = nullptr;
};

void tst_BrondoMeasureThread::initTestCase()
{
    InstrumentTest::setUpApplication();
}

void tst_BrondoMeasureThread::init()
{
    mLab = InstrumentTest::makeLab();
    mAdapter = new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance());
    mDriver = std::make_unique<BrondoDriver>(mAdapter);
    mDriver->initializeDriver(DEVICE_TANDREL);
}

void tst_BrondoMeasureThread::cleanup()
{
    mDriver.reset();
    mLab.reset();
}

void tst_BrondoMeasureThread::calibrate()
{
    mLab->setDial(2);
    QVERIFY(mDriver->startDeviceCalibration(DEVICE_TANDREL));
    QTRY_COMPARE(mDriver->getCalibrationStatus(DEVICE_TANDREL), 1);
}

void tst_BrondoMeasureThread::resultEndsTheRun()
{
    calibrate();
    mLab->setDial(4);
    BrondoMeasureThread worker(*mDriver);
    QSignalSpy received(&worker, &BrondoMeasureThread::sgMeasurementSetReceived);
    QSignalSpy errors(&worker, &BrondoMeasureThread::sgMeasurementError);
    for (int run = 1; run <= 2; ++run) {
        worker.startThread(DEVICE_TANDREL, nullptr);
        worker.waitForThreadStop();
        QVERIFY(worker.isFinished());
        QCOMPARE(received.size(), run);
    }
    QCOMPARE(errors.size(), 0);
    QCOMPARE(received.first().at(1).value<MeasurementDevice>(), DEVICE_TANDREL);
    const auto readings = received.first().at(0).value<QList<PatchMeasurementData>>();
    QCOMPARE(readings.size(), 1);
    QVERIFY(readings.first().isLuxValueAvailable());

    const QString log = InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER));
    QCOMPARE(log.count(QStringLiteral("BrondoMeasureThread: brondoDriver->startMeasurement")), 2);
    QCOMPARE(log.count(QStringLiteral("BrondoMeasureThread emitted measurements.")), 2);
    QCOMPARE(log.count(QStringLiteral("BrondoMeasureThread: got measurements; ending forever loop.")), 2);
}

void tst_BrondoMeasureThread::errorEndsTheRun()
{
    calibrate();
    mLab->setDial(4);
    mLab->injectErrorCode(kZqDeviceErrorMeasurementFailed, QStringLiteral("Measure"));
    BrondoMeasureThread worker(*mDriver);
    QSignalSpy received(&worker, &BrondoMeasureThread::sgMeasurementSetReceived);
    QSignalSpy errors(&worker, &BrondoMeasureThread::sgMeasurementError);
    worker.startThread(DEVICE_TANDREL, nullptr);
    worker.waitForThreadStop();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toInt(), int(kZqDeviceErrorMeasurementFailed));
    QCOMPARE(received.size(), 0);
    QVERIFY(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER))
                .contains(QStringLiteral("BrondoMeasureThread got error - 11 while taking measurements.")));

    // The next run starts clean.
    worker.startThread(DEVICE_TANDREL, nullptr);
    worker.waitForThreadStop();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(received.size(), 1);
}

void tst_BrondoMeasureThread::outcomesInEitherOrder_data()
{
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<QString>("expected"); // "error", "result", "none", or "one" for either
    QTest::addColumn<bool>("again");       // a second run that gets a result
    QTest::newRow("error, result") << QStringList{"error", "result"} << "error" << false;
    QTest::newRow("error, lost") << QStringList{"error", "lost"} << "error" << false;
    QTest::newRow("result, error") << QStringList{"result", "error"} << "one" << false;
    QTest::newRow("result, lost") << QStringList{"result", "lost"} << "result" << false;
    QTest::newRow("lost, result") << QStringList{"lost", "result"} << "none" << false;
    QTest::newRow("lost, error") << QStringList{"lost", "error"} << "none" << false;
    // The result that came after the error must not end the next run before it looks.
    QTest::newRow("error, result, again") << QStringList{"error", "result"} << "error" << true;
    QTest::newRow("result, error, again") << QStringList{"result", "error"} << "one" << true;
}

void tst_BrondoMeasureThread::outcomesInEitherOrder()
{
    QFETCH(QStringList, outcomes);
    QFETCH(QString, expected);
    QFETCH(bool, again);
    calibrate();
    mLab->setDial(4);
    // The instrument's own answer never comes; the outcomes below are what the driver reports.
    mAdapter->setResponseTimeout(60000);
    mLab->injectLostResponse(QStringLiteral("Measure"));
    ResponseRecorder recorder;
    BrondoMeasureThread worker(*mDriver);
    QSignalSpy received(&worker, &BrondoMeasureThread::sgMeasurementSetReceived);
    QSignalSpy errors(&worker, &BrondoMeasureThread::sgMeasurementError);
    QSignalSpy measuring(mDriver.get(), &BrondoDriver::sgDeviceMeasuring);
    worker.startThread(DEVICE_TANDREL, nullptr);
    // The measurement is out: the outcomes below reach a worker that waits for them.
    QTRY_COMPARE_WITH_TIMEOUT(measuring.size(), 1, 10000);
    QVERIFY(worker.isRunning());

    PatchMeasurementData reading;
    reading.lux = 42.0;
    for (const QString& outcome : outcomes) {
        if (outcome == QLatin1String("error")) {
            emit mDriver->sgMeasurementError(kZqDeviceErrorDisconnected);
        } else if (outcome == QLatin1String("result")) {
            emit mDriver->sgMeasurementSetReceived({reading}, DEVICE_TANDREL);
        } else {
            mLab->unplug();
            QTRY_VERIFY(!mDriver->isDeviceConnected(DEVICE_TANDREL));
            // The device notices already queued reach the worker now.
            ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
        }
    }
    worker.waitForThreadStop();
    const int signalCount = received.size() + errors.size();
    if (expected == QLatin1String("none")) {
        QCOMPARE(signalCount, 0);
    } else {
        QCOMPARE(signalCount, 1);
    }
    if (expected == QLatin1String("error")) {
        QCOMPARE(errors.first().at(0).toInt(), int(kZqDeviceErrorDisconnected));
    } else if (expected == QLatin1String("result")) {
        QCOMPARE(received.first().at(0).value<QList<PatchMeasurementData>>().first().lux, 42.0);
    }
    if (!again) {
        return;
    }
    const int resultsBefore = received.size();
    const int errorsBefore = errors.size();
    worker.startThread(DEVICE_TANDREL, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(measuring.size(), 2, 10000);
    QVERIFY(worker.isRunning());
    reading.lux = 7.0;
    emit mDriver->sgMeasurementSetReceived({reading}, DEVICE_TANDREL);
    worker.waitForThreadStop();
    QCOMPARE(errors.size(), errorsBefore);
    QCOMPARE(received.size(), resultsBefore + 1);
    QCOMPARE(received.last().at(0).value<QList<PatchMeasurementData>>().first().lux, 7.0);
}

void tst_BrondoMeasureThread::measurementThatCanNeverStart()
{
    mLab->unplug();
    BrondoMeasureThread worker(*mDriver);
    QSignalSpy errors(&worker, &BrondoMeasureThread::sgMeasurementError);
    worker.startThread(DEVICE_TANDREL, nullptr);
    worker.waitForThreadStop();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toInt(), int(kZqDeviceErrorNotConnected));
}

// Screens start a worker and continue from its finished signal without the blocking wait: the
// driver's signals still reach the worker once per run.
void tst_BrondoMeasureThread::runsContinuedFromFinishedConnectOnce()
{
    calibrate();
    mLab->setDial(4);
    BrondoMeasureThread worker(*mDriver);
    QSignalSpy finished(&worker, &QThread::finished);
    QSignalSpy received(&worker, &BrondoMeasureThread::sgMeasurementSetReceived);
    QSignalSpy errors(&worker, &BrondoMeasureThread::sgMeasurementError);
    worker.startThread(DEVICE_TANDREL, nullptr);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(received.size(), 1);

    const QString line = QStringLiteral("BrondoMeasureThread got error - %1 while taking measurements.")
                             .arg(int(kZqDeviceErrorMeasurementFailed));
    const int before = InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER)).count(line);
    mLab->injectErrorCode(kZqDeviceErrorMeasurementFailed, QStringLiteral("Measure"));
    worker.startThread(DEVICE_TANDREL, nullptr);
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER)).count(line), before + 1);
    worker.waitForThreadStop();
}

// A timer that starts the worker again while the GUI thread waits for it must not disturb the run.
void tst_BrondoMeasureThread::startWhileWaitingIsRefused()
{
    calibrate();
    mLab->setDial(4);
    mAdapter->setResponseTimeout(60000);
    mLab->injectLostResponse(QStringLiteral("Measure"));
    const QString errorLine = QStringLiteral("BrondoMeasureThread got error - %1 while taking measurements.")
                                  .arg(int(kZqDeviceErrorDisconnected));
    const QString startLine = QStringLiteral("BrondoMeasureThread: brondoDriver->startMeasurement");
    const QString before = InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER));
    BrondoMeasureThread worker(*mDriver);
    QSignalSpy received(&worker, &BrondoMeasureThread::sgMeasurementSetReceived);
    QSignalSpy errors(&worker, &BrondoMeasureThread::sgMeasurementError);
    worker.startThread(DEVICE_TANDREL, nullptr);
    QTimer::singleShot(50, this, [&] { worker.startThread(DEVICE_TANDREL, nullptr); });
    QTimer::singleShot(150, this, [&] { emit mDriver->sgMeasurementError(kZqDeviceErrorDisconnected); });
    worker.waitForThreadStop();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(received.size(), 0);
    const QString log = InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER));
    QCOMPARE(log.count(errorLine), before.count(errorLine) + 1);
    QCOMPARE(log.count(startLine), before.count(startLine) + 1);
}

void tst_BrondoMeasureThread::waitOnTheGuiThreadWhileTheScreenIsRead()
{
    calibrate();
    mLab->setDial(3);
    InstrumentTest::ScreenPatch patch;
    QVERIFY(patch.paint(QColor(30, 200, 120)));
    BrondoMeasureThread worker(*mDriver);
    QSignalSpy received(&worker, &BrondoMeasureThread::sgMeasurementSetReceived);
    // Both the screen read and the answer need this thread while it waits for the worker.
    worker.startThread(DEVICE_TANDREL, nullptr);
    worker.waitForThreadStop();
    QCOMPARE(received.size(), 1);
    const auto readings = received.first().at(0).value<QList<PatchMeasurementData>>();
    QCOMPARE(readings.size(), 1);
    QVERIFY(readings.first().isLabDataAvailable());
}

void tst_BrondoMeasureThread::lostInstrumentEndsRunsUntilItIsBack()
{
    calibrate();
    mLab->setDial(4);
    BrondoMeasureThread worker(*mDriver);
    QSignalSpy received(&worker, &BrondoMeasureThread::sgMeasurementSetReceived);
    QSignalSpy errors(&worker, &BrondoMeasureThread::sgMeasurementError);
    QSignalSpy measuring(mDriver.get(), &BrondoDriver::sgDeviceMeasuring);
    // Unplugged while the instrument works on the measurement (sent, its answer lost).
    ResponseRecorder recorder;
    mAdapter->setResponseTimeout(60000);
    mLab->injectLostResponse(QStringLiteral("Measure"));
    worker.startThread(DEVICE_TANDREL, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(measuring.size(), 1, 10000);
    mLab->unplug();
    worker.waitForThreadStop();
    QCOMPARE(received.size() + errors.size(), 0);
    // Back, but no longer calibrated; the resent measurement fails while no worker listens.
    mLab->plug();
    mAdapter->setResponseTimeout(10);
    QVERIFY(recorder.waitFor(QStringLiteral("Measure")));

    // Still lost (back, but not calibrated): the next run ends as soon as it looks, without a signal.
    const QString ending = QStringLiteral("BrondoMeasureThread: got measurements; ending forever loop.");
    const int endings = InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER)).count(ending);
    worker.startThread(DEVICE_TANDREL, nullptr);
    worker.waitForThreadStop();
    QCOMPARE(received.size(), 0);
    QCOMPARE(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER)).count(ending), endings + 1);

    // A run started while still lost ends at once, however late its thread gets to run; a notice
    // received meanwhile (still connected) that finds it calibrated again clears the loss.
    worker.startThread(DEVICE_TANDREL, nullptr);
    calibrate();
    mLab->setDial(4);
    ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
    worker.waitForThreadStop();
    QCOMPARE(received.size() + errors.size(), 0);
    QCOMPARE(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER)).count(ending), endings + 2);
    worker.startThread(DEVICE_TANDREL, nullptr);
    worker.waitForThreadStop();
    QCOMPARE(errors.size(), 0);
    QCOMPARE(received.size(), 1);
}

void tst_BrondoMeasureThread::waitWithoutStartOnlyDisconnects()
{
    BrondoMeasureThread worker(*mDriver);
    QElapsedTimer elapsed;
    elapsed.start();
    worker.waitForThreadStop();
    QVERIFY(!worker.isRunning());
    BrondoCalibrationThread calibration(*mDriver);
    calibration.waitForThreadStop();
    QVERIFY(elapsed.elapsed() < 1000);
}

void tst_BrondoMeasureThread::destroyedWhileWaiting()
{
    calibrate();
    mLab->setDial(4);
    mAdapter->setResponseTimeout(60000);
    mLab->injectLostResponse(QStringLiteral("Measure"));
    auto worker = std::make_unique<BrondoMeasureThread>(*mDriver);
    QSignalSpy measuring(mDriver.get(), &BrondoDriver::sgDeviceMeasuring);
    worker->startThread(DEVICE_TANDREL, nullptr);
    // Destroyed while it waits for the answer, not before it asked.
    QTRY_COMPARE_WITH_TIMEOUT(measuring.size(), 1, 10000);
    QVERIFY(worker->isRunning());
    worker.reset();
}

void tst_BrondoMeasureThread::calibrationWorker()
{
    mLab->setCalibrationTime(100);
    mLab->setDial(2);
    BrondoCalibrationThread worker(*mDriver);
    worker.startThread(DEVICE_TANDREL);
    worker.waitForThreadStop();
    QVERIFY(worker.isFinished());
    QTRY_COMPARE(mDriver->getCalibrationStatus(DEVICE_TANDREL), 1);
}

namespace {
// The program's driver, telling how many of its signals' connections there are.
class ListenedDriver : public BrondoDriver
{
public:
    using BrondoDriver::BrondoDriver;
    int listeners() const
    {
        return receivers(SIGNAL(sgDeviceState())) + receivers(SIGNAL(sgMeasurementError(int))) +
               receivers(SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)));
    }
};
} // namespace

// The DDC worker starts measurements while the GUI thread stops the worker: the driver stays connected
// exactly once while a run can still come, never half or twice.
void tst_BrondoMeasureThread::startsOnAWorkerWhileTheGuiThreadStops()
{
    mDriver.reset();
    auto* adapter = new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance());
    ListenedDriver driver(adapter);
    driver.initializeDriver(DEVICE_TANDREL);
    // Unplugged: each run ends at once on the not-connected error.
    mLab->unplug();
    const int unheard = driver.listeners();
    BrondoMeasureThread worker(driver);
    for (int round = 0; round < 10; ++round) {
        std::atomic<bool> done{false};
        std::unique_ptr<QThread> starter(QThread::create([&] {
            for (int i = 0; i < 20000; ++i)
                worker.startThread(DEVICE_TANDREL, nullptr);
            done = true;
        }));
        starter->start();
        while (!done)
            worker.waitForThreadStop();
        QVERIFY(starter->wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(!worker.isRunning(), 10000);
        worker.startThread(DEVICE_TANDREL, nullptr);
        QCOMPARE(driver.listeners(), unheard + 3);
        worker.waitForThreadStop();
        QCOMPARE(driver.listeners(), unheard);
    }
}

QTEST_MAIN(tst_BrondoMeasureThread)
#include "tst_BrondoMeasureThread.moc"
