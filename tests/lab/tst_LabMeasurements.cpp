// Readings of the emulated instruments against the lab's own truth: what is painted on screen,
// printed patches and strips, and the room's light.
#include "LabClient.h"

#include "VirtualLab.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Builds count CMYK patches whose four inks step through i mod 5, 3, 7 and 4. For i = 7 that is C
// 0.5, M 0.5, Y 0, K 0.5. The moduli are coprime in pairs, so none of the first 420 patches
// repeats another's ink set, and black never passes 0.5.
QList<QColor> cmykChart(int count)
{
    QList<QColor> patches;
    for (int i = 0; i < count; ++i) {
        patches << QColor::fromCmykF((i % 5) / 4.0, (i % 3) / 2.0, (i % 7) / 6.0, (i % 4) / 6.0);
    }
    return patches;
}

// Checks a three-value reading against truth, each component within tolerance times the larger of
// 1 and the true value: relative above 1, absolute below. With 1e-6, a true X of 250 allows 2.5e-4
// and a true Y of 0.25 allows 1e-6. A reading without exactly three values fails first.
void compareXyz(const QList<double>& measured, const CieXyz& truth, double tolerance)
{
    QCOMPARE(measured.size(), 3);
    QVERIFY2(std::fabs(measured[0] - truth.X) <= tolerance * std::max(1.0, truth.X),
             qPrintable(QString::number(measured[0])));
    QVERIFY2(std::fabs(measured[1] - truth.Y) <= tolerance * std::max(1.0, truth.Y),
             qPrintable(QString::number(measured[1])));
    QVERIFY2(std::fabs(measured[2] - truth.Z) <= tolerance * std::max(1.0, truth.Z),
             qPrintable(QString::number(measured[2])));
}

// Treats the first three values as L, a and b. QList::value gives 0 for a missing index, so a
// short or empty reading is compared as zeros rather than read out of range.
double deltaE(const QList<double>& measured, const CieLab& truth)
{
    return ColourMath::deltaE76({measured.value(0), measured.value(1), measured.value(2)}, truth);
}

} // namespace

class tst_LabMeasurements : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void screenColour_data();
    void screenColour();
    void screenColourThroughVideoLut();
    void colorimeterNeedsTheMatchingMatrix();
    void ambientLight();
    void singlePatch();
    void stripScanOrderAndCount();
    void stripScanPatchCount_data();
    void stripScanPatchCount();
    void noiseIsSmallAndSeeded();

private:
    // Calibrates the named instrument, turning the spectrophotometer's dial to 2 first; other
    // instruments are calibrated at whatever dial they are on.
    void calibrate(const QString& instrument = VirtualLab::Spectrophotometer);
    void paint(const QColor& colour);
    std::optional<LabResponse> measure(const QString& instrument = VirtualLab::Spectrophotometer);

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<LabClient> mClient;
    std::unique_ptr<QWidget> mPatch;
};

// Each test gets a fresh lab and client. Zero noise is what lets readings be compared with the
// lab's true values to 1e-6; noiseIsSmallAndSeeded replaces this lab with a noisy one.
void tst_LabMeasurements::init()
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.noise = 0.0;
    mLab = std::make_unique<VirtualLab>(description);
    mClient = std::make_unique<LabClient>();
}

// Tears down in the reverse order of creation: the measured window, the client, then the lab.
void tst_LabMeasurements::cleanup()
{
    mPatch.reset();
    mClient.reset();
    mLab.reset();
}

void tst_LabMeasurements::calibrate(const QString& instrument)
{
    if (instrument == VirtualLab::Spectrophotometer) {
        mLab->setDial(2);
    }
    QCOMPARE(mClient->request(instrument, "Calibrate")->code, 0);
}

// The full-screen frameless window is made, shown and waited on until exposed only once per test;
// later calls just change its background colour. repaint paints at once, so a measure right after
// sees the new colour.
void tst_LabMeasurements::paint(const QColor& colour)
{
    if (!mPatch) {
        mPatch = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        mPatch->setAutoFillBackground(true);
        mPatch->setGeometry(QGuiApplication::primaryScreen()->geometry());
        mPatch->show();
        QVERIFY(QTest::qWaitForWindowExposed(mPatch.get()));
    }
    QPalette palette = mPatch->palette();
    palette.setColor(QPalette::Window, colour);
    mPatch->setPalette(palette);
    mPatch->repaint();
}

std::optional<LabResponse> tst_LabMeasurements::measure(const QString& instrument)
{
    return mClient->request(instrument, "Measure");
}

void tst_LabMeasurements::screenColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("white") << QColor(255, 255, 255);
    QTest::newRow("black") << QColor(0, 0, 0);
    QTest::newRow("mid grey") << QColor(128, 128, 128);
    QTest::newRow("red") << QColor(255, 0, 0);
    QTest::newRow("green") << QColor(0, 255, 0);
    QTest::newRow("blue") << QColor(0, 0, 255);
    QTest::newRow("teal") << QColor(37, 190, 221);
}

// Calibrates, turns to dial 3 for screen readings and paints the whole primary screen in the row's
// colour. The reading must equal the lab's true display XYZ, its Lab must be that XYZ taken
// relative to the D50 white, and its 36-value spectrum must integrate back to the same XYZ.
void tst_LabMeasurements::screenColour()
{
    QFETCH(QColor, colour);
    calibrate();
    mLab->setDial(3);
    paint(colour);

    const auto response = measure();
    QVERIFY(response);
    QCOMPARE(response->code, 0);
    QCOMPARE(response->readings.size(), 1);
    const auto& reading = response->readings.first();
    const CieXyz truth = mLab->trueDisplayXyz(0, colour.rgb());
    compareXyz(reading.value("XYZ"), truth, 1e-6);
    QVERIFY(deltaE(reading.value("Lab"), ColourMath::lab(truth, ColourMath::d50White())) < 1e-4);

    // The spectrum is the reading: its XYZ is the XYZ reported.
    const QList<double> spectral = reading.value("Spectral");
    QCOMPARE(spectral.size(), 36);
    // Copies the 36 spectral values into a SpectralCurve so emissionXyz can integrate them.
    SpectralCurve radiance;
    for (int i = 0; i < 36; ++i) {
        radiance[i] = spectral[i];
    }
    compareXyz(reading.value("XYZ"), ColourMath::emissionXyz(radiance), 1e-6);

    // The described display: white 250 cd/m^2 at D65, black 0.25 cd/m^2.
    if (colour == Qt::white) {
        QVERIFY(std::fabs(truth.Y - 250.0) < 0.01);
        QVERIFY(std::fabs(truth.X / (truth.X + truth.Y + truth.Z) - 0.3127) < 1e-4);
    } else if (colour == Qt::black) {
        QVERIFY(std::fabs(truth.Y - 0.25) < 1e-4);
    }
}

// The calls with false serve as the reference without the table: white driven through the half
// table must read like grey 128 driven through none.
void tst_LabMeasurements::screenColourThroughVideoLut()
{
    calibrate();
    mLab->setDial(3);
    paint(Qt::white);
    const CieXyz plain = mLab->trueDisplayXyz(0, qRgb(255, 255, 255), false);

    // Fills a 1024-entry table running from 0 to half of full scale. Entry i is i * 65535 / 1023 /
    // 2, so entry 1023 is 32767 after truncation and every input comes out at half its drive.
    QVector<quint16> half(1024);
    for (int i = 0; i < half.size(); ++i) {
        half[i] = static_cast<quint16>(i * 65535.0 / (half.size() - 1) / 2.0);
    }
    // The same table goes to red, green and blue; setVideoLut returning false fails the test.
    QVERIFY(mLab->display(0).setVideoLut(half, half, half));
    const auto response = measure();
    QVERIFY(response);
    const CieXyz truth = mLab->trueDisplayXyz(0, qRgb(255, 255, 255));
    compareXyz(response->readings.first().value("XYZ"), truth, 1e-6);
    // Half the drive gives roughly a fifth of the light (gamma 2.2).
    QVERIFY(truth.Y < 0.25 * plain.Y && truth.Y > 0.18 * plain.Y);
    // 128/255 is 0.502, close to the table's half drive but not equal, hence the looser 1%
    // tolerance against grey without the table.
    compareXyz(response->readings.first().value("XYZ"), mLab->trueDisplayXyz(0, qRgb(128, 128, 128), false),
               0.01);
}

void tst_LabMeasurements::colorimeterNeedsTheMatchingMatrix()
{
    // Plugs in the q9d3 and calibrates it without touching the dial. Its reading carries only XYZ.
    // Before SetAttribute the luminance is off from the truth by more than 0.2%; after it the
    // reading matches to 1e-6.
    mLab->plug("q9d3");
    calibrate("q9d3");
    paint(QColor(200, 180, 160));
    const CieXyz truth = mLab->trueDisplayXyz(0, qRgb(200, 180, 160));

    // Out of the box the matrix is for CCFL displays; the lab's display is a white-LED one.
    auto response = measure("q9d3");
    QVERIFY(response);
    QCOMPARE(response->readings.first().keys(), QList<QString>{"XYZ"});
    QVERIFY(std::fabs(response->readings.first().value("XYZ")[1] / truth.Y - 1.0) > 0.002);

    QCOMPARE(mClient->request("q9d3", "SetAttribute", {"key=Calibration_InternalKey", "value=Generic Type 9"})
                 ->code,
             0);
    response = measure("q9d3");
    compareXyz(response->readings.first().value("XYZ"), truth, 1e-6);
}

// The spectrophotometer at dial 4 reads a room light of 480 lux with 5000 as the second argument.
// It reports the lux under "Lux" with a 36-value spectrum and no "LUX" key, and its chromaticity x
// must sit within 0.002 of 0.3451.
void tst_LabMeasurements::ambientLight()
{
    calibrate();
    mLab->setDial(4);
    mLab->setRoomLight(480.0, 5000.0);
    auto response = measure();
    QVERIFY(response);
    QCOMPARE(response->code, 0);
    const auto reading = response->readings.first();
    QVERIFY(std::fabs(reading.value("Lux").value(0) - 480.0) < 1e-6);
    QCOMPARE(reading.value("Spectral").size(), 36);
    QVERIFY(!reading.contains("LUX"));
    // A black body of 5000 K lies near x 0.345, y 0.352.
    const QList<double> xyz = reading.value("XYZ");
    QVERIFY(std::fabs(xyz[0] / (xyz[0] + xyz[1] + xyz[2]) - 0.3451) < 0.002);

    // The q9 colorimeters report "LUX".
    mLab->plug("q9d3");
    calibrate("q9d3");
    // Here the dial is set for the q9d3 by name.
    mLab->setDial(4, "q9d3");
    response = measure("q9d3");
    QVERIFY(std::fabs(response->readings.first().value("LUX").value(0) - 480.0) < 1e-6);
}

// Dial 1 with a 20-patch chart. placeOnPatch(7) reads patch 7 (C 0.5, M 0.5, Y 0, K 0.5), which
// must match the lab's true print Lab. placeOnPatch(-1) must read the same as a patch with no ink,
// with L above 94.
void tst_LabMeasurements::singlePatch()
{
    calibrate();
    mLab->setDial(1);
    const QList<QColor> chart = cmykChart(20);
    mLab->printChart(chart);

    mLab->placeOnPatch(7);
    auto response = measure();
    QVERIFY(response);
    QCOMPARE(response->readings.size(), 1);
    QVERIFY(deltaE(response->readings.first().value("Lab"), mLab->truePrintLab(chart[7])) < 1e-4);
    QCOMPARE(response->readings.first().value("Spectral").size(), 36);

    // Off the patches the instrument sees the paper.
    mLab->placeOnPatch(-1);
    response = measure();
    const CieLab paper = mLab->truePrintLab(QColor::fromCmykF(0, 0, 0, 0));
    QVERIFY(deltaE(response->readings.first().value("Lab"), paper) < 1e-4);
    QVERIFY(paper.L > 94.0);
}

// In ScanningReflectance mode, 25 patches printed in columns of 10 give three scans of 10, 10 and
// 5. Each scan arrives as a response the client did not request, so clear empties the list first
// and the i-th scan is response i. Reading n is chart[column * 10 + count - 1 - n], so column 2
// gives chart[24] first and chart[20] last.
void tst_LabMeasurements::stripScanOrderAndCount()
{
    calibrate();
    mLab->setDial(1);
    QCOMPARE(mClient->request("Tandrel", "SetMode", {"Mode=ScanningReflectance"})->code, 0);
    const QList<QColor> chart = cmykChart(25);
    mLab->printChart(chart, 10);
    mClient->clear();

    const QList<int> expectedCounts{10, 10, 5};
    for (int column = 0; column < expectedCounts.size(); ++column) {
        QVERIFY(mLab->scanNextColumn());
        QVERIFY(mClient->waitForResponses(column + 1));
        const LabResponse scan = mClient->responses().at(column);
        // Unasked: the instrument's own "Measure", taken by the program while the mode is the strip mode.
        QCOMPARE(scan.command, QStringLiteral("Measure"));
        QCOMPARE(scan.source, QStringLiteral("Instrument"));
        QCOMPARE(scan.device, QStringLiteral("Tandrel"));
        QCOMPARE(LabClient::text(ZqDeviceGetMode(LabClient::device("Tandrel"))),
                 QStringLiteral("ScanningReflectance"));
        QCOMPARE(scan.code, 0);
        const int count = expectedCounts[column];
        QCOMPARE(scan.readings.size(), count);
        // The last patch of the column comes first.
        for (int n = 0; n < count; ++n) {
            const QColor patch = chart[column * 10 + count - 1 - n];
            QVERIFY2(deltaE(scan.readings[n].value("Lab"), mLab->truePrintLab(patch)) < 1e-4,
                     qPrintable(QStringLiteral("column %1 reading %2").arg(column).arg(n)));
        }
    }
    // Past the last column there is nothing to scan.
    QVERIFY(!mLab->scanNextColumn());
    // The refused scan leaves nextColumn at 3, one past the last column.
    QCOMPARE(mLab->nextColumn(), 3);

    // Out of the strip mode the operator's scan does nothing.
    QCOMPARE(mClient->request("Tandrel", "SetMode", {"Mode=SingleReflectance"})->code, 0);
    QVERIFY(!mLab->scanColumn(0));
    QVERIFY(mClient->flush("Tandrel"));
    // The expected 4 is the three scans plus one more response, leaving no place for one from the
    // refused scanColumn(0).
    QCOMPARE(mClient->responses().size(), 4);
}

void tst_LabMeasurements::stripScanPatchCount_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("a patch missed") << 9;
    QTest::newRow("a patch read twice") << 11;
}

// injectStripPatchCount makes the next scan of a 10-patch column report 9 or 11 readings, yet the
// first and last still read chart[9] and chart[0]. Rescanning from column 0 gives 10 again, so the
// injected count holds for one scan only.
void tst_LabMeasurements::stripScanPatchCount()
{
    QFETCH(int, count);
    calibrate();
    mLab->setDial(1);
    QCOMPARE(mClient->request("Tandrel", "SetMode", {"Mode=ScanningReflectance"})->code, 0);
    const QList<QColor> chart = cmykChart(20);
    mLab->printChart(chart);
    mClient->clear();

    mLab->injectStripPatchCount(count);
    QVERIFY(mLab->scanNextColumn());
    QVERIFY(mClient->waitForResponses(1));
    QCOMPARE(mClient->responses().at(0).readings.size(), count);
    // Its ends are still the column's ends.
    QVERIFY(deltaE(mClient->responses().at(0).readings.first().value("Lab"), mLab->truePrintLab(chart[9])) <
            1e-4);
    QVERIFY(deltaE(mClient->responses().at(0).readings.last().value("Lab"), mLab->truePrintLab(chart[0])) <
            1e-4);

    // The operator scans the column again: a whole strip this time.
    mLab->setNextColumn(0);
    QVERIFY(mLab->scanNextColumn());
    QVERIFY(mClient->waitForResponses(2));
    QCOMPARE(mClient->responses().at(1).readings.size(), 10);
}

// Drops init's noiseless lab and builds two labs in turn from one description with default noise
// and seed 7. Each takes three XYZ readings of the same colour into a nine-value list, and the two
// lists must match. Y sits at index 3 * i + 1, so first[1] and first[4] are the first two
// readings' Y, which must differ; each Y must miss the truth yet stay within 1% of it.
void tst_LabMeasurements::noiseIsSmallAndSeeded()
{
    mLab.reset();
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.seed = 7;
    // Painting needs no lab, so it is done once, before either lab is built.
    paint(QColor(90, 140, 200));

    QList<double> first;
    QList<double> second;
    for (QList<double>* readings : {&first, &second}) {
        mLab = std::make_unique<VirtualLab>(description);
        calibrate();
        mLab->setDial(3);
        for (int i = 0; i < 3; ++i) {
            *readings += measure()->readings.first().value("XYZ");
        }
        // Each lab is destroyed before the next is built from the same description and seed.
        mLab.reset();
    }
    // The same seed gives the same readings; successive readings differ a little from the truth.
    QCOMPARE(first, second);
    mLab = std::make_unique<VirtualLab>(description);
    const CieXyz truth = mLab->trueDisplayXyz(0, qRgb(90, 140, 200));
    QVERIFY(first[1] != first[4]);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(first[3 * i + 1] != truth.Y);
        QVERIFY(std::fabs(first[3 * i + 1] / truth.Y - 1.0) < 0.01);
    }
}

QTEST_MAIN(tst_LabMeasurements)
#include "tst_LabMeasurements.moc"
