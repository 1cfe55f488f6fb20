/*
 * Tests the colour math functions: the CIECAM02 forward and inverse models, daylight and Robertson
 * colour temperature, Lab and LCh conversions and differences, sRGB encoding, 5 nm spectral sums,
 * byte swapping, small row-major matrix routines, and monitor and ICC colorimetry. Each Qt Test
 * slot calls the free functions with fixed inputs. It checks the outputs against published figures
 * or against a round trip through the inverse function. In iccPcsRelativeValues, the global
 * m_MediaWhitePoint is read after ICCCalcMediaWhiteXYZ and is then fed into the relative
 * conversions, so the order of calls in that slot matters.
 */
#include "ColorMath.h"

#include <QTest>

#include <cmath>
#include <cstring>

// QTEST_MAIN runs these slots in declaration order, and each _data slot supplies rows to the slot
// of the same name without the suffix.
class tst_ColorMath : public QObject
{
    Q_OBJECT

private slots:
    void ciecam02Forward_data();
    void ciecam02Forward();
    void ciecam02InverseRoundTrips();
    void ciecam02SkipsNullOutputs();
    void kelvinToDaylightChromaticity();
    void robertsonTemperature_data();
    void robertsonTemperature();
    void labOfTheWhiteAndDifferences();
    void labOfABlackWhiteFails();
    void labBackToXyz();
    void lhc();
    void srgbEncodingOfD65();
    void spectralSums();
    void byteOrder();
    void matrices();
    void monitorColorimetryFromChromaticities();
    void iccPcsRelativeValues();
};

// The CIE 159:2004 worked example (white 98.88, 90.00, 32.03; Yb 18; average surround).
void tst_ColorMath::ciecam02Forward_data()
{
    // X, Y, Z and La are inputs and the rest are expected outputs; ciecam02Forward reads the
    // outputs back by name through QTest::qData, so these column names must match its names array.
    QTest::addColumn<double>("X");
    QTest::addColumn<double>("Y");
    QTest::addColumn<double>("Z");
    QTest::addColumn<double>("La");
    QTest::addColumn<double>("J");
    QTest::addColumn<double>("C");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("Q");
    QTest::addColumn<double>("M");
    QTest::addColumn<double>("s");
    QTest::newRow("La 200") << 19.31 << 23.93 << 10.14 << 200.0 << 48.0314 << 38.7789 << 191.0452 << 183.1240
                            << 38.7789 << 46.0177;
}

void tst_ColorMath::ciecam02Forward()
{
    QFETCH(double, X);
    QFETCH(double, Y);
    QFETCH(double, Z);
    QFETCH(double, La);
    double out[6];
    // After the six output pointers come the sample XYZ, the white XYZ, the background Yb of 18
    // and La, then F, c and Nc of the average surround.
    xyz2jchqms_ciecam02(&out[0], &out[1], &out[2], &out[3], &out[4], &out[5], X, Y, Z, 98.88, 90.0, 32.03,
                        18.0, La, 1.0, 0.69, 1.0);
    const char* names[6] = {"J", "C", "h", "Q", "M", "s"};
    for (int i = 0; i < 6; ++i) {
        // qData returns the named column as a void pointer, so one loop checks all six outputs;
        // the 0.002 tolerance covers the four-decimal rounding of the published figures.
        const double expected = *static_cast<double*>(QTest::qData(names[i], QMetaType::Double));
        QVERIFY2(std::fabs(out[i] - expected) < 0.002,
                 qPrintable(QStringLiteral("%1 = %2").arg(names[i]).arg(out[i], 0, 'f', 4)));
    }
}

void tst_ColorMath::ciecam02InverseRoundTrips()
{
    // The samples spread over several hues. Each goes forward and back under the same conditions
    // (D65 white 95.05/100/108.88, Yb 20, La 64), so any mismatch between the two directions shows
    // up as an XYZ error above 0.01.
    const double samples[][3] = {
        {19.31, 23.93, 10.14}, {57.06, 43.06, 31.96}, {20.0, 15.0, 50.0}, {50.0, 60.0, 5.0}};
    for (const auto& xyz : samples) {
        double J, C, h;
        xyz2jch_ciecam02(&J, &C, &h, xyz[0], xyz[1], xyz[2], 95.05, 100.0, 108.88, 20.0, 64.0, 1.0, 0.69,
                         1.0);
        double back[3];
        jch2xyz_ciecam02(&back[0], &back[1], &back[2], J, C, h, 95.05, 100.0, 108.88, 20.0, 64.0, 1.0, 0.69,
                         1.0);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(std::fabs(back[i] - xyz[i]) < 0.01, qPrintable(QString::number(back[i])));
        }
    }
    // No chroma comes back as no chroma.
    double grey[3];
    // Hue 0 at zero chroma is the degenerate case for the inverse, and its XYZ must map forward to
    // J 50 with C below 0.05.
    jch2xyz_ciecam02(&grey[0], &grey[1], &grey[2], 50.0, 0.0, 0.0, 95.05, 100.0, 108.88, 20.0, 64.0, 1.0,
                     0.69, 1.0);
    double J, C, h;
    xyz2jch_ciecam02(&J, &C, &h, grey[0], grey[1], grey[2], 95.05, 100.0, 108.88, 20.0, 64.0, 1.0, 0.69, 1.0);
    QVERIFY2(std::fabs(J - 50.0) < 1e-3 && C < 0.05, qPrintable(QStringLiteral("%1 %2").arg(J).arg(C)));
}

void tst_ColorMath::ciecam02SkipsNullOutputs()
{
    double M = -1.0;
    // Every output but M is null, so the call must skip those writes; M starts at -1 to prove it
    // was written.
    xyz2jchqms_ciecam02(nullptr, nullptr, nullptr, nullptr, &M, nullptr, 19.31, 23.93, 10.14, 98.88, 90.0,
                        32.03, 18.0, 200.0, 1.0, 0.69, 1.0);
    QVERIFY(std::fabs(M - 38.7789) < 0.002);
}

void tst_ColorMath::kelvinToDaylightChromaticity()
{
    double x = 0.0;
    double y = 0.0;
    // A return of 0 means success; 6500 K lands on the D65 chromaticity to six decimals.
    QCOMPARE(Kelvin2xy(6500.0, &x, &y), 0);
    QCOMPARE(QString::number(x, 'f', 6), QStringLiteral("0.312779"));
    QCOMPARE(QString::number(y, 'f', 6), QStringLiteral("0.329183"));
    // The factor 1.4388/1.438 turns the nominal 7500 K into the rescaled temperature that defines
    // D75, so x matches D75's 0.29902.
    QCOMPARE(Kelvin2xy(7500.0 * 1.4388 / 1.438, &x, &y), 0);
    QVERIFY(std::fabs(x - 0.29902) < 0.00005); // CIE D75
    // x and y are set to 9 so the three rejected inputs below (3999 K, 25000 K and NaN) can be
    // shown to return -1 without writing either output.
    x = y = 9.0;
    QCOMPARE(Kelvin2xy(3999.0, &x, &y), -1);
    QCOMPARE(Kelvin2xy(25000.0, &x, &y), -1);
    QCOMPARE(Kelvin2xy(std::nan(""), &x, &y), -1);
    QCOMPARE(x, 9.0);
    QCOMPARE(y, 9.0);
    // find_yd gives y on the daylight locus as -3x² + 2.87x - 0.275: for x 0.3 that is -0.27 +
    // 0.861 - 0.275 = 0.316.
    QCOMPARE(find_yd(0.3, &y), 0);
    QVERIFY(std::fabs(y - (-0.27 + 0.861 - 0.275)) < 1e-12);
}

void tst_ColorMath::robertsonTemperature_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("kelvin");
    QTest::newRow("D65") << 0.3127 << 0.3290 << 6500.0;
    QTest::newRow("D50") << 0.3457 << 0.3585 << 5000.0;
    QTest::newRow("A") << 0.4476 << 0.4074 << 2850.0;
    QTest::newRow("beyond the table") << 0.6 << 0.3 << 0.0;
}

void tst_ColorMath::robertsonTemperature()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, kelvin);
    // QCOMPARE demands exact equality, so Pxy2Kelvin must return these whole values, and 0 for the
    // point (0.6, 0.3) that lies past its table.
    QCOMPARE(Pxy2Kelvin(x, y), kelvin);
}

void tst_ColorMath::labOfTheWhiteAndDifferences()
{
    // The YxyzValue fields run Y, x, y, z, with z left at 0.
    const YxyzValue white = {100.0, 0.3127, 0.3290, 0.0};
    LabValue lab;
    Yxy2LAB(&white, &white, &lab);
    QVERIFY(std::fabs(lab.L - 100.0) < 1e-9 && std::fabs(lab.a) < 1e-9 && std::fabs(lab.b) < 1e-9);
    const YxyzValue colour = {20.0, 0.4, 0.35, 0.0};
    QCOMPARE(CalcDeltaE(&colour, &colour, &white), 0.0);
    QCOMPARE(CalcDeltaC(&colour, &colour, &white), 0.0);
    const YxyzValue lighter = {40.0, 0.4, 0.35, 0.0};
    // Same chromaticity, other luminance: the a*b* distance is the smaller part of the whole.
    QVERIFY(CalcDeltaE(&colour, &lighter, &white) > CalcDeltaC(&colour, &lighter, &white));
    // The published constants: 18.42 % luminance is L 50.
    const YxyzValue grey = {18.4187, 0.3127, 0.3290, 0.0};
    Yxy2LAB(&grey, &white, &lab);
    QVERIFY(std::fabs(lab.L - 50.0) < 0.001);
    // Below 0.008856 the linear segment applies.
    const YxyzValue dark = {0.5, 0.3127, 0.3290, 0.0};
    Yxy2LAB(&dark, &white, &lab);
    // Y/Yn is 0.005, below 0.008856, so L = 903.3 × 0.005 = 4.5165.
    QVERIFY(std::fabs(lab.L - 4.5165) < 1e-4);
}

void tst_ColorMath::labOfABlackWhiteFails()
{
    const YxyzValue white = {0.0, 0.3127, 0.3290, 0.0};
    const YxyzValue colour = {20.0, 0.4, 0.35, 0.0};
    LabValue lab = {7.0, 7.0, 7.0};
    // A white of Y 0 leaves no ratio to form, and the expected result overwrites all three 7s with
    // -1.
    Yxy2LAB(&colour, &white, &lab);
    QCOMPARE(lab.L, -1.0);
    QCOMPARE(lab.a, -1.0);
    QCOMPARE(lab.b, -1.0);
}

void tst_ColorMath::labBackToXyz()
{
    // The white is on a Y = 1 scale, so XYZ comes back on that scale too (L 50 gives Y 0.184187);
    // LAB2XYZ returns its output pointer.
    const XYZValue white = {0.9505, 1.0, 1.089};
    const LabValue lab = {50.0, 20.0, -30.0};
    XYZValue xyz;
    QCOMPARE(LAB2XYZ(&lab, &xyz, &white), &xyz);
    QVERIFY(std::fabs(xyz.Y - 0.184187) < 1e-5);
    // 3.0395 is 0.9505 + 1.0 + 1.089, so these are the white's x and y.
    const YxyzValue w = {1.0, 0.9505 / 3.0395, 1.0 / 3.0395, 0.0};
    YxyzValue yxy;
    XYZ2Yxy(&xyz, &yxy);
    LabValue back;
    Yxy2LAB(&yxy, &w, &back);
    QVERIFY2(std::fabs(back.L - 50.0) < 1e-3 && std::fabs(back.a - 20.0) < 1e-3 &&
                 std::fabs(back.b + 30.0) < 1e-3,
             qPrintable(QStringLiteral("%1 %2 %3").arg(back.L).arg(back.a).arg(back.b)));
    // XYZ2Yxy also fills z, so x + y + z must add to 1.
    QVERIFY(std::fabs(yxy.x + yxy.y + yxy.z - 1.0) < 1e-12);
}

void tst_ColorMath::lhc()
{
    const LabValue lab = {60.0, 0.0, -10.0};
    LHCValue out;
    CalcLHC(&lab, &out);
    QCOMPARE(out.L, 60.0);
    QCOMPARE(out.C, 10.0);
    // H is in radians and negative for negative b: a 0, b -10 gives -π/2.
    QVERIFY(std::fabs(out.H + M_PI / 2.0) < 1e-12);
    const XYZValue white = {0.9505, 1.0, 1.089};
    XYZValue fromLhc;
    XYZValue fromLab;
    LHC2XYZ(&out, &fromLhc, &white);
    LAB2XYZ(&lab, &fromLab, &white);
    // The polar form must restore a and b exactly enough that both paths give the same X and Z to
    // 1e-12.
    QVERIFY(std::fabs(fromLhc.X - fromLab.X) < 1e-12 && std::fabs(fromLhc.Z - fromLab.Z) < 1e-12);
}

void tst_ColorMath::srgbEncodingOfD65()
{
    double rgb[3];
    // R and G come out at exactly 1 here, while the unscaled call below puts those two channels a
    // little above 1.
    QCOMPARE(XYZ2RGB(d65XYZ, rgb), 0);
    QCOMPARE(rgb[0], 1.0);
    QCOMPARE(rgb[1], 1.0);
    QVERIFY(rgb[2] < 1.0 && rgb[2] > 0.9999);
    XYZ2RGBNoScale(d65XYZ, rgb);
    int above = 0;
    for (double channel : rgb) {
        QVERIFY(std::fabs(channel - 1.0) < 0.0001);
        above += channel > 1.0 ? 1 : 0;
    }
    QCOMPARE(above, 2);
    const double negative[3] = {0.0, 0.0, 1.0};
    // XYZ (0, 0, 1) has a negative linear sRGB red, and the encoded red must be 0.
    XYZ2RGB(negative, rgb);
    QCOMPARE(rgb[0], 0.0);
    const LabValue white = {100.0, 0.0, 0.0};
    Lab2sRGB(&white, rgb);
    QCOMPARE(rgb[0], 1.0);
}

void tst_ColorMath::spectralSums()
{
    double flat[81];
    for (double& value : flat) {
        value = 1.0;
    }
    XYZValue xyz;
    // The 81 samples at 5 nm run from 380 to 780 nm, so a flat spectrum gives the bare sums of the
    // tables.
    QCOMPARE(Spec5_2XYZ(flat, &xyz), 0);
    // The plain sums of the 5 nm tables (about 21.37 for each of them, equal energy being white).
    QVERIFY2(std::fabs(xyz.Y - 21.3714) < 0.001, qPrintable(QString::number(xyz.Y, 'f', 4)));
    QVERIFY(std::fabs(xyz.X / xyz.Y - 1.0) < 0.001 && std::fabs(xyz.Z / xyz.Y - 1.0) < 0.002);
    double line[81] = {};
    line[44] = 1.0; // 600 nm
    // A unit line picks out one row of the sensitivity tables. At 600 nm, X is 60.194, the largest
    // r_sens value the loop below allows.
    Spec5_2ChromaRGB(line, &xyz);
    QCOMPARE(xyz.X, 60.194);
    QCOMPARE(xyz.Z, 0.0);
    line[44] = 0.0;
    line[29] = 1.0; // 525 nm
    Spec5_2ChromaRGB(line, &xyz);
    QCOMPARE(xyz.Y, 50.9093);
    QCOMPARE(xyz.X, 0.0);
    // Index i is 380 + 5i nm: 17 is 465, 29 is 525, 38 is 570, 45 is 605, 63 is 695 and 68 is 720.
    for (int i = 0; i < 81; ++i) {
        QVERIFY(r_sens[i] >= 0.0 && r_sens[i] <= 60.194);
        QVERIFY(i >= 38 || r_sens[i] == 0.0); // red zero below 570 nm
        QVERIFY((i >= 17 && i <= 45) || i >= 63 ||
                g_sens[i] == 0.0);                       // green from 465 nm to 605 nm, 695 nm on
        QVERIFY(i <= 29 || i >= 68 || b_sens[i] == 0.0); // blue up to 525 nm, 720 nm on
    }
    QCOMPARE(b_sens[14], 31.4717);
}

void tst_ColorMath::byteOrder()
{
    unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
    // Each whole 4-byte group is reversed, and the 2 bytes left over after the last group stay as
    // they are.
    SwapLongWords(bytes, 6);
    const unsigned char longs[6] = {4, 3, 2, 1, 5, 6};
    QVERIFY(std::memcmp(bytes, longs, 6) == 0);
    unsigned char shorts[5] = {1, 2, 3, 4, 5};
    // Byte pairs are swapped, the odd last byte stays in place, and the call returns the length.
    QCOMPARE(SwapShortWords(shorts, 5), int16_t(5));
    const unsigned char swapped[5] = {2, 1, 4, 3, 5};
    QVERIFY(std::memcmp(shorts, swapped, 5) == 0);
    QCOMPARE(sToBigEndian(0x1234), uint16_t(0x3412));
    QCOMPARE(lToBigEndian(0x12345678u), 0x78563412u);
    // MakeMod4 rounds up to the next multiple of 4, so 0 and 8 are unchanged.
    QCOMPARE(MakeMod4(0), 0);
    QCOMPARE(MakeMod4(1), 4);
    QCOMPARE(MakeMod4(5), 8);
    QCOMPARE(MakeMod4(8), 8);
    // The largest length a 16-bit count can hold is handled without running past it.
    std::vector<unsigned char> big(32767, 0);
    // 32767 is 8191 × 4 + 3, so the last whole group is 32760 to 32763. The 9 at 32763 moves to
    // 32760, and the three trailing bytes must not be touched.
    big[32763] = 9;
    SwapLongWords(big.data(), 32767);
    QCOMPARE(big[32760], static_cast<unsigned char>(9));
}

void tst_ColorMath::matrices()
{
    const double A[6] = {1, 2, 3, 4, 5, 6};
    const double B[6] = {7, 8, 9, 10, 11, 12};
    double C[4];
    // A is 2×3 and B is 3×2, both row-major, so C[0] = 1·7 + 2·9 + 3·11 = 58; the exact memcmp
    // holds because every product is an integer.
    QCOMPARE(MatMult(A, 2, 3, B, 3, 2, C), 0);
    const double expected[4] = {58, 64, 139, 154};
    QVERIFY(std::memcmp(C, expected, sizeof C) == 0);
    // The inner sizes 3 and 2 differ, so MatMult refuses with -1.
    QCOMPARE(MatMult(A, 2, 3, B, 2, 3, C), -1);

    double T[6];
    Trans(A, 2, 3, T);
    const double transposed[6] = {1, 4, 2, 5, 3, 6};
    QVERIFY(std::memcmp(T, transposed, sizeof T) == 0);

    double M[9] = {4, 7, 2, 3, 6, 1, 2, 5, 3};
    const double original[9] = {4, 7, 2, 3, 6, 1, 2, 5, 3};
    // Invert works in place, which is why the original is kept for the product check.
    Invert(M, 3);
    double I[9];
    MatMult(original, 3, 3, M, 3, 3, I);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            QVERIFY(std::fabs(I[r * 3 + c] - (r == c ? 1.0 : 0.0)) < 1e-12);
        }
    }

    // Least squares of an exact system gives the system.
    const double X0[4] = {2, -1, 0.5, 3};
    const double Bm[6] = {1, 0, 1, 0, 1, 1};
    double Am[6];
    // Am = X0·Bm is 2×3. Bm's rows (1,0,1) and (0,1,1) are independent, so A_solve can recover X0
    // to 1e-12.
    MatMult(X0, 2, 2, Bm, 2, 3, Am);
    double X[4];
    QCOMPARE(A_solve(Am, 2, 3, Bm, 2, 3, X), 0);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(std::fabs(X[i] - X0[i]) < 1e-12);
    }
}

// sRGB primaries with a D65 white: the primaries' luminances are those of the sRGB standard.
void tst_ColorMath::monitorColorimetryFromChromaticities()
{
    MonitorColorimetry monitor{};
    monitor.red = {0.0, 0.64, 0.33, 0.0};
    monitor.green = {0.0, 0.30, 0.60, 0.0};
    monitor.blue = {0.0, 0.15, 0.06, 0.0};
    monitor.white = {0.0, 0.3127, 0.3290, 0.0};
    // Only chromaticities are given, with Y at 0. FindMonitorXYZFromDefaults must derive the sRGB
    // luminances so the primaries add to the white, and set cct, which the test expects at 6500.
    FindMonitorXYZFromDefaults(&monitor);
    QVERIFY(std::fabs(monitor.red.Y - 0.2126) < 0.0001);
    QVERIFY(std::fabs(monitor.green.Y - 0.7152) < 0.0001);
    QVERIFY(std::fabs(monitor.blue.Y - 0.0722) < 0.0001);
    QVERIFY(std::fabs(monitor.sumXYZ.X - 0.9505) < 0.0001 && std::fabs(monitor.sumXYZ.Z - 1.0891) < 0.0001);
    QCOMPARE(monitor.white.Y, 1.0);
    QCOMPARE(monitor.cct, 6500.0);

    FindControlXYZ2ControlMatrix(&monitor);
    // Full red drive gives the red primary; the two matrices are inverses.
    QVERIFY(std::fabs(monitor.controlToXYZ[0] - monitor.redXYZ.X) < 1e-9);
    QVERIFY(std::fabs(monitor.controlToXYZ[4] - monitor.greenXYZ.Y) < 1e-9);
    double I[9];
    MatMult(monitor.controlToXYZ, 3, 3, monitor.xyzToControl, 3, 3, I);
    for (int i = 0; i < 9; ++i) {
        // i % 4 == 0 picks indices 0, 4 and 8, the diagonal of a 3×3 row-major matrix.
        QVERIFY(std::fabs(I[i] - (i % 4 == 0 ? 1.0 : 0.0)) < 1e-9);
    }

    MonitorColorimetry stored = monitor;
    // whiteXYZ is set to 7s to show that CalcMonitorXYZfromYxyDefaults recomputes the primaries
    // but leaves whiteXYZ alone.
    stored.whiteXYZ = {7, 7, 7};
    CalcMonitorXYZfromYxyDefaults(&stored);
    QVERIFY(std::fabs(stored.redXYZ.X - monitor.redXYZ.X) < 1e-12);
    QCOMPARE(stored.whiteXYZ.X, 7.0);
}

void tst_ColorMath::iccPcsRelativeValues()
{
    MonitorColorimetry monitor{};
    monitor.red = {0.2126, 0.64, 0.33, 0.0};
    monitor.green = {0.7152, 0.30, 0.60, 0.0};
    monitor.blue = {0.0722, 0.15, 0.06, 0.0};
    int32_t X, Y, Z;
    // The primaries carry luminances that add to 1, and the media white comes out in s15.16 fixed
    // point, where 1.0 is 65536.
    ICCCalcMediaWhiteXYZ(&X, &Y, &Z, &monitor);
    QCOMPARE(Y, 65536);
    QVERIFY(std::abs(X - int32_t(0.9505 * 65536)) < 10);
    QVERIFY(std::fabs(m_MediaWhitePoint.Z - 1.0891) < 0.0002);
    // The media white itself lands on the PCS white.
    const YxyzValue white = {1.0, 0.3127, 0.3290, 0.0};
    MakeICCXYZFromYxy(&X, &Y, &Z, &white);
    // 0.964202880859375 is 63190/65536, the D50 PCS white X, and the media white's Yxy must land
    // there.
    QVERIFY(std::abs(X - int32_t(0.964202880859375 * 65536)) < 40);
    // With 2.0 as the last argument, the white's Y is expected at 32768, half of 65536.
    MakeICCXYZRelativeFromYxy(&X, &Y, &Z, &white, 2.0);
    QVERIFY(std::abs(Y - 32768) < 20);
    XYZValue value = {m_MediaWhitePoint.X, 1.0, m_MediaWhitePoint.Z};
    // The media white becomes the PCS white in place, and the next call takes that PCS white to X
    // and Z of 1.
    MakeICCXYZRelativeData(&value);
    QVERIFY(std::fabs(value.X - 0.964202880859375) < 1e-12 && std::fabs(value.Z - 0.82489013671875) < 1e-12);
    MakeICCXYZ_PCSRelativeData(&value);
    QVERIFY(std::fabs(value.X - 1.0) < 1e-12 && std::fabs(value.Z - 1.0) < 1e-12);
}

QTEST_MAIN(tst_ColorMath)
#include "tst_ColorMath.moc"
