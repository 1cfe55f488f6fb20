// The lab's colorimetry and its display and printer models: the typed-in CIE tables, a display
// that is what its description says, and a printer with a plausible gamut.
#include "ColourMath.h"
#include "VirtualDisplay.h"
#include "VirtualPrinter.h"

#include <QtTest>

namespace {

// Gives x = X / (X + Y + Z) and y = Y / (X + Y + Z); an XYZ whose components sum to zero gives
// non-finite values.
QPointF chromaticity(const CieXyz& xyz)
{
    const double sum = xyz.X + xyz.Y + xyz.Z;
    return {xyz.X / sum, xyz.Y / sum};
}

} // namespace

// Checks the lab's colour models against known colorimetry and against the descriptions they are
// built from.
class tst_ColourModel : public QObject
{
    Q_OBJECT

private slots:
    void illuminantWhitePoints_data();
    void illuminantWhitePoints();
    void observerTable();
    void displayIsAsDescribed_data();
    void displayIsAsDescribed();
    void displayControls();
    void displayChannelsInteractSlightly();
    void printerSolids_data();
    void printerSolids();
    void printerToneIsMonotonic();
    void rgbPrinterPath();
    void chartColumns();
};

void tst_ColourModel::illuminantWhitePoints_data()
{
    QTest::addColumn<bool>("d65");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Published chromaticities of the illuminants for the 2-degree observer.
    QTest::newRow("D65") << true << 0.31271 << 0.32902;
    QTest::newRow("D50") << false << 0.34567 << 0.35850;
}

// A constant reflectance of 1.0 under the illuminant gives the illuminant's own white point, which
// must match the published chromaticity within 3e-4 in both x and y; a failure prints the computed
// value to five decimals.
void tst_ColourModel::illuminantWhitePoints()
{
    QFETCH(bool, d65);
    QFETCH(double, x);
    QFETCH(double, y);
    const SpectralCurve illuminant(d65 ? CieTables::d65() : CieTables::d50());
    const QPointF xy = chromaticity(ColourMath::reflectanceXyz(SpectralCurve::constant(1.0), illuminant));
    QVERIFY2(std::fabs(xy.x() - x) < 3e-4, qPrintable(QString::number(xy.x(), 'f', 5)));
    QVERIFY2(std::fabs(xy.y() - y) < 3e-4, qPrintable(QString::number(xy.y(), 'f', 5)));
}

void tst_ColourModel::observerTable()
{
    // The equal-energy spectrum sits at x = y = 1/3, and ybar peaks at 1 near 555 nm.
    const QPointF xy = chromaticity(ColourMath::emissionXyz(SpectralCurve::constant(1.0)));
    QVERIFY(std::fabs(xy.x() - 1.0 / 3.0) < 2e-3);
    QVERIFY(std::fabs(xy.y() - 1.0 / 3.0) < 2e-3);
    double sum = 0.0;
    for (double value : CieTables::yBar()) {
        sum += value;
    }
    // Checks the table's total as well: the sum of ybar multiplied by 10 must lie within 0.01 of
    // 106.853.
    QVERIFY(std::fabs(sum * 10.0 - 106.853) < 0.01);
}

// Each row gives the primaries and white as xy chromaticities together with the white luminance;
// the second row uses a wider gamut and a white other than D65.
void tst_ColourModel::displayIsAsDescribed_data()
{
    QTest::addColumn<QPointF>("red");
    QTest::addColumn<QPointF>("green");
    QTest::addColumn<QPointF>("blue");
    QTest::addColumn<QPointF>("white");
    QTest::addColumn<double>("luminance");

    QTest::newRow("sRGB at D65") << QPointF(0.64, 0.33) << QPointF(0.30, 0.60) << QPointF(0.15, 0.06)
                                 << QPointF(0.3127, 0.3290) << 250.0;
    QTest::newRow("wide gamut at D50") << QPointF(0.68, 0.31) << QPointF(0.21, 0.71) << QPointF(0.15, 0.06)
                                       << QPointF(0.3457, 0.3585) << 120.0;
}

void tst_ColourModel::displayIsAsDescribed()
{
    QFETCH(QPointF, red);
    QFETCH(QPointF, green);
    QFETCH(QPointF, blue);
    QFETCH(QPointF, white);
    QFETCH(double, luminance);

    DisplayDescription description;
    description.red = red;
    description.green = green;
    description.blue = blue;
    description.white = white;
    description.luminance = luminance;
    // With no black level, full drive must give the described luminance and chromaticities with
    // nothing added, which allows the tight 1e-6 tolerances below.
    description.blackLuminance = 0.0;
    const VirtualDisplay display(description);

    const CieXyz full = display.trueXyz(qRgb(255, 255, 255));
    QVERIFY(std::fabs(full.Y - luminance) < 1e-6 * luminance);
    const QPointF whiteXy = chromaticity(full);
    QVERIFY(std::fabs(whiteXy.x() - white.x()) < 1e-6 && std::fabs(whiteXy.y() - white.y()) < 1e-6);
    const QList<QPair<QRgb, QPointF>> primaries{
        {qRgb(255, 0, 0), red}, {qRgb(0, 255, 0), green}, {qRgb(0, 0, 255), blue}};
    for (const auto& primary : primaries) {
        const QPointF xy = chromaticity(display.trueXyz(primary.first));
        QVERIFY2(std::fabs(xy.x() - primary.second.x()) < 1e-6 &&
                     std::fabs(xy.y() - primary.second.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1 %2").arg(xy.x()).arg(xy.y())));
    }
    // QCOMPARE on doubles uses a fuzzy comparison, so L must come out as 100 up to rounding.
    QCOMPARE(display.trueLab(qRgb(255, 255, 255)).L, 100.0);
}

// The default description has a black level of 0.25, taken off both readings before the tone
// check: (128 / 255)^2.2 is about 0.2195, and the ratio must fall within 0.01 of that. Each
// control is reset after its check so the next one starts from the default.
void tst_ColourModel::displayControls()
{
    VirtualDisplay display{DisplayDescription()};
    const double white = display.trueXyz(qRgb(255, 255, 255)).Y;
    const double grey = display.trueXyz(qRgb(128, 128, 128)).Y;
    // Tone curve about gamma 2.2 above the black level.
    QVERIFY(std::fabs((grey - 0.25) / (white - 0.25) - std::pow(128.0 / 255.0, 2.2)) < 0.01);

    display.setBrightness(50.0);
    const double dimmed = display.trueXyz(qRgb(255, 255, 255)).Y;
    QVERIFY(dimmed < 0.6 * white && dimmed > 0.4 * white);
    display.setBrightness(100.0);

    // Halving the blue gain pulls white toward red, so its x must rise more than 0.01 above D65's
    // 0.3127.
    display.setRgbGains(100.0, 100.0, 50.0);
    const QPointF warmer = chromaticity(display.trueXyz(qRgb(255, 255, 255)));
    QVERIFY(warmer.x() > 0.3127 + 0.01);
    display.setRgbGains(100.0, 100.0, 100.0);

    display.setContrast(25.0);
    QVERIFY(display.trueXyz(qRgb(255, 255, 255)).Y < 0.7 * white);
    // Full contrast clips: two thirds of the drive already gives full white.
    display.setContrast(100.0);
    QVERIFY(std::fabs(display.trueXyz(qRgb(170, 170, 170)).Y - white) < 1e-9);

    // A ramp of the wrong size is refused and leaves the LUT as it was.
    QVERIFY(!display.setVideoLut({0, 65535}, {0, 65535}, {0}));
}

// Each primary reading includes the black level once, as does white, so two black levels are taken
// off the sum of the three primaries before it is compared with white; the sum must exceed white,
// but by less than 2 percent.
void tst_ColourModel::displayChannelsInteractSlightly()
{
    const VirtualDisplay display{DisplayDescription()};
    const CieXyz red = display.trueXyz(qRgb(255, 0, 0));
    const CieXyz green = display.trueXyz(qRgb(0, 255, 0));
    const CieXyz blue = display.trueXyz(qRgb(0, 0, 255));
    const CieXyz white = display.trueXyz(qRgb(255, 255, 255));
    const double black = display.trueXyz(qRgb(0, 0, 0)).Y;
    const double sum = red.Y + green.Y + blue.Y - 2.0 * black;
    // Not quite additive, but nearly.
    QVERIFY(sum > white.Y);
    QVERIFY(sum < white.Y * 1.02);
}

// Expected Lab of paper, single solids and two overprints, where red is magenta plus yellow and
// blue is cyan plus magenta.
void tst_ColourModel::printerSolids_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");

    // Typical inkjet solids on glossy paper; the model stays within a few units of them.
    QTest::newRow("paper") << QColor::fromCmykF(0, 0, 0, 0) << 96.0 << 0.0 << 1.0;
    QTest::newRow("cyan") << QColor::fromCmykF(1, 0, 0, 0) << 55.0 << -37.0 << -50.0;
    QTest::newRow("magenta") << QColor::fromCmykF(0, 1, 0, 0) << 50.0 << 68.0 << -4.0;
    QTest::newRow("yellow") << QColor::fromCmykF(0, 0, 1, 0) << 89.0 << -4.0 << 90.0;
    QTest::newRow("black") << QColor::fromCmykF(0, 0, 0, 1) << 18.0 << 0.0 << 1.0;
    QTest::newRow("red") << QColor::fromCmykF(0, 1, 1, 0) << 49.0 << 62.0 << 50.0;
    QTest::newRow("blue") << QColor::fromCmykF(1, 1, 0, 0) << 23.0 << 16.0 << -50.0;
}

void tst_ColourModel::printerSolids()
{
    QFETCH(QColor, colour);
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, b);
    const VirtualPrinter printer{PrinterDescription()};
    const CieLab lab = printer.trueLab(colour);
    // Each solid must lie within a CIE76 difference of 8 from its listed value; a failure prints
    // the modelled Lab.
    QVERIFY2(ColourMath::deltaE76(lab, {L, a, b}) < 8.0,
             qPrintable(QStringLiteral("%1 %2 %3").arg(lab.L).arg(lab.a).arg(lab.b)));
}

void tst_ColourModel::printerToneIsMonotonic()
{
    const VirtualPrinter printer{PrinterDescription()};
    // Each ink alone from 0 to full coverage in 21 steps of 0.05; the starting value 101 lies
    // above any L, so even the first step, bare paper, passes and every later step must be
    // strictly darker.
    for (int ink = 0; ink < 4; ++ink) {
        double previous = 101.0;
        for (int step = 0; step <= 20; ++step) {
            std::array<double, 4> cmyk{0.0, 0.0, 0.0, 0.0};
            cmyk[static_cast<size_t>(ink)] = step / 20.0;
            const double L = printer.trueLab(QColor::fromCmykF(cmyk[0], cmyk[1], cmyk[2], cmyk[3])).L;
            QVERIFY(L < previous);
            previous = L;
        }
    }
    // Dot gain: half coverage of black is darker than half the way in reflectance.
    const double paperY = printer.trueXyz(QColor::fromCmykF(0, 0, 0, 0)).Y;
    const double solidY = printer.trueXyz(QColor::fromCmykF(0, 0, 0, 1)).Y;
    const double halfY = printer.trueXyz(QColor::fromCmykF(0, 0, 0, 0.5)).Y;
    QVERIFY(halfY < (paperY + solidY) / 2.0);
}

void tst_ColourModel::rgbPrinterPath()
{
    const VirtualPrinter printer{PrinterDescription()};
    // RGB white must print as bare paper, with no ink at all.
    QVERIFY(ColourMath::deltaE76(printer.trueLab(QColor(255, 255, 255)),
                                 printer.trueLab(QColor::fromCmykF(0, 0, 0, 0))) < 1e-9);
    const CieLab black = printer.trueLab(QColor(0, 0, 0));
    QVERIFY(black.L < 12.0);
    QVERIFY(std::fabs(black.a) < 5.0 && std::fabs(black.b) < 5.0);
    // Grey stays near neutral along the ramp, and the ramp darkens.
    double previous = 101.0;
    // The ramp steps from 255 down by 15 to exactly 0, 18 greys in all; L may not rise by more
    // than 1e-9 between steps, and chroma must stay below 15.
    for (int v = 255; v >= 0; v -= 15) {
        const CieLab grey = printer.trueLab(QColor(v, v, v));
        QVERIFY(grey.L < previous + 1e-9);
        QVERIFY(std::hypot(grey.a, grey.b) < 15.0);
        previous = grey.L;
    }
    const CieLab red = printer.trueLab(QColor(255, 0, 0));
    QVERIFY(red.a > 50.0 && red.b > 30.0);
}

void tst_ColourModel::chartColumns()
{
    VirtualPrinter printer{PrinterDescription()};
    QList<QColor> patches;
    for (int i = 0; i < 95; ++i) {
        patches << QColor(i, i, i);
    }
    // 95 greys into a chart, where patch i is the colour (i, i, i).
    const int index = printer.printChart(patches, 10);
    const VirtualPrinter::Chart chart = printer.chart(index);
    // Columns fill in patch order, ten to a column: column 3 starts at patch 30 and the last
    // column holds patches 90 to 94, so 5; a column past the end comes back empty, and so does a
    // chart index that was never printed.
    QCOMPARE(chart.columnCount(), 10);
    QCOMPARE(chart.column(9).size(), 5);
    QCOMPARE(chart.column(3).first(), QColor(30, 30, 30));
    QVERIFY(chart.column(10).isEmpty());
    QVERIFY(printer.chart(index + 1).patches.isEmpty());
}

QTEST_MAIN(tst_ColourModel)
#include "tst_ColourModel.moc"
