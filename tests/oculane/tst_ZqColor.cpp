/*
 * Checks the ZqColor handle API. Colours in each listed space are created from coordinates and
 * read back unchanged, NaN included, while wrong counts, unlisted space codes and missing
 * coordinates give no colour and a failing status. A copy must stay readable after its original is
 * released, and every getter must fail on a null colour. A chart from ZqChartCreate starts with
 * null slots and frees the colours placed in it when it is released. Reads go through
 * coordinatesOf, which asks for the count first and then fills a buffer of that size.
 */
#include "ZqHandles.h"

#include <QList>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using Coordinates = QList<double>;

namespace {

Coordinates coordinatesOf(const ZqColor* color, PRStatus* status)
{
    // The count sizes the buffer because ZqColorGetCoordinates takes no length; both calls write
    // the same status, so the caller sees the one from the last call.
    const int32_t count = ZqColorGetNumberOfCoordinates(color, status);
    std::vector<double> buffer(static_cast<std::size_t>(count));
    ZqColorGetCoordinates(color, buffer.data(), status);
    return Coordinates(buffer.begin(), buffer.end());
}

// Gives count values 0, 0.01, 0.02 and so on; spectrum(3) is {0, 0.01, 0.02}.
Coordinates spectrum(int count)
{
    Coordinates values;
    for (int i = 0; i < count; ++i) {
        values << 0.01 * i;
    }
    return values;
}

// Same values, NaN equal to NaN.
bool sameCoordinates(const Coordinates& actual, const Coordinates& expected)
{
    if (actual.size() != expected.size()) {
        return false;
    }
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const bool bothNaN = std::isnan(actual[i]) && std::isnan(expected[i]);
        // A plain != would report NaN as unequal to itself, so a pair where both are NaN is
        // skipped.
        if (!bothNaN && actual[i] != expected[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

class tst_ZqColor : public QObject
{
    Q_OBJECT

private slots:
    void createAndReadBack_data();
    void createAndReadBack();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();
    void copyOutlivesItsOriginal();
    void readingANullColourFails();
    void chartReleasesItsColours();
};

void tst_ZqColor::createAndReadBack_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<Coordinates>("coordinates");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("XYZ") << int(kZqColorSpace_XYZ) << Coordinates{95.047, 100.0, 108.883};
    // A NaN coordinate is stored as it is rather than refused; sameCoordinates then treats it as
    // equal.
    QTest::newRow("Lab with NaN") << int(kZqColorSpace_CIELab) << Coordinates{50.0, nan, -12.5};
    QTest::newRow("Yxy") << int(kZqColorSpace_Yxy) << Coordinates{100.0, 0.3127, 0.3291};
    QTest::newRow("RGB") << int(kZqColorSpace_RGB) << Coordinates{255.0, 128.0, 0.0};
    QTest::newRow("CMYK") << int(kZqColorSpace_CMYK) << Coordinates{0.0, 40.0, 100.0, 12.5};
    QTest::newRow("spectral 36") << int(kZqColorSpace_Spectral) << spectrum(36);
    // A single spectral sample is accepted as well as 36.
    QTest::newRow("spectral 1") << int(kZqColorSpace_Spectral) << spectrum(1);
    QTest::newRow("5 channels") << int(kZqColorSpace_Device5) << spectrum(5);
    QTest::newRow("8 channels") << int(kZqColorSpace_Device8) << spectrum(8);
}

void tst_ZqColor::createAndReadBack()
{
    QFETCH(int, space);
    QFETCH(Coordinates, coordinates);

    // Status starts at -1, so a call that never writes it fails the compare.
    PRStatus status = -1;
    ColorPtr color(ZqColorCreate(coordinates.constData(), static_cast<int32_t>(coordinates.size()),
                                 static_cast<ZqColorSpace>(space), nullptr, &status));
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY(color);

    status = -1;
    QCOMPARE(int(ZqColorGetColorSpace(color.get(), &status)), space);
    QCOMPARE(status, kPRStatus_Success);
    status = -1;
    QVERIFY(sameCoordinates(coordinatesOf(color.get(), &status), coordinates));
    QCOMPARE(status, kPRStatus_Success);
}

void tst_ZqColor::badArgumentsAreRefused_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("withCoordinates");

    // Each row gives a count that does not fit the space, a space code that is refused, or no
    // coordinates at all.
    QTest::newRow("XYZ with 2") << int(kZqColorSpace_XYZ) << 2 << true;
    QTest::newRow("RGB with 4") << int(kZqColorSpace_RGB) << 4 << true;
    QTest::newRow("CMYK with 3") << int(kZqColorSpace_CMYK) << 3 << true;
    QTest::newRow("spectral with 0") << int(kZqColorSpace_Spectral) << 0 << true;
    QTest::newRow("6 channels with 5") << int(kZqColorSpace_Device6) << 5 << true;
    QTest::newRow("negative count") << int(kZqColorSpace_Spectral) << -3 << true;
    // Raw codes 2 and 17 are cast to ZqColorSpace without being named in it.
    QTest::newRow("unlisted code 2") << 2 << 3 << true;
    QTest::newRow("code 17") << 17 << 3 << true;
    QTest::newRow("unknown") << int(kZqColorSpace_Unknown) << 3 << true;
    QTest::newRow("no coordinates") << int(kZqColorSpace_XYZ) << 3 << false;
}

void tst_ZqColor::badArgumentsAreRefused()
{
    QFETCH(int, space);
    QFETCH(int, count);
    QFETCH(bool, withCoordinates);

    // Eight values are enough for every count tried, so a refusal comes from the count, the space
    // or the null pointer, not from a short buffer.
    const Coordinates values = spectrum(8);
    // Status starts at Success, so the check below proves the call wrote a failure.
    PRStatus status = kPRStatus_Success;
    ColorPtr color(ZqColorCreate(withCoordinates ? values.constData() : nullptr, count,
                                 static_cast<ZqColorSpace>(space), nullptr, &status));
    QVERIFY(!color);
    QVERIFY(status != kPRStatus_Success);
}

void tst_ZqColor::copyOutlivesItsOriginal()
{
    const double cmyk[] = {10.0, 20.0, 30.0, 40.0};
    ColorPtr original(ZqColorCreate(cmyk, 4, kZqColorSpace_CMYK, nullptr, nullptr));
    PRStatus status = -1;
    ColorPtr copy(ZqColorCopy(original.get(), &status));
    QCOMPARE(status, kPRStatus_Success);
    // The copy must be a distinct handle, not the original handed back again.
    QVERIFY(copy && copy.get() != original.get());
    // Releasing the original here means the reads below would fail if the copy depended on the
    // original's storage.
    original.reset();

    QCOMPARE(ZqColorGetColorSpace(copy.get(), &status), kZqColorSpace_CMYK);
    QCOMPARE(coordinatesOf(copy.get(), &status), Coordinates({10.0, 20.0, 30.0, 40.0}));
}

void tst_ZqColor::readingANullColourFails()
{
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqColorGetColorSpace(nullptr, &status), kZqColorSpace_Unknown);
    QVERIFY(status != kPRStatus_Success);

    status = kPRStatus_Success;
    // A null colour reports 0 coordinates, so coordinatesOf would size an empty buffer for it.
    QCOMPARE(ZqColorGetNumberOfCoordinates(nullptr, &status), 0);
    QVERIFY(status != kPRStatus_Success);

    double buffer[3] = {};
    status = kPRStatus_Success;
    ZqColorGetCoordinates(nullptr, buffer, &status);
    QVERIFY(status != kPRStatus_Success);

    const double xyz[] = {1.0, 2.0, 3.0};
    ColorPtr color(ZqColorCreate(xyz, 3, kZqColorSpace_XYZ, nullptr, nullptr));
    status = kPRStatus_Success;
    ZqColorGetCoordinates(color.get(), nullptr, &status);
    QVERIFY(status != kPRStatus_Success);

    status = kPRStatus_Success;
    QVERIFY(!ZqColorCopy(nullptr, &status));
    QVERIFY(status != kPRStatus_Success);

    // Releasing null must do nothing; a crash here fails the run.
    ZqColorRelease(nullptr);
}

// The chart owns its colours: releasing it frees them too (checked by the leak sanitizer).
void tst_ZqColor::chartReleasesItsColours()
{
    // Null charts are released without touching any slot, whatever count is passed.
    ZqReleaseChart(nullptr, 0);
    ZqReleaseChart(nullptr, 5);

    PRStatus status = -1;
    ZqColor** chart = ZqChartCreate(3, &status);
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY(chart);
    // A new chart has every slot null; slot 1 stays that way below.
    QVERIFY(!chart[0] && !chart[1] && !chart[2]);
    const double rgb[] = {255.0, 0.0, 0.0};
    chart[0] = ZqColorCreate(rgb, 3, kZqColorSpace_RGB, nullptr, nullptr);
    chart[2] = ZqColorCreate(rgb, 3, kZqColorSpace_RGB, nullptr, nullptr); // a gap stays null
    // Slot 1 is still null here, so the release must skip null slots while freeing slots 0 and 2.
    ZqReleaseChart(chart, 3);

    // A chart of zero slots is created with Success and released with a count of 0.
    ZqReleaseChart(ZqChartCreate(0, &status), 0);
    QCOMPARE(status, kPRStatus_Success);

    status = kPRStatus_Success;
    // A negative size gives no chart and a failing status.
    QVERIFY(!ZqChartCreate(-1, &status));
    QVERIFY(status != kPRStatus_Success);
}

QTEST_MAIN(tst_ZqColor)
#include "tst_ZqColor.moc"
