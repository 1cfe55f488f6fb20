/*
 * Checks a default-constructed MonitorInfo and both conversions between MonitorType values and
 * their text names, with data tables driving each conversion check.
 */
#include <QtTest>

#include "MonitorInfo.h"
#include "MonitorType.h"

class TestMonitorInfo : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void typeToText_data();
    void typeToText();
    void textToType_data();
    void textToType();
};

void TestMonitorInfo::defaults()
{
    const MonitorInfo info;
    QVERIFY(info.monitorName.isEmpty());
    QVERIFY(info.monitorDisplayName.isEmpty());
    QVERIFY(info.monitorHardwareId.isEmpty());
    QVERIFY(info.monitorMatrixCalibration.isEmpty());
    QVERIFY(info.monitorPellanValue.isEmpty());
    // monitorDDCEnabled starts true, while both screen flags start false.
    QVERIFY(info.monitorDDCEnabled);
    // The default type is 7, the value the tables below treat as unknown, with no text.
    QCOMPARE(int(info.monitorType), 7);
    QVERIFY(!info.isMainScreen);
    QVERIFY(!info.isAppleDisplay);
}

void TestMonitorInfo::typeToText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "CRT";
    QTest::newRow("1") << 1 << "LCD";
    QTest::newRow("2") << 2 << "LCD_PELLAN";
    QTest::newRow("3") << 3 << "LAPTOP";
    QTest::newRow("4") << 4 << "LCD_KELM2";
    QTest::newRow("5") << 5 << "LAPTOP_PELLAN";
    QTest::newRow("6") << 6 << "PROJECTOR";
    // Values 7, 8 and -1 all give an empty string, so typeToText skips the round trip for them.
    QTest::newRow("7 unknown") << 7 << "";
    QTest::newRow("8") << 8 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestMonitorInfo::typeToText()
{
    QFETCH(int, type);
    QFETCH(QString, text);

    QCOMPARE(convertMonitorTypeToString(MonitorType(type)), text);
    // Each named type converts back to its number, so "LAPTOP" gives 3 again.
    if (!text.isEmpty())
        QCOMPARE(int(convertStringToMonitorType(text)), type);
}

void TestMonitorInfo::textToType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");

    QTest::newRow("constant") << QString::fromLatin1(DISPLAY_TYPE_LCD_KELM2) << 4;
    // Matching is exact: empty, lower-case, padded or unknown text each fall back to 7, the value
    // a default MonitorInfo holds.
    QTest::newRow("empty") << "" << 7;
    QTest::newRow("lower case") << "lcd" << 7;
    QTest::newRow("trailing blank") << "LCD " << 7;
    QTest::newRow("other") << "OLED" << 7;
}

void TestMonitorInfo::textToType()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(int(convertStringToMonitorType(text)), type);
}

QTEST_MAIN(TestMonitorInfo)
#include "tst_MonitorInfo.moc"
