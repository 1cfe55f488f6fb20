// The emulated instruments through the device framework: modes per dial position, calibration,
// commands of the colorimeters, and the faults the lab injects.
#include "LabClient.h"

#include "VirtualLab.h"

#include <QtTest>

#include <memory>

// Each test gets a fresh VirtualLab and LabClient from init() and loses both in cleanup(), so no
// dial position, calibration, plug state or injected fault carries over into the next test. Slots
// paired with a _data slot are table-driven: QtTest runs them once per row and QFETCH reads that
// row's columns.
class tst_EmulatedInstruments : public QObject
{
    Q_OBJECT

private slots:
    // The lab starts from the built-in description with calibration shortened to 5 ms and noise
    // set to zero, so Calibrate answers quickly and no random spread is added to the values the
    // instruments report.
    void init();
    void cleanup();

    void modesPerDialPosition_data();
    void modesPerDialPosition();
    void setMode_data();
    void setMode();
    void calibrationSequence();
    void calibrationNeedsTheCalibrationPosition();
    void unplugEndsCalibration();
    void enableAndDisable();
    void plugAndUnplug();
    void colorimeterCommands_data();
    void colorimeterCommands();
    void colorimeterMatrices();
    void olderColorimeterScreenType();
    void faults_data();
    void faults();
    void lostResponse();

private:
    void calibrate(const QString& instrument = VirtualLab::Spectrophotometer);
    QStringList modes(const QString& instrument);

    // Owned by the fixture and created per test; the client talks to the instruments of whichever
    // lab is alive.
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<LabClient> mClient;
};

void tst_EmulatedInstruments::init()
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 5;
    description.noise = 0.0;
    mLab = std::make_unique<VirtualLab>(description);
    mClient = std::make_unique<LabClient>();
}

void tst_EmulatedInstruments::cleanup()
{
    // The client is released before the lab it talks to, the reverse of the order init() creates
    // them in.
    mClient.reset();
    mLab.reset();
}

// Calibrates through a real request and checks for code 0. For the spectrophotometer, the dial
// first goes to 2, the only position where Calibrate is accepted (see
// calibrationNeedsTheCalibrationPosition), and is then put back. If it was already at 2 it goes to
// 1 instead: dial 4 ends at 4, dial 2 ends at 1. Other instruments have their dial left alone. A
// failed QVERIFY or QCOMPARE here returns only from this helper, but the calling test is already
// marked failed.
void tst_EmulatedInstruments::calibrate(const QString& instrument)
{
    const int dial = mLab->dial(instrument);
    if (instrument == VirtualLab::Spectrophotometer) {
        mLab->setDial(2);
    }
    const auto response = mClient->request(instrument, "Calibrate");
    QVERIFY(response);
    QCOMPARE(response->code, 0);
    if (instrument == VirtualLab::Spectrophotometer) {
        mLab->setDial(dial == 2 ? 1 : dial);
    }
}

// Reads the device's mode list through the framework's C API and converts each entry with
// LabClient::text, keeping the device's order. The order matters because the data rows compare
// whole lists.
QStringList tst_EmulatedInstruments::modes(const QString& instrument)
{
    QStringList names;
    const __ZqArray* array = ZqDeviceGetModes(LabClient::device(instrument));
    for (int32_t i = 0; i < ZqArrayGetCount(array); ++i) {
        names << LabClient::text(static_cast<const __ZqString*>(ZqArrayGetValueAtIndex(array, i)));
    }
    return names;
}

// One row per instrument and dial position: the modes offered there and the mode the device
// reports as current. In every non-empty row the current mode is the first one listed. Dial 0
// marks the instruments without a dial. The calibration position offers no modes and reports an
// empty current mode.
void tst_EmulatedInstruments::modesPerDialPosition_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<int>("dial");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QString>("mode");

    const QString patch = "SingleReflectance";
    const QString strip = "ScanningReflectance";
    const QString emission = "SingleEmission";
    const QString ambient = "SingleAmbientLight";
    QTest::newRow("Tandrel measure") << "Tandrel" << 1 << QStringList{patch, strip, emission} << patch;
    QTest::newRow("Tandrel calibration") << "Tandrel" << 2 << QStringList{} << QString("");
    QTest::newRow("Tandrel projector") << "Tandrel" << 3 << QStringList{emission} << emission;
    QTest::newRow("Tandrel ambient") << "Tandrel" << 4 << QStringList{ambient} << ambient;
    QTest::newRow("q9d3 diffuser away") << "q9d3" << 1 << QStringList{emission} << emission;
    QTest::newRow("q9d3 diffuser over the lens") << "q9d3" << 4 << QStringList{ambient} << ambient;
    QTest::newRow("q9 Display") << "q9 Display" << 0 << QStringList{emission, ambient} << emission;
    QTest::newRow("q9 Pro") << "q9 Pro" << 0 << QStringList{patch, strip, emission, ambient} << patch;
}

void tst_EmulatedInstruments::modesPerDialPosition()
{
    QFETCH(QString, instrument);
    QFETCH(int, dial);
    QFETCH(QStringList, modes);
    QFETCH(QString, mode);

    mLab->plug(instrument);
    // setDial must succeed for a real position and return false for dial 0, the value used for
    // instruments that have no dial.
    QCOMPARE(mLab->setDial(dial, instrument), dial != 0);
    QCOMPARE(this->modes(instrument), modes);
    QCOMPARE(LabClient::text(ZqDeviceGetMode(LabClient::device(instrument))), mode);
}

// Code 0 means the mode is accepted. Every refusal in these rows is
// kZqDeviceErrorModeNotAvailable, whether the mode exists but is not offered at this dial, the
// dial is at the calibration position, or the name is unknown ("Sideways").
void tst_EmulatedInstruments::setMode_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<int>("dial");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("code");

    QTest::newRow("strip at the measure position") << "Tandrel" << 1 << "ScanningReflectance" << 0;
    QTest::newRow("emission at the measure position") << "Tandrel" << 1 << "SingleEmission" << 0;
    QTest::newRow("reflectance at the projector position")
        << "Tandrel" << 3 << "SingleReflectance" << int(kZqDeviceErrorModeNotAvailable);
    QTest::newRow("any mode at the calibration position")
        << "Tandrel" << 2 << "SingleEmission" << int(kZqDeviceErrorModeNotAvailable);
    QTest::newRow("ambient on the older colorimeter") << "q9 Display" << 0 << "SingleAmbientLight" << 0;
    QTest::newRow("ambient on q9d3 with the diffuser away")
        << "q9d3" << 1 << "SingleAmbientLight" << int(kZqDeviceErrorModeNotAvailable);
    QTest::newRow("unknown mode") << "q9 Pro" << 0 << "Sideways" << int(kZqDeviceErrorModeNotAvailable);
}

void tst_EmulatedInstruments::setMode()
{
    QFETCH(QString, instrument);
    QFETCH(int, dial);
    QFETCH(QString, mode);
    QFETCH(int, code);

    mLab->plug(instrument);
    mLab->setDial(dial, instrument);
    // Taken from the lab before the request, so a refused SetMode can be checked to leave the mode
    // as it was.
    const QString before = mLab->mode(instrument);
    const auto response = mClient->request(instrument, "SetMode", {"Mode=" + mode});
    QVERIFY(response);
    QCOMPARE(response->code, code);
    // The framework's view of the mode must follow the answer: the requested mode on code 0,
    // otherwise the mode from before.
    QCOMPARE(LabClient::text(ZqDeviceGetMode(LabClient::device(instrument))), code == 0 ? mode : before);
}

// With calibration stretched to 80 ms, the in-progress status stays long enough to be sampled.
// Status 0 means uncalibrated, -1 in progress and 1 calibrated. The two CalibrationChanged events
// counted below match the two transitions 0→-1 and -1→1.
void tst_EmulatedInstruments::calibrationSequence()
{
    mLab->setCalibrationTime(80);
    mLab->setDial(2);
    __ZqDevice* device = LabClient::device("Tandrel");
    QCOMPARE(ZqDeviceGetCalibrationStatus(device), 0);

    // The status as device observers see it at each notice.
    QList<int> seen{ZqDeviceGetCalibrationStatus(device)};
    // Drops earlier responses and events, so the wait and the event count see only this Calibrate.
    mClient->clear();
    // send() does not wait for the answer. The receipt belongs to the test and is released once
    // the answer has come.
    __ZqDeviceReceipt* receipt = LabClient::send("Tandrel", "Calibrate");
    // Sampled at every turn of the loops until the answer comes (the calibration takes 80 ms).
    QVERIFY(LabClient::waitFor([&] {
        const int status = ZqDeviceGetCalibrationStatus(device);
        if (seen.last() != status) {
            seen << status;
        }
        return !mClient->responses().isEmpty();
    }));
    ZqRelease(receipt);
    QCOMPARE(seen, (QList<int>{0, -1, 1}));
    QCOMPARE(mClient->responses().first().code, 0);
    int calibrationEvents = 0;
    for (const auto& event : mClient->events()) {
        // The bool adds 1 for each CalibrationChanged notice from Tandrel and 0 for any other
        // event.
        calibrationEvents += event.first == "Tandrel" && event.second == kZqDeviceEventCalibrationChanged;
    }
    QCOMPARE(calibrationEvents, 2);

    // Turning the dial keeps the calibration.
    mLab->setDial(1);
    QCOMPARE(ZqDeviceGetCalibrationStatus(device), 1);
}

void tst_EmulatedInstruments::calibrationNeedsTheCalibrationPosition()
{
    // Tandrel is plugged in the built-in lab, so no plug() is needed. At positions 1, 3 and 4,
    // Calibrate is refused with WrongPosition and the status stays 0.
    for (int dial : {1, 3, 4}) {
        mLab->setDial(dial);
        const auto response = mClient->request("Tandrel", "Calibrate");
        QVERIFY(response);
        QCOMPARE(response->code, int(kZqDeviceErrorWrongPosition));
        QCOMPARE(ZqDeviceGetCalibrationStatus(LabClient::device("Tandrel")), 0);
    }
    // The q9 Pro calibrates on its plate, the colorimeters by themselves: no dial.
    for (const QString& instrument : {VirtualLab::ProSpectrophotometer, VirtualLab::DisplayColorimeter3}) {
        // These instruments start unplugged in the built-in lab, so each is plugged before
        // calibrate(), which leaves their dial untouched.
        mLab->plug(instrument);
        calibrate(instrument);
        QCOMPARE(ZqDeviceGetCalibrationStatus(LabClient::device(instrument)), 1);
    }
}

void tst_EmulatedInstruments::unplugEndsCalibration()
{
    // A 2 s calibration is still running when the unplug comes. QTRY_COMPARE polls until the
    // status reads -1, so the unplug lands mid-calibration.
    mLab->setCalibrationTime(2000);
    mLab->setDial(2);
    __ZqDeviceReceipt* receipt = LabClient::send("Tandrel", "Calibrate");
    QTRY_COMPARE(ZqDeviceGetCalibrationStatus(LabClient::device("Tandrel")), -1);
    mLab->unplug();
    // The pending Calibrate must still be answered: with Disconnected, under the same receipt that
    // send() returned. The calibration status must drop back to 0.
    QVERIFY(mClient->waitForResponses(1));
    QCOMPARE(mClient->responses().first().code, int(kZqDeviceErrorDisconnected));
    QVERIFY(ZqEqual(mClient->responses().first().receipt, receipt));
    QCOMPARE(ZqDeviceGetCalibrationStatus(LabClient::device("Tandrel")), 0);
    ZqRelease(receipt);
}

// While disabled, the device refuses SetMode with NotEnabled; Enable restores it. The responses
// are dereferenced without a null check, so a missing answer here crashes instead of failing.
void tst_EmulatedInstruments::enableAndDisable()
{
    __ZqDevice* device = LabClient::device("Tandrel");
    QVERIFY(ZqDeviceGetEnabled(device));
    QCOMPARE(mClient->request("Tandrel", "Disable")->code, 0);
    QVERIFY(!ZqDeviceGetEnabled(device));
    QCOMPARE(mClient->request("Tandrel", "SetMode", {"Mode=SingleEmission"})->code,
             int(kZqDeviceErrorNotEnabled));
    QCOMPARE(mClient->request("Tandrel", "Enable")->code, 0);
    QVERIFY(ZqDeviceGetEnabled(device));
}

// q9d3 is known to the framework (available) but not connected until plugged. Measure on it before
// then fails with NotConnected.
void tst_EmulatedInstruments::plugAndUnplug()
{
    __ZqDevice* device = LabClient::device("q9d3");
    QVERIFY(device);
    QVERIFY(ZqDeviceGetAvailable(device));
    QVERIFY(!ZqDeviceGetConnected(device));
    QCOMPARE(mClient->request("q9d3", "Measure")->code, int(kZqDeviceErrorNotConnected));

    mLab->plug("q9d3");
    QVERIFY(ZqDeviceGetConnected(device));
    QCOMPARE(LabClient::text(ZqDeviceGetSerialNumber(device)), QStringLiteral("Q9D3-118734"));
    calibrate("q9d3");
    mLab->unplug("q9d3");
    QVERIFY(!ZqDeviceGetConnected(device));
    // Unplugging drops the calibration that calibrate() had just set.
    QCOMPARE(ZqDeviceGetCalibrationStatus(device), 0);
    QList<int> events;
    QVERIFY(LabClient::waitFor([&] {
        // The list is rebuilt from all events on each pass of the wait, so it is cleared first to
        // avoid counting the same notice twice. The wait ends once the disconnect notice is among
        // them, and the order must be connect, then disconnect.
        events.clear();
        for (const auto& event : mClient->events()) {
            if (event.first == "q9d3" &&
                (event.second == kZqDeviceEventConnected || event.second == kZqDeviceEventDisconnected)) {
                events << event.second;
            }
        }
        return events.contains(kZqDeviceEventDisconnected);
    }));
    QCOMPARE(events, (QList<int>{kZqDeviceEventConnected, kZqDeviceEventDisconnected}));
}

// The attribute and value columns name an attribute to read back after the command, and what it
// must hold. After a refusal, that is the value from before: an empty matrix name leaves "Generic
// Type 3", an unknown LED pattern leaves "OFF", and an unknown key is checked by reading
// ProductType, which stays "1". An empty attribute skips the read-back.
void tst_EmulatedInstruments::colorimeterCommands_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");

    const int bad = kZqDeviceErrorBadArgument;
    QTest::newRow("matrix") << "q9d3"
                            << "SetAttribute"
                            << QStringList{"key=Calibration_InternalKey", "value=Generic Type 22"} << 0
                            << "Calibration_InternalKey"
                            << "Generic Type 22";
    QTest::newRow("unknown matrix") << "q9d3"
                                    << "SetAttribute" << QStringList{"key=Calibration_InternalKey", "value="}
                                    << bad << "Calibration_InternalKey"
                                    << "Generic Type 3";
    QTest::newRow("screen measure mode")
        << "q9d3"
        << "SetAttribute" << QStringList{"key=ScreenMeasureMode", "value=Burst"} << 0 << "ScreenMeasureMode"
        << "Burst";
    QTest::newRow("unknown attribute")
        << "q9d3"
        << "SetAttribute" << QStringList{"key=Colour", "value=Red"} << bad << "ProductType"
        << "1";
    QTest::newRow("LED wrong position")
        << "q9d3"
        << "SetLed" << QStringList{"LEDConfig=FLASH", "LEDOnTime=0.1", "LEDRepetition=128", "LEDOffTime=0.1"}
        << 0 << "LEDConfig"
        << "FLASH";
    QTest::newRow("LED idle") << "q9d3"
                              << "SetLed"
                              << QStringList{"LEDConfig=PULSE", "LEDOnTime=1.4", "LEDRepetition=128",
                                             "LEDOffTime=7.5"}
                              << 0 << "LEDOffTime"
                              << "7.5";
    QTest::newRow("LED unknown pattern")
        << "q9d3"
        << "SetLed" << QStringList{"LEDConfig=BLINK", "LEDOnTime=1", "LEDRepetition=1", "LEDOffTime=1"} << bad
        << "LEDConfig"
        << "OFF";
    QTest::newRow("LED on the spectrophotometer")
        << "Tandrel"
        << "SetLed" << QStringList{"LEDConfig=OFF"} << int(kZqDeviceErrorUnknownCommand) << ""
        << "";
    QTest::newRow("unknown command") << "q9d3"
                                     << "Dance" << QStringList{} << int(kZqDeviceErrorUnknownCommand) << ""
                                     << "";
}

void tst_EmulatedInstruments::colorimeterCommands()
{
    QFETCH(QString, instrument);
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, attribute);
    QFETCH(QString, value);

    mLab->plug(instrument);
    const auto response = mClient->request(instrument, command, arguments);
    QVERIFY(response);
    QCOMPARE(response->code, code);
    // Rows for unknown commands have no attribute to check.
    if (!attribute.isEmpty()) {
        // The key string is created for the query and released after it.
        __ZqString* key = ZqStringCreateWithCString(attribute.toUtf8().constData());
        QCOMPARE(LabClient::text(ZqDeviceGetAttribute(LabClient::device(instrument), key)), value);
        ZqRelease(key);
    }
}

// GetCalibrations lists 22 matrices. Entry i carries Type i+1 and InternalKey "Generic Type i+1";
// for example, index 16 is Type 17, "Generic Type 17", shown as "Plasma". Listing them leaves the
// LED off.
void tst_EmulatedInstruments::colorimeterMatrices()
{
    mLab->plug("q9d3");
    const auto response = mClient->request("q9d3", "GetCalibrations");
    QVERIFY(response);
    QCOMPARE(response->code, 0);
    QCOMPARE(response->data.size(), 22);
    for (int i = 0; i < 22; ++i) {
        QCOMPARE(response->data[i].value("Type"), QString::number(i + 1));
        QCOMPARE(response->data[i].value("InternalKey"), QStringLiteral("Generic Type %1").arg(i + 1));
        QVERIFY(!response->data[i].value("DisplayName").isEmpty());
    }
    QCOMPARE(response->data[16].value("DisplayName"), QStringLiteral("Plasma"));
    QCOMPARE(mLab->led("q9d3").config, QStringLiteral("OFF"));
}

// The older colorimeter accepts SetScreenType and SetDisplayMeasureType, and the
// DisplayMeasureType attribute then holds the value just sent.
void tst_EmulatedInstruments::olderColorimeterScreenType()
{
    mLab->plug("q9 Display");
    QCOMPARE(mClient->request("q9 Display", "SetScreenType", {"value=CRT"})->code, 0);
    QCOMPARE(mClient->request("q9 Display", "SetDisplayMeasureType", {"value=tmpDisplayMeasureLCD020"})->code,
             0);
    __ZqString* key = ZqStringCreateWithCString("DisplayMeasureType");
    QCOMPARE(LabClient::text(ZqDeviceGetAttribute(LabClient::device("q9 Display"), key)),
             QStringLiteral("tmpDisplayMeasureLCD020"));
    ZqRelease(key);
}

// fault names what the lab is made to do before Measure. The dial is 4 (ambient) for most rows, 2
// for the calibration-position row, and 1 for the strip row, where ScanningReflectance can be
// selected. 42 is simply the code injected and then expected back. Only the unplug row leaves the
// instrument disconnected.
void tst_EmulatedInstruments::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("dial");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("stillConnected");

    QTest::newRow("error code") << "error" << 4 << 42 << true;
    QTest::newRow("unplugged mid-measurement") << "unplug" << 4 << int(kZqDeviceErrorDisconnected) << false;
    QTest::newRow("dial at the calibration position")
        << "none" << 2 << int(kZqDeviceErrorWrongPosition) << true;
    QTest::newRow("strip mode is scanned on the instrument")
        << "strip" << 1 << int(kZqDeviceErrorScanOnInstrument) << true;
    QTest::newRow("uncalibrated") << "uncalibrated" << 4 << int(kZqDeviceErrorNotCalibrated) << true;
}

void tst_EmulatedInstruments::faults()
{
    QFETCH(QString, fault);
    QFETCH(int, dial);
    QFETCH(int, code);
    QFETCH(bool, stillConnected);

    // Every row except "uncalibrated" calibrates first, so NotCalibrated can only come from that
    // row.
    if (fault != "uncalibrated") {
        calibrate();
    }
    mLab->setDial(dial);
    if (fault == "error") {
        mLab->injectErrorCode(42, "Measure");
        // A fault for one command leaves the others alone.
        QCOMPARE(mClient->request("Tandrel", "SetMode", {"Mode=SingleAmbientLight"})->code, 0);
    } else if (fault == "unplug") {
        // The unplug happens during the Measure below, not now.
        mLab->injectUnplugDuringMeasurement();
    } else if (fault == "strip") {
        // Selecting strip mode at the measure position succeeds; it is the Measure that follows
        // which fails with ScanOnInstrument.
        QCOMPARE(mClient->request("Tandrel", "SetMode", {"Mode=ScanningReflectance"})->code, 0);
    }
    const auto failed = mClient->request("Tandrel", "Measure");
    QVERIFY(failed);
    QCOMPARE(failed->code, code);
    // A failed measurement carries no measured set.
    QVERIFY(!failed->hasSet);
    QCOMPARE(ZqDeviceGetConnected(LabClient::device("Tandrel")), stillConnected);
    if (!stillConnected) {
        // Losing the connection also drops the calibration, and the instrument cannot be measured
        // again, so the test ends here.
        QCOMPARE(ZqDeviceGetCalibrationStatus(LabClient::device("Tandrel")), 0);
        return;
    }
    // The fault struck once: the instrument measures again once it can.
    if (fault == "error") {
        // At dial 4 the retried Measure succeeds and its first reading has a Lux entry, as an
        // ambient-light reading would.
        const auto next = mClient->request("Tandrel", "Measure");
        QCOMPARE(next->code, 0);
        QVERIFY(next->readings.first().contains("Lux"));
    }
}

// The Measure whose response is swallowed never gets an answer, not even late. The one sent again
// is answered under a new receipt, and after both flushes exactly one response has arrived.
void tst_EmulatedInstruments::lostResponse()
{
    calibrate();
    mLab->setDial(4);
    mLab->injectLostResponse("Measure");
    // Cleared so the emptiness and count checks see only this test's responses.
    mClient->clear();
    __ZqDeviceReceipt* lost = LabClient::send("Tandrel", "Measure");
    // flush() returning true while no response has arrived shows that the first Measure got no
    // answer.
    QVERIFY(mClient->flush("Tandrel"));
    QVERIFY(mClient->responses().isEmpty());
    // Sending the command again (the adapter's resend) is answered.
    const auto answered = mClient->request("Tandrel", "Measure");
    QVERIFY(answered);
    QCOMPARE(answered->code, 0);
    QVERIFY(!ZqEqual(answered->receipt, lost));
    QVERIFY(mClient->flush("Tandrel"));
    QCOMPARE(mClient->responses().size(), 1);
    ZqRelease(lost);
}

QTEST_MAIN(tst_EmulatedInstruments)
#include "tst_EmulatedInstruments.moc"
