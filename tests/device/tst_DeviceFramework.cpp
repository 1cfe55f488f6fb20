// The device framework's contract: one response per command, receipts, observer filters, the
// thread of delivery, device state and events, and the release of handles.
#include "FakeInstrument.h"
#include "ObserverProbe.h"

#include "VarnholtDevice.h"
#include "ZqCoder.h"
#include "ZqDeviceCenterObject.h"
#include "ZqDictionaryObject.h"

#include <QtTest>

#include <memory>
#include <thread>

namespace {

// A framework string that releases itself.
class Text
{
public:
    // Owns the one reference from ZqStringCreateWithCString and releases it when the scope ends;
    // copying is deleted so that reference is never released twice.
    explicit Text(const char* text) : mString(ZqStringCreateWithCString(text)) {}
    ~Text() { ZqRelease(mString); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    // The implicit conversion lets a Text be passed straight into framework calls that take a
    // string.
    operator __ZqString*() const { return mString; }

private:
    __ZqString* mString;
};

__ZqDevice* deviceNamed(const char* name)
{
    Text text(name);
    // The temporary name is released on return; the device pointer is returned without an extra
    // retain, and no caller in this file releases it.
    return ZqDeviceCenterGetDeviceByName(ZqDeviceCenterGetDistributedCenter(), text);
}

// Sends a command with "key=value" arguments; returns the receipt with a reference of the caller's.
__ZqDeviceReceipt* send(const char* device, const char* name, const QStringList& arguments = {})
{
    Text commandName(name);
    __ZqDeviceCommand* command = ZqDeviceCommandCreate(commandName);
    for (const QString& argument : arguments) {
        // section splits at the first '=': "note=leak check" gives key "note" and value "leak
        // check", and an argument without '=' gives an empty value.
        Text key(argument.section('=', 0, 0).toUtf8().constData());
        Text value(argument.section('=', 1).toUtf8().constData());
        ZqDeviceCommandSetArgument(command, key, value);
    }
    // Retained before the command is released, so the returned receipt carries a reference the
    // caller owns, whatever the command holds.
    __ZqDeviceReceipt* receipt = ZqDeviceSendCommand(deviceNamed(device), command);
    ZqRetain(receipt);
    ZqRelease(command);
    return receipt;
}

DeviceState connectedState()
{
    DeviceState state;
    state.connected = true;
    state.serialNumber = "T-1";
    return state;
}

} // namespace

class tst_DeviceFramework : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void oneResponsePerCommand_data();
    void oneResponsePerCommand();
    void commandsFromSeveralThreads();
    void receipts();
    void observerFilter_data();
    void observerFilter();
    void deliveryThread();
    void runLoopOnceOffTheMainThreadDeliversNothing();
    void unregisterWaitsForBackgroundCall();
    void deviceStateAndEvents();
    void values_data();
    void values();
    void coderRoundTrip();
    void handlesAreReleased();

private:
    // Keeps the instruments attached in initTestCase alive for the whole run; index 0 is the one
    // behind "Tandrel".
    std::vector<std::shared_ptr<FakeInstrument>> mInstruments;
};

void tst_DeviceFramework::initTestCase()
{
    ZqDeviceCenterObject& center = ZqDeviceCenterObject::instance();
    // All four devices are attached with the family "Tandrel", which is what lets the "Tandrel"
    // filter pass q9d3 and q9 Display in observerFilter.
    for (const char* name : {"Tandrel", "q9 Display", "q9d3", "q9 Pro"}) {
        auto instrument = std::make_shared<FakeInstrument>();
        center.attachInstrument(name, "Tandrel", instrument, connectedState());
        mInstruments.push_back(instrument);
    }
    // A device whose instrument went away again.
    auto gone = std::make_shared<FakeInstrument>();
    // Detaching at once leaves a device the centre can still find by name but with no instrument,
    // used by the "no instrument attached" row; settle lets the resulting events drain before the
    // tests start.
    center.attachInstrument("Gone", "Tandrel", gone, connectedState())->detach(gone.get());
    ObserverProbe::settle(20);
}

void tst_DeviceFramework::oneResponsePerCommand_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("measurements");

    QTest::newRow("measure") << "Tandrel"
                             << "Measure" << QStringList() << 0 << 1;
    QTest::newRow("instrument error") << "Tandrel"
                                      << "Calibrate" << QStringList{"code=7"} << 7 << -1;
    QTest::newRow("failed measure has no set") << "q9d3"
                                               << "Measure" << QStringList{"code=11"} << 11 << -1;
    // A device without an instrument still answers, with the not-connected error and no
    // measurement set, hence -1.
    QTest::newRow("no instrument attached")
        << "Gone"
        << "Measure" << QStringList() << int(kZqDeviceErrorNotConnected) << -1;
}

void tst_DeviceFramework::oneResponsePerCommand()
{
    QFETCH(QString, device);
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(int, measurements);

    // An empty filter and no device events: this probe sees every response from any device.
    ObserverProbe probe("", false, false);
    __ZqDeviceReceipt* receipt = send(device.toUtf8().constData(), command.toUtf8().constData(), arguments);
    QVERIFY(receipt);
    QVERIFY(probe.waitForResponses(1));
    // Settling after the first response checks that no second response follows for the same
    // command.
    ObserverProbe::settle(50);
    const auto responses = probe.responses();
    QCOMPARE(responses.size(), size_t(1));
    QCOMPARE(responses[0].command, command);
    QCOMPARE(responses[0].device, device);
    QCOMPARE(responses[0].code, code);
    QCOMPARE(responses[0].measurements, measurements);
    // The response's receipt must equal the one send returned, which ties the answer to its
    // command.
    QVERIFY(ZqEqual(responses[0].receipt, receipt));
    ZqRelease(receipt);
}

void tst_DeviceFramework::commandsFromSeveralThreads()
{
    ObserverProbe probe("Tandrel", false, false);
    // This instrument may already have run commands in earlier tests, so thread counts are checked
    // from this baseline.
    const int before = static_cast<int>(mInstruments[0]->executed().size());
    std::vector<__ZqDeviceReceipt*> receipts(100, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &receipts] {
            for (int i = 0; i < 25; ++i) {
                // Each thread writes only its own 25 slots, t * 25 to t * 25 + 24, so the shared
                // vector needs no lock.
                receipts[static_cast<size_t>(t * 25 + i)] = send("Tandrel", "Ping");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    QVERIFY(probe.waitForResponses(100));
    ObserverProbe::settle(50);
    const auto responses = probe.responses();
    QCOMPARE(responses.size(), size_t(100));
    // Each receipt must match exactly one response, so none is lost or doubled; the loop also
    // drops the references that send handed out.
    for (__ZqDeviceReceipt* receipt : receipts) {
        int matches = 0;
        for (const auto& response : responses) {
            matches += ZqEqual(response.receipt, receipt) ? 1 : 0;
        }
        QCOMPARE(matches, 1);
        ZqRelease(receipt);
    }
    // All ran on the device's one framework thread, never on the caller's.
    const auto executedOn = mInstruments[0]->threads();
    QCOMPARE(static_cast<int>(executedOn.size()), before + 100);
    for (size_t i = static_cast<size_t>(before); i < executedOn.size(); ++i) {
        // Comparing with back() checks that all 100 ran on one thread, and the next check that
        // this thread is not the test's own.
        QVERIFY(executedOn[i] == executedOn.back());
        QVERIFY(executedOn[i] != std::this_thread::get_id());
    }
}

void tst_DeviceFramework::receipts()
{
    ObserverProbe probe("q9d3", false, false);
    Text name("Ping");
    Text deviceKey("Device");
    __ZqDeviceCommand* command = ZqDeviceCommandCreate(name);
    // A command that was never sent has neither a receipt nor a "Device" argument.
    QVERIFY(!ZqDeviceCommandGetReceipt(command));
    QVERIFY(!ZqDeviceCommandGetArgument(command, deviceKey));

    __ZqDeviceReceipt* first = ZqDeviceSendCommand(deviceNamed("q9d3"), command);
    ZqRetain(first);
    // Sending the same command object twice gives two distinct receipts; the command then holds
    // the later one and carries the device's name as its "Device" argument.
    __ZqDeviceReceipt* second = ZqDeviceSendCommand(deviceNamed("q9d3"), command);
    ZqRetain(second);
    QVERIFY(first && second);
    QVERIFY(!ZqEqual(first, second));
    QVERIFY(ZqEqual(ZqDeviceCommandGetReceipt(command), second));
    QCOMPARE(QString::fromUtf8(ZqStringGetCString(ZqDeviceCommandGetArgument(command, deviceKey))),
             QStringLiteral("q9d3"));

    QVERIFY(probe.waitForResponses(2));
    const auto responses = probe.responses();
    // One device answers in the order it was sent to.
    QVERIFY(ZqEqual(responses[0].receipt, first));
    QVERIFY(ZqEqual(responses[1].receipt, second));
    ZqRelease(first);
    ZqRelease(second);
    ZqRelease(command);
}

void tst_DeviceFramework::observerFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("passes");

    // A family-name filter passes every device attached with that family, while a device-name
    // filter passes only that device.
    QTest::newRow("family name passes the spectrophotometer") << "Tandrel"
                                                              << "Tandrel" << true;
    QTest::newRow("family name passes q9d3") << "Tandrel"
                                             << "q9d3" << true;
    QTest::newRow("family name passes q9 Display") << "Tandrel"
                                                   << "q9 Display" << true;
    QTest::newRow("device name passes itself") << "q9d3"
                                               << "q9d3" << true;
    QTest::newRow("device name stops another") << "q9d3"
                                               << "Tandrel" << false;
    QTest::newRow("q9 Pro stops q9d3") << "q9 Pro"
                                       << "q9d3" << false;
    // An empty filter and a name matching nothing act in opposite ways: the first passes every
    // device, the second none.
    QTest::newRow("empty filter passes all") << ""
                                             << "q9 Pro" << true;
    QTest::newRow("unknown name stops all") << "Elsewhere"
                                            << "Tandrel" << false;
}

void tst_DeviceFramework::observerFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, device);
    QFETCH(bool, passes);

    ObserverProbe filtered(filter.toUtf8().constData(), false, false);
    // The unfiltered probe shows when the response has been delivered, so a zero count on the
    // filtered probe means it was filtered out, not late.
    ObserverProbe everything("", false, false);
    // The receipt is not needed, so the reference send returned is released at once.
    ZqRelease(send(device.toUtf8().constData(), "Ping"));
    QVERIFY(everything.waitForResponses(1));
    ObserverProbe::settle(20);
    QCOMPARE(filtered.responseCount(), passes ? 1 : 0);
}

void tst_DeviceFramework::deliveryThread()
{
    const std::thread::id mainThread = std::this_thread::get_id();
    // Both probes use the same filter; only the background flag differs between them.
    ObserverProbe background("Tandrel", true, false);
    ObserverProbe foreground("Tandrel", false, false);
    ZqRelease(send("Tandrel", "Ping"));

    // The background observer is called on the framework thread without any loop running here.
    QElapsedTimer timer;
    timer.start();
    // The 5000 ms bound keeps a lost response from hanging the test; the QCOMPARE below then fails
    // instead.
    while (background.responseCount() == 0 && timer.elapsed() < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QCOMPARE(background.responseCount(), 1);
    QVERIFY(background.responses()[0].thread != mainThread);
    // Still zero, because no loop has run on this thread yet.
    QCOMPARE(foreground.responseCount(), 0);

    // The foreground copy is queued on the framework thread after the background call: run the loop here
    // until it has arrived (a slow machine or a sanitizer build may be between the two).
    timer.restart();
    while (foreground.responseCount() == 0 && timer.elapsed() < 5000) {
        ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QCOMPARE(foreground.responseCount(), 1);
    QVERIFY(foreground.responses()[0].thread == mainThread);

    // The Qt event loop delivers as well.
    ZqRelease(send("Tandrel", "Ping"));
    // QTRY_COMPARE polls while processing Qt events and never calls ZqDeviceCenterRunLoopOnce
    // itself.
    QTRY_COMPARE(foreground.responseCount(), 2);
    QVERIFY(foreground.responses()[1].thread == mainThread);
}

void tst_DeviceFramework::runLoopOnceOffTheMainThreadDeliversNothing()
{
    ObserverProbe background("Tandrel", true, false);
    ObserverProbe foreground("Tandrel", false, false);
    ZqRelease(send("Tandrel", "Ping"));
    QElapsedTimer timer;
    timer.start();
    while (background.responseCount() == 0 && timer.elapsed() < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A single loop pass on another thread must not hand the queued foreground response to that
    // thread.
    std::thread other([] { ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter()); });
    other.join();
    QCOMPARE(foreground.responseCount(), 0);
    // The response was only held back: pumping from the main thread still delivers it.
    QVERIFY(foreground.waitForResponses(1));
}

void tst_DeviceFramework::unregisterWaitsForBackgroundCall()
{
    ObserverProbe probe("Tandrel", true, false);
    // 200 ms gives the main thread time to see inCallback set and call unregister while the call
    // is still running.
    probe.callbackSleepMs = 200;
    ZqRelease(send("Tandrel", "Ping"));
    QElapsedTimer timer;
    timer.start();
    while (!probe.inCallback && timer.elapsed() < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QVERIFY(probe.inCallback);
    probe.unregister();
    // unregister must block until the running background call returns; inCallback being false
    // right afterwards shows that it did.
    QVERIFY(!probe.inCallback);
    QCOMPARE(probe.responseCount(), 1);

    // The witness confirms that a later response was delivered, so the unchanged count on the
    // unregistered probe means it was no longer called.
    ObserverProbe witness("Tandrel", false, false);
    ZqRelease(send("Tandrel", "Ping"));
    QVERIFY(witness.waitForResponses(1));
    ObserverProbe::settle(20);
    QCOMPARE(probe.responseCount(), 1);
}

void tst_DeviceFramework::deviceStateAndEvents()
{
    const std::thread::id mainThread = std::this_thread::get_id();
    ObserverProbe probe("Tandrel", false, true);
    auto instrument = std::make_shared<FakeInstrument>();
    ZqDeviceObject* object =
        ZqDeviceCenterObject::instance().attachInstrument("Probe", "Tandrel", instrument, DeviceState());

    DeviceState state;
    state.connected = true;
    state.calibrationStatus = kZqDeviceCalibrationRunning;
    state.mode = "SingleEmission";
    state.modes = {"SingleEmission", "SingleAmbientLight"};
    state.attributes["ProductType"] = "1";
    state.serialNumber = "P-7";
    object->setState(state);

    __ZqDevice* device = deviceNamed("Probe");
    QVERIFY(device);
    QVERIFY(ZqDeviceGetAvailable(device));
    QVERIFY(ZqDeviceGetConnected(device));
    QVERIFY(ZqDeviceGetEnabled(device));
    // kZqDeviceCalibrationRunning set in the state reads back as -1 through the C interface.
    QCOMPARE(ZqDeviceGetCalibrationStatus(device), -1);
    QCOMPARE(QString::fromUtf8(ZqStringGetCString(ZqDeviceGetMode(device))),
             QStringLiteral("SingleEmission"));
    const __ZqArray* modes = ZqDeviceGetModes(device);
    QCOMPARE(ZqArrayGetCount(modes), 2);
    QCOMPARE(QString::fromUtf8(
                 ZqStringGetCString(static_cast<const __ZqString*>(ZqArrayGetValueAtIndex(modes, 1)))),
             QStringLiteral("SingleAmbientLight"));
    QCOMPARE(QString::fromUtf8(ZqStringGetCString(ZqDeviceGetSerialNumber(device))), QStringLiteral("P-7"));
    Text productType("ProductType");
    Text missing("Missing");
    QCOMPARE(QString::fromUtf8(ZqStringGetCString(ZqDeviceGetAttribute(device, productType))),
             QStringLiteral("1"));
    // An attribute that was never set reads as null.
    QVERIFY(!ZqDeviceGetAttribute(device, missing));

    // Events come on the main thread, one per change, in order.
    object->detach(instrument.get());
    QVERIFY(!ZqDeviceGetAvailable(device));
    QVERIFY(!ZqDeviceGetConnected(device));
    // Events are queued for the main thread, so they arrive only while the loops are pumped here.
    ObserverProbe::settle(30);
    QList<int> events;
    for (const auto& event : probe.events()) {
        // Other devices may emit events in this window, so only the events for "Probe" are
        // compared.
        if (event.device == QLatin1String("Probe")) {
            events << event.event;
            QVERIFY(event.thread == mainThread);
        }
    }
    // Attaching and setState give the first five events; detaching gives the last three, ending
    // with a calibration change.
    const QList<int> expected{kZqDeviceEventAvailabilityChanged, kZqDeviceEventConnected,
                              kZqDeviceEventModeChanged,         kZqDeviceEventCalibrationChanged,
                              kZqDeviceEventAttributeChanged,    kZqDeviceEventAvailabilityChanged,
                              kZqDeviceEventDisconnected,        kZqDeviceEventCalibrationChanged};
    QCOMPARE(events, expected);

    QVERIFY(!deviceNamed("Nowhere"));
    Text name("Ping");
    __ZqDeviceCommand* command = ZqDeviceCommandCreate(name);
    // Sending to a null device returns a null receipt.
    QVERIFY(!ZqDeviceSendCommand(nullptr, command));
    ZqRelease(command);
}

void tst_DeviceFramework::values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("decimal") << "1.5" << 1.5;
    // Parsing accepts surrounding blanks and an exponent; text it cannot read, such as "1,5" or
    // "abc", gives 0.0.
    QTest::newRow("exponent and blanks") << " 2e3 " << 2000.0;
    QTest::newRow("negative") << "-0.25" << -0.25;
    QTest::newRow("comma is no decimal point") << "1,5" << 0.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void tst_DeviceFramework::values()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    Text string(text.toUtf8().constData());
    QCOMPARE(ZqStringGetDoubleValue(string), value);
    Text same(text.toUtf8().constData());
    // Two separately created strings with the same text compare equal by content.
    QVERIFY(ZqEqual(string, same));
    // Constant strings are one object per text and survive a release.
    __ZqString* constant = ZqConstStringCreateWithCString(text.toUtf8().constData());
    ZqRelease(constant);
    // The released constant is still valid, and the same pointer comes back for the same text.
    QCOMPARE(ZqConstStringCreateWithCString(text.toUtf8().constData()), constant);
    QVERIFY(ZqEqual(constant, string));
    QVERIFY(!ZqEqual(string, nullptr));
    // Passing null to ZqRelease is part of the contract under test.
    ZqRelease(nullptr);
}

void tst_DeviceFramework::coderRoundTrip()
{
    ZqRef<ZqObject> entry(ZqDictionaryObject::ofStrings({{"Type", "3"}, {"InternalKey", "Generic Type 3"}}));
    ZqArrayObject array({entry});
    // Encoding goes through the object layer and decoding through the C handle interface, so the
    // round trip crosses both.
    ZqRef<ZqDataObject> data = ZqCoder::encode(&array);
    QVERIFY(data);
    const void* decoded = ZqCoderCopyDecodedObjectFromData(zqHandle<__ZqData>(data.get()));
    QCOMPARE(ZqArrayGetCount(static_cast<const __ZqArray*>(decoded)), 1);
    const auto* dictionary =
        static_cast<const __ZqDictionary*>(ZqArrayGetValueAtIndex(static_cast<const __ZqArray*>(decoded), 0));
    Text key("InternalKey");
    QCOMPARE(QString::fromUtf8(ZqStringGetCString(
                 static_cast<const __ZqString*>(ZqDictionaryGetObjectForKey(dictionary, key)))),
             QStringLiteral("Generic Type 3"));
    ZqRelease(decoded);

    // Truncated data must fail to decode and return null, as must a null data handle.
    ZqDataObject malformed(QByteArray("[{\"Type\": "));
    QVERIFY(!ZqCoderCopyDecodedObjectFromData(zqHandle<__ZqData>(&malformed)));
    QVERIFY(!ZqCoderCopyDecodedObjectFromData(nullptr));
}

void tst_DeviceFramework::handlesAreReleased()
{
    auto cycle = [] {
        ObserverProbe probe("Tandrel", false, false);
        ZqRelease(send("Tandrel", "Measure", {"note=leak check"}));
        QVERIFY(probe.waitForResponses(1));
        QCOMPARE(probe.responses()[0].firstLab, (QList<double>{50.0, 10.0, -10.0}));
    };
    cycle(); // makes the constant strings a cycle uses
    ObserverProbe::settle(20);
    // The live count is taken only after one full cycle and a settle, so objects created once per
    // process are already in the baseline.
    const int64_t baseline = ZqObject::liveCount();
    cycle();
    ObserverProbe::settle(20);
    // Any object the second cycle leaves alive, such as a command, receipt, response copy or
    // measurement set, would raise the count above the baseline.
    QCOMPARE(ZqObject::liveCount(), baseline);
}

QTEST_MAIN(tst_DeviceFramework)
#include "tst_DeviceFramework.moc"
