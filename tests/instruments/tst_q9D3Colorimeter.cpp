// The third-generation colorimeter: its correction matrices, the matrix put into the instrument for
// the display being measured, and its LED through the driver's phases.
#include "BrondoSettings.h"
#include "InstrumentTestSupport.h"
#include "LogFileNames.h"
#include "ResponseRecorder.h"
#include "Utilities.h"
#include "q9D3Driver.h"
#include "q9D3SDKWrapper.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using Led = QStringList; // config, on time, off time, repetition

// Builds a pattern from a recorded SetLed response in the same order as the constants below, so
// whole patterns compare as string lists; an argument the response lacks comes back as an empty
// string from value() and makes the comparison fail.
Led ledOf(const ResponseRecorder::Response& response)
{
    return {response.arguments.value("LEDConfig"), response.arguments.value("LEDOnTime"),
            response.arguments.value("LEDOffTime"), response.arguments.value("LEDRepetition")};
}

// The expected patterns compare as text, field by field, so an instrument that reports "0.10"
// where "0.1" is listed would not match.
const Led LedOff{"OFF", "0", "0", "0"};
const Led LedWrongPosition{"FLASH", "0.1", "0.1", "128"};
const Led LedIdle{"PULSE", "1.4", "7.5", "128"};
const Led LedDone{"FLASH", "1", "1", "2"};
const Led LedFlash{"FLASH", "0.08", "0", "1"};

} // namespace

// Every case starts from what init leaves: a fresh lab, one monitor that is active, a driver over
// it, and the colorimeter plugged in and showing the idle pattern; no response from that arrival
// reaches a recorder the case makes.
class tst_q9D3Colorimeter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void matricesFromTheInstrument();
    void matricesNeedTheColorimeter();
    void failedMatrixQuery();
    void activeMatrix();
    void matrixOfTheDisplayBeforeMeasuring_data();
    void matrixOfTheDisplayBeforeMeasuring();
    void refusedMatrixDropsTheMeasurement();
    void noActiveDisplay();
    void withoutBranchDataMeasuresAsTheBase();
    void ledPhases_data();
    void ledPhases();
    void measurementFlashesInTheMeasurementPhase();
    void doneFallsBackToIdle();
    void returningInstrumentGetsThePhaseAgain();

private:
    // With withBranchData false the wrapper is given no monitor source, so the driver has no
    // display whose matrix it could apply.
    void makeDriver(bool withBranchData = true);
    void calibrate();
    QList<Led> leds(const ResponseRecorder& recorder) const;

    std::unique_ptr<VirtualLab> mLab;
    // Holds the address of mMonitor, so a case that changes mMonitor after init changes what the
    // driver reads at its next measurement.
    InstrumentTest::MonitorSource mMonitors;
    MonitorInfo mMonitor;
    std::unique_ptr<q9D3Driver> mDriver;
    // Set by each makeDriver and handed to the driver; this class never deletes it.
    q9D3SDKWrapper* mAdapter = nullptr;
};

void tst_q9D3Colorimeter::initTestCase()
{
    InstrumentTest::setUpApplication();
}

void tst_q9D3Colorimeter::init()
{
    // A new lab each case, so state injected by one case (error codes, unplugged instruments, LED
    // state) does not carry into the next.
    mLab = InstrumentTest::makeLab();
    mMonitor = MonitorInfo();
    mMonitor.monitorDisplayName = QStringLiteral("Lab LCD");
    mMonitor.monitorMatrixCalibration = QStringLiteral("Generic Type 9");
    // One monitor at index 0 makes that monitor the active one; noActiveDisplay sets the index to
    // -1 to have none.
    mMonitors.monitors = {&mMonitor};
    mMonitors.index = 0;
    makeDriver();
    // The instrument arrives: the driver shows the idle pattern on it.
    ResponseRecorder recorder;
    // The recorder exists before the plug, so the driver's first SetLed on arrival is among its
    // responses.
    mLab->plug(VirtualLab::DisplayColorimeter3);
    QVERIFY(recorder.waitFor(QStringLiteral("SetLed")));
    QCOMPARE(leds(recorder), QList<Led>{LedIdle});
    // The notices of the arrival that are still queued go now, before the case records.
    ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
}

void tst_q9D3Colorimeter::cleanup()
{
    // The driver goes first, then the lab, the reverse of the order init made them in.
    mDriver.reset();
    mLab.reset();
}

void tst_q9D3Colorimeter::makeDriver(bool withBranchData)
{
    // The old driver is gone before the new wrapper is made, so two drivers never exist over the
    // same instrument at once.
    mDriver.reset();
    mAdapter = new q9D3SDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance(),
                                  withBranchData ? &mMonitors : nullptr);
    mDriver = std::make_unique<q9D3Driver>(mAdapter);
    mDriver->initializeDriver(DEVICE_Q9D3);
}

void tst_q9D3Colorimeter::calibrate()
{
    // The instrument's status changes before its answer is delivered: the answer is waited for too, so that
    // a recorder made afterwards sees none of the calibration's responses.
    ResponseRecorder answered;
    QVERIFY(mDriver->startDeviceCalibration(DEVICE_Q9D3));
    // QTRY_COMPARE polls until the status reads 1 or its default timeout passes.
    QTRY_COMPARE(mDriver->getCalibrationStatus(DEVICE_Q9D3), 1);
    QVERIFY(answered.waitFor(QStringLiteral("Calibrate")));
}

// Keeps only SetLed responses, in the order they were recorded; any other commands' responses are
// skipped.
QList<Led> tst_q9D3Colorimeter::leds(const ResponseRecorder& recorder) const
{
    QList<Led> result;
    for (const auto& response : recorder.responses()) {
        if (response.command == QLatin1String("SetLed")) {
            result << ledOf(response);
        }
    }
    return result;
}

void tst_q9D3Colorimeter::matricesFromTheInstrument()
{
    // The call only starts the query and returns whether it was sent; the list itself arrives
    // later as the signal's first argument.
    QSignalSpy found(mDriver.get(), &q9D3Driver::sgFoundCalibrationMatrices);
    QVERIFY(mDriver->getCalibrationMatrices());
    QVERIFY(found.wait(5000));
    const auto list = found.first().at(0).value<CalibrationMatrixList>();
    QCOMPARE(list.matrices.size(), 22);
    // Index 16 is the seventeenth entry, which carries type "17", and that type maps to the plasma
    // display name.
    const CalibrationMatrix& plasma = list.matrices.at(16);
    QCOMPARE(plasma.type, QStringLiteral("17"));
    QCOMPARE(plasma.typeString, QStringLiteral("Generic"));
    QCOMPARE(plasma.calibrationSource, QStringLiteral("Factory"));
    QCOMPARE(plasma.internalKey, QStringLiteral("Generic Type 17"));
    QCOMPARE(static_cast<int>(plasma.matrixType), 17);
    QCOMPARE(plasma.displayName, QStringLiteral("Plasma"));
    QCOMPARE(list.findIndexFromName(QStringLiteral("Generic Type 1")), 0);
    // The lower-case name still finds index 1, so the lookup ignores case.
    QCOMPARE(list.findIndexFromName(QStringLiteral("generic type 2")), 1);
}

// Without the instrument both matrix calls fail at once and the key passed in is left as it was,
// yet ambient support is still reported.
void tst_q9D3Colorimeter::matricesNeedTheColorimeter()
{
    mLab->unplug(VirtualLab::DisplayColorimeter3);
    QVERIFY(!mDriver->getCalibrationMatrices());
    QString key = QStringLiteral("unchanged");
    QVERIFY(!mDriver->getActiveCalibrationMatrix(key));
    QCOMPARE(key, QStringLiteral("unchanged"));
    QVERIFY(mDriver->deviceSupportsAmbient());
}

void tst_q9D3Colorimeter::failedMatrixQuery()
{
    QSignalSpy found(mDriver.get(), &q9D3Driver::sgFoundCalibrationMatrices);
    // Error code 1 is injected for GetCalibrations only; the driver still sends the query, so the
    // call succeeds and the failure shows only in the log.
    mLab->injectErrorCode(1, QStringLiteral("GetCalibrations"), VirtualLab::DisplayColorimeter3);
    ResponseRecorder recorder;
    QVERIFY(mDriver->getCalibrationMatrices());
    QVERIFY(recorder.waitFor(QStringLiteral("GetCalibrations")));
    QTRY_VERIFY(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER))
                    .contains(QStringLiteral("Failure to get calibration matrices error code : [1]")));
    // No list is emitted: the 100 ms wait must time out.
    QVERIFY(!found.wait(100));
}

void tst_q9D3Colorimeter::activeMatrix()
{
    QString key;
    QVERIFY(mDriver->getActiveCalibrationMatrix(key));
    // With no matrix applied yet, the driver reads back whatever matrix the lab's instrument was
    // described with.
    QCOMPARE(key, mLab->description().instrument(VirtualLab::DisplayColorimeter3)->matrix);
}

// Each row sets the display's matrix, the commands expected from start to the measurement set, and
// the active matrix and screen mode read afterwards; "Generic Type 3" is the matrix the instrument
// holds before the case. A different matrix costs two SetAttribute commands before Measure, the
// plasma type also switches the mode to Burst, and a name that differs only in case, or an empty
// name, sends Measure alone.
void tst_q9D3Colorimeter::matrixOfTheDisplayBeforeMeasuring_data()
{
    QTest::addColumn<QString>("displayMatrix");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("activeAfter");
    QTest::addColumn<QString>("modeAfter");
    const QString active = QStringLiteral("Generic Type 3");
    QTest::newRow("another matrix") << "Generic Type 9"
                                    << QStringList{"SetAttribute", "SetAttribute", "Measure"}
                                    << "Generic Type 9"
                                    << "LCD";
    QTest::newRow("plasma measures in bursts")
        << "Generic Type 17" << QStringList{"SetAttribute", "SetAttribute", "Measure"} << "Generic Type 17"
        << "Burst";
    QTest::newRow("same matrix in other letters")
        << "generic TYPE 3" << QStringList{"Measure"} << active << "LCD";
    // No matrix chosen for the display: the instrument keeps its own.
    QTest::newRow("none chosen") << "" << QStringList{"Measure"} << active << "LCD";
}

void tst_q9D3Colorimeter::matrixOfTheDisplayBeforeMeasuring()
{
    QFETCH(QString, displayMatrix);
    QFETCH(QStringList, commands);
    QFETCH(QString, activeAfter);
    QFETCH(QString, modeAfter);
    calibrate();
    // Changed after calibrate and before the measurement, so the driver picks it up when the
    // measurement starts.
    mMonitor.monitorMatrixCalibration = displayMatrix;
    InstrumentTest::ScreenPatch patch;
    QVERIFY(patch.paint(QColor(90, 140, 200)));

    ResponseRecorder recorder;
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mDriver->startMeasurement(DEVICE_Q9D3));
    QVERIFY(received.wait(10000));
    QCOMPARE(recorder.commands(), commands);
    QString key;
    QVERIFY(mDriver->getActiveCalibrationMatrix(key));
    QCOMPARE(key, activeAfter);
    // The mode is read straight from the framework's device named "q9d3", not through the driver,
    // so it shows what the instrument was actually given.
    QCOMPARE(QString::fromUtf8(ZqStringGetCString(
                 ZqDeviceGetAttribute(ZqDeviceCenterGetDeviceByName(ZqDeviceCenterGetDistributedCenter(),
                                                                    ZqConstStringCreateWithCString("q9d3")),
                                      kZqDeviceq9Display3AttributeScreenMeasureMode))),
             modeAfter);
}

void tst_q9D3Colorimeter::refusedMatrixDropsTheMeasurement()
{
    calibrate();
    // A matrix name the instrument does not know; the instrument refuses it with error code 3,
    // which the driver passes on through sgMeasurementError.
    mMonitor.monitorMatrixCalibration = QStringLiteral("Vendor Matrix 77");
    ResponseRecorder recorder;
    QSignalSpy errors(mDriver.get(), &BrondoDriver::sgMeasurementError);
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mDriver->startMeasurement(DEVICE_Q9D3));
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.first().at(0).toInt(), 3);
    // The refused matrix stops the measurement before Measure is sent: none arrives within 200 ms
    // and no set is emitted.
    QVERIFY(!recorder.waitFor(QStringLiteral("Measure"), 1, 200));
    QCOMPARE(received.size(), 0);
    QVERIFY(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER))
                .contains(QStringLiteral("Failure to set matrix into device. Error code : [3]")));
    // The queue is free for the next measurement.
    mMonitor.monitorMatrixCalibration = QStringLiteral("Generic Type 9");
    InstrumentTest::ScreenPatch patch;
    QVERIFY(patch.paint(Qt::white));
    // This second start must complete, which shows the refusal did not leave the first measurement
    // stuck in the driver's queue.
    QVERIFY(mDriver->startMeasurement(DEVICE_Q9D3));
    QVERIFY(received.wait(10000));
}

void tst_q9D3Colorimeter::noActiveDisplay()
{
    calibrate();
    mMonitors.index = -1;
    QSignalSpy errors(mDriver.get(), &BrondoDriver::sgMeasurementError);
    ResponseRecorder recorder;
    // With index -1 the start fails at once, yet the error still arrives through the signal, so it
    // is polled for rather than checked right away; -1000 is the driver's own code, not one from
    // the instrument.
    QVERIFY(!mDriver->startMeasurement(DEVICE_Q9D3));
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toInt(), -1000);
    QVERIFY(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER))
                .contains(QStringLiteral(
                    "Failed to get active monitor before sending measure command (MonitorIndex: -1 of 1)")));
    QVERIFY(!recorder.waitFor(QStringLiteral("Measure"), 1, 200));
}

void tst_q9D3Colorimeter::withoutBranchDataMeasuresAsTheBase()
{
    // Replaces the driver init made; the instrument stays plugged, so only calibration is needed
    // again.
    makeDriver(false);
    calibrate();
    InstrumentTest::ScreenPatch patch;
    QVERIFY(patch.paint(Qt::gray));
    ResponseRecorder recorder;
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mDriver->startMeasurement(DEVICE_Q9D3));
    QVERIFY(received.wait(10000));
    // Without monitor data no matrix is applied, so Measure is the only command.
    QCOMPARE(recorder.commands(), QStringList{"Measure"});
}

// Each row names driver methods called in order, the SetLed patterns expected in order, and the
// phase value read at the end. Rows show the rules: beginning the current phase again sends
// nothing; while the position is wrong every new phase shows the wrong-position pattern though the
// phase still changes; ending a measurement clears the wrong position before the done pattern;
// ending a phase that is not current does nothing; terminate returns to idle.
void tst_q9D3Colorimeter::ledPhases_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QList<Led>>("patterns");
    QTest::addColumn<int>("phase");

    QTest::newRow("measurement") << QStringList{"beginMeasurementPhase"} << QList<Led>{LedOff} << 1;
    QTest::newRow("measurement twice")
        << QStringList{"beginMeasurementPhase", "beginMeasurementPhase"} << QList<Led>{LedOff} << 1;
    QTest::newRow("wrong position wins")
        << QStringList{"beginMeasurementPhase", "beginWrongPosition", "beginAmbientPhase"}
        << QList<Led>{LedOff, LedWrongPosition, LedWrongPosition} << 3;
    QTest::newRow("end clears the wrong position, then done")
        << QStringList{"beginMeasurementPhase", "beginWrongPosition", "endMeasurementPhase"}
        << QList<Led>{LedOff, LedWrongPosition, LedOff, LedDone} << 2;
    QTest::newRow("measurement again during done")
        << QStringList{"beginMeasurementPhase", "endMeasurementPhase", "beginMeasurementPhase"}
        << QList<Led>{LedOff, LedDone, LedOff} << 1;
    QTest::newRow("end without begin") << QStringList{"endMeasurementPhase"} << QList<Led>{} << 0;
    QTest::newRow("ambient") << QStringList{"beginAmbientPhase", "endAmbientPhase"}
                             << QList<Led>{LedOff, LedIdle} << 0;
    QTest::newRow("ambient idle") << QStringList{"beginAmbientIdlePhase", "endAmbientIdlePhase"}
                                  << QList<Led>{LedIdle, LedIdle} << 0;
    QTest::newRow("end of another phase")
        << QStringList{"beginAmbientPhase", "endAmbientIdlePhase"} << QList<Led>{LedOff} << 3;
    QTest::newRow("terminate") << QStringList{"beginWrongPosition", "terminatePhase"}
                               << QList<Led>{LedWrongPosition, LedIdle} << 0;
}

void tst_q9D3Colorimeter::ledPhases()
{
    QFETCH(QStringList, operations);
    QFETCH(QList<Led>, patterns);
    QFETCH(int, phase);
    ResponseRecorder recorder;
    for (const QString& operation : operations) {
        // Calls by name through Qt's meta-object system, so each name must be a slot or invokable
        // method of the driver; a name it does not know makes invokeMethod return false and the
        // case fails.
        QVERIFY(QMetaObject::invokeMethod(mDriver.get(), operation.toLatin1().constData()));
    }
    if (!patterns.isEmpty()) {
        QVERIFY(recorder.waitFor(QStringLiteral("SetLed"), patterns.size()));
    }
    // Waiting for one SetLed more than expected must time out after 100 ms, so a row passes only
    // with exactly the listed patterns; for an empty row this checks that none is sent at all.
    QVERIFY(!recorder.waitFor(QStringLiteral("SetLed"), patterns.size() + 1, 100));
    QCOMPARE(leds(recorder), patterns);
    QCOMPARE(static_cast<int>(mDriver->ledPhase()), phase);
    if (!patterns.isEmpty()) {
        // The lab's own LED state must equal the last pattern, showing it reached the instrument
        // and was not only answered.
        const LedState led = mLab->led();
        QCOMPARE((Led{led.config, led.onTime, led.offTime, led.repetition}), patterns.last());
    }
}

void tst_q9D3Colorimeter::measurementFlashesInTheMeasurementPhase()
{
    calibrate();
    InstrumentTest::ScreenPatch patch;
    QVERIFY(patch.paint(Qt::white));
    {
        // The phase's own pattern is answered before the measurement's are recorded.
        ResponseRecorder phase;
        mDriver->beginMeasurementPhase();
        // The scoped recorder waits out the phase's own SetLed, so the recorder below holds only
        // what the measurement causes.
        QVERIFY(phase.waitFor(QStringLiteral("SetLed")));
    }
    ResponseRecorder recorder;
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mDriver->startMeasurement(DEVICE_Q9D3));
    QVERIFY(received.wait(10000));
    // Two SetLed responses are awaited because the second one, restoring the phase pattern, can
    // arrive after the set is received.
    QVERIFY(recorder.waitFor(QStringLiteral("SetLed"), 2));
    // The flash, then the phase's pattern again.
    QCOMPARE(leds(recorder), (QList<Led>{LedFlash, LedOff}));
}

void tst_q9D3Colorimeter::doneFallsBackToIdle()
{
    {
        // Both phases' patterns have reached the instrument before the case records.
        ResponseRecorder phases;
        mDriver->beginMeasurementPhase();
        mDriver->endMeasurementPhase();
        QVERIFY(phases.waitFor(QStringLiteral("SetLed"), 2));
        QCOMPARE(leds(phases), (QList<Led>{LedOff, LedDone}));
    }
    // findChild returns the first QTimer child of the driver; the case relies on it being the done
    // timer, active with the driver's done interval.
    auto* timer = mDriver->findChild<QTimer*>();
    QVERIFY(timer != nullptr);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), BrondoDriver::MEASUREMENT_DONE_MS);
    ResponseRecorder recorder;
    // The 4 s are up.
    timer->stop();
    QVERIFY(QMetaObject::invokeMethod(mDriver.get(), "onMeasurementPhaseTimeout"));
    QVERIFY(recorder.waitFor(QStringLiteral("SetLed")));
    QCOMPARE(leds(recorder), QList<Led>{LedIdle});
    // The timeout moves the phase to idle as well as sending the idle pattern.
    QCOMPARE(mDriver->ledPhase(), BrondoDriver::PHASE_IDLE);
}

void tst_q9D3Colorimeter::returningInstrumentGetsThePhaseAgain()
{
    {
        // The phase's own pattern is answered before the instrument goes: no late answer of it
        // reaches the recordings below.
        ResponseRecorder phase;
        mDriver->beginAmbientPhase();
        QVERIFY(phase.waitFor(QStringLiteral("SetLed")));
    }
    // sgDeviceState marks when the driver has taken in each device notice, both the unplug and the
    // later dial change.
    QSignalSpy state(mDriver.get(), &BrondoDriver::sgDeviceState);
    mLab->unplug(VirtualLab::DisplayColorimeter3);
    QVERIFY(state.wait(5000));
    // Delivers any notices of the removal still queued, so the recorder made next sees only the
    // return.
    ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
    ResponseRecorder recorder;
    mLab->plug(VirtualLab::DisplayColorimeter3);
    QVERIFY(recorder.waitFor(QStringLiteral("SetLed")));
    // The instrument comes back showing the ambient phase's pattern, not the idle one init saw on
    // first arrival.
    QCOMPARE(leds(recorder), QList<Led>{LedOff});

    // Still connected: a notice does not apply the pattern again.
    recorder.clear();
    mLab->setDial(4, VirtualLab::DisplayColorimeter3);
    QVERIFY(state.wait(5000));
    // A state notice while connected must not resend the pattern: no SetLed within 200 ms.
    QVERIFY(!recorder.waitFor(QStringLiteral("SetLed"), 1, 200));
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_q9D3Colorimeter)
#include "tst_q9D3Colorimeter.moc"
