// Measurements through the driver and its workers on the emulated instruments, checked against the
// lab's own truth: a colour painted on screen, printed patches, a scanned strip, and the colorimeter
// with the correction matrix of the display it measures.
#include "BrondoDriver.h"
#include "BrondoMeasureThread.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "InstrumentTestSupport.h"
#include "Utilities.h"
#include "q9D3Driver.h"
#include "q9D3MeasureThread.h"
#include "q9D3SDKWrapper.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Copies at most BandCount values into a curve and integrates it as emission. This lets the
// reported spectrum be checked against the lab's true XYZ separately from the reported Lab.
CieXyz xyzOfRadiance(const QList<double>& spectrum)
{
    SpectralCurve radiance;
    for (int i = 0; i < spectrum.size() && i < CieTables::BandCount; ++i) {
        radiance[i] = spectrum.at(i);
    }
    return ColourMath::emissionXyz(radiance);
}

// The tolerance is relative when |truth| is at least 1 and absolute below that. With tolerance
// 1e-6, truth 50 allows a difference of 5e-5, while truth 0.2 allows 1e-6.
bool near(double measured, double truth, double tolerance)
{
    return std::fabs(measured - truth) <= tolerance * std::max(1.0, std::fabs(truth));
}

QString describe(const PatchMeasurementData& data)
{
    return QStringLiteral("L %1 a %2 b %3 X %4 Y %5 Z %6")
        .arg(data.L)
        .arg(data.a)
        .arg(data.b)
        .arg(data.X)
        .arg(data.Y)
        .arg(data.Z);
}

// Builds a fixed chart: even indices are CMYK, odd indices RGB. For example, i = 1 gives RGB (37,
// 91, 53), and i = 2 gives CMYK (0.5, 1.0, 1/3, 1/3).
QList<QColor> chart(int count)
{
    QList<QColor> patches;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            patches << QColor::fromCmykF((i % 5) / 4.0, (i % 3) / 2.0, (i % 7) / 6.0, (i % 4) / 6.0);
        } else {
            patches << QColor::fromRgb((i * 37) % 256, (i * 91) % 256, (i * 53) % 256);
        }
    }
    return patches;
}

} // namespace

class tst_MeasurementEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void paintedScreenColour_data();
    void paintedScreenColour();
    void reflectivePatches();
    void stripScan();
    void colorimeterWithTheDisplaysMatrix();

private:
    void calibrate();
    QList<PatchMeasurementData> measureWithWorker(IBrondoDriver& driver, MeasurementDevice device);

    // The lab and the driver are rebuilt for every test by init and released by cleanup.
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
};

void tst_MeasurementEndToEnd::initTestCase()
{
    InstrumentTest::setUpApplication();
}

void tst_MeasurementEndToEnd::init()
{
    mLab = InstrumentTest::makeLab();
    mDriver = std::make_unique<BrondoDriver>(
        new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    mDriver->initializeDriver(DEVICE_TANDREL);
}

// The driver is released before the lab it talks to.
void tst_MeasurementEndToEnd::cleanup()
{
    mDriver.reset();
    mLab.reset();
}

// Waits until the device reports it is ready, starts calibration, then polls until the status
// reads 1. QTRY polls with QtTest's default timeout.
void tst_MeasurementEndToEnd::calibrate()
{
    mLab->setDial(2);
    QTRY_VERIFY(mDriver->isDeviceReadyToCalibrate(DEVICE_TANDREL));
    QVERIFY(mDriver->startDeviceCalibration(DEVICE_TANDREL));
    QTRY_COMPARE(mDriver->getCalibrationStatus(DEVICE_TANDREL), 1);
}

// Runs one measurement on the given driver in a q9D3MeasureThread, spied through the
// BrondoMeasureThread signals. It waits for the thread to stop and returns the set only if exactly
// one arrived with no error; otherwise it warns and returns an empty list, which fails the
// caller's size check.
QList<PatchMeasurementData> tst_MeasurementEndToEnd::measureWithWorker(IBrondoDriver& driver,
                                                                       MeasurementDevice device)
{
    q9D3MeasureThread worker(driver);
    QSignalSpy received(&worker, &BrondoMeasureThread::sgMeasurementSetReceived);
    QSignalSpy errors(&worker, &BrondoMeasureThread::sgMeasurementError);
    worker.startThread(device, nullptr);
    worker.waitForThreadStop();
    if (received.size() != 1 || !errors.isEmpty()) {
        qWarning() << "results" << received.size() << "errors" << errors;
        return {};
    }
    return received.first().at(0).value<QList<PatchMeasurementData>>();
}

// Near black has tiny XYZ values, which exercises the absolute branch of near.
void tst_MeasurementEndToEnd::paintedScreenColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("mid grey") << QColor(128, 128, 128);
    QTest::newRow("red") << QColor(Qt::red);
    QTest::newRow("teal") << QColor(37, 190, 221);
    QTest::newRow("near black") << QColor(8, 6, 10);
}

void tst_MeasurementEndToEnd::paintedScreenColour()
{
    QFETCH(QColor, colour);
    calibrate();
    mLab->setDial(DIAL_POSITION_MEASURE);
    mLab->placeOnScreen(0);
    QVERIFY(mDriver->setDeviceToMeasureEmissivePatch(DEVICE_TANDREL));
    QTRY_VERIFY(mDriver->isDeviceReadyToMeasureEmissivePatch(DEVICE_TANDREL));
    InstrumentTest::ScreenPatch patch;
    QVERIFY(patch.paint(colour));

    const QList<PatchMeasurementData> readings = measureWithWorker(*mDriver, DEVICE_TANDREL);
    QCOMPARE(readings.size(), 1);
    const PatchMeasurementData& reading = readings.first();
    const CieXyz truth = mLab->trueDisplayXyz(0, colour.rgb());
    // Emission Lab is relative to D50 at 100 cd/m^2.
    const CieLab truthLab = ColourMath::lab(truth, ColourMath::d50White());
    QVERIFY2(near(reading.L, truthLab.L, 1e-6) && near(reading.a, truthLab.a, 1e-6) &&
                 near(reading.b, truthLab.b, 1e-6),
             qPrintable(describe(reading)));
    // The spectrum must have exactly 36 values.
    QCOMPARE(reading.spectralData.size(), 36);
    const CieXyz fromSpectrum = xyzOfRadiance(reading.spectralData);
    QVERIFY(near(fromSpectrum.X, truth.X, 1e-6));
    QVERIFY(near(fromSpectrum.Y, truth.Y, 1e-6));
    QVERIFY(near(fromSpectrum.Z, truth.Z, 1e-6));
    // Lux must equal exactly the value the transform computes from the reported spectrum.
    QCOMPARE(reading.lux, ColorTransform().convertSpectralToLux(reading.spectralData));
    // This emissive reading reports Lab and spectrum but no XYZ.
    QVERIFY(!reading.isXYZDataAvailable());
}

void tst_MeasurementEndToEnd::reflectivePatches()
{
    calibrate();
    mLab->setDial(DIAL_POSITION_MEASURE);
    QVERIFY(mDriver->setDeviceToMeasurePatch());
    QTRY_VERIFY(mDriver->isDeviceReadyToMeasurePatch(DEVICE_TANDREL));
    const QList<QColor> patches = chart(6);
    mLab->printChart(patches);
    // Each printed patch is measured on its own, with the instrument moved onto it first.
    for (int i = 0; i < patches.size(); ++i) {
        mLab->placeOnPatch(i);
        const QList<PatchMeasurementData> readings = measureWithWorker(*mDriver, DEVICE_TANDREL);
        QCOMPARE(readings.size(), 1);
        const CieLab truth = mLab->truePrintLab(patches.at(i));
        const PatchMeasurementData& reading = readings.first();
        QVERIFY2(near(reading.L, truth.L, 1e-6) && near(reading.a, truth.a, 1e-6) &&
                     near(reading.b, truth.b, 1e-6),
                 qPrintable(QStringLiteral("patch %1: %2").arg(i).arg(describe(reading))));
        QCOMPARE(reading.spectralData.size(), 36);
    }
}

void tst_MeasurementEndToEnd::stripScan()
{
    calibrate();
    mLab->setDial(DIAL_POSITION_MEASURE);
    QVERIFY(mDriver->setDeviceToMeasureStrip());
    QTRY_VERIFY(mDriver->isDeviceReadyToMeasureStrip(DEVICE_TANDREL));
    // Twenty patches are printed in columns of ten. Each scanNextColumn yields one set from the
    // driver, with the device as the second argument.
    const QList<QColor> patches = chart(20);
    mLab->printChart(patches, 10);

    QSignalSpy received(mDriver.get(), &BrondoDriver::sgMeasurementSetReceived);
    for (int column = 0; column < 2; ++column) {
        QVERIFY(mLab->scanNextColumn());
        QVERIFY(received.wait(5000));
        QCOMPARE(received.size(), column + 1);
        QCOMPARE(received.last().at(1).value<MeasurementDevice>(), DEVICE_TANDREL);
        const auto readings = received.last().at(0).value<QList<PatchMeasurementData>>();
        QCOMPARE(readings.size(), 10);
        // The strip is read from its far end: the column's last patch first.
        for (int i = 0; i < 10; ++i) {
            // For example, column 1, reading 0 is compared with patch 19.
            const CieLab truth = mLab->truePrintLab(patches.at(column * 10 + 9 - i));
            const PatchMeasurementData& reading = readings.at(i);
            QVERIFY2(
                near(reading.L, truth.L, 1e-6) && near(reading.a, truth.a, 1e-6) &&
                    near(reading.b, truth.b, 1e-6),
                qPrintable(
                    QStringLiteral("column %1 reading %2: %3").arg(column).arg(i).arg(describe(reading))));
        }
    }
}

// Drops the Tandrel driver, then measures with the colorimeter through an adapter whose monitor
// source offers one monitor carrying the display's matrix. Readings must match the true XYZ, must
// carry no Lab, and the active matrix must be the monitor's.
void tst_MeasurementEndToEnd::colorimeterWithTheDisplaysMatrix()
{
    mDriver.reset();
    MonitorInfo monitor;
    monitor.monitorDisplayName = QStringLiteral("Lab LCD");
    // The matrix the display-technology list gives for the lab's display.
    monitor.monitorMatrixCalibration = mLab->display(0).technology();
    InstrumentTest::MonitorSource monitors;
    monitors.monitors = {&monitor};
    monitors.index = 0;
    auto* adapter = new q9D3SDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance(), &monitors);
    q9D3Driver driver(adapter);
    driver.initializeDriver(DEVICE_Q9D3);
    mLab->plug(VirtualLab::DisplayColorimeter3);
    mLab->placeOnScreen(0, QPoint(-1, -1), VirtualLab::DisplayColorimeter3);
    QTRY_VERIFY(driver.isDeviceConnected(DEVICE_Q9D3));
    QVERIFY(driver.startDeviceCalibration(DEVICE_Q9D3));
    QTRY_COMPARE(driver.getCalibrationStatus(DEVICE_Q9D3), 1);
    QVERIFY(driver.isDeviceInOneOfAllowedModes(DEVICE_Q9D3, DIAL_POSITION_MEASURE));

    InstrumentTest::ScreenPatch patch;
    for (const QColor& colour : {QColor(200, 180, 160), QColor(20, 60, 220)}) {
        QVERIFY(patch.paint(colour));
        const QList<PatchMeasurementData> readings = measureWithWorker(driver, DEVICE_Q9D3);
        QCOMPARE(readings.size(), 1);
        const CieXyz truth = mLab->trueDisplayXyz(0, colour.rgb());
        const PatchMeasurementData& reading = readings.first();
        QVERIFY2(near(reading.X, truth.X, 1e-6) && near(reading.Y, truth.Y, 1e-6) &&
                     near(reading.Z, truth.Z, 1e-6),
                 qPrintable(describe(reading)));
        QVERIFY(!reading.isLabDataAvailable());
    }
    QString active;
    QVERIFY(driver.getActiveCalibrationMatrix(active));
    QCOMPARE(active, monitor.monitorMatrixCalibration);
}

QTEST_MAIN(tst_MeasurementEndToEnd)
#include "tst_MeasurementEndToEnd.moc"
