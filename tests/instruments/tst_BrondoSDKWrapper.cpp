// The device framework adapter on the emulated instruments: one command in flight, receipts, resends,
// the scanning exception, failed measurements, and callbacks kept on the adapter's own thread.
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "InstrumentTestSupport.h"
#include "LogFileNames.h"
#include "ResponseRecorder.h"
#include "Utilities.h"
#include "ZqMeasurementSetWrapper.h"

#include "VarnholtDevice.h"
#include "ZqObject.h"

#include <QMutex>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Guards the collected warnings, because the message handler can be called from the adapter's
// background receiver and from worker threads as well as the main thread.
QMutex warningsMutex;
QStringList warnings;
// Set once in initTestCase; collectWarnings forwards every message to it, so normal test output is
// kept.
QtMessageHandler previousHandler = nullptr;

// Records warning and critical messages for takeWarnings. The lock is released before the message
// is forwarded, so a handler further down never runs while this mutex is held.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Debug, info and fatal messages are not collected; they are only forwarded.
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        QMutexLocker locker(&warningsMutex);
        warnings << message;
    }
    // Called for every message without a check, so initTestCase must have installed this handler
    // first.
    previousHandler(type, context, message);
}

// A command of another program on the lab's spectrophotometer, sent straight to the framework.
void sendAsAnotherProgram(const char* name, const char* key = nullptr, const char* value = nullptr)
{
    // The command goes straight to the framework's distributed center and not through the adapter,
    // so the adapter later sees an answer it never asked for.
    __ZqDeviceCommand* command = ZqDeviceCommandCreate(ZqConstStringCreateWithCString(name));
    // An argument is attached only when a key is given; "Identify" and "Measure" are sent bare.
    if (key != nullptr) {
        __ZqString* keyString = ZqStringCreateWithCString(key);
        __ZqString* valueString = ZqStringCreateWithCString(value);
        ZqDeviceCommandSetArgument(command, keyString, valueString);
        // The helper drops its own references once they are attached. frameworkObjectsAreReleased
        // counts live framework objects across a whole cycle that calls this helper.
        ZqRelease(keyString);
        ZqRelease(valueString);
    }
    // Targets the instrument named "Tandrel", the same one the adapter drives as DEVICE_TANDREL.
    ZqDeviceSendCommand(ZqDeviceCenterGetDeviceByName(ZqDeviceCenterGetDistributedCenter(),
                                                      ZqConstStringCreateWithCString("Tandrel")),
                        command);
    ZqRelease(command);
}

// Hands back the warnings gathered so far and clears them under the lock. A later check therefore
// sees only the warnings raised after the previous take; init takes once to drop what set-up
// produced.
QStringList takeWarnings()
{
    QMutexLocker locker(&warningsMutex);
    const QStringList taken = warnings;
    warnings.clear();
    return taken;
}

// Keeps every measurement set the adapter hands over, with the thread it arrived on.
class SetCollector : public QObject
{
public:
    // Both signals are connected with the collector as context, so the connections end when the
    // collector goes out of scope at the end of a test case.
    explicit SetCollector(BrondoSDKWrapperBase& adapter)
    {
        connect(&adapter, &BrondoSDKWrapperBase::sgMeasurementSetReceived, this,
                [this](IZqMeasurementSetWrapper* set, MeasurementDevice device) {
                    // The collector takes ownership of each set, and the sets are deleted with it.
                    // References taken from sets.back() stay valid only while the collector lives.
                    sets.emplace_back(set);
                    devices << device;
                    // Records the thread the slot ran on. The thread tests compare this list with
                    // the adapter's own thread.
                    threads << QThread::currentThread();
                });
        connect(&adapter, &BrondoSDKWrapperBase::sgMeasurementError, this,
                [this](int code) { errors << code; });
    }
    // Sets in arrival order, in step with devices and threads, one entry per
    // sgMeasurementSetReceived.
    std::vector<std::unique_ptr<IZqMeasurementSetWrapper>> sets;
    QList<MeasurementDevice> devices;
    QList<QThread*> threads;
    // One entry per sgMeasurementError, holding the code the adapter reported.
    QList<int> errors;
};

} // namespace

class tst_BrondoSDKWrapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void queriesNeedTheInitialisedAdapter();
    void secondCommandWaitsForTheFirst();
    void lostResponseIsResent();
    void foreignReceiptIsIgnored();
    void scanningModeTakesUnaskedReadings();
    void failedMeasureReportsItsCode_data();
    void failedMeasureReportsItsCode();
    void displayColorimeterAnswersForKinds1To3();
    void pellanMatrixOnlyForKind3();
    void observersGoWithTheAdapter_data();
    void observersGoWithTheAdapter();
    void backgroundResponsesReachTheAdaptersThread();
    void commandsFromAnotherThread();
    void measurementSetValues();
    void frameworkObjectsAreReleased();

private:
    // Starts a calibration and blocks until the lab reports status 1. This is a precondition for
    // every test that measures.
    void calibrate(MeasurementDevice device, const QString& instrument = VirtualLab::Spectrophotometer);
    // Builds an adapter on the shared BrondoSettings and Utilities singletons, initialised by
    // default.
    std::unique_ptr<BrondoSDKWrapper> makeAdapter(bool initialise = true);

    // The lab and the fixture adapter are rebuilt for every case in init and torn down in cleanup.
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoSDKWrapper> mAdapter;
};

void tst_BrondoSDKWrapper::initTestCase()
{
    InstrumentTest::setUpApplication();
    // Installed after the application is set up, and kept for the whole run. Each case reads its
    // warnings through takeWarnings.
    previousHandler = qInstallMessageHandler(collectWarnings);
}

void tst_BrondoSDKWrapper::init()
{
    mLab = InstrumentTest::makeLab();
    // The fixture adapter is already initialised, so its device queries work once the lab
    // connects.
    mAdapter = makeAdapter();
    // Warnings from building the lab and the adapter are thrown away, so the warning checks see
    // only the case's own.
    takeWarnings();
}

void tst_BrondoSDKWrapper::cleanup()
{
    // The adapter goes before the lab it talks to.
    mAdapter.reset();
    mLab.reset();
    // What the adapter and the lab left queued for the main thread goes now, not in the next case.
    ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
    // sendPostedEvents without an event type does not run deferred deletes; the second call with
    // QEvent::DeferredDelete destroys objects that were scheduled with deleteLater.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<BrondoSDKWrapper> tst_BrondoSDKWrapper::makeAdapter(bool initialise)
{
    auto adapter =
        std::make_unique<BrondoSDKWrapper>(BrondoSettings::getInstance(), *Utilities::getInstance());
    // Left uninitialised only by queriesNeedTheInitialisedAdapter, so that it can check the
    // answers of an adapter that has no device.
    if (initialise) {
        adapter->initializeDriver();
    }
    return adapter;
}

void tst_BrondoSDKWrapper::calibrate(MeasurementDevice device, const QString& instrument)
{
    // The dial is set only for the spectrophotometer. The colorimeter case in measurementSetValues
    // sets its own dial before calling this.
    if (instrument == VirtualLab::Spectrophotometer) {
        mLab->setDial(2);
    }
    mAdapter->calibrate(device);
    // QTRY_COMPARE polls, because the calibration answer arrives asynchronously through the
    // framework.
    QTRY_COMPARE(mLab->calibrationStatus(instrument), 1);
}

void tst_BrondoSDKWrapper::queriesNeedTheInitialisedAdapter()
{
    // A second adapter that is never initialised: every query answers empty, zero or false. enable
    // still returns true and only logs "Failed to get device".
    auto adapter = makeAdapter(false);
    QVERIFY(!adapter->isAvailable(DEVICE_TANDREL));
    QVERIFY(!adapter->isConnected(DEVICE_TANDREL));
    QCOMPARE(adapter->getCalibrationStatus(DEVICE_TANDREL), 0);
    QVERIFY(adapter->getModes(DEVICE_TANDREL).isEmpty());
    QVERIFY(adapter->getSerialNumber(DEVICE_TANDREL).isEmpty());
    QVERIFY(adapter->enable(DEVICE_TANDREL));
    QVERIFY(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER))
                .contains(QStringLiteral("Failed to get device")));

    // The fixture adapter learns of the connection asynchronously, hence the polling wait before
    // the other queries.
    mLab->setDial(1);
    QTRY_VERIFY(mAdapter->isConnected(DEVICE_TANDREL));
    QVERIFY(mAdapter->isAvailable(DEVICE_TANDREL));
    QVERIFY(mAdapter->isEnabled(DEVICE_TANDREL));
    QCOMPARE(mAdapter->getSerialNumber(DEVICE_TANDREL),
             mLab->description().instrument(VirtualLab::Spectrophotometer)->serialNumber);
    // The modes are compared in the order the instrument lists them, and the first one is the
    // current mode.
    QCOMPARE(mAdapter->getModes(DEVICE_TANDREL),
             (QStringList{"SingleReflectance", "ScanningReflectance", "SingleEmission"}));
    QCOMPARE(mAdapter->getCurrentMode(DEVICE_TANDREL), QStringLiteral("SingleReflectance"));
    // Kinds without an instrument, and the unplugged colorimeter.
    QVERIFY(!mAdapter->isAvailable(static_cast<MeasurementDevice>(5)));
    QVERIFY(!mAdapter->isConnected(DEVICE_Q9D3));
    QCOMPARE(BrondoSDKWrapperBase::convertToMeasurementDevice(QStringLiteral("q9 Display")),
             DEVICE_Q9_DISPLAY);
    QCOMPARE(BrondoSDKWrapperBase::convertToMeasurementDevice(QStringLiteral("q9d3")), DEVICE_Q9D3);
    // Any name that is not known maps to DEVICE_NONE.
    QCOMPARE(BrondoSDKWrapperBase::convertToMeasurementDevice(QStringLiteral("Other")), DEVICE_NONE);
}

void tst_BrondoSDKWrapper::secondCommandWaitsForTheFirst()
{
    ResponseRecorder recorder;
    mLab->setDial(1);
    // A 60 s timeout keeps the lost "Enable" from being resent during the 300 ms check below, so
    // "SetMode" stays queued behind it.
    mAdapter->setResponseTimeout(60000);
    mLab->injectLostResponse(QStringLiteral("Enable"));
    mAdapter->enable(DEVICE_TANDREL);
    mAdapter->setCurrentMode(QStringLiteral("ScanningReflectance"), DEVICE_TANDREL);

    // Within 300 ms no "SetMode" answer reaches the recorder, and the lab is still in its first
    // mode.
    QVERIFY(!recorder.waitFor(QStringLiteral("SetMode"), 1, 300));
    QCOMPARE(mLab->mode(), QStringLiteral("SingleReflectance"));

    // The resend brings the first command's answer, and then the second one leaves.
    mAdapter->setResponseTimeout(10);
    // The 10 ms timeout set just before this triggers the resend. Its answer frees the queue, and
    // the queued "SetMode" is sent next.
    QVERIFY(recorder.waitFor(QStringLiteral("SetMode")));
    // "Enable" appears once: the lost first answer never reached the observers, and only the
    // resend's answer did.
    QCOMPARE(recorder.commands(), (QStringList{"Enable", "SetMode"}));
    QCOMPARE(mLab->mode(), QStringLiteral("ScanningReflectance"));
    QVERIFY(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER))
                .contains(QStringLiteral("Device response timeout, resending command")));
}

void tst_BrondoSDKWrapper::lostResponseIsResent()
{
    calibrate(DEVICE_TANDREL);
    mLab->setDial(4);
    SetCollector collector(*mAdapter);
    // After 100 ms without an answer the adapter resends "Measure" on its own.
    mAdapter->setResponseTimeout(100);
    mLab->injectLostResponse(QStringLiteral("Measure"));
    QVERIFY(mAdapter->measure(DEVICE_TANDREL));
    QTRY_COMPARE(collector.sets.size(), size_t(1));
    // A further 300 ms with no second set shows that the resend produced one reading, not two.
    QVERIFY(!QTest::qWaitFor([&] { return collector.sets.size() > 1; }, 300));
    QCOMPARE(collector.devices, QList<MeasurementDevice>{DEVICE_TANDREL});
}

void tst_BrondoSDKWrapper::foreignReceiptIsIgnored()
{
    calibrate(DEVICE_TANDREL);
    mLab->setDial(4);
    SetCollector collector(*mAdapter);
    ResponseRecorder recorder;
    // The long timeout keeps the adapter waiting, so any set that arrives here could only come
    // from the other program's receipt.
    mAdapter->setResponseTimeout(60000);
    mLab->injectLostResponse(QStringLiteral("Measure"));
    mAdapter->measure(DEVICE_TANDREL);

    // Another program's "Measure" on the same instrument: answered with its own receipt.
    sendAsAnotherProgram("Measure");
    // The recorder sees the foreign "Measure" answer, but for 100 ms the adapter hands over no
    // set.
    QVERIFY(recorder.waitFor(QStringLiteral("Measure")));
    QVERIFY(!QTest::qWaitFor([&] { return !collector.sets.empty(); }, 100));

    // The adapter still waits for its own command, and resends it.
    mAdapter->setResponseTimeout(10);
    // Once the timeout is short, the adapter's own resend brings the single set.
    QTRY_COMPARE(collector.sets.size(), size_t(1));
}

void tst_BrondoSDKWrapper::scanningModeTakesUnaskedReadings()
{
    calibrate(DEVICE_TANDREL);
    mLab->setDial(1);
    mAdapter->setCurrentMode(QStringLiteral("ScanningReflectance"), DEVICE_TANDREL);
    QTRY_COMPARE(mLab->mode(), QStringLiteral("ScanningReflectance"));
    QList<QColor> patches;
    // Ten patches whose cyan runs from 0.0 to 0.9 in steps of 0.1, with the other inks fixed.
    for (int i = 0; i < 10; ++i) {
        patches << QColor::fromCmykF(i / 10.0, 0.2, 0.5, 0.0);
    }
    mLab->printChart(patches, 10);

    // A command in flight whose answer is lost: the scan takes its place in the queue.
    mAdapter->setResponseTimeout(60000);
    // This "Enable" stays in flight for 60 s. The scan below must still reach the collector while
    // it waits.
    mLab->injectLostResponse(QStringLiteral("Enable"));
    mAdapter->enable(DEVICE_TANDREL);
    SetCollector collector(*mAdapter);
    QVERIFY(mLab->scanColumn(0));
    QTRY_COMPARE(collector.sets.size(), size_t(1));
    // One scan gives one set that carries all ten readings.
    QCOMPARE(collector.sets.front()->getNumberOfMeasurements(), 10);

    // Puts the instrument back in its first mode and waits for it, so the scanning mode does not
    // carry over to the lab of the next case.
    mAdapter->setCurrentMode(QStringLiteral("SingleReflectance"), DEVICE_TANDREL);
    QTRY_COMPARE(mLab->mode(), QStringLiteral("SingleReflectance"));
}

void tst_BrondoSDKWrapper::failedMeasureReportsItsCode_data()
{
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<int>("injected");
    QTest::addColumn<int>("code");
    // An injected code 11 comes back unchanged as the reported error.
    QTest::newRow("reading failed") << true << 11 << 11;
    // Nothing is injected and calibration is skipped; the error code 6 then comes from the
    // measurement on the uncalibrated instrument.
    QTest::newRow("not calibrated") << false << 0 << 6;
}

void tst_BrondoSDKWrapper::failedMeasureReportsItsCode()
{
    QFETCH(bool, calibrated);
    QFETCH(int, injected);
    QFETCH(int, code);
    if (calibrated) {
        calibrate(DEVICE_TANDREL);
    }
    mLab->setDial(4);
    // Zero in the injected column means that no error is injected.
    if (injected != 0) {
        mLab->injectErrorCode(injected, QStringLiteral("Measure"));
    }
    ResponseRecorder recorder;
    SetCollector collector(*mAdapter);
    mAdapter->setResponseTimeout(60000);
    mAdapter->measure(DEVICE_TANDREL);
    // This "Enable" is queued behind the "Measure", which must fail.
    mAdapter->enable(DEVICE_TANDREL);
    // Exactly one error is reported, and no set arrives.
    QTRY_COMPARE(collector.errors, QList<int>{code});
    QVERIFY(collector.sets.empty());
    QVERIFY(InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER))
                .contains(QStringLiteral("Got %1 error code from the Measure command.").arg(code)));

    // Nothing more leaves after a failed "Measure" until another command is queued.
    QVERIFY(!recorder.waitFor(QStringLiteral("Enable"), 1, 200));
    // After this second "Enable" the recorder sees two: the one left queued behind the failed
    // "Measure", and this new one.
    mAdapter->enable(DEVICE_TANDREL);
    QVERIFY(recorder.waitFor(QStringLiteral("Enable"), 2));
}

void tst_BrondoSDKWrapper::displayColorimeterAnswersForKinds1To3()
{
    mLab->plug(VirtualLab::DisplayColorimeter);
    // The long timeout means that nothing is resent while the mode change is awaited.
    mAdapter->setResponseTimeout(60000);
    mAdapter->enable(DEVICE_Q9_VELKO);
    mAdapter->setCurrentMode(QStringLiteral("SingleAmbientLight"), DEVICE_Q9_VELKO);
    QTRY_COMPARE(mLab->mode(VirtualLab::DisplayColorimeter), QStringLiteral("SingleAmbientLight"));

    SetCollector collector(*mAdapter);
    // The calibration is not awaited; the measurement queues behind it and runs once it has
    // finished.
    mAdapter->calibrate(DEVICE_Q9_PELLAN);
    mAdapter->measure(DEVICE_Q9_PELLAN);
    QTRY_COMPARE(collector.sets.size(), size_t(1));
    // The set of "q9 Display" comes as kind 1.
    QCOMPARE(collector.devices, QList<MeasurementDevice>{DEVICE_Q9_DISPLAY});
}

void tst_BrondoSDKWrapper::pellanMatrixOnlyForKind3()
{
    ResponseRecorder recorder;
    mLab->plug(VirtualLab::DisplayColorimeter);
    // The Tandrel instrument is refused. Only DEVICE_Q9_PELLAN makes the adapter send the two
    // commands.
    QVERIFY(!mAdapter->setPellanMatrix(DEVICE_TANDREL));
    QVERIFY(mAdapter->setPellanMatrix(DEVICE_Q9_PELLAN));
    QVERIFY(recorder.waitFor(QStringLiteral("SetDisplayMeasureType")));
    QCOMPARE(recorder.commands(), (QStringList{"SetScreenType", "SetDisplayMeasureType"}));
    // "SetScreenType" is sent first with "CRT", then "SetDisplayMeasureType" with its own value,
    // and that second command is answered with code 0.
    QCOMPARE(recorder.responses().at(0).arguments.value("value"), QStringLiteral("CRT"));
    QCOMPARE(recorder.responses().at(1).arguments.value("value"), QStringLiteral("tmpDisplayMeasureLCD020"));
    QCOMPARE(recorder.responses().at(1).code, 0);
}

void tst_BrondoSDKWrapper::observersGoWithTheAdapter_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("main thread") << false;
    QTest::newRow("background") << true;
}

void tst_BrondoSDKWrapper::observersGoWithTheAdapter()
{
    QFETCH(bool, background);
    // The lab delays its calibration answer by 200, so this adapter is destroyed while its
    // "Calibrate" is still in flight.
    mLab->setCalibrationTime(200);
    mLab->setDial(2);
    auto adapter = makeAdapter();
    // The same check runs once with foreground and once with background receiving.
    adapter->doReceiveInBackground(background);
    ResponseRecorder recorder;
    adapter->calibrate(DEVICE_TANDREL);
    // The lab reports -1 while the delayed calibration is under way.
    QTRY_COMPARE(mLab->calibrationStatus(), -1);
    // The address is kept only as the key under which the observers were registered; it is never
    // dereferenced after the reset.
    void* context = adapter.get();
    adapter.reset();

    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    const __ZqString* filter = ZqConstStringCreateWithCString("Tandrel");
    // Both unregister calls are refused with kZqDeviceErrorBadArgument, which shows that
    // destroying the adapter already removed both of its observers.
    QCOMPARE(ZqDeviceCenterUnregisterCommandResponseObserver(
                 center, context, filter, &BrondoSDKWrapperBase::onControlResponseCallback),
             int32_t(kZqDeviceErrorBadArgument));
    QCOMPARE(ZqDeviceCenterUnregisterDeviceObserver(center, context, filter,
                                                    &BrondoSDKWrapperBase::onDeviceCallback),
             int32_t(kZqDeviceErrorBadArgument));
    // The late answer and the device notices find nobody: the recorder beside them gets the answer
    // once every observer was given it.
    QTRY_COMPARE(mLab->calibrationStatus(), 1);
    // The recorder still receives the late "Calibrate" answer, so dispatching it did not stop at
    // the destroyed adapter.
    QVERIFY(recorder.waitFor(QStringLiteral("Calibrate")));
    // Drains what the late answer queued, so it does not leak into the next case.
    ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
}

void tst_BrondoSDKWrapper::backgroundResponsesReachTheAdaptersThread()
{
    calibrate(DEVICE_TANDREL);
    mLab->setDial(4);
    mAdapter->doReceiveInBackground(true);
    QVERIFY(mAdapter->getReceiveInBackground());
    mAdapter->setResponseTimeout(100);
    SetCollector collector(*mAdapter);
    mLab->injectLostResponse(QStringLiteral("Measure"));
    // The first "Measure" is lost and resent after 100 ms; the second is queued behind it, so two
    // sets are expected.
    mAdapter->measure(DEVICE_TANDREL);
    mAdapter->measure(DEVICE_TANDREL);
    QTRY_COMPARE(collector.sets.size(), size_t(2));
    // Both sets are reported on the adapter's thread, even though responses are received in the
    // background.
    QCOMPARE(collector.threads, (QList<QThread*>{mAdapter->thread(), mAdapter->thread()}));
    // A resend started from a thread without an event loop would show up here as a Qt warning.
    QVERIFY2(takeWarnings().isEmpty(), "no timer started from a thread without an event loop");
}

void tst_BrondoSDKWrapper::commandsFromAnotherThread()
{
    calibrate(DEVICE_TANDREL);
    mLab->setDial(1);
    QTRY_COMPARE(mLab->mode(), QStringLiteral("SingleReflectance"));
    ResponseRecorder recorder;
    // setCurrentMode is called from a worker thread, which finishes before the command has been
    // sent.
    std::unique_ptr<QThread> worker(QThread::create(
        [this] { mAdapter->setCurrentMode(QStringLiteral("ScanningReflectance"), DEVICE_TANDREL); }));
    worker->start();
    QVERIFY(worker->wait(5000));
    // The command waits for the adapter's own thread; nothing is sent while that thread is busy. Another
    // program's command, sent now from here, reaches the instrument first: the instrument answers in order.
    sendAsAnotherProgram("SetMode", "Mode", "SingleReflectance");
    // Two "SetMode" answers are awaited: the other program's and the adapter's.
    QVERIFY(recorder.waitFor(QStringLiteral("SetMode"), 2));
    QStringList modes;
    for (const ResponseRecorder::Response& response : recorder.responses())
        modes << response.arguments.value(QStringLiteral("Mode"));
    // Of the last two answers, the other program's "SingleReflectance" comes first and the
    // adapter's "ScanningReflectance" second. The lab's final mode is therefore the adapter's.
    QCOMPARE(modes.mid(modes.size() - 2), (QStringList{"SingleReflectance", "ScanningReflectance"}));
    QTRY_COMPARE(mLab->mode(), QStringLiteral("ScanningReflectance"));

    mLab->setDial(4);
    mAdapter->setResponseTimeout(100);
    SetCollector collector(*mAdapter);
    mLab->injectLostResponse(QStringLiteral("Measure"));
    // Three measurements are queued from a worker thread while the first answer is lost, which
    // exercises the resend and the queue together.
    worker.reset(QThread::create([this] {
        for (int i = 0; i < 3; ++i) {
            mAdapter->measure(DEVICE_TANDREL);
        }
    }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QTRY_COMPARE(collector.sets.size(), size_t(3));
    // All three sets arrive on the adapter's thread, whatever thread queued them.
    QCOMPARE(collector.threads,
             (QList<QThread*>{mAdapter->thread(), mAdapter->thread(), mAdapter->thread()}));
    QVERIFY2(takeWarnings().isEmpty(), "no timer started from a thread without an event loop");
}

void tst_BrondoSDKWrapper::measurementSetValues()
{
    calibrate(DEVICE_TANDREL);
    SetCollector collector(*mAdapter);

    // Room light through the diffuser: "Lux", XYZ and the spectrum, no Lab.
    mLab->setRoomLight(320.0, 5000.0);
    mLab->setDial(4);
    mAdapter->measure(DEVICE_TANDREL);
    QTRY_COMPARE(collector.sets.size(), size_t(1));
    IZqMeasurementSetWrapper& ambient = *collector.sets.back();
    QCOMPARE(ambient.getNumberOfMeasurements(), 1);
    QVERIFY(ambient.getLabMeasurementValues(0).isEmpty());
    // Three XYZ values and 36 spectral values are expected for the room-light reading.
    QCOMPARE(ambient.getXYZMeasurementValues(0).size(), 3);
    QCOMPARE(ambient.getSpectralMeasurementValues(0).size(), 36);
    QVERIFY(std::fabs(ambient.getLuxMeasurementValue(0) - 320.0) < 0.5);
    // With "Lux" present the lux value is exactly the Y component, at index 1 of XYZ.
    QCOMPARE(ambient.getLuxMeasurementValue(0), ambient.getXYZMeasurementValues(0).at(1));
    QCOMPARE(ambient.getLuxMeasurementValueFromQ9(0), -1.0);
    // Index 1 does not exist in a set of one reading, so the list is empty; index -1 gives -1.
    QVERIFY(ambient.getXYZMeasurementValues(1).isEmpty());
    QCOMPARE(ambient.getLuxMeasurementValue(-1), -1.0);

    // Paper: without "Lux" the illuminance comes from the spectrum through the colour transform.
    mLab->printChart({QColor::fromCmykF(0.0, 0.0, 0.0, 0.0)});
    mLab->placeOnPatch(0);
    mLab->setDial(1);
    mAdapter->measure(DEVICE_TANDREL);
    QTRY_COMPARE(collector.sets.size(), size_t(2));
    IZqMeasurementSetWrapper& paper = *collector.sets.back();
    QCOMPARE(paper.getLabMeasurementValues(0).size(), 3);
    const QList<double> spectrum = paper.getSpectralMeasurementValues(0);
    // The lux value is computed from the paper's spectrum with a ColorTransform and must match
    // that result exactly.
    QCOMPARE(paper.getLuxMeasurementValue(0), ColorTransform().convertSpectralToLux(spectrum));
    // With an empty factory the set cannot build a ColorTransform, and the lux value drops to -1.
    ZqMeasurementSetWrapper::setColorTransformFactory({});
    QCOMPARE(paper.getLuxMeasurementValue(0), -1.0);
    // Reruns the application set-up after the factory was cleared, before the colorimeter part and
    // later cases.
    InstrumentTest::setUpApplication();

    // The colorimeter's room light: "LUX" only.
    mLab->plug(VirtualLab::DisplayColorimeter3);
    mLab->setDial(4, VirtualLab::DisplayColorimeter3);
    // The colorimeter is calibrated through the helper under its own instrument name, so the dial
    // step for the spectrophotometer is skipped.
    calibrate(DEVICE_Q9D3, VirtualLab::DisplayColorimeter3);
    mAdapter->measure(DEVICE_Q9D3);
    QTRY_COMPARE(collector.sets.size(), size_t(3));
    IZqMeasurementSetWrapper& colorimeter = *collector.sets.back();
    QVERIFY(std::fabs(colorimeter.getLuxMeasurementValueFromQ9(0) - 320.0) < 0.5);
    // The colorimeter's reading carries only "LUX", so the plain lux getter returns -1 while the
    // Q9 getter is near 320.
    QCOMPARE(colorimeter.getLuxMeasurementValue(0), -1.0);
    QCOMPARE(collector.devices.last(), DEVICE_Q9D3);
}

void tst_BrondoSDKWrapper::frameworkObjectsAreReleased()
{
    calibrate(DEVICE_TANDREL);
    mLab->setDial(4);
    // Only the adapters made in cycle observe the instrument from here on; the fixture adapter is
    // gone.
    mAdapter.reset();
    const auto cycle = [this] {
        auto adapter = makeAdapter();
        adapter->doReceiveInBackground(true);
        adapter->setResponseTimeout(50);
        // Each cycle has its own adapter and collector, and both are destroyed when the lambda
        // returns.
        SetCollector collector(*adapter);
        // A resent measurement, a failed one, and commands left queued and in flight at the end.
        mLab->injectLostResponse(QStringLiteral("Measure"));
        adapter->measure(DEVICE_TANDREL);
        QTRY_COMPARE(collector.sets.size(), size_t(1));
        mLab->injectErrorCode(kZqDeviceErrorFailed, QStringLiteral("Measure"));
        adapter->measure(DEVICE_TANDREL);
        QTRY_COMPARE(collector.errors, QList<int>{kZqDeviceErrorFailed});
        mLab->injectLostResponse(QStringLiteral("Enable"));
        // A 60 s timeout keeps the lost "Enable" in flight, so at destruction one command is
        // pending and two are queued.
        adapter->setResponseTimeout(60000);
        adapter->enable(DEVICE_TANDREL);
        adapter->setCurrentMode(QStringLiteral("SingleAmbientLight"), DEVICE_TANDREL);
        adapter->measure(DEVICE_TANDREL);
        // The instrument runs its commands in order: when another program's command is answered, the
        // lost "Enable" has been run and the adapter's other two wait behind it.
        ResponseRecorder recorder;
        sendAsAnotherProgram("Identify");
        // When the other program's answer arrives, the lost "Enable" has been run and the other
        // two commands still wait. The adapter is destroyed in that state.
        QVERIFY(recorder.waitFor(QStringLiteral("Identify")));
    };
    // Runs deferred deletes, then one pass of the framework loop, to release what the first cycle
    // left behind.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
    };
    cycle(); // makes the framework's constant strings
    settle();
    // The baseline is taken after a first cycle, because that cycle creates the framework's
    // constant strings and they stay alive.
    const int64_t baseline = ZqObject::liveCount();
    cycle();
    // Polls, because some releases happen after the cycle returns. Any object left over from the
    // second cycle keeps the count above the baseline.
    QTRY_COMPARE(ZqObject::liveCount(), baseline);
}

QTEST_MAIN(tst_BrondoSDKWrapper)
#include "tst_BrondoSDKWrapper.moc"
