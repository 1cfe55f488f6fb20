/*
 * Tests MeasurementOrder::checkMeasurementOrder, which compares a list of measured colours with
 * target colours under a tolerance and returns a code. In the rows here, 0 means in order, 1
 * reversed, 2 and 3 the same with an extra first reading, and 4 no match. Failures are written to
 * the Logger singleton, whose file name comes from Customization's application name. A test reads
 * the log text before a call to show that success writes nothing, and searches the log after a
 * failure for the expected line.
 */
#include "ColourTestSupport.h"
#include "Customization.h"
#include "Logger.h"
#include "MeasurementOrder.h"

#include <QTest>

#include <algorithm>

namespace {

// Five clearly different colours, so reading the strip backwards cannot pass as reading it
// forwards.
QList<QColor> strip()
{
    return {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0), QColor(20, 20, 20)};
}

QList<QColor> reversed(QList<QColor> colors)
{
    std::reverse(colors.begin(), colors.end());
    return colors;
}

// Must match the name the Logger is created with in initTestCase, so logText reads the file the
// code under test writes.
QString logName()
{
    return Customization::instance()->applicationName + QStringLiteral("Logger.txt");
}

} // namespace

using Colors = QList<QColor>;

class tst_MeasurementOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void orders_data();
    void orders();
    void sizesThatDoNotFit();
    void firstFailingPatchEndsTheCheck();
    void distanceAtTheLimitIsNotOver();
};

void tst_MeasurementOrder::initTestCase()
{
    // Creates the logger before any test runs, so every logged failure lands in the file the tests
    // search.
    Logger::getInstance(logName());
}

void tst_MeasurementOrder::orders_data()
{
    QTest::addColumn<Colors>("measured");
    QTest::addColumn<int>("expected");
    QTest::newRow("in order") << strip() << 0;
    QTest::newRow("reversed") << reversed(strip()) << 1;
    // With one reading too many, each shifted reading must stay near its patch; a strip whose
    // neighbours differ by less than the limit, read once more at its end, is such a case.
    const Colors ramp = {QColor(100, 100, 100), QColor(115, 115, 115), QColor(130, 130, 130),
                         QColor(145, 145, 145), QColor(160, 160, 160)};
    // A black reading placed first shifts every patch by one, giving 2 in order and 3 reversed.
    QTest::newRow("extra first, in order") << (Colors{QColor(0, 0, 0)} + strip()) << 2;
    QTest::newRow("extra first, reversed") << (Colors{QColor(0, 0, 0)} + reversed(strip())) << 3;
    // Extra readings at the end give 0 and 1, the same codes as without them. The extra values lie
    // 2 levels past each end of the ramp, whose steps of 15 are within the 0.1 tolerance.
    QTest::newRow("extra last, in order") << (ramp + Colors{QColor(162, 162, 162)}) << 0;
    QTest::newRow("extra last, reversed") << (reversed(ramp) + Colors{QColor(98, 98, 98)}) << 1;
}

void tst_MeasurementOrder::orders()
{
    QFETCH(Colors, measured);
    QFETCH(int, expected);
    const QString before = logText(logName());
    // "extra last" rows use the grey ramp as targets and all other rows use the strip, so the
    // extra reading is tested against neighbours that lie close together.
    const Colors targets = QByteArray(QTest::currentDataTag()).startsWith("extra last")
                               ? Colors{QColor(100, 100, 100), QColor(115, 115, 115), QColor(130, 130, 130),
                                        QColor(145, 145, 145), QColor(160, 160, 160)}
                               : strip();
    QCOMPARE(MeasurementOrder::checkMeasurementOrder(targets, measured, 0.1), expected);
    // Any accepted order must leave the log unchanged.
    QCOMPARE(logText(logName()), before);
}

void tst_MeasurementOrder::sizesThatDoNotFit()
{
    // Four readings for two targets differ by more than one reading, so the call returns 4 and
    // logs "Data set does not match.".
    QCOMPARE(MeasurementOrder::checkMeasurementOrder({Qt::red, Qt::green},
                                                     {Qt::red, Qt::green, Qt::blue, Qt::white}, 0.1),
             4);
    QVERIFY(logText(logName()).contains(QStringLiteral("Data set does not match.")));
    // A single mismatched patch at tolerance 0, and an empty pair of lists, both return 0.
    QCOMPARE(MeasurementOrder::checkMeasurementOrder({Qt::red}, {Qt::blue}, 0.0), 0);
    QCOMPARE(MeasurementOrder::checkMeasurementOrder({}, {}, 0.0), 0);
}

void tst_MeasurementOrder::firstFailingPatchEndsTheCheck()
{
    Colors measured = strip();
    measured[0] = QColor(0, 255, 255);
    // Replacing the first patch fails the check at index 0, and the logged line names that index.
    QCOMPARE(MeasurementOrder::checkMeasurementOrder(strip(), measured, 0.0), 4);
    QVERIFY(
        logText(logName()).contains(QStringLiteral("MeasureOrder_Invalid at PatchIndex[0]: deltaForward:[")));
    QVERIFY(logText(logName()).contains(QStringLiteral("magicNumber[0]")));
    // With one reading more, the shifted comparison is logged as well.
    QCOMPARE(MeasurementOrder::checkMeasurementOrder(strip(), Colors{Qt::white} + measured, 0.0), 4);
    QVERIFY(logText(logName()).contains(QStringLiteral("deltaForward_shifted:[")));
}

// With tolerance 0.1 the limit is 38.4 levels: a reading exactly that far is not over it.
void tst_MeasurementOrder::distanceAtTheLimitIsNotOver()
{
    const Colors targets = {QColor(100, 100, 100), QColor(200, 200, 200)};
    // Whole levels cannot be 38.4 apart: with tolerance 0.125 the limit is 48, the distance of (0, 0, 48).
    const Colors measured = {QColor(100, 100, 148), QColor(200, 200, 248)};
    // Only the blue level differs, by 48, and getDelta returns exactly 48.0.
    QCOMPARE(MeasurementOrder::getDelta(targets[0], measured[0]), 48.0);
    // At tolerance 0.125 a distance of 48 passes while 49 fails, so a reading at the limit counts
    // as within it.
    QCOMPARE(MeasurementOrder::checkMeasurementOrder(targets, measured, 0.125), 0);
    const Colors beyond = {QColor(100, 100, 149), QColor(200, 200, 249)};
    QCOMPARE(MeasurementOrder::checkMeasurementOrder(targets, beyond, 0.125), 4);
}

QTEST_MAIN(tst_MeasurementOrder)
#include "tst_MeasurementOrder.moc"
