/*
 * Checks colour conversion and colour difference against reference numbers. XYZ, CIELab and Yxy
 * are converted into each other with known results and round trips, while other spaces and
 * degenerate inputs are refused. ΔE2000 is compared with a reference table of pairs, in both
 * orders. Spectra of 36 samples are turned into XYZ, Lab and lux through the qmx spectral tables,
 * and the outputs are checked against chromaticities and against band sums over those tables. Each
 * check builds ColorPtr handles with make, converts them, and reads three values back through
 * valuesOf.
 */
#include "Qmx.h"
#include "ZqConvert.h"
#include "ZqHandles.h"

#include <QTest>

#include <array>
#include <cmath>
#include <vector>

using Triple = std::array<double, 3>;
Q_DECLARE_METATYPE(Triple)

namespace {

// The status is filled but not looked at; a refused colour shows up as a null ColorPtr.
ColorPtr make(const Triple& values, ZqColorSpace space)
{
    PRStatus status = kPRStatus_Success;
    return ColorPtr(ZqColorCreate(values.data(), 3, space, nullptr, &status));
}

Triple valuesOf(const ZqColor* color)
{
    // -999 marks a colour that is null or has other than three coordinates, so near fails on it
    // instead of reading unset values.
    Triple out{-999.0, -999.0, -999.0};
    PRStatus status = kPRStatus_Success;
    if (color && ZqColorGetNumberOfCoordinates(color, &status) == 3) {
        ZqColorGetCoordinates(color, out.data(), &status);
    }
    return out;
}

bool near(const Triple& a, const Triple& b, double tolerance)
{
    for (int i = 0; i < 3; ++i) {
        // Written as !(difference <= tolerance) so that a NaN difference counts as a failure.
        if (!(std::fabs(a[i] - b[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

QString text(const Triple& t)
{
    // Five decimals, for the message printed when a check fails.
    return QStringLiteral("(%1, %2, %3)").arg(t[0], 0, 'f', 5).arg(t[1], 0, 'f', 5).arg(t[2], 0, 'f', 5);
}

std::vector<double> bandsOf(const qmx::SpectralTable& table, double scale = 1.0)
{
    // Copies exactly kSpectralBands values from the table and scales each one.
    std::vector<double> values(table.values, table.values + qmx::kSpectralBands);
    for (double& value : values) {
        value *= scale;
    }
    return values;
}

} // namespace

class tst_ZqConvert : public QObject
{
    Q_OBJECT

private slots:
    void convertsBetweenTristimulusSpaces_data();
    void convertsBetweenTristimulusSpaces();
    void roundTripsThroughEverySpace();
    void refusesOtherSpacesAndBadInput();
    void deltaE2000MatchesSharmaTable_data();
    void deltaE2000MatchesSharmaTable();
    void deltaE2000RefusesNonLabColours();
    void spectraOfStandardIlluminants_data();
    void spectraOfStandardIlluminants();
    void spectralLabAgainstItsOwnWhiteIsNeutral();
    void luxIsPhotopicIlluminance();
    void spectralInputIsChecked();
};

// Lab is against the ICC D50 white with Y = 100; Yxy is (Y, x, y).
void tst_ZqConvert::convertsBetweenTristimulusSpaces_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<Triple>("input");
    QTest::addColumn<int>("to");
    QTest::addColumn<Triple>("expected");
    QTest::addColumn<double>("tolerance");

    // The D50 white divided by itself gives 1 in each channel, so L = 116 − 16 = 100 and a = b =
    // 0.
    QTest::newRow("D50 white to Lab") << int(kZqColorSpace_XYZ) << Triple{96.42, 100.0, 82.49}
                                      << int(kZqColorSpace_CIELab) << Triple{100.0, 0.0, 0.0} << 1e-9;
    // Y/Yn = 0.184187 has a cube root of about 0.56897, and 116 × 0.56897 − 16 ≈ 50; X and Z are
    // the same fraction of the white, so a = b = 0.
    QTest::newRow("18% grey is L 50")
        << int(kZqColorSpace_XYZ) << Triple{0.9642 * 18.4187, 18.4187, 0.8249 * 18.4187}
        << int(kZqColorSpace_CIELab) << Triple{50.0, 0.0, 0.0} << 1e-3;
    // Zero maps to zero exactly, hence the tiny tolerance.
    QTest::newRow("black") << int(kZqColorSpace_XYZ) << Triple{0.0, 0.0, 0.0} << int(kZqColorSpace_CIELab)
                           << Triple{0.0, 0.0, 0.0} << 1e-12;
    // The D65 white seen against D50: a = 500 (cbrt(95.047 / 96.42) - 1), b = 200 (1 - cbrt(108.883
    // / 82.49)).
    QTest::newRow("D65 white to Lab")
        << int(kZqColorSpace_XYZ) << Triple{95.047, 100.0, 108.883} << int(kZqColorSpace_CIELab)
        << Triple{100.0, -2.3840, -19.3897} << 2e-3;
    // X + Y + Z = 303.93, so x = 95.047 / 303.93 ≈ 0.31273 and y = 100 / 303.93 ≈ 0.32902; Y is
    // carried over unchanged.
    QTest::newRow("D65 white to Yxy") << int(kZqColorSpace_XYZ) << Triple{95.047, 100.0, 108.883}
                                      << int(kZqColorSpace_Yxy) << Triple{100.0, 0.31273, 0.32902} << 1e-5;
    // X = x·Y/y = 0.34567 × 100 / 0.35850 ≈ 96.42 and Z = (1 − x − y)·Y/y ≈ 82.52.
    QTest::newRow("D50 Yxy to XYZ") << int(kZqColorSpace_Yxy) << Triple{100.0, 0.34567, 0.35850}
                                    << int(kZqColorSpace_XYZ) << Triple{96.422, 100.0, 82.521} << 3e-3;
    // This is the inverse of the 18% grey row: L 50 gives Y = 18.4187, and X and Z scale by the
    // D50 white, for example 0.9642 × 18.4187 ≈ 17.7593.
    QTest::newRow("Lab to XYZ") << int(kZqColorSpace_CIELab) << Triple{50.0, 0.0, 0.0}
                                << int(kZqColorSpace_XYZ) << Triple{17.7593, 18.4187, 15.1936} << 2e-4;
    // L 100 is the D50 white, whose X + Y + Z is 0.9642 + 1 + 0.8249 = 2.7891, so x and y are
    // those shares.
    QTest::newRow("Lab to Yxy") << int(kZqColorSpace_CIELab) << Triple{100.0, 0.0, 0.0}
                                << int(kZqColorSpace_Yxy) << Triple{100.0, 0.9642 / 2.7891, 1.0 / 2.7891}
                                << 1e-9;
    // Y/Yn = 0.005 lies below the 216/24389 ≈ 0.008856 threshold, so the linear part applies: L =
    // (24389/27) × 0.005 ≈ 4.516.
    QTest::newRow("linear segment") << int(kZqColorSpace_XYZ) << Triple{0.5 * 0.9642, 0.5, 0.5 * 0.8249}
                                    << int(kZqColorSpace_CIELab) << Triple{4.516, 0.0, 0.0} << 1e-3;
}

void tst_ZqConvert::convertsBetweenTristimulusSpaces()
{
    QFETCH(int, from);
    QFETCH(Triple, input);
    QFETCH(int, to);
    QFETCH(Triple, expected);
    QFETCH(double, tolerance);
    ColorPtr in = make(input, ZqColorSpace(from));
    PRStatus status = -1;
    // Status starts at -1, so a call that never writes it fails the next compare.
    ColorPtr out(ZqConvertColor(in.get(), ZqColorSpace(to), &status));
    QCOMPARE(status, kPRStatus_Success);
    // The result must carry the target space, not the source space.
    QCOMPARE(int(ZqColorGetColorSpace(out.get(), nullptr)), to);
    QVERIFY2(near(valuesOf(out.get()), expected, tolerance), qPrintable(text(valuesOf(out.get()))));
}

void tst_ZqConvert::roundTripsThroughEverySpace()
{
    // {0.2, 0.1, 0.3} falls in Lab's linear segment and the others fall in the cube-root part, so
    // both branches must invert.
    const Triple samples[] = {{41.24, 21.26, 1.93}, {0.2, 0.1, 0.3}, {95.0, 100.0, 108.0}, {3.0, 4.0, 30.0}};
    for (const Triple& xyz : samples) {
        ColorPtr start = make(xyz, kZqColorSpace_XYZ);
        ColorPtr lab(ZqConvertColor(start.get(), kZqColorSpace_CIELab, nullptr));
        ColorPtr yxy(ZqConvertColor(lab.get(), kZqColorSpace_Yxy, nullptr));
        ColorPtr back(ZqConvertColor(yxy.get(), kZqColorSpace_XYZ, nullptr));
        // A tolerance of 1e-9 leaves room only for rounding, so each step must be the exact
        // inverse of the next.
        QVERIFY2(near(valuesOf(back.get()), xyz, 1e-9), qPrintable(text(valuesOf(back.get()))));
    }
}

void tst_ZqConvert::refusesOtherSpacesAndBadInput()
{
    ColorPtr rgb = make({255.0, 0.0, 0.0}, kZqColorSpace_RGB);
    PRStatus status = kPRStatus_Success;
    // RGB is refused as a source with BadColorSpace.
    QVERIFY(!ZqConvertColor(rgb.get(), kZqColorSpace_CIELab, &status));
    QCOMPARE(status, kPRStatus_BadColorSpace);

    ColorPtr xyz = make({1.0, 1.0, 1.0}, kZqColorSpace_XYZ);
    QVERIFY(!ZqConvertColor(xyz.get(), kZqColorSpace_CMYK, &status));
    QCOMPARE(status, kPRStatus_BadColorSpace);

    // A null colour is a BadArgument rather than a space error.
    QVERIFY(!ZqConvertColor(nullptr, kZqColorSpace_CIELab, &status));
    QCOMPARE(status, kPRStatus_BadArgument);

    // A chromaticity with y = 0 has no XYZ.
    ColorPtr flat = make({10.0, 0.3, 0.0}, kZqColorSpace_Yxy);
    // X = x·Y/y would divide by zero, so the call refuses it.
    QVERIFY(!ZqConvertColor(flat.get(), kZqColorSpace_XYZ, &status));
    QCOMPARE(status, kPRStatus_BadArgument);

    // Nothing of X + Y + Z has no chromaticity.
    ColorPtr zero = make({0.0, 0.0, 0.0}, kZqColorSpace_XYZ);
    // x = X / (X + Y + Z) would be 0/0; only the null result is checked here, not the status.
    QVERIFY(!ZqConvertColor(zero.get(), kZqColorSpace_Yxy, &status));
}

// Sharma, Wu and Dalal (2005), Table 1.
void tst_ZqConvert::deltaE2000MatchesSharmaTable_data()
{
    QTest::addColumn<Triple>("first");
    QTest::addColumn<Triple>("second");
    QTest::addColumn<double>("expected");
    const struct
    {
        Triple a;
        Triple b;
        double dE;
    } pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    // Rows are named pair 1, pair 2 and so on in table order, so a failing row can be found in the
    // table.
    int number = 1;
    for (const auto& pair : pairs) {
        QTest::addRow("pair %d", number++) << pair.a << pair.b << pair.dE;
    }
}

void tst_ZqConvert::deltaE2000MatchesSharmaTable()
{
    QFETCH(Triple, first);
    QFETCH(Triple, second);
    QFETCH(double, expected);
    ColorPtr a = make(first, kZqColorSpace_CIELab);
    ColorPtr b = make(second, kZqColorSpace_CIELab);
    PRStatus status = -1;
    // The three 1.0 arguments are the parametric factors that the reference table assumes.
    const double forward = ZqCalculateDeltaE2000(a.get(), b.get(), 1.0, 1.0, 1.0, &status);
    QCOMPARE(status, kPRStatus_Success);
    // The table gives four decimals, so anything within half a unit of the last place (0.00005)
    // passes, and 1e-9 absorbs rounding at that edge.
    QVERIFY2(std::fabs(forward - expected) < 0.00005 + 1e-9, qPrintable(QString::number(forward, 'f', 6)));
    const double backward = ZqCalculateDeltaE2000(b.get(), a.get(), 1.0, 1.0, 1.0, &status);
    // ΔE2000 must be symmetric: swapping the colours gives the same value within 1e-9.
    QVERIFY(std::fabs(forward - backward) < 1e-9);
}

void tst_ZqConvert::deltaE2000RefusesNonLabColours()
{
    ColorPtr lab = make({50.0, 0.0, 0.0}, kZqColorSpace_CIELab);
    ColorPtr xyz = make({50.0, 0.0, 0.0}, kZqColorSpace_XYZ);
    PRStatus status = kPRStatus_Success;
    // -1.0 is the error value; Lab against XYZ gives BadColorSpace even though the numbers are the
    // same.
    QCOMPARE(ZqCalculateDeltaE2000(lab.get(), xyz.get(), 1.0, 1.0, 1.0, &status), -1.0);
    QCOMPARE(status, kPRStatus_BadColorSpace);
    QCOMPARE(ZqCalculateDeltaE2000(lab.get(), nullptr, 1.0, 1.0, 1.0, &status), -1.0);
    QCOMPARE(status, kPRStatus_BadArgument);
    // A factor of 0 is refused with BadArgument.
    QCOMPARE(ZqCalculateDeltaE2000(lab.get(), lab.get(), 0.0, 1.0, 1.0, &status), -1.0);
    QCOMPARE(status, kPRStatus_BadArgument);
}

void tst_ZqConvert::spectraOfStandardIlluminants_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // which indexes the tables array below: 0 is A, 1 is D50, 2 is D65 and 3 is equal energy.
    QTest::newRow("A") << 0 << 0.44757 << 0.40745;
    QTest::newRow("D50") << 1 << 0.34567 << 0.35850;
    QTest::newRow("D65") << 2 << 0.31271 << 0.32902;
    QTest::newRow("equal energy") << 3 << 1.0 / 3.0 << 1.0 / 3.0;
}

// The emission of a standard illuminant has the illuminant's published chromaticity; Y is
// 683 lm/W times the 10 nm band sum.
void tst_ZqConvert::spectraOfStandardIlluminants()
{
    QFETCH(int, which);
    QFETCH(double, x);
    QFETCH(double, y);
    const qmx::SpectralTable* tables[] = {&qmx::IlluminantA, &qmx::IlluminantD50, &qmx::IlluminantD65,
                                          &qmx::SpectralEmissionIdeal};
    // The 0.01 scale changes only the size of XYZ, not x and y.
    const std::vector<double> spectrum = bandsOf(*tables[which], 0.01);
    PRStatus status = -1;
    ColorPtr xyz(ZqConvertSpectralToXyz(spectrum.data(), int32_t(spectrum.size()), &status));
    QCOMPARE(status, kPRStatus_Success);
    const Triple v = valuesOf(xyz.get());
    const double sum = v[0] + v[1] + v[2];
    // Equal energy ends at 730 nm too: its white drifts a little further than the CIE's illuminants.
    const double tolerance = which == 3 ? 0.0015 : 0.0002;
    QVERIFY2(std::fabs(v[0] / sum - x) < tolerance, qPrintable(QString::number(v[0] / sum, 'f', 5)));
    QVERIFY2(std::fabs(v[1] / sum - y) < tolerance, qPrintable(QString::number(v[1] / sum, 'f', 5)));

    double ySum = 0.0;
    // Recomputes Y by hand, band by band, from the Y matching table.
    for (int i = 0; i < qmx::kSpectralBands; ++i) {
        ySum += spectrum[size_t(i)] * qmx::Cie1931TwoDegree10nmY.values[i];
    }
    // 6830 is 683 lm/W times the 10 nm band width; the tolerance is relative, 1e-9 of Y.
    QVERIFY(std::fabs(v[1] - 6830.0 * ySum) < 1e-9 * v[1]);
}

void tst_ZqConvert::spectralLabAgainstItsOwnWhiteIsNeutral()
{
    const std::vector<double> spectrum = bandsOf(qmx::IlluminantD65, 0.02);
    ColorPtr xyz(ZqConvertSpectralToXyz(spectrum.data(), 36, nullptr));
    const Triple white = valuesOf(xyz.get());
    // The reference is the spectrum's own XYZ divided by 100, and Lab of that same spectrum
    // against it must come out exactly 100, 0, 0.
    ColorPtr reference = make({white[0] / 100.0, white[1] / 100.0, white[2] / 100.0}, kZqColorSpace_XYZ);
    PRStatus status = -1;
    ColorPtr lab(ZqConvertSpectralToLab(spectrum.data(), 36, reference.get(), &status));
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY2(near(valuesOf(lab.get()), {100.0, 0.0, 0.0}, 1e-9), qPrintable(text(valuesOf(lab.get()))));

    // Half the light against the same white.
    const std::vector<double> half = bandsOf(qmx::IlluminantD65, 0.01);
    ColorPtr darker(ZqConvertSpectralToLab(half.data(), 36, reference.get(), &status));
    // Halving the light halves every channel, so Y/Yn = 0.5 lies above the linear threshold, L =
    // 116 × cbrt(0.5) − 16 ≈ 76.07, and a and b stay 0.
    QVERIFY(near(valuesOf(darker.get()), {116.0 * std::cbrt(0.5) - 16.0, 0.0, 0.0}, 1e-9));
}

void tst_ZqConvert::luxIsPhotopicIlluminance()
{
    // 1 W/(m^2 nm) in the 560 nm band alone: 683 lm/W x 10 nm x V(560).
    std::vector<double> spectrum(36, 0.0);
    // Index 18 is the 560 nm band: with 36 bands ending at 730 nm the first is 380, and 380 + 18 ×
    // 10 = 560.
    spectrum[18] = 1.0;
    PRStatus status = -1;
    // 683 × 10 × 0.995 = 6795.85 lux, where 0.995 is the V(560) value the table holds.
    QVERIFY(std::fabs(ZqGetLUXFromSpectral(spectrum.data(), 36, &status) - 683.0 * 10.0 * 0.995) < 1e-9);
    QCOMPARE(status, kPRStatus_Success);
    // Samples past 730 nm are outside the tables and do not count.
    spectrum.resize(41, 1000.0);
    // The same 6795.85 as above, so only the first 36 samples are summed.
    QVERIFY(std::fabs(ZqGetLUXFromSpectral(spectrum.data(), 41, &status) - 6795.85) < 1e-6);
}

void tst_ZqConvert::spectralInputIsChecked()
{
    PRStatus status = kPRStatus_Success;
    QVERIFY(!ZqConvertSpectralToXyz(nullptr, 36, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    const double one = 1.0;
    QVERIFY(!ZqConvertSpectralToXyz(&one, 0, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    std::vector<double> spectrum(36, 1.0);
    spectrum[3] = std::nan("");
    // A NaN sample is refused; only the null result is checked, not the status.
    QVERIFY(!ZqConvertSpectralToXyz(spectrum.data(), 36, &status));
    // Lux of a null spectrum is 0, with BadArgument.
    QCOMPARE(ZqGetLUXFromSpectral(nullptr, 36, &status), 0.0);
    QCOMPARE(status, kPRStatus_BadArgument);
    // A white of nothing gives no Lab.
    spectrum[3] = 1.0;
    ColorPtr black = make({0.0, 0.0, 0.0}, kZqColorSpace_XYZ);
    // Against a white of zero the Lab ratios would divide by zero, so no colour is made.
    QVERIFY(!ZqConvertSpectralToLab(spectrum.data(), 36, black.get(), &status));
    QCOMPARE(status, kPRStatus_BadArgument);
}

QTEST_MAIN(tst_ZqConvert)
#include "tst_ZqConvert.moc"
