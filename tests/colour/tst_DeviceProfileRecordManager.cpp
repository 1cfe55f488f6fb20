// The device profile records in the settings store: their layout and value forms, reading them back,
// the one-time DDC reset, due reminders, the family-wide store, and names that must stay in their group.
#include "DepthCountingWriter.h"
#include "RecordSources.h"

#include "DeviceProfileRecordManager.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtTest>

#include <functional>

// Every test gets a new manager that writes through a DepthCountingWriter, so cleanup() can check
// that each operation closed every settings group it opened.
class tst_DeviceProfileRecordManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void advancedDisplayRecordLayout();
    void easyRunKeepsAdvancedKeys();
    void nativeLuminanceAndEmptyPreset();
    void ddcIsResetOnce();
    void dueDisplays_data();
    void dueDisplays();
    void printerRecords();
    void missingPaperIsNoRecord();
    void removePrinterRecordKeepsThePrinter();
    void familyWideProofing_data();
    void familyWideProofing();
    void mainStoreSwitches();
    void ambientMonitoringDefaults();
    void pellanExpiry();
    void connectedDisplays();
    void unnamedDisplaysAreConnectedEachInTheirOwnGroup_data();
    void unnamedDisplaysAreConnectedEachInTheirOwnGroup();
    void namesStayInTheirGroup_data();
    void namesStayInTheirGroup();
    void groupNamesReadBack_data();
    void groupNamesReadBack();

private:
    // Rises with each group the manager opens and falls with each it closes; cleanup requires 0.
    DepthCountingWriter* mWriter = nullptr;
    DeviceProfileRecordManager* mManager = nullptr;
};

void tst_DeviceProfileRecordManager::initTestCase()
{
    // These names decide where a default-constructed QSettings stores its data, so the tests and
    // the manager use the same store.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
}

void tst_DeviceProfileRecordManager::init()
{
    // Both the application store and the wider store for the same organisation are cleared before
    // each test, so no values are left over from an earlier test.
    QSettings().clear();
    QSettings(QStringLiteral("Varnholt"), QStringLiteral("Tandrel")).clear();
    // A new writer and manager for each test means the depth count starts at 0.
    mWriter = new DepthCountingWriter;
    mManager = new DeviceProfileRecordManager(mWriter);
}

void tst_DeviceProfileRecordManager::cleanup()
{
    // Every operation ends at the top level of the store.
    QCOMPARE(mWriter->depth, 0);
    delete mManager;
}

void tst_DeviceProfileRecordManager::advancedDisplayRecordLayout()
{
    // The other fields, such as the device name and the file name, come from the defaults in
    // DisplayRecordData.
    DisplayRecordData data;
    data.advanced = true;
    data.presetName = QStringLiteral("ADVANCED");
    data.ambientMode = AMBIENT_MODE_FIXED_LUMINANCE;
    data.preCal = true;
    data.white = WHITE_POINT_D50;
    data.flare = true;
    data.simulation = false;
    data.luminance = 160.0;
    data.lux = 250.5;
    mManager->updateDisplayProfileRecord(data);

    QSettings settings;
    settings.beginGroup(QStringLiteral("Devices/Displays/Lab LCD"));
    // The stored form of each value: booleans as "1" or "0", the white point and display type as
    // text, and numbers without trailing zeros, so 160.0 becomes "160" and 250.5 stays "250.5".
    const QMap<QString, QString> expected{
        {QStringLiteral("ProfileFilename"), QStringLiteral("Lab LCD_Easy_D65_201003151405.icc")},
        {QStringLiteral("ProfileCreatedDate"), QStringLiteral("2010-03-15T14:05:09")},
        {QStringLiteral("Reminder"), QStringLiteral("7")},
        {QStringLiteral("DisplayType"), QStringLiteral("LCD")},
        {QStringLiteral("AdvancedCalibrationSettings"), QStringLiteral("1")},
        {QStringLiteral("PresetKeyName"), QStringLiteral("ADVANCED")},
        {QStringLiteral("OptimizeLuminance"), QStringLiteral("0")},
        {QStringLiteral("PreCal"), QStringLiteral("1")},
        {QStringLiteral("WhitePoint"), QStringLiteral("D50")},
        {QStringLiteral("FlareCorrection"), QStringLiteral("1")},
        {QStringLiteral("PrintSimulation"), QStringLiteral("0")},
        {QStringLiteral("AmbientLevel"), QStringLiteral("160")},
        {QStringLiteral("AmbientLuxMeasurement"), QStringLiteral("250.5")}};
    // The key count is checked before any read, because reading the record adds the EnableDDCReset
    // key; the count also rules out extra keys.
    QCOMPARE(settings.childKeys().size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(settings.value(it.key()).toString(), it.value());
    settings.endGroup();

    const DeviceProfileRecord record =
        mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, QStringLiteral("Lab LCD"), QString());
    const DeviceProfileRecord wanted(DEVICE_TYPE_DISPLAY, QStringLiteral("Lab LCD"), QString(), data.fileName,
                                     data.created, false, MONITOR_TYPE_LCD, 7, false, true,
                                     AMBIENT_MODE_FIXED_LUMINANCE, true, WHITE_POINT_D50, 160.0, 250.5, false,
                                     QString(), true, false, AMBIENT_MONITORING_OFF,
                                     AmbientLightReminderPeriod(0), QStringLiteral("ADVANCED"));
    // Compares the whole record through operator==, which covers every field.
    QCOMPARE(record, wanted);
    // Reading wrote the DDC reset marker as a native boolean.
    QCOMPARE(settings.value(QStringLiteral("Devices/Displays/Lab LCD/EnableDDCReset")).toString(),
             QStringLiteral("true"));
    // Projectors share the display section.
    QCOMPARE(mManager->getDeviceProfileRecord(DEVICE_TYPE_PROJECTOR, QStringLiteral("Lab LCD"), QString())
                 .deviceType,
             DEVICE_TYPE_PROJECTOR);
}

void tst_DeviceProfileRecordManager::easyRunKeepsAdvancedKeys()
{
    DisplayRecordData advanced;
    advanced.advanced = true;
    advanced.white = WHITE_POINT_D55;
    advanced.flare = true;
    mManager->updateDisplayProfileRecord(advanced);

    DisplayRecordData easy;
    easy.fileName = QStringLiteral("second.icc");
    // The second run is three days newer than the first.
    easy.created = advanced.created.addDays(3);
    mManager->updateDisplayProfileRecord(easy);

    const DeviceProfileRecord record =
        mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, QStringLiteral("Lab LCD"), QString());
    // The easy run replaces the file name, the date and the advanced flag.
    QCOMPARE(record.profileFileName, QStringLiteral("second.icc"));
    QCOMPARE(record.profileCreationDate, easy.created);
    QVERIFY(!record.advancedCalibration);
    // The white point and flare correction from the earlier advanced run are still in the store
    // and read back.
    QCOMPARE(record.whitePoint, WHITE_POINT_D55);
    QVERIFY(record.flareCorrection);
}

void tst_DeviceProfileRecordManager::nativeLuminanceAndEmptyPreset()
{
    DisplayRecordData data;
    data.advanced = true;
    data.native = true;
    data.presetName.clear();
    mManager->updateDisplayProfileRecord(data);
    // Native luminance is stored as the word "Native" in place of a number.
    QCOMPARE(QSettings().value(QStringLiteral("Devices/Displays/Lab LCD/AmbientLevel")).toString(),
             QStringLiteral("Native"));
    const DeviceProfileRecord record =
        mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, QStringLiteral("Lab LCD"), QString());
    QVERIFY(record.nativeLuminance);
    // When read back, native luminance is reported by the flag, with -1.0 as the target luminance.
    QCOMPARE(record.targetLuminance, -1.0);
    // An empty preset name reads back as "DEFAULT".
    QCOMPARE(record.presetKeyName, QStringLiteral("DEFAULT"));
}

void tst_DeviceProfileRecordManager::ddcIsResetOnce()
{
    const QString display = QStringLiteral("Lab LCD");
    const QString key = QStringLiteral("Devices/Displays/Lab LCD/");
    mManager->updateDisplaySpecificSetting(QStringLiteral("EnableDDC"), true, display);
    // This setting is stored as a native boolean, unlike the "1"/"0" keys of the main record.
    QCOMPARE(QSettings().value(key + QStringLiteral("EnableDDC")).toString(), QStringLiteral("true"));

    // Switched on before the reset existed: off once, and stored so.
    QVERIFY(!mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, display, QString()).enableDDC);
    QSettings settings;
    // The first read turned DDC off, wrote that back, and set the marker that stops it from
    // happening again.
    QCOMPARE(settings.value(key + QStringLiteral("EnableDDC")).toString(), QStringLiteral("false"));
    QCOMPARE(settings.value(key + QStringLiteral("EnableDDCReset")).toString(), QStringLiteral("true"));
    QVERIFY(!mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, display, QString()).enableDDC);

    // The user's later choice stays.
    mManager->updateDisplaySpecificSetting(QStringLiteral("EnableDDC"), true, display);
    // Once the marker exists, a value set later is kept, and reading it a second time does not
    // reset it.
    QVERIFY(mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, display, QString()).enableDDC);
    QVERIFY(mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, display, QString()).enableDDC);

    // No stored record: the default, and nothing is written.
    const DeviceProfileRecord missing =
        mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, QStringLiteral("Other"), QString());
    // A display with no stored record reads back as the default record.
    QCOMPARE(missing, DeviceProfileRecord());
    // The store is not empty, since Lab LCD was written, so the next check really shows that
    // nothing was added for Other.
    QVERIFY(!QSettings().childGroups().isEmpty());
    QVERIFY(!QSettings().contains(QStringLiteral("Devices/Displays/Other/EnableDDCReset")));
}

void tst_DeviceProfileRecordManager::dueDisplays_data()
{
    QTest::addColumn<int>("reminder");
    QTest::addColumn<int>("ageDays");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("due");
    // A reminder of -1 is never due, even for a profile 400 days old.
    QTest::newRow("no reminder") << -1 << 400 << true << false;
    QTest::newRow("7 days, made 8 days ago") << 7 << 8 << true << true;
    QTest::newRow("7 days, made 6 days ago") << 7 << 6 << true << false;
    // With neither a reminder nor a date stored, the display counts as due.
    QTest::newRow("no date, no reminder key") << 0 << 0 << false << true;
}

void tst_DeviceProfileRecordManager::dueDisplays()
{
    QFETCH(int, reminder);
    QFETCH(int, ageDays);
    QFETCH(bool, withDate);
    QFETCH(bool, due);
    const QString group = QStringLiteral("Devices/Displays/Desk/");
    {
        QSettings settings;
        settings.setValue(group + QStringLiteral("ProfileFilename"), QStringLiteral("desk.icc"));
        if (withDate) {
            settings.setValue(group + QStringLiteral("Reminder"), reminder);
            // The date is set relative to the real clock, because this check uses the current
            // time.
            settings.setValue(group + QStringLiteral("ProfileCreatedDate"),
                              QDateTime::currentDateTime().addDays(-ageDays).toString(Qt::ISODate));
        }
    }
    QCOMPARE(mManager->getDisplayWithExpiredProfilesNames(),
             due ? QStringList{QStringLiteral("Desk")} : QStringList());
    // Profile file names are listed whether or not a display is due.
    QCOMPARE(mManager->getDisplayProfileNames(), QStringList{QStringLiteral("desk.icc")});
}

void tst_DeviceProfileRecordManager::printerRecords()
{
    // The defaults from printerRecordData are used as given; the second record changes only the
    // paper, the file name, the type and the new-profile flag.
    PrinterBranchData matte = printerRecordData();
    PrinterBranchData glossy = printerRecordData();
    glossy.paperType = QStringLiteral("Glossy");
    glossy.profileFileName = QStringLiteral("Office_Glossy.icc");
    glossy.printerType = PRINTER_RGB;
    glossy.newProfile = false;
    mManager->updatePrinterProfileRecord(matte);
    mManager->updatePrinterProfileRecord(glossy);

    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("Devices/Printers/Office/Matte/IsProfileOptimized")).toString(),
             QStringLiteral("1"));
    QCOMPARE(settings.value(QStringLiteral("Devices/Printers/Office/Glossy/PrinterType")).toString(),
             QStringLiteral("RGB "));
    // Printer records get a 30-day reminder from their data.
    QCOMPARE(settings.value(QStringLiteral("Devices/Printers/Office/Matte/Reminder")).toInt(), 30);

    const DeviceProfileRecord record = mManager->getDeviceProfileRecord(
        DEVICE_TYPE_PRINTER, QStringLiteral("Office"), QStringLiteral("Matte"));
    QCOMPARE(record.deviceType, DEVICE_TYPE_PRINTER);
    QCOMPARE(record.paperName, QStringLiteral("Matte"));
    QVERIFY(record.profileOptimized);
    QCOMPARE(record.profileFileName, QStringLiteral("Office_Matte.icc"));

    // Papers come back in alphabetical order, not in the order they were added.
    QCOMPARE(mManager->getProfiledPaperListForPrinter(QStringLiteral("Office")),
             QStringList({QStringLiteral("Glossy"), QStringLiteral("Matte")}));
    QVERIFY(mManager->getProfiledPaperListForPrinter(QStringLiteral("Nobody")).isEmpty());
    QVERIFY(mManager->isProfileOptimized(QStringLiteral("Office"), QStringLiteral("Matte")));
    QVERIFY(!mManager->isProfileOptimized(QStringLiteral("Office"), QStringLiteral("Glossy")));
    // An unknown paper or an unknown printer gives false rather than an error.
    QVERIFY(!mManager->isProfileOptimized(QStringLiteral("Office"), QStringLiteral("Canvas")));
    QVERIFY(!mManager->isProfileOptimized(QStringLiteral("Nobody"), QStringLiteral("Matte")));
    // Maps each printer profile file name to its printer type text, trailing space included.
    const QHash<QString, QString> profiles = mManager->getPrinterProfileNames();
    QCOMPARE(profiles.value(QStringLiteral("Office_Matte.icc")), QStringLiteral("CMYK"));
    QCOMPARE(profiles.value(QStringLiteral("Office_Glossy.icc")), QStringLiteral("RGB "));
}

void tst_DeviceProfileRecordManager::missingPaperIsNoRecord()
{
    PrinterBranchData printer = printerRecordData();
    mManager->updatePrinterProfileRecord(printer);
    const DeviceProfileRecord record = mManager->getDeviceProfileRecord(
        DEVICE_TYPE_PRINTER, QStringLiteral("Office"), QStringLiteral("Canvas"));
    // A printer whose paper is missing has no record, and the depth check shows the early return
    // still closed its groups.
    QCOMPARE(record.deviceType, DEVICE_TYPE_NOT_FOUND);
    QCOMPARE(mWriter->depth, 0);
}

void tst_DeviceProfileRecordManager::removePrinterRecordKeepsThePrinter()
{
    PrinterBranchData matte = printerRecordData();
    PrinterBranchData glossy = printerRecordData();
    glossy.paperType = QStringLiteral("Glossy");
    mManager->updatePrinterProfileRecord(matte);
    mManager->updatePrinterProfileRecord(glossy);
    // Returns the removed profile's file name and leaves the printer's other paper in place.
    QCOMPARE(mManager->removePrinterProfileRecord(QStringLiteral("Office"), QStringLiteral("Matte")),
             QStringLiteral("Office_Matte.icc"));
    QCOMPARE(mManager->getProfiledPaperListForPrinter(QStringLiteral("Office")),
             QStringList{QStringLiteral("Glossy")});
    QVERIFY(!QSettings().contains(QStringLiteral("Devices/Printers/Office/Matte/ProfileFilename")));
    // Nothing left to remove: no file name.
    QCOMPARE(mManager->removePrinterProfileRecord(QStringLiteral("Office"), QStringLiteral("Matte")),
             QString());
}

void tst_DeviceProfileRecordManager::familyWideProofing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("CMYK") << int(PRINTER_CMYK) << "CMYK";
    QTest::newRow("RGB") << int(PRINTER_RGB) << "RGB ";
}

void tst_DeviceProfileRecordManager::familyWideProofing()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    // This overload writes to the organisation-wide store, not to this application's store.
    mManager->updateProofingValues(QStringLiteral("Office_Matte.icc"), PrinterType(type));
    QSettings family(QStringLiteral("Varnholt"), QStringLiteral("Tandrel"));
    QCOMPARE(family.value(QStringLiteral("PrintProfile")).toString(), QStringLiteral("Office_Matte.icc"));
    QCOMPARE(family.value(QStringLiteral("PrintProfileColorSpace")).toString(), text);
    // Nothing reaches the application store.
    QVERIFY(!QSettings().contains(QStringLiteral("PrintProfile")));
}

void tst_DeviceProfileRecordManager::mainStoreSwitches()
{
    // This overload writes to the application store, with booleans stored as native "true" and
    // "false".
    mManager->updateProofingValues(true, false, QStringLiteral("print.icc"), QStringLiteral("sim.icc"),
                                   QStringLiteral("CMYK"));
    mManager->updateWelcomeScreenSettings(true);
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("EnableSoftProof")).toString(), QStringLiteral("true"));
    QCOMPARE(settings.value(QStringLiteral("EnableSimulation")).toString(), QStringLiteral("false"));
    QCOMPARE(settings.value(QStringLiteral("SimulationProfile")).toString(), QStringLiteral("sim.icc"));
    QCOMPARE(settings.value(QStringLiteral("ShowWelcomeScreenOnStartUp")).toString(), QStringLiteral("true"));
    QVERIFY(mManager->getWelcomeScreenSettings());
    mManager->updateWelcomeScreenSettings(false);
    QVERIFY(!mManager->getWelcomeScreenSettings());
}

void tst_DeviceProfileRecordManager::ambientMonitoringDefaults()
{
    const QString display = QStringLiteral("Lab LCD");
    // With nothing stored, these getters return CORRECT and 5 minutes, and the lines below show
    // they also write those values as 1 and 1.
    QCOMPARE(mManager->getAmbientMonitoringMode(display), AMBIENT_MONITORING_CORRECT);
    QCOMPARE(mManager->getAmbientMonitoringPeriod(display), AMBIENT_PERIOD_5_MINUTES);
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("Devices/Displays/Lab LCD/AmbientMonitoringMode")).toInt(), 1);
    QCOMPARE(settings.value(QStringLiteral("Devices/Displays/Lab LCD/PerformAmbientLightPeriod")).toInt(), 1);
    mManager->setAmbientMonitoringMode(display, AMBIENT_MONITORING_OFF);
    mManager->setAmbientMonitoringPeriod(display, AMBIENT_PERIOD_60_MINUTES);
    QCOMPARE(mManager->getAmbientMonitoringMode(display), AMBIENT_MONITORING_OFF);
    QCOMPARE(mManager->getAmbientMonitoringPeriod(display), AMBIENT_PERIOD_60_MINUTES);
    const DeviceProfileRecord record =
        mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, display, QString());
    // The full record read picks up the period set here.
    QCOMPARE(record.ambientMonitoringPeriod, AMBIENT_PERIOD_60_MINUTES);
}

void tst_DeviceProfileRecordManager::pellanExpiry()
{
    const QString display = QStringLiteral("Lab LCD");
    // With nothing stored, the expiry is 1000 hours and switched off.
    QCOMPARE(mManager->getPellanExpiryHours(display, QStringLiteral("Module")), 1000);
    QVERIFY(!mManager->isPellanExpiryEnabled(display, QStringLiteral("Module")));
    mManager->updatePellanExpiry(display, QStringLiteral("Module"), 72, true);
    // The expiry keys sit in a subgroup named after the module, inside the display's group.
    QCOMPARE(
        QSettings().value(QStringLiteral("Devices/Displays/Lab LCD/Module/GlintraDisableTimer")).toString(),
        QStringLiteral("1"));
    QCOMPARE(mManager->getPellanExpiryHours(display, QStringLiteral("Module")), 72);
    QVERIFY(mManager->isPellanExpiryEnabled(display, QStringLiteral("Module")));
}

void tst_DeviceProfileRecordManager::connectedDisplays()
{
    for (const QString& name : {QStringLiteral("Lab LCD"), QStringLiteral("Side"), QStringLiteral("Gone")}) {
        DisplayRecordData data;
        data.device = name;
        mManager->updateDisplayProfileRecord(data);
    }
    MonitorInfo lab;
    lab.monitorName = QStringLiteral("Lab LCD");
    lab.monitorType = MONITOR_TYPE_LCD_PELLAN;
    MonitorInfo side;
    side.monitorName = QStringLiteral("Side");
    side.monitorType = MONITOR_TYPE_LCD;
    DisplayRecordData data;
    data.monitorList = {&lab, &side};
    // Displays in the list are marked "1" and their display type is updated from the monitor info;
    // the stored "Gone" is marked "0".
    mManager->updateDisplaysConnected(data);

    QSettings settings;
    settings.beginGroup(QStringLiteral("Devices/Displays"));
    QCOMPARE(settings.value(QStringLiteral("Lab LCD/DisplayConnected")).toString(), QStringLiteral("1"));
    QCOMPARE(settings.value(QStringLiteral("Lab LCD/DisplayType")).toString(), QStringLiteral("LCD_PELLAN"));
    QCOMPARE(settings.value(QStringLiteral("Side/DisplayConnected")).toString(), QStringLiteral("1"));
    QCOMPARE(settings.value(QStringLiteral("Side/DisplayType")).toString(), QStringLiteral("LCD"));
    QCOMPARE(settings.value(QStringLiteral("Gone/DisplayConnected")).toString(), QStringLiteral("0"));
}

void tst_DeviceProfileRecordManager::unnamedDisplaysAreConnectedEachInTheirOwnGroup_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral(" \t ");
    QTest::newRow("control characters") << QStringLiteral("\x1b\n\x07");
}

void tst_DeviceProfileRecordManager::unnamedDisplaysAreConnectedEachInTheirOwnGroup()
{
    // The name is empty, blank, or made only of control characters.
    QFETCH(QString, name);
    // Two displays whose names come to nothing, listed as "Display 1" and "Display 2".
    MonitorInfo first;
    first.monitorName = name;
    first.monitorDisplayName = QStringLiteral("Display 1");
    MonitorInfo second;
    second.monitorName = name;
    second.monitorDisplayName = QStringLiteral("Display 2");
    DisplayRecordData data;
    data.monitorList = {&first, &second};
    mManager->updateDisplaysConnected(data);

    QSettings settings;
    settings.beginGroup(QStringLiteral("Devices/Displays"));
    // No keys are written directly under Displays; each display falls back to its display name and
    // gets its own group.
    QCOMPARE(settings.childKeys(), QStringList());
    QCOMPARE(settings.childGroups(), (QStringList{QStringLiteral("Display 1"), QStringLiteral("Display 2")}));
    QCOMPARE(settings.value(QStringLiteral("Display 1/DisplayConnected")).toString(), QStringLiteral("1"));
    QCOMPARE(settings.value(QStringLiteral("Display 2/DisplayConnected")).toString(), QStringLiteral("1"));

    // The second one is unplugged: only its own group says so.
    data.monitorList = {&first};
    mManager->updateDisplaysConnected(data);
    QCOMPARE(settings.childKeys(), QStringList());
    QCOMPARE(settings.value(QStringLiteral("Display 1/DisplayConnected")).toString(), QStringLiteral("1"));
    QCOMPARE(settings.value(QStringLiteral("Display 2/DisplayConnected")).toString(), QStringLiteral("0"));
}

void tst_DeviceProfileRecordManager::namesStayInTheirGroup_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("group");
    // Slash becomes %2F, backslash %5C and percent %25, so a stored group name never holds a
    // separator; plain names are unchanged.
    QTest::newRow("ordinary name keeps its layout") << "Color LCD"
                                                    << "Color LCD";
    QTest::newRow("slash") << "Studio/Left"
                           << "Studio%2FLeft";
    QTest::newRow("backslash") << "Studio\\Left"
                               << "Studio%5CLeft";
    QTest::newRow("leading slashes") << "//Printers"
                                     << "%2F%2FPrinters";
    // The percent sign is escaped too, so decoding cannot mistake real text for an escape.
    QTest::newRow("percent") << "100% sRGB"
                             << "100%25 sRGB";
}

void tst_DeviceProfileRecordManager::namesStayInTheirGroup()
{
    QFETCH(QString, display);
    QFETCH(QString, group);
    DisplayRecordData data;
    data.device = display;
    mManager->updateDisplayProfileRecord(data);
    mManager->updateDisplaySpecificSetting(QStringLiteral("CalibrationMatrix"),
                                           QStringLiteral("Generic Type 9"), display);

    QSettings settings;
    // Exactly one group at each level shows that a slash in the name did not create nested groups.
    QCOMPARE(settings.childGroups(), QStringList{QStringLiteral("Devices")});
    settings.beginGroup(QStringLiteral("Devices"));
    QCOMPARE(settings.childGroups(), QStringList{QStringLiteral("Displays")});
    settings.beginGroup(QStringLiteral("Displays"));
    QCOMPARE(settings.childGroups(), QStringList{group});
    QCOMPARE(settings.value(group + QStringLiteral("/ProfileFilename")).toString(), data.fileName);
    settings.endGroup();
    settings.endGroup();

    // Names are decoded when they are read back, so callers get the original name.
    QCOMPARE(mManager->getDisplayNames(), QStringList{display});
    const DeviceProfileRecord record =
        mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, display, QString());
    QCOMPARE(record.deviceName, display);
    QCOMPARE(record.calibrationMatrix, QStringLiteral("Generic Type 9"));
    // The part before the slash is no record.
    const QString first = display.section(QRegularExpression(QStringLiteral("[/\\\\]")), 0, 0);
    if (first != display)
        QCOMPARE(mManager->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, first, QString()).deviceType,
                 DEVICE_TYPE_NOT_FOUND);

    // Printer and paper names likewise.
    PrinterBranchData printer = printerRecordData();
    printer.deviceName = display;
    // Paper names are escaped the same way, inside an escaped printer group.
    printer.paperType = QStringLiteral("Matte/Glossy");
    mManager->updatePrinterProfileRecord(printer);
    QCOMPARE(mManager->getProfiledPaperListForPrinter(display), QStringList{QStringLiteral("Matte/Glossy")});
    QVERIFY(mManager->isProfileOptimized(display, QStringLiteral("Matte/Glossy")));
    QVERIFY(QSettings().contains(
        QStringLiteral("Devices/Printers/%1/Matte%2FGlossy/ProfileFilename").arg(group)));
}

void tst_DeviceProfileRecordManager::groupNamesReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Color LCD";
    QTest::newRow("all three") << "a/b\\c%d";
    // Its "%" becomes %25 when stored, so the text decodes to itself and is not read as a slash.
    QTest::newRow("escape look-alike") << "Text %2F stays";
    // An empty name also comes back as itself.
    QTest::newRow("empty") << "";
}

void tst_DeviceProfileRecordManager::groupNamesReadBack()
{
    QFETCH(QString, name);
    const QString group = DeviceProfileRecordManager::groupName(name);
    // The result never holds a separator, whatever the input.
    QVERIFY(!group.contains(QLatin1Char('/')) && !group.contains(QLatin1Char('\\')));
    // nameOfGroup undoes groupName for every row.
    QCOMPARE(DeviceProfileRecordManager::nameOfGroup(group), name);
}

// Creates a QCoreApplication without a GUI, which the default QSettings needs in order to pick up
// the names set in initTestCase.
QTEST_GUILESS_MAIN(tst_DeviceProfileRecordManager)

#include "tst_DeviceProfileRecordManager.moc"
