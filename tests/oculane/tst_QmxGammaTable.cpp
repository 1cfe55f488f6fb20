/*
 * Checks the gamma-table, matrix and display-tag entry points of the library through its C
 * handles. A profile written to a temporary directory is read, and then a missing file, a null LUT
 * output and a null table each give their own status. InvertMatrix3D is checked against a known
 * matrix and against a singular one. ZqGet_mmod_TagInfo is checked with an index that has no
 * entry, with index 0, and with a null output pointer.
 */
#include "TestProfiles.h"
#include "ZqHandles.h"

#include <QTemporaryDir>
#include <QTest>

class tst_QmxGammaTable : public QObject
{
    Q_OBJECT

private slots:
    void profileWithoutVideoCardGamma();
    void invertMatrix3D();
    void makeAndModelOfAMissingDisplay();
};

void tst_QmxGammaTable::profileWithoutVideoCardGamma()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.icc"));
    // TestProfileContents() is used with its defaults; reading this profile below is expected to
    // give NotFound and no gamma entries.
    QVERIFY(writeTestProfile(path, TestProfileContents()));
    QmxGammaTable* table = QmxNewGammaTable(0);
    UniStringPtr name = makeUniString(path.toUtf8().constData());
    QCOMPARE(QmxGetGammaTableFromProfile(table, name.get()), kPRStatus_NotFound);
    QCOMPARE(QmxGetGammaCount(table), 0);
    UniStringPtr missing = makeUniString(dir.filePath(QStringLiteral("missing.icc")).toUtf8().constData());
    QCOMPARE(QmxGetGammaTableFromProfile(table, missing.get()), kPRStatus_FileError);
    // A null output pointer gives BadArgument.
    QCOMPARE(QmxGetLuts(table, nullptr), kPRStatus_BadArgument);
    QmxReleaseGammaTable(table);
    // The count for a null table is 0, checked after the real table is released.
    QCOMPARE(QmxGetGammaCount(nullptr), 0);
}

void tst_QmxGammaTable::invertMatrix3D()
{
    // Columns: the sRGB primaries; the inverse takes the D65 white back to (1, 1, 1).
    const double primaries[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
    double inverse[9] = {};
    // A result of 0 means success; the inverse is read row-major, as the loop below indexes it.
    QCOMPARE(InvertMatrix3D(primaries, inverse), 0);
    const double white[3] = {0.9505, 1.0, 1.089};
    for (int r = 0; r < 3; ++r) {
        const double value =
            inverse[r * 3] * white[0] + inverse[r * 3 + 1] * white[1] + inverse[r * 3 + 2] * white[2];
        // Each row of the inverse times the white must come to 1 within 1e-3.
        QVERIFY(std::fabs(value - 1.0) < 1e-3);
    }
    // Rows 0 and 1 are equal, so the determinant is 0 and no inverse exists.
    const double singular[9] = {1, 2, 3, 1, 2, 3, 0, 0, 1};
    double untouched[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    QVERIFY(InvertMatrix3D(singular, untouched) != 0);
    // A failed inversion leaves the output as it was, so the 7s in it are still there.
    QCOMPARE(untouched[0], 7.0);
}

void tst_QmxGammaTable::makeAndModelOfAMissingDisplay()
{
    uint32_t values[4] = {9, 9, 9, 9};
    PRStatus status = -1;
    // An index with nothing behind it gives NotFound.
    ZqGet_mmod_TagInfo(99, &values[0], &values[1], &values[2], &values[3], &status);
    QCOMPARE(status, kPRStatus_NotFound);
    ZqGet_mmod_TagInfo(0, &values[0], &values[1], &values[2], &values[3], &status);
    QCOMPARE(status, kPRStatus_Success);
    // A null first output pointer is refused with BadArgument, even for index 0, which succeeded
    // just above.
    ZqGet_mmod_TagInfo(0, nullptr, &values[1], &values[2], &values[3], &status);
    QCOMPARE(status, kPRStatus_BadArgument);
}

QTEST_MAIN(tst_QmxGammaTable)
#include "tst_QmxGammaTable.moc"
