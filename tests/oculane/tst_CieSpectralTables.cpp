#include "CieSpectralTables.h"
#include "Qmx.h"

#include <QTest>

#include <cmath>

// The tables are typed in: these checks recompute what the published tables imply, so a mistyped
// entry shows up as a wrong white point or a D illuminant that the basis functions do not give.
class tst_CieSpectralTables : public QObject
{
    Q_OBJECT

private slots:
    void tenNanometreObserverAgreesWithFiveNanometreTable();
    void illuminantWhitePoints_data();
    void illuminantWhitePoints();
    void daylightTablesFollowTheBasisFunctions_data();
    void daylightTablesFollowTheBasisFunctions();
    void illuminantAFollowsPlanck();
};

namespace {

struct Tristimulus
{
    double X;
    double Y;
    double Z;
};

Tristimulus whiteOf(const qmx::SpectralTable& illuminant)
{
    Tristimulus t{0.0, 0.0, 0.0};
    for (int i = 0; i < qmx::kSpectralBands; ++i) {
        t.X += illuminant.values[i] * qmx::Cie1931TwoDegree10nmX.values[i];
        t.Y += illuminant.values[i] * qmx::Cie1931TwoDegree10nmY.values[i];
        t.Z += illuminant.values[i] * qmx::Cie1931TwoDegree10nmZ.values[i];
    }
    return {100.0 * t.X / t.Y, 100.0, 100.0 * t.Z / t.Y};
}

const qmx::SpectralTable* tableNamed(const QByteArray& name)
{
    if (name == "A")
        return &qmx::IlluminantA;
    if (name == "C")
        return &qmx::IlluminantC;
    if (name == "D50")
        return &qmx::IlluminantD50;
    if (name == "D55")
        return &qmx::IlluminantD55;
    if (name == "D65")
        return &qmx::IlluminantD65;
    return &qmx::IlluminantD75;
}

} // namespace

void tst_CieSpectralTables::tenNanometreObserverAgreesWithFiveNanometreTable()
{
    const qmx::SpectralTable* ten[3] = {&qmx::Cie1931TwoDegree10nmX, &qmx::Cie1931TwoDegree10nmY,
                                        &qmx::Cie1931TwoDegree10nmZ};
    const double* five[3] = {qmx::Cie1931TwoDegree5nmX, qmx::Cie1931TwoDegree5nmY, qmx::Cie1931TwoDegree5nmZ};
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < qmx::kSpectralBands; ++i) {
            // The four-decimal table is the six-decimal one rounded.
            QVERIFY2(std::fabs(ten[c]->values[i] - five[c][2 * i]) <= 0.00005 + 1e-12,
                     qPrintable(QStringLiteral("channel %1 at %2 nm").arg(c).arg(380 + 10 * i)));
        }
    }
    QCOMPARE(qmx::Cie1931TwoDegree5nmY[35], 1.0); // 555 nm
}

// CIE 15:2004 white points of the 2-degree observer. The tables stop at 730 nm, which moves X and Z by
// at most about 0.15 and the chromaticity by about 0.0002.
void tst_CieSpectralTables::illuminantWhitePoints_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<double>("X");
    QTest::addColumn<double>("Z");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("A") << QByteArray("A") << 109.850 << 35.585 << 0.44757 << 0.40745;
    QTest::newRow("C") << QByteArray("C") << 98.074 << 118.232 << 0.31006 << 0.31616;
    QTest::newRow("D50") << QByteArray("D50") << 96.422 << 82.521 << 0.34567 << 0.35850;
    QTest::newRow("D55") << QByteArray("D55") << 95.682 << 92.149 << 0.33242 << 0.34743;
    QTest::newRow("D65") << QByteArray("D65") << 95.047 << 108.883 << 0.31271 << 0.32902;
    QTest::newRow("D75") << QByteArray("D75") << 94.972 << 122.638 << 0.29902 << 0.31485;
}

void tst_CieSpectralTables::illuminantWhitePoints()
{
    QFETCH(QByteArray, name);
    QFETCH(double, X);
    QFETCH(double, Z);
    QFETCH(double, x);
    QFETCH(double, y);
    const Tristimulus white = whiteOf(*tableNamed(name));
    QVERIFY2(std::fabs(white.X - X) < 0.15, qPrintable(QString::number(white.X)));
    QVERIFY2(std::fabs(white.Z - Z) < 0.15, qPrintable(QString::number(white.Z)));
    const double sum = white.X + white.Y + white.Z;
    QVERIFY2(std::fabs(white.X / sum - x) < 0.0002, qPrintable(QString::number(white.X / sum, 'f', 5)));
    QVERIFY2(std::fabs(white.Y / sum - y) < 0.0002, qPrintable(QString::number(white.Y / sum, 'f', 5)));
}

void tst_CieSpectralTables::daylightTablesFollowTheBasisFunctions_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<double>("nominalKelvin");
    QTest::newRow("D50") << QByteArray("D50") << 5000.0;
    QTest::newRow("D55") << QByteArray("D55") << 5500.0;
    QTest::newRow("D65") << QByteArray("D65") << 6500.0;
    QTest::newRow("D75") << QByteArray("D75") << 7500.0;
}

// CIE 15: S = S0 + M1 S1 + M2 S2 at the temperature 1.4388/1.438 times the nominal one, with M1 and
// M2 rounded to three decimals; the published tables agree to their last digit.
void tst_CieSpectralTables::daylightTablesFollowTheBasisFunctions()
{
    QFETCH(QByteArray, name);
    QFETCH(double, nominalKelvin);
    double x = 0.0;
    double y = 0.0;
    QVERIFY(qmx::DaylightChromaticity(nominalKelvin * 1.4388 / 1.438, x, y));
    const double m = 0.0241 + 0.2562 * x - 0.7341 * y;
    const double m1 = std::round((-1.3515 - 1.7703 * x + 5.9114 * y) / m * 1000.0) / 1000.0;
    const double m2 = std::round((0.0300 - 31.4424 * x + 30.0717 * y) / m * 1000.0) / 1000.0;
    const qmx::SpectralTable& table = *tableNamed(name);
    for (int i = 0; i < qmx::kSpectralBands; ++i) {
        const double expected =
            qmx::DaylightS0.values[i] + m1 * qmx::DaylightS1.values[i] + m2 * qmx::DaylightS2.values[i];
        QVERIFY2(
            std::fabs(table.values[i] - expected) < 0.001,
            qPrintable(
                QStringLiteral("%1 nm: %2 against %3").arg(380 + 10 * i).arg(table.values[i]).arg(expected)));
    }
}

// Illuminant A is defined by Planck's law with c2 = 1.435e-2 m K at 2848 K, 100 at 560 nm.
void tst_CieSpectralTables::illuminantAFollowsPlanck()
{
    const double c2 = 1.435e-2;
    for (int i = 0; i < qmx::kSpectralBands; ++i) {
        const double lambda = (380.0 + 10.0 * i) * 1e-9;
        const double expected = 100.0 * std::pow(560e-9 / lambda, 5.0) *
                                (std::exp(c2 / (2848.0 * 560e-9)) - 1.0) /
                                (std::exp(c2 / (2848.0 * lambda)) - 1.0);
        QVERIFY2(std::fabs(qmx::IlluminantA.values[i] - expected) < 0.0011,
                 qPrintable(QString::number(380 + 10 * i)));
    }
}

QTEST_MAIN(tst_CieSpectralTables)
#include "tst_CieSpectralTables.moc"
