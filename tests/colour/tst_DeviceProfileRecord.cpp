// The value types of the device profile records, their stored texts, and a profile's age.
#include "DeviceHashKey.h"
#include "DeviceProfileRecord.h"
#include "DeviceProfileRecordManager.h"
#include "DeviceProfileStatusCalculator.h"

#include <QHash>
#include <QtTest>

#include <limits>

// Tests the plain value types directly with no settings store, so QTEST_APPLESS_MAIN below is
// enough.
class tst_DeviceProfileRecord : public QObject
{
    Q_OBJECT

private slots:
    void hashKeys_data();
    void hashKeys();
    void defaultRecord();
    void equalityComparesEveryField();
    void monitorTypeTexts_data();
    void monitorTypeTexts();
    void whitePointTexts_data();
    void whitePointTexts();
    void printerTypeTexts();
    void gammaTexts();
    void profileStatus_data();
    void profileStatus();
};

// The expected hash text is the type number and the device name joined by "_", with "_paper" added
// only when a paper is given. Printer 1, "Office" and "Matte" give "1_Office_Matte".
void tst_DeviceProfileRecord::hashKeys_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("text");
    QTest::newRow("display") << 0 << "Color LCD"
                             << ""
                             << "0_Color LCD";
    QTest::newRow("printer and paper") << 1 << "Office"
                                       << "Matte"
                                       << "1_Office_Matte";
    QTest::newRow("projector") << 2 << "Beamer"
                               << ""
                               << "2_Beamer";
}

void tst_DeviceProfileRecord::hashKeys()
{
    QFETCH(int, type);
    QFETCH(QString, device);
    QFETCH(QString, paper);
    QFETCH(QString, text);
    const DeviceHashKey key(DeviceType(type), device, paper);
    QCOMPARE(key.hashText(), text);
    // With the same seed 5, a key hashes exactly like its text.
    QCOMPARE(qHash(key, 5), qHash(text, 5));
    QVERIFY(key == DeviceHashKey(DeviceType(type), device, paper));
    // Keys that differ only in type are different records.
    QVERIFY(key != DeviceHashKey(DeviceType((type + 1) % 3), device, paper));

    // Storing the key in a QHash and finding it again with a freshly built key shows that qHash
    // and operator== agree.
    QHash<DeviceHashKey, int> records;
    records.insert(key, 1);
    QCOMPARE(records.value(DeviceHashKey(DeviceType(type), device, paper)), 1);
}

void tst_DeviceProfileRecord::defaultRecord()
{
    const DeviceProfileRecord record;
    // A default record is marked not found, which the manager tests use to recognise a missing
    // record.
    QCOMPARE(record.deviceType, DEVICE_TYPE_NOT_FOUND);
    QVERIFY(record.deviceName.isEmpty() && record.paperName.isEmpty() && record.profileFileName.isEmpty());
    QVERIFY(record.profileCreationDate.isNull());
    QCOMPARE(record.monitorType, MONITOR_TYPE_NONE);
    QCOMPARE(record.reminderDays, 7);
    QVERIFY(!record.enableDDC && !record.advancedCalibration && !record.preCal && !record.profileOptimized);
    QCOMPARE(record.ambientMode, AMBIENT_MODE_FROM_AMBIENT_LIGHT);
    QCOMPARE(record.whitePoint, WHITE_POINT_D65);
    QCOMPARE(record.targetLuminance, 120.0);
    QCOMPARE(record.ambientLux, 0.0);
    // printSimulation is the only boolean here that defaults to true.
    QVERIFY(!record.nativeLuminance && !record.flareCorrection && record.printSimulation);
    QCOMPARE(record.ambientMonitoringMode, AMBIENT_MONITORING_OFF);
    QCOMPARE(record.ambientMonitoringPeriod, AMBIENT_PERIOD_5_MINUTES);
    QVERIFY(record.calibrationMatrix.isEmpty());
    QCOMPARE(record.presetKeyName, QStringLiteral("DEFAULT"));
}

void tst_DeviceProfileRecord::equalityComparesEveryField()
{
    // The constructor takes every field positionally; the asserts below check that a few arguments
    // land in the right field.
    const DeviceProfileRecord record(DEVICE_TYPE_DISPLAY, QStringLiteral("Lab LCD"), QString(),
                                     QStringLiteral("p.icc"), QDateTime(QDate(2010, 3, 15), QTime(14, 5, 9)),
                                     false, MONITOR_TYPE_LCD, 7, true, true, AMBIENT_MODE_FIXED_LUMINANCE,
                                     true, WHITE_POINT_D50, 160.0, 250.0, false,
                                     QStringLiteral("Generic Type 9"), true, false, AMBIENT_MONITORING_NOTIFY,
                                     AMBIENT_PERIOD_30_MINUTES, QStringLiteral("ADVANCED"));
    // The matrix name is the 17th argument but lands in its own field.
    QCOMPARE(record.calibrationMatrix, QStringLiteral("Generic Type 9"));
    QVERIFY(record.flareCorrection && !record.printSimulation);
    QCOMPARE(record.ambientMonitoringPeriod, AMBIENT_PERIOD_30_MINUTES);

    DeviceProfileRecord copy = record;
    QVERIFY(copy == record);
    // The last field alone makes the copy unequal, and the same holds for the monitoring mode
    // below, so both take part in the comparison.
    copy.presetKeyName = QStringLiteral("DEFAULT");
    QVERIFY(copy != record);
    copy = record;
    copy.ambientMonitoringMode = AMBIENT_MONITORING_OFF;
    QVERIFY(copy != record);

    DeviceProfileRecord withNaN = record;
    // Fields are compared with plain ==, so a NaN makes a record unequal even to its own copy, and
    // != is true at the same time.
    withNaN.targetLuminance = std::numeric_limits<double>::quiet_NaN();
    const DeviceProfileRecord sameNaN = withNaN;
    QVERIFY(!(withNaN == sameNaN));
    QVERIFY(withNaN != sameNaN);
}

void tst_DeviceProfileRecord::monitorTypeTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("readBack");
    // Each row gives the stored text and the value that text reads back as; row 7 has no text.
    QTest::newRow("CRT") << 0 << "CRT" << 0;
    QTest::newRow("LCD") << 1 << "LCD" << 1;
    QTest::newRow("OEM LCD") << 2 << "LCD_PELLAN" << 2;
    QTest::newRow("laptop") << 3 << "LAPTOP" << 3;
    QTest::newRow("OEM module") << 4 << "LCD_KELM2" << 4;
    QTest::newRow("OEM laptop") << 5 << "LAPTOP_PELLAN" << 5;
    QTest::newRow("projector") << 6 << "PROJECTOR" << 6;
    QTest::newRow("unknown") << 7 << "" << 7;
    // An enum value out of range writes an empty text, and that text reads back as 7.
    QTest::newRow("out of range") << 12 << "" << 7;
}

void tst_DeviceProfileRecord::monitorTypeTexts()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, readBack);
    QCOMPARE(DeviceProfileRecordManager::convertMonitorTypeToString(MonitorType(type)), text);
    QCOMPARE(int(DeviceProfileRecordManager::convertStringToMonitorType(text)), readBack);
    // Texts are compared exactly.
    if (!text.isEmpty())
        QCOMPARE(DeviceProfileRecordManager::convertStringToMonitorType(text.toLower()), MONITOR_TYPE_NONE);
}

void tst_DeviceProfileRecord::whitePointTexts_data()
{
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("readBack");
    QTest::newRow("native") << 1 << "Native" << 1;
    QTest::newRow("D50") << 2 << "D50" << 2;
    QTest::newRow("D55") << 3 << "D55" << 3;
    QTest::newRow("D65") << 4 << "D65" << 4;
    QTest::newRow("D75") << 5 << "D75" << 5;
    // The measured whites are written but do not read back.
    QTest::newRow("Yxy") << 6 << "Yxy" << 0;
    QTest::newRow("XYZ") << 7 << "XYZ" << 0;
    // An unlisted value gets an empty text, which reads back as 0.
    QTest::newRow("other") << 9 << "" << 0;
}

void tst_DeviceProfileRecord::whitePointTexts()
{
    QFETCH(int, whitePoint);
    QFETCH(QString, text);
    QFETCH(int, readBack);
    QCOMPARE(DeviceProfileRecordManager::convertWhitePointToString(WhitePoint(whitePoint)), text);
    QCOMPARE(int(DeviceProfileRecordManager::convertStringToWhitePoint(text)), readBack);
}

void tst_DeviceProfileRecord::printerTypeTexts()
{
    QCOMPARE(DeviceProfileRecordManager::convertPrinterTypeToString(PRINTER_CMYK), QStringLiteral("CMYK"));
    // The RGB text carries a trailing space, so it is four characters long, the same as "CMYK";
    // the test expects the space to be stored as is.
    QCOMPARE(DeviceProfileRecordManager::convertPrinterTypeToString(PRINTER_RGB), QStringLiteral("RGB "));
    QCOMPARE(DeviceProfileRecordManager::convertPrinterTypeToString(PRINTER_NONE), QString());
}

void tst_DeviceProfileRecord::gammaTexts()
{
    // Each of the four gamma values goes to text and back to the same value.
    for (eGamma gamma : {GAMMA_18, GAMMA_20, GAMMA_22, GAMMA_SRGB})
        QCOMPARE(DeviceProfileRecordManager::convertStringToGamma(
                     DeviceProfileRecordManager::convertGammaToString(gamma)),
                 gamma);
    QCOMPARE(DeviceProfileRecordManager::convertGammaToString(GAMMA_SRGB), QStringLiteral("Gamma_sRGB"));
    // The match is case-sensitive: "gamma_18" is not recognised and falls back to GAMMA_22, not
    // GAMMA_18.
    QCOMPARE(DeviceProfileRecordManager::convertStringToGamma(QStringLiteral("gamma_18")), GAMMA_22);
}

void tst_DeviceProfileRecord::profileStatus_data()
{
    // A fixed now keeps the boundary rows exact; statusAt takes the time as an argument and does
    // not read the clock.
    const QDateTime now(QDate(2024, 5, 20), QTime(10, 30, 0));
    QTest::addColumn<QDateTime>("created");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("status");
    QTest::newRow("today") << now << now << 1;
    QTest::newRow("20 days 23 hours") << now.addDays(-21).addSecs(3600) << now << 1;
    // The boundaries are inclusive on the older side: under 21 days gives 1, 21 days up to just
    // under 28 gives 2, and 28 days or more gives 3. 20 days 23 hours is still 1.
    QTest::newRow("exactly 21 days") << now.addDays(-21) << now << 2;
    QTest::newRow("27 days 23 hours") << now.addDays(-28).addSecs(3600) << now << 2;
    QTest::newRow("exactly 28 days") << now.addDays(-28) << now << 3;
    QTest::newRow("a year") << now.addYears(-1) << now << 3;
    // A profile with no creation date is treated like the oldest case.
    QTest::newRow("no date") << QDateTime() << now << 3;
}

void tst_DeviceProfileRecord::profileStatus()
{
    QFETCH(QDateTime, created);
    QFETCH(QDateTime, now);
    QFETCH(int, status);
    QCOMPARE(int(DeviceProfileStatusCalculator::statusAt(created, now)), status);
    // Only the "today" row runs these. getDeviceProfileStatus reads the current time itself, so an
    // age of zero counts as current and a null date counts as overdue.
    if (created == now) {
        DeviceProfileStatusCalculator calculator;
        QCOMPARE(calculator.getDeviceProfileStatus(QDateTime::currentDateTime()), DEVICE_PROFILE_CURRENT);
        QCOMPARE(calculator.getDeviceProfileStatus(QDateTime()), DEVICE_PROFILE_OVERDUE);
    }
}

QTEST_APPLESS_MAIN(tst_DeviceProfileRecord)

#include "tst_DeviceProfileRecord.moc"
