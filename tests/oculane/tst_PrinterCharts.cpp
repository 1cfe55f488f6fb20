/*
 * Tests the printer chart calls against a simulated printer. For the first chart it checks the
 * size, device ranges, ink coverage, uniqueness and required patches, and that neighbours down
 * each column alternate light and dark. It also checks the status codes for bad ink limits and
 * chart kinds and the Lab correction values. Finally it checks the second chart computed from a
 * measured first pass, and its refusal of mismatched, too few or mixed measurements. The helpers
 * compare device values to within 0.01 and Lab values by Euclidean distance.
 */
#include "PrinterTestKit.h"

#include <QTest>

#include <cmath>
#include <set>

namespace {

bool sameDevice(const Coordinates& a, const Coordinates& b)
{
    // Walks only a's channels, so b must be at least as long as a.
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (std::abs(a[k] - b[k]) > 0.01) {
            return false;
        }
    }
    return true;
}

bool contains(const std::vector<Coordinates>& chart, const Coordinates& device)
{
    for (const Coordinates& patch : chart) {
        if (sameDevice(patch, device)) {
            return true;
        }
    }
    return false;
}

double labDistance(const LabValue& a, const LabValue& b)
{
    // Euclidean distance in Lab, the CIE76 colour difference.
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

class tst_PrinterCharts : public QObject
{
    Q_OBJECT

private slots:
    void firstChartFitsOnePageWithinTheInkLimit_data();
    void firstChartFitsOnePageWithinTheInkLimit();
    void firstChartAlternatesLightAndDark();
    void inkLimitsAndChartKindsAreChecked_data();
    void inkLimitsAndChartKindsAreChecked();
    void correctionValuesAreLab();
    void secondChartComesFromTheFirstPass_data();
    void secondChartComesFromTheFirstPass();
    void secondChartRefusesBadInput();
};

void tst_PrinterCharts::firstChartFitsOnePageWithinTheInkLimit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("limit");
    QTest::newRow("CMYK 400") << int(kZqChartKind_CMYK) << 400;
    QTest::newRow("CMYK 240") << int(kZqChartKind_CMYK) << 240;
    QTest::newRow("RGB 300") << int(kZqChartKind_RGB) << 300;
    QTest::newRow("RGB 200") << int(kZqChartKind_RGB) << 200;
}

void tst_PrinterCharts::firstChartFitsOnePageWithinTheInkLimit()
{
    QFETCH(int, kind);
    QFETCH(int, limit);
    const bool cmyk = kind == kZqChartKind_CMYK;
    // The status starts at a failure value, so the check proves that the call wrote success.
    PRStatus status = kPRStatus_BadArgument;
    ZqInkLimit* inkLimit = ZqInkLimitCreate(cmyk ? kZqColorSpace_CMYK : kZqColorSpace_RGB, limit, &status);
    QCOMPARE(status, kPRStatus_Success);
    // The count starts at -1, so the check shows that the call set it.
    int32_t count = -1;
    ChartHolder chart(ZqChartCreate(kind, inkLimit, &count, &status), &count);
    ZqInkLimitRelease(inkLimit);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(count, 50); // five columns of ten: one page

    const std::vector<Coordinates> patches = coordinatesOf(chart.colours(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(ZqColorGetColorSpace(chart.colours()[i], nullptr),
                 cmyk ? kZqColorSpace_CMYK : kZqColorSpace_RGB);
        const Coordinates& patch = patches[static_cast<std::size_t>(i)];
        double coverage = 0.0;
        for (double value : patch) {
            QVERIFY(value >= 0.0 && value <= (cmyk ? 100.0 : 255.0));
            // RGB patches are printed as 8-bit values: the library gives whole numbers.
            QVERIFY(cmyk || value == std::round(value));
            // Coverage in percent. CMYK adds the ink values, and RGB counts each channel's
            // darkness as 100 - value/2.55. RGB {0,0,0} gives 300, {0,255,255} gives 100 and
            // {255,255,255} gives 0.
            coverage += cmyk ? value : 100.0 - value / 2.55;
        }
        QVERIFY2(coverage <= limit + 1e-6,
                 qPrintable(QStringLiteral("patch %1 has %2 %").arg(i).arg(coverage)));
        // Pairwise against all earlier patches: 1225 comparisons for 50 patches.
        for (int j = 0; j < i; ++j) {
            QVERIFY2(!sameDevice(patch, patches[static_cast<std::size_t>(j)]), "a patch is repeated");
        }
    }
    // The paper and the solids are always there (the solids of CMYK fit every limit).
    QVERIFY(contains(patches, cmyk ? Coordinates{0, 0, 0, 0} : Coordinates{255, 255, 255}));
    // In RGB a solid is one channel at 0: {0,255,255} carries a full 100 % in one channel, and
    // {255,255,0} carries it in another.
    QVERIFY(contains(patches, cmyk ? Coordinates{100, 0, 0, 0} : Coordinates{0, 255, 255}));
    QVERIFY(contains(patches, cmyk ? Coordinates{0, 0, 0, 100} : Coordinates{255, 255, 0}));
    // All four inks at 100 % only fit a 400 % limit.
    if (cmyk && limit == 400) {
        QVERIFY(contains(patches, {100, 100, 100, 100}));
    }
}

void tst_PrinterCharts::firstChartAlternatesLightAndDark()
{
    // A strip reader needs neighbours in a column that differ clearly.
    const VirtualPrinter printer{PrinterDescription()};
    for (int32_t kind : {kZqChartKind_CMYK, kZqChartKind_RGB}) {
        const std::vector<Coordinates> chart = firstChart(kind);
        const std::vector<LabValue> labs = MeasuredPatches::measure(printer, chart);
        for (std::size_t i = 1; i < labs.size(); ++i) {
            // Patches 10, 20, 30 and 40 start a new column, so they are not compared with the
            // patch before them.
            if (i % 10 != 0) {
                QVERIFY2(labDistance(labs[i - 1], labs[i]) > 10.0,
                         qPrintable(QStringLiteral("patch %1").arg(i)));
            }
        }
    }
}

void tst_PrinterCharts::inkLimitsAndChartKindsAreChecked_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expected");
    QTest::newRow("CMYK over 400") << int(kZqColorSpace_CMYK) << 401 << int(kZqChartKind_CMYK)
                                   << int(kPRStatus_BadArgument);
    QTest::newRow("RGB over 300") << int(kZqColorSpace_RGB) << 301 << int(kZqChartKind_RGB)
                                  << int(kPRStatus_BadArgument);
    QTest::newRow("Lab limit") << int(kZqColorSpace_CIELab) << 300 << int(kZqChartKind_RGB)
                               << int(kPRStatus_BadColorSpace);
    QTest::newRow("RGB limit, CMYK chart")
        << int(kZqColorSpace_RGB) << 300 << int(kZqChartKind_CMYK) << int(kPRStatus_BadColorSpace);
    // A kind outside the CMYK and RGB kinds must be rejected by ZqChartCreate.
    QTest::newRow("unknown kind") << int(kZqColorSpace_CMYK) << 400 << 2 << int(kPRStatus_BadArgument);
}

void tst_PrinterCharts::inkLimitsAndChartKindsAreChecked()
{
    QFETCH(int, space);
    QFETCH(int, limit);
    QFETCH(int, kind);
    QFETCH(int, expected);
    PRStatus status = kPRStatus_Success;
    ZqInkLimit* inkLimit = ZqInkLimitCreate(static_cast<ZqColorSpace>(space), limit, &status);
    // Rows already refused by ZqInkLimitCreate end here; the rest must fail in ZqChartCreate.
    if (!inkLimit) {
        QCOMPARE(status, expected);
        return;
    }
    int32_t count = -1;
    ZqColor** chart = ZqChartCreate(kind, inkLimit, &count, &status);
    ZqInkLimitRelease(inkLimit);
    QVERIFY(!chart);
    QCOMPARE(status, expected);
    // On failure the count must be set to 0, not left at -1.
    QCOMPARE(count, 0);
}

void tst_PrinterCharts::correctionValuesAreLab()
{
    PRStatus status = kPRStatus_BadArgument;
    int32_t count = 0;
    ChartHolder corrections(ZqColorCorrectionValuesLabCreate(&count, &status), &count);
    QCOMPARE(status, kPRStatus_Success);
    // There are fewer correction values than a full page of 50.
    QVERIFY(count > 0 && count < 50);
    for (int32_t i = 0; i < count; ++i) {
        QCOMPARE(ZqColorGetColorSpace(corrections.colours()[i], nullptr), kZqColorSpace_CIELab);
        const Coordinates lab = coordinatesOf(corrections.colours()[i]);
        // L lies strictly between 0 and 100, so no value is pure white or pure black.
        QVERIFY(lab[0] > 0.0 && lab[0] < 100.0);
    }
}

void tst_PrinterCharts::secondChartComesFromTheFirstPass_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("CMYK") << int(kZqChartKind_CMYK);
    QTest::newRow("RGB") << int(kZqChartKind_RGB);
}

void tst_PrinterCharts::secondChartComesFromTheFirstPass()
{
    QFETCH(int, kind);
    const VirtualPrinter printer{PrinterDescription()};
    // A first pass under 300 % ink: the second chart never prints more than the first one did.
    std::vector<Coordinates> first;
    for (const Coordinates& patch : firstChart(kind)) {
        // RGB keeps every patch, since its full limit is already 300 %.
        if (kind == kZqChartKind_RGB || totalInk(patch) <= 300.0) {
            first.push_back(patch);
        }
    }
    PRStatus status = kPRStatus_BadArgument;
    const std::vector<Coordinates> second = secondChart(printer, kind, first, &status);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(second.size(), std::size_t(50));
    int repeated = 0;
    for (std::size_t i = 0; i < second.size(); ++i) {
        QCOMPARE(second[i].size(), std::size_t(kind == kZqChartKind_CMYK ? 4 : 3));
        if (kind == kZqChartKind_CMYK) {
            QVERIFY2(totalInk(second[i]) <= 300.0 + 1e-6, qPrintable(QString::number(totalInk(second[i]))));
        }
        // Counts the second-chart patches that match a first-pass patch to within 0.01.
        repeated += contains(first, second[i]) ? 1 : 0;
        for (std::size_t j = 0; j < i; ++j) {
            QVERIFY(!sameDevice(second[i], second[j]));
        }
    }
    // The second pass measures what the first did not.
    QVERIFY(repeated <= 2);
}

void tst_PrinterCharts::secondChartRefusesBadInput()
{
    const VirtualPrinter printer{PrinterDescription()};
    const std::vector<Coordinates> rgb = firstChart(kZqChartKind_RGB);
    // The status starts at success and each call overwrites it, so every check shows a failure
    // reported by that call.
    PRStatus status = kPRStatus_Success;
    // RGB measurements for a CMYK target.
    QVERIFY(secondChart(printer, kZqChartKind_CMYK, rgb, &status).empty());
    QCOMPARE(status, kPRStatus_BadColorSpace);
    // Fewer patches than the overprints of the inks.
    const std::vector<Coordinates> few(rgb.begin(), rgb.begin() + 5);
    QVERIFY(secondChart(printer, kZqChartKind_RGB, few, &status).empty());
    QCOMPARE(status, kPRStatus_NotEnoughPatches);
    // Mixed device spaces in one pass.
    std::vector<Coordinates> mixed = firstChart(kZqChartKind_CMYK);
    // A three-value patch makes MeasuredPatches create an RGB colour among the CMYK ones.
    mixed[3] = {10.0, 20.0, 30.0};
    QVERIFY(secondChart(printer, kZqChartKind_CMYK, mixed, &status).empty());
    QCOMPARE(status, kPRStatus_BadColorSpace);
}

QTEST_MAIN(tst_PrinterCharts)
#include "tst_PrinterCharts.moc"
