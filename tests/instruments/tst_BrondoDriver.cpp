// The instrument driver on the emulated instruments: readiness and modes per dial position,
// calibration, measurement sets turned into readings.
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "IZqMeasurementSetWrapper.h"
#include "InstrumentTestSupport.h"
#include "ResponseRecorder.h"
#include "Utilities.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A measurement set of our own making, to drive the conversion rules reading by reading.
class ScriptedSet : public IZqMeasurementSetWrapper
{
public:
    // One entry of the scripted set per measurement. An empty list means the instrument gave no
    // such values. Both lux fields default to -1.0, which the rows of conversionRules_data treat
    // as a missing lux.
    struct Reading
    {
        QList<double> lab;
        QList<double> xyz;
        QList<double> spectral;
        double lux = -1.0;
        double luxQ9 = -1.0;
    };

    // The flag must outlive the set. The destructor writes true through it, so conversionRules can
    // see that the driver deleted the set it was handed, both when it converts the set and when it
    // drops it.
    ScriptedSet(QList<Reading> readings, bool* deleted) : mReadings(std::move(readings)), mDeleted(deleted) {}
    ~ScriptedSet() override { *mDeleted = true; }

    // Every getter reads mReadings with at(i), so the driver may only ask for indices below the
    // count returned here. The empty row checks that a count of zero yields an empty reading list.
    int getNumberOfMeasurements() override { return mReadings.size(); }
    QList<double> getLabMeasurementValues(long i) override { return mReadings.at(i).lab; }
    QList<double> getXYZMeasurementValues(long i) override { return mReadings.at(i).xyz; }
    QList<double> getSpectralMeasurementValues(long i) override { return mReadings.at(i).spectral; }
    double getLuxMeasurementValue(long i) override { return mReadings.at(i).lux; }
    double getLuxMeasurementValueFromQ9(long i) override { return mReadings.at(i).luxQ9; }

private:
    QList<Reading> mReadings;
    bool* mDeleted;
};

using Reading = ScriptedSet::Reading;

// The expected answers of the driver's readiness queries at one dial position. The brace
// initializers in readinessPerDialPosition_data fill these fields in declaration order. A default
// Flags, all false, is the expectation for an unplugged instrument.
struct Flags
{
    bool connected = false;
    bool readyToCalibrate = false;
    bool reflAndEmissive = false;
    bool readyPatch = false;
    bool emissiveOnly = false;
    bool ambient = false;
    bool readyEmissivePatch = false;
    bool allowedMeasure = false;
    bool allowedProjector = false;
    bool allowedAmbient = false;
};

} // namespace

// Both declarations let QTest::addColumn and QFETCH carry these types inside QVariant. Without
// them the data-driven tests would not compile.
Q_DECLARE_METATYPE(Flags)
Q_DECLARE_METATYPE(QList<Reading>)

class tst_BrondoDriver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each slot ending in _data fills a table, and its partner runs once per row of that table.
    void readinessPerDialPosition_data();
    void readinessPerDialPosition();
    void otherKindsAreAlwaysInPosition();
    void colorimeterDiffuser_data();
    void colorimeterDiffuser();
    void calibrationOnlyWhenNeeded();
    void modeSetters();
    void serialNumber();
    void startMeasurementNeedsTheInstrument();
    void deviceStateIsRelayed();

    void readingsFromEachInstrument();
    void setOfAnotherInstrumentIsDropped();
    void displayColorimeterSetForKind2();
    void emptyStripIsStillEmitted();
    void conversionRules_data();
    void conversionRules();

private:
    // The default is the spectrophotometer, which calibrates only at dial position 2. Other
    // instruments are passed by name and keep their dial.
    void calibrate(const QString& instrument = VirtualLab::Spectrophotometer);
    void makeDriver(MeasurementDevice device);
    QList<PatchMeasurementData> measure(MeasurementDevice device);

    // mDriver owns the adapter as its Qt child, which makeDriver verifies. mAdapter is a
    // non-owning pointer, valid only while mDriver lives.
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
    BrondoSDKWrapper* mAdapter = nullptr;
};

void tst_BrondoDriver::initTestCase()
{
    InstrumentTest::setUpApplication();
}

void tst_BrondoDriver::init()
{
    // Each test starts with a fresh lab and a driver for DEVICE_TANDREL. Tests that need another
    // device call makeDriver again and reuse the same lab.
    mLab = InstrumentTest::makeLab();
    makeDriver(DEVICE_TANDREL);
}

void tst_BrondoDriver::cleanup()
{
    // The driver goes before the lab, so its adapter never outlives the emulated instruments.
    mDriver.reset();
    mLab.reset();
}

void tst_BrondoDriver::makeDriver(MeasurementDevice device)
{
    // Resetting first destroys the old driver and, as its child, the old adapter before a new
    // adapter is built. This keeps a single adapter alive at a time.
    mDriver.reset();
    mAdapter = new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance());
    mDriver = std::make_unique<BrondoDriver>(mAdapter);
    // The adapter must have become the driver's child, because nothing else deletes it. A failing
    // check here returns only from makeDriver, but the test is already marked failed.
    QCOMPARE(mAdapter->parent(), mDriver.get());
    QVERIFY(!mDriver->isDriverInitialized());
    mDriver->initializeDriver(device);
    QVERIFY(mDriver->isDriverInitialized());
}

void tst_BrondoDriver::calibrate(const QString& instrument)
{
    // The instrument name is mapped to the device value the driver takes. The colorimeter is
    // calibrated at whatever diffuser position it has, as colorimeterDiffuser expects.
    const MeasurementDevice device = BrondoSDKWrapperBase::convertToMeasurementDevice(instrument);
    if (instrument == VirtualLab::Spectrophotometer) {
        mLab->setDial(2);
    }
    QVERIFY(mDriver->startDeviceCalibration(device));
    // Calibration finishes asynchronously, so QTRY_COMPARE keeps spinning the event loop until the
    // status turns 1 or the default timeout passes.
    QTRY_COMPARE(mDriver->getCalibrationStatus(device), 1);
}

QList<PatchMeasurementData> tst_BrondoDriver::measure(MeasurementDevice device)
{
    // The spy exists before startMeasurement, so a set emitted before the wait begins is still
    // counted. A refused start and a 5-second timeout both give an empty list, which callers test
    // with isEmpty.
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    if (!mDriver->startMeasurement(device) || !received.wait(5000)) {
        return {};
    }
    // Argument 0 of the first signal is the reading list; argument 1 is the reporting device,
    // which other tests check.
    return received.first().at(0).value<QList<PatchMeasurementData>>();
}

void tst_BrondoDriver::readinessPerDialPosition_data()
{
    QTest::addColumn<int>("dial");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<Flags>("flags");

    // The field order is connected, readyToCalibrate, reflAndEmissive, readyPatch, emissiveOnly,
    // ambient, readyEmissivePatch, allowedMeasure, allowedProjector, allowedAmbient. At the
    // measuring position, for example, the instrument is connected, offers reflection and
    // emission, is ready for a patch, and is allowed only for DIAL_POSITION_MEASURE.
    Flags measure{true, false, true, true, false, false, false, true, false, false};
    Flags calibration{true, true, false, false, false, false, true, false, false, false};
    Flags projector{true, false, false, false, true, false, true, false, true, false};
    Flags ambient{true, false, false, false, false, true, true, false, false, true};
    QTest::newRow("measure") << 1 << false << measure;
    QTest::newRow("measure, calibrated") << 1 << true << measure;
    QTest::newRow("calibration") << 2 << false << calibration;
    // At the calibration position a calibrated instrument differs only in readyToCalibrate, which
    // becomes false. Readiness to calibrate therefore also depends on whether calibration is still
    // needed.
    Flags calibrated = calibration;
    calibrated.readyToCalibrate = false;
    QTest::newRow("calibration, calibrated") << 2 << true << calibrated;
    QTest::newRow("projector") << 3 << true << projector;
    QTest::newRow("ambient") << 4 << true << ambient;
    // The slot treats dial 0 as unplugging the instrument. Every expected flag is false and the
    // calibration status is 0.
    QTest::newRow("unplugged") << 0 << false << Flags{};
}

void tst_BrondoDriver::readinessPerDialPosition()
{
    QFETCH(int, dial);
    QFETCH(bool, calibrated);
    QFETCH(Flags, flags);
    // calibrate() turns the dial to 2, so it runs before the dial is set to the row's position.
    if (calibrated) {
        calibrate();
    }
    if (dial == 0) {
        mLab->unplug();
    } else {
        mLab->setDial(dial);
    }
    const MeasurementDevice d = DEVICE_TANDREL;
    QCOMPARE(mDriver->isDeviceConnected(d), flags.connected);
    // The calibration status must survive moving the dial away from the calibration position.
    QCOMPARE(mDriver->getCalibrationStatus(d), calibrated ? 1 : 0);
    QCOMPARE(mDriver->isDeviceReadyToCalibrate(d), flags.readyToCalibrate);
    QCOMPARE(mDriver->isDeviceInReflAndEmissiveMode(d), flags.reflAndEmissive);
    QCOMPARE(mDriver->isDeviceReadyToMeasurePatch(d), flags.readyPatch);
    // Strip readiness is never reached through the dial alone; it needs setDeviceToMeasureStrip,
    // as modeSetters shows.
    QCOMPARE(mDriver->isDeviceReadyToMeasureStrip(d), false);
    QCOMPARE(mDriver->isDeviceInEmissiveOnlyMode(d), flags.emissiveOnly);
    QCOMPARE(mDriver->isDeviceInAmbientMode(d), flags.ambient);
    QCOMPARE(mDriver->isDeviceReadyToMeasureEmissivePatch(d), flags.readyEmissivePatch);
    QCOMPARE(mDriver->isDeviceInOneOfAllowedModes(d, DIAL_POSITION_MEASURE), flags.allowedMeasure);
    QCOMPARE(mDriver->isDeviceInOneOfAllowedModes(d, DIAL_POSITION_PROJECTOR), flags.allowedProjector);
    QCOMPARE(mDriver->isDeviceInOneOfAllowedModes(d, DIAL_POSITION_AMBIENT), flags.allowedAmbient);
    // DIAL_POSITION_CALIBRATION is never an allowed mode, not even in the calibration row. An
    // empty list is also refused for this instrument.
    QVERIFY(!mDriver->isDeviceInOneOfAllowedModes(d, DIAL_POSITION_CALIBRATION));
    QVERIFY(!mDriver->isDeviceInOneOfAllowedModes(d, QList<DeviceDialPosition>{}));
    // A list is allowed when any of its positions is allowed, so the expectation is the OR of the
    // three single-position answers.
    QCOMPARE(mDriver->isDeviceInOneOfAllowedModes(d, QList<DeviceDialPosition>{DIAL_POSITION_AMBIENT,
                                                                               DIAL_POSITION_PROJECTOR,
                                                                               DIAL_POSITION_MEASURE}),
             flags.allowedMeasure || flags.allowedProjector || flags.allowedAmbient);
}

void tst_BrondoDriver::otherKindsAreAlwaysInPosition()
{
    // These kinds are reported as not connected, yet any position list, even an empty one, counts
    // as allowed, and refl-and-emissive is true. Compare the refusal of the empty list for
    // DEVICE_TANDREL.
    for (MeasurementDevice device : {DEVICE_Q9_DISPLAY, DEVICE_Q9_VELKO, DEVICE_Q9_PELLAN, DEVICE_Q9_PRO}) {
        QVERIFY(!mDriver->isDeviceConnected(device));
        QVERIFY(mDriver->isDeviceInOneOfAllowedModes(device, DIAL_POSITION_AMBIENT));
        QVERIFY(mDriver->isDeviceInOneOfAllowedModes(device, QList<DeviceDialPosition>{}));
        QVERIFY(mDriver->isDeviceInReflAndEmissiveMode(device));
    }
    // The display colorimeter offers two modes: ready for emission only in the emission mode.
    mLab->plug(VirtualLab::DisplayColorimeter);
    // The mode switch takes effect asynchronously, hence QTRY_VERIFY before the readiness is read
    // again.
    QVERIFY(mDriver->isDeviceReadyToMeasureEmissivePatch(DEVICE_Q9_DISPLAY));
    QVERIFY(mDriver->setDeviceToMeasureAmbient(DEVICE_Q9_DISPLAY));
    QTRY_VERIFY(mDriver->isDeviceInAmbientMode(DEVICE_Q9_DISPLAY));
    QVERIFY(!mDriver->isDeviceReadyToMeasureEmissivePatch(DEVICE_Q9_DISPLAY));
}

void tst_BrondoDriver::colorimeterDiffuser_data()
{
    QTest::addColumn<int>("diffuser");
    QTest::addColumn<bool>("measure");
    QTest::addColumn<bool>("projector");
    QTest::addColumn<bool>("ambient");
    // Each row gives a diffuser position on the colorimeter's dial and the modes expected there.
    QTest::newRow("away from the lens") << 1 << true << true << false;
    QTest::newRow("over the lens") << 4 << false << false << true;
}

void tst_BrondoDriver::colorimeterDiffuser()
{
    QFETCH(int, diffuser);
    QFETCH(bool, measure);
    QFETCH(bool, projector);
    QFETCH(bool, ambient);
    mLab->plug(VirtualLab::DisplayColorimeter3);
    mLab->setDial(diffuser, VirtualLab::DisplayColorimeter3);
    QCOMPARE(mDriver->isDeviceInReflAndEmissiveMode(DEVICE_Q9D3), measure);
    QCOMPARE(mDriver->isDeviceInOneOfAllowedModes(DEVICE_Q9D3, DIAL_POSITION_MEASURE), measure);
    QCOMPARE(mDriver->isDeviceInOneOfAllowedModes(DEVICE_Q9D3, DIAL_POSITION_PROJECTOR), projector);
    QCOMPARE(mDriver->isDeviceInOneOfAllowedModes(DEVICE_Q9D3, DIAL_POSITION_AMBIENT), ambient);
    // One mode listed: always ready for an emissive patch.
    QVERIFY(mDriver->isDeviceReadyToMeasureEmissivePatch(DEVICE_Q9D3));
    // The colorimeter needs no dial position to calibrate.
    QVERIFY(mDriver->isDeviceReadyToCalibrate(DEVICE_Q9D3));
}

void tst_BrondoDriver::calibrationOnlyWhenNeeded()
{
    // The recorder is created before any command, so it sees every response of this test from the
    // start.
    ResponseRecorder recorder;
    mLab->unplug();
    // With no instrument connected the driver refuses at once.
    QVERIFY(!mDriver->startDeviceCalibration(DEVICE_TANDREL));
    mLab->plug();

    // Off the calibration position the instrument refuses; the driver still answers true.
    mLab->setDial(1);
    // The driver answers true once the command is sent. The refusal shows only in the recorded
    // response code 7 and in the status staying 0.
    QVERIFY(mDriver->startDeviceCalibration(DEVICE_TANDREL));
    QVERIFY(recorder.waitFor(QStringLiteral("Calibrate")));
    QCOMPARE(recorder.responses().last().code, 7);
    QCOMPARE(mDriver->getCalibrationStatus(DEVICE_TANDREL), 0);

    calibrate();
    // The status can be read before the answer to that calibration reaches the observers.
    QVERIFY(recorder.waitFor(QStringLiteral("Calibrate"), 2, 30000));
    recorder.clear();
    // The instrument is already calibrated. The driver still answers true, and the zero Calibrate
    // count checked after the SetMode answer shows that no command was sent.
    QVERIFY(mDriver->startDeviceCalibration(DEVICE_TANDREL));
    // The instrument answers in order: once a later command is answered, no calibration went before it.
    QVERIFY(mDriver->setDeviceToMeasurePatch());
    QVERIFY(recorder.waitFor(QStringLiteral("SetMode"), 1, 30000));
    QCOMPARE(recorder.count(QStringLiteral("Calibrate")), 0);
}

void tst_BrondoDriver::modeSetters()
{
    mLab->unplug();
    // Both setters fail while unplugged. The strip and patch setters take no device argument,
    // unlike the emissive one.
    QVERIFY(!mDriver->setDeviceToMeasureStrip());
    QVERIFY(!mDriver->setDeviceToMeasureEmissivePatch(DEVICE_TANDREL));
    mLab->plug();
    mLab->setDial(1);
    QVERIFY(mDriver->setDeviceToMeasureStrip());
    QTRY_VERIFY(mDriver->isDeviceReadyToMeasureStrip(DEVICE_TANDREL));
    QVERIFY(mDriver->setDeviceToMeasureEmissivePatch(DEVICE_TANDREL));
    QTRY_VERIFY(mDriver->isDeviceReadyToMeasureEmissivePatch(DEVICE_TANDREL));
    // At the measuring position emission is offered beside reflection: not emissive only.
    QVERIFY(!mDriver->isDeviceInEmissiveOnlyMode(DEVICE_TANDREL));
    QVERIFY(mDriver->setDeviceToMeasurePatch());
    QTRY_VERIFY(mDriver->isDeviceReadyToMeasurePatch(DEVICE_TANDREL));
}

void tst_BrondoDriver::serialNumber()
{
    // The preset value shows that a failing call leaves the out-parameter untouched.
    QString serial = QStringLiteral("unchanged");
    mLab->unplug();
    QVERIFY(!mDriver->getSerialNumber(DEVICE_TANDREL, serial));
    QCOMPARE(serial, QStringLiteral("unchanged"));
    mLab->plug();
    QVERIFY(mDriver->getSerialNumber(DEVICE_TANDREL, serial));
    QCOMPARE(serial, mLab->description().instrument(VirtualLab::Spectrophotometer)->serialNumber);
}

void tst_BrondoDriver::startMeasurementNeedsTheInstrument()
{
    // sgDeviceMeasuring is counted across the whole test: it stays at zero for the refused start
    // and reaches one for the accepted measurement.
    QSignalSpy measuring(mDriver.get(), &BrondoDriver::sgDeviceMeasuring);
    mLab->unplug();
    QVERIFY(!mDriver->startMeasurement(DEVICE_TANDREL));
    QCOMPARE(measuring.size(), 0);
    mLab->plug();
    calibrate();
    // Dial 4 is the position that the readiness table calls ambient. The instrument must be
    // calibrated first, or measure() may come back empty.
    mLab->setDial(4);
    QVERIFY(!measure(DEVICE_TANDREL).isEmpty());
    QCOMPARE(measuring.size(), 1);
}

void tst_BrondoDriver::deviceStateIsRelayed()
{
    QSignalSpy state(mDriver.get(), &BrondoDriver::sgDeviceState);
    mLab->unplug();
    // The baseline is taken only after a state signal for the unplug has arrived, so the later
    // increase is caused by plugging in.
    QVERIFY(state.wait(5000));
    const int count = state.size();
    mLab->plug();
    QTRY_VERIFY(state.size() > count);
    QVERIFY(mDriver->isDeviceConnected(DEVICE_TANDREL));
}

void tst_BrondoDriver::readingsFromEachInstrument()
{
    calibrate();

    // Room light through the diffuser: lux and the spectrum, no Lab, never XYZ.
    mLab->setRoomLight(500.0, 4000.0);
    mLab->setDial(4);
    QList<PatchMeasurementData> readings = measure(DEVICE_TANDREL);
    QCOMPARE(readings.size(), 1);
    // Lux is matched within 1 lux of the 500 set for the room, and the spectrum carries 36 values.
    QVERIFY(std::fabs(readings.first().lux - 500.0) < 1.0);
    QVERIFY(!readings.first().isLabDataAvailable());
    QVERIFY(!readings.first().isXYZDataAvailable());
    QCOMPARE(readings.first().spectralData.size(), 36);

    // A printed patch: Lab of the print, its spectrum, and lux from the spectrum.
    const QColor patch = QColor::fromCmykF(0.1, 0.6, 0.3, 0.05);
    mLab->printChart({patch});
    mLab->placeOnPatch(0);
    mLab->setDial(1);
    readings = measure(DEVICE_TANDREL);
    QCOMPARE(readings.size(), 1);
    const CieLab truth = mLab->truePrintLab(patch);
    // Lab is matched to the lab's own truth within 1e-6. Lux is compared exactly with
    // ColorTransform's conversion of the returned spectrum, so the driver derives this lux from
    // the spectrum.
    QVERIFY(std::fabs(readings.first().L - truth.L) < 1e-6);
    QVERIFY(std::fabs(readings.first().a - truth.a) < 1e-6);
    QVERIFY(std::fabs(readings.first().b - truth.b) < 1e-6);
    QCOMPARE(readings.first().lux, ColorTransform().convertSpectralToLux(readings.first().spectralData));
    QVERIFY(!readings.first().isXYZDataAvailable());

    // The colorimeter's room light: XYZ and lux, nothing else.
    makeDriver(DEVICE_Q9D3);
    mLab->plug(VirtualLab::DisplayColorimeter3);
    mLab->setDial(4, VirtualLab::DisplayColorimeter3);
    calibrate(VirtualLab::DisplayColorimeter3);
    readings = measure(DEVICE_Q9D3);
    QCOMPARE(readings.size(), 1);
    QVERIFY(std::fabs(readings.first().lux - 500.0) < 1.0);
    // For this colorimeter reading Y equals lux exactly.
    QCOMPARE(readings.first().Y, readings.first().lux);
    QVERIFY(!readings.first().isLabDataAvailable());
    QVERIFY(readings.first().spectralData.isEmpty());
}

void tst_BrondoDriver::setOfAnotherInstrumentIsDropped()
{
    mLab->plug(VirtualLab::ProSpectrophotometer);
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    ResponseRecorder recorder;
    // The adapter is driven directly, bypassing the driver, which serves DEVICE_TANDREL. The
    // instrument answers Measure with code 0, yet the driver never re-emits the set.
    mAdapter->calibrate(DEVICE_Q9_PRO);
    mAdapter->measure(DEVICE_Q9_PRO);
    QVERIFY(recorder.waitFor(QStringLiteral("Measure")));
    QCOMPARE(recorder.responses().last().code, 0);
    QVERIFY(!received.wait(100));
    QCOMPARE(received.size(), 0);
}

void tst_BrondoDriver::displayColorimeterSetForKind2()
{
    // The driver is made for DEVICE_Q9_VELKO, but the set arrives under DEVICE_Q9_DISPLAY. It is
    // still accepted, and the signal carries DEVICE_Q9_DISPLAY.
    makeDriver(DEVICE_Q9_VELKO);
    mLab->plug(VirtualLab::DisplayColorimeter);
    QVERIFY(mDriver->setDeviceToMeasureAmbient(DEVICE_Q9_VELKO));
    QVERIFY(mDriver->startDeviceCalibration(DEVICE_Q9_VELKO));
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mDriver->startMeasurement(DEVICE_Q9_VELKO));
    QVERIFY(received.wait(5000));
    QCOMPARE(received.first().at(1).value<MeasurementDevice>(), DEVICE_Q9_DISPLAY);
    const auto readings = received.first().at(0).value<QList<PatchMeasurementData>>();
    QCOMPARE(readings.size(), 1);
    QVERIFY(readings.first().isLuxValueAvailable());
}

void tst_BrondoDriver::emptyStripIsStillEmitted()
{
    calibrate();
    mLab->setDial(1);
    QVERIFY(mDriver->setDeviceToMeasureStrip());
    QTRY_VERIFY(mDriver->isDeviceReadyToMeasureStrip(DEVICE_TANDREL));
    mLab->printChart({Qt::red, Qt::green, Qt::blue}, 3);
    // The strip is made to report zero patches. The driver must still emit
    // sgMeasurementSetReceived, with an empty list.
    mLab->injectStripPatchCount(0);
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QVERIFY(mLab->scanColumn(0));
    QVERIFY(received.wait(5000));
    QVERIFY(received.first().at(0).value<QList<PatchMeasurementData>>().isEmpty());
}

void tst_BrondoDriver::conversionRules_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QList<Reading>>("set");
    QTest::addColumn<QList<double>>("L");
    QTest::addColumn<QList<int>>("spectrumSizes");
    QTest::addColumn<QList<double>>("lux");
    QTest::addColumn<QList<double>>("X");

    const QList<double> lab{50.0, 1.0, 2.0};
    const QList<double> xyz{20.0, 21.0, 22.0};
    const QList<double> spectrum(36, 0.5);
    // The first reading lacks Lab, so L stays -1 for the second reading too, even though that one
    // has Lab. Lux follows each reading (3, then 4), and X stays -1.
    QTest::newRow("no Lab first, none later")
        << 0 << QList<Reading>{{{}, xyz, spectrum, 3.0, -1.0}, {lab, xyz, spectrum, 4.0, -1.0}}
        << QList<double>{-1.0, -1.0} << QList<int>{36, 36} << QList<double>{3.0, 4.0}
        << QList<double>{-1.0, -1.0};
    // The first reading lacks a spectrum, so both spectra are empty, although the second reading
    // has 36 values.
    QTest::newRow("no spectrum first, none later")
        << 4 << QList<Reading>{{lab, {}, {}, 3.0, -1.0}, {lab, {}, spectrum, 4.0, -1.0}}
        << QList<double>{50.0, 50.0} << QList<int>{0, 0} << QList<double>{3.0, 4.0}
        << QList<double>{-1.0, -1.0};
    // A lux of exactly -1 in the second reading turns lux off from then on: the expected values
    // are 2, -1, -1, although the third reading has 7.
    QTest::newRow("lux of exactly -1 is missing, and stays off")
        << 0
        << QList<Reading>{{lab, {}, spectrum, 2.0, -1.0},
                          {lab, {}, spectrum, -1.0, -1.0},
                          {lab, {}, spectrum, 7.0, -1.0}}
        << QList<double>{50.0, 50.0, 50.0} << QList<int>{36, 36, 36} << QList<double>{2.0, -1.0, -1.0}
        << QList<double>{-1.0, -1.0, -1.0};
    // Lab and spectrum are never taken here. Lux and X come from each reading's luxQ9 and XYZ: the
    // first reading gives -1 for both, even with lux 9, and the second gives 12.5 and 20.
    QTest::newRow("colorimeter: XYZ and its own lux, reading by reading")
        << 7 << QList<Reading>{{lab, {}, spectrum, 9.0, -1.0}, {lab, xyz, spectrum, 9.0, 12.5}}
        << QList<double>{-1.0, -1.0} << QList<int>{0, 0} << QList<double>{-1.0, 12.5}
        << QList<double>{-1.0, 20.0};
    // An empty set still yields exactly one signal, carrying an empty list.
    QTest::newRow("no readings") << 0 << QList<Reading>{} << QList<double>{} << QList<int>{}
                                 << QList<double>{} << QList<double>{};
}

void tst_BrondoDriver::conversionRules()
{
    QFETCH(int, device);
    QFETCH(QList<Reading>, set);
    QFETCH(QList<double>, L);
    QFETCH(QList<int>, spectrumSizes);
    QFETCH(QList<double>, lux);
    QFETCH(QList<double>, X);
    makeDriver(static_cast<MeasurementDevice>(device));
    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    bool deleted = false;
    // Emitting the adapter's signal hands the driver a set it must delete. The checks straight
    // after the emit require the driver to handle the set before emit returns.
    emit mAdapter->sgMeasurementSetReceived(new ScriptedSet(set, &deleted),
                                            static_cast<MeasurementDevice>(device));
    QVERIFY(deleted);
    QCOMPARE(received.size(), 1);
    const auto readings = received.first().at(0).value<QList<PatchMeasurementData>>();
    QCOMPARE(readings.size(), set.size());
    for (int i = 0; i < readings.size(); ++i) {
        QCOMPARE(readings.at(i).L, L.at(i));
        QCOMPARE(readings.at(i).spectralData.size(), spectrumSizes.at(i));
        QCOMPARE(readings.at(i).lux, lux.at(i));
        QCOMPARE(readings.at(i).X, X.at(i));
    }

    // A set of an instrument other than the driver's is deleted unread.
    deleted = false;
    emit mAdapter->sgMeasurementSetReceived(new ScriptedSet(set, &deleted),
                                            DEVICE_Q9_PRO == device ? DEVICE_TANDREL : DEVICE_Q9_PRO);
    QVERIFY(deleted);
    QCOMPARE(received.size(), 1);
}

// QTEST_MAIN supplies main(), and the moc include is needed because this Q_OBJECT class is
// declared in the .cpp file.
QTEST_MAIN(tst_BrondoDriver)
#include "tst_BrondoDriver.moc"
