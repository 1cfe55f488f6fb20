/*
 * Checks AppModel's per-flavor answers: product texts, logger names, menu switches, supported
 * devices, the quit action and the application style. The no-argument overloads answer for the
 * build flavor, which this test expects to be 3, while the flavor-taking overloads are driven by
 * data tables with one row per flavor number. initTestCase names the store that QSettings opens,
 * and init clears it before every test and every data row, so cases that read stored switches
 * start from nothing.
 */
#include <QtTest>

#include <QApplication>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

#include "AppModel.h"
#include "SolutionEnum.h"

class TestAppModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void thisBuildAnswers();
    void texts_data();
    void texts();
    void switches_data();
    void switches();
    void supportedDevices_data();
    void supportedDevices();
    void quitActionFollowsStoredSwitch();
    void styleUnchangedInThisBuild();
    void editionEightInstallsAFreshStyle();
};

void TestAppModel::initTestCase()
{
    // A default-constructed QSettings, here and in quitActionFollowsStoredSwitch, opens the store
    // these two names select.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
}

void TestAppModel::init()
{
    // QtTest calls init before each test function and before each data row, so a switch stored by
    // one case never reaches the next.
    QSettings().clear();
}

void TestAppModel::thisBuildAnswers()
{
    // Everything below holds only when the build flavor is 3; the same values reappear in the "3"
    // rows of the tables further down.
    QCOMPARE(int(BUILD_APP_FLAVOR), 3);
    QCOMPARE(AppModel::companyName(), QStringLiteral("Varnholt"));
    QCOMPARE(AppModel::applicationCreatorName(), QStringLiteral("TandrelStudio"));
    QCOMPARE(AppModel::getLoggerName(), QStringLiteral("TandrelStudioTrayLogger.txt"));
    QCOMPARE(AppModel::getMeasurementLoggerName(), QStringLiteral("TandrelStudioTrayLogger.txt"));
    QCOMPARE(AppModel::getDisplayLoggerName(), QStringLiteral("TandrelStudioTrayLogger.txt"));
    QCOMPARE(AppModel::getFlareMeasurementsID(), QStringLiteral("FlareMeasurement"));
    // Flavor 3 has no device name, instance name or display-calibration application, so these come
    // back empty.
    QCOMPARE(AppModel::deviceOfficialName(), QString());
    QCOMPARE(AppModel::applicationInstanceName(), QString());
    QCOMPARE(AppModel::displayCalibrationMacAppName(), QByteArray());
    QCOMPARE(AppModel::displayCalibrationMacBundleName(), QByteArray());
    QCOMPARE(AppModel::correctDisplayName(), QStringLiteral("Display %1"));
    QCOMPARE(AppModel::messageForLaunchinApp(), QStringLiteral("&Profile my Display..."));

    QVERIFY(AppModel::isTandrelScreenDeviceSupported());
    QVERIFY(AppModel::isQ9D3DeviceSupported());
    QVERIFY(!AppModel::isUsingLumetricaStyle());
    QVERIFY(!AppModel::isDeviceMatrixSupported());
    QVERIFY(!AppModel::isProfileReminderVisible());
    QVERIFY(AppModel::isLaunchPaletteActionVisible());
    QVERIFY(!AppModel::isPreferencesActionVisible());
    QVERIFY(!AppModel::isAmbientMonitoringActionVisible());
    QVERIFY(!AppModel::isLaunchProfileDisplayActionVisible());
    QVERIFY(AppModel::shouldShowMessageTextAction());
    QVERIFY(!AppModel::shouldShowProfileMessage());
    QVERIFY(!AppModel::isSensoryDeviceSupported(true));
    // Device numbers -1 through 8 reach below and above the only numbers any flavor supports (1
    // and 7); flavor 3 supports none of them.
    for (int device = -1; device <= 8; ++device)
        QVERIFY(!AppModel::isDeviceSupportedForAppFlavor(device));
}

// One row per flavor number; an empty text expects an empty QString, and an empty QByteArray means
// the flavor has no display-calibration application.
void TestAppModel::texts_data()
{
    QTest::addColumn<int>("flavor");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("logger");
    QTest::addColumn<QString>("flare");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("launch");
    QTest::addColumn<QByteArray>("macApp");

    // Row "3" repeats the answers of thisBuildAnswers through the flavor-taking overloads.
    QTest::newRow("3") << 3 << "TandrelStudio"
                       << ""
                       << ""
                       << "TandrelStudioTrayLogger.txt"
                       << "FlareMeasurement"
                       << "Display %1"
                       << "&Profile my Display..." << QByteArray();
    QTest::newRow("8") << 8 << "TandrelScreen"
                       << "Tandrel Screen"
                       << "Tandrel"
                       << "TandrelScreenTrayLogger.txt"
                       << "FlareMeasurements"
                       << "Display %1"
                       << "Launch Tandrel Screen..." << QByteArray("Tandrel Screen.app");
    QTest::newRow("9") << 9 << "Lumetrica"
                       << "Lumetrica"
                       << "q9Display"
                       << "LumetricaTrayLogger.txt"
                       << "FlareMeasurement"
                       << "DISPLAY%1"
                       << "Launch Lumetrica..." << QByteArray("Lumetrica.app");
    QTest::newRow("10") << 10 << "LumetricaClassic"
                        << "LumetricaClassic"
                        << "q9Display"
                        << "LumetricaClassicTrayLogger.txt"
                        << "FlareMeasurement"
                        << "DISPLAY%1"
                        << "Launch LumetricaClassic..." << QByteArray("LumetricaClassic.app");
    QTest::newRow("11") << 11 << "TandrelBrisa"
                        << "Tandrel Brisa"
                        << "TandrelBrisa"
                        << "TandrelBrisaTrayLogger.txt"
                        << "FlareMeasurements"
                        << "DISPLAY%1"
                        << "Launch Tandrel Brisa..." << QByteArray("Tandrel Brisa.app");
    // Flavors 1, 4 and 6 have no creator, instance or device name and share flavor 3's display
    // name and launch text; they differ from one another only in logger name and flare identifier.
    QTest::newRow("1") << 1 << ""
                       << ""
                       << ""
                       << "TandrelForgeTrayLogger.txt"
                       << "FlareMeasurement"
                       << "Display %1"
                       << "&Profile my Display..." << QByteArray();
    QTest::newRow("6") << 6 << ""
                       << ""
                       << ""
                       << "LumetricaClassicLogger.txt"
                       << "FlareMeasurements"
                       << "Display %1"
                       << "&Profile my Display..." << QByteArray();
    QTest::newRow("4") << 4 << ""
                       << ""
                       << ""
                       << "LumetricaClassicLogger.txt"
                       << "FlareMeasurement"
                       << "Display %1"
                       << "&Profile my Display..." << QByteArray();
}

// Each row checks every text getter for one flavor; the three logger getters must all return the
// row's single logger name.
void TestAppModel::texts()
{
    QFETCH(int, flavor);
    QFETCH(QString, creator);
    QFETCH(QString, instance);
    QFETCH(QString, device);
    QFETCH(QString, logger);
    QFETCH(QString, flare);
    QFETCH(QString, displayName);
    QFETCH(QString, launch);
    QFETCH(QByteArray, macApp);

    QCOMPARE(AppModel::applicationCreatorName(flavor), creator);
    QCOMPARE(AppModel::applicationInstanceName(flavor), instance);
    QCOMPARE(AppModel::deviceOfficialName(flavor), device);
    QCOMPARE(AppModel::getLoggerName(flavor), logger);
    QCOMPARE(AppModel::getMeasurementLoggerName(flavor), logger);
    QCOMPARE(AppModel::getDisplayLoggerName(flavor), logger);
    QCOMPARE(AppModel::getFlareMeasurementsID(flavor), flare);
    QCOMPARE(AppModel::correctDisplayName(flavor), displayName);
    QCOMPARE(AppModel::messageForLaunchinApp(flavor), launch);
    QCOMPARE(AppModel::displayCalibrationMacAppName(flavor), macApp);
    // Every edition with a display-calibration application has a bundle identifier, the others none.
    QCOMPARE(AppModel::displayCalibrationMacBundleName(flavor).isEmpty(), macApp.isEmpty());
}

// Each row packs the eleven switches into a string of '0' and '1'. For example flavor 3's
// "11000100010" reads: screen device and q9d3 supported, palette action and message text action
// shown, everything else off, which is what thisBuildAnswers asserts for the build flavor.
void TestAppModel::switches_data()
{
    QTest::addColumn<int>("flavor");
    // Columns in order: screen device, q9d3, lumetrica style, matrix, reminder, palette, preferences,
    // ambient, launch profile display, message text, profile message.
    QTest::addColumn<QString>("expected");

    QTest::newRow("3") << 3 << "11000100010";
    QTest::newRow("8") << 8 << "10011011101";
    QTest::newRow("9") << 9 << "01111011101";
    QTest::newRow("10") << 10 << "11111000101";
    QTest::newRow("11") << 11 << "10001010101";
    // Flavor 1 differs from flavor 3 only in the ninth place: it shows the launch-profile-display
    // action.
    QTest::newRow("1") << 1 << "11000100110";
    // Flavors 4 and 6 are flavor 3 without the palette action, the sixth place.
    QTest::newRow("4") << 4 << "11000000010";
    QTest::newRow("6") << 6 << "11000000010";
}

void TestAppModel::switches()
{
    QFETCH(int, flavor);
    QFETCH(QString, expected);

    // The initializer order must match the column order of switches_data, since a swapped pair
    // shows only as a misplaced digit.
    const QList<bool> actual{AppModel::isTandrelScreenDeviceSupported(flavor),
                             AppModel::isQ9D3DeviceSupported(flavor),
                             AppModel::isUsingLumetricaStyle(flavor),
                             AppModel::isDeviceMatrixSupported(flavor),
                             AppModel::isProfileReminderVisible(flavor),
                             AppModel::isLaunchPaletteActionVisible(flavor),
                             AppModel::isPreferencesActionVisible(flavor),
                             AppModel::isAmbientMonitoringActionVisible(flavor),
                             AppModel::isLaunchProfileDisplayActionVisible(flavor),
                             AppModel::shouldShowMessageTextAction(flavor),
                             AppModel::shouldShowProfileMessage(flavor)};
    // Comparing one string makes a failure print the whole expected and actual patterns side by
    // side.
    QString bits;
    for (bool value : actual)
        bits += value ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(bits, expected);
}

// Lists, per flavor, the device numbers isDeviceSupportedForAppFlavor accepts; every number from
// -1 to 8 that is not listed must be refused.
void TestAppModel::supportedDevices_data()
{
    QTest::addColumn<int>("flavor");
    QTest::addColumn<QList<int>>("devices");

    QTest::newRow("3") << 3 << QList<int>{};
    QTest::newRow("8") << 8 << QList<int>{7};
    QTest::newRow("9") << 9 << QList<int>{7};
    QTest::newRow("10") << 10 << QList<int>{1, 7};
    QTest::newRow("11") << 11 << QList<int>{};
}

void TestAppModel::supportedDevices()
{
    QFETCH(int, flavor);
    QFETCH(QList<int>, devices);

    // -1 and 8 sit just outside the listed numbers, so an off-by-one in a range check shows up.
    for (int device = -1; device <= 8; ++device)
        QCOMPARE(AppModel::isDeviceSupportedForAppFlavor(device, flavor), devices.contains(device));

    QCOMPARE(AppModel::isSensoryDeviceSupported(true, flavor), false);
    // These two checks do not use the row and repeat for each one: flavor 6 supports a sensory
    // device only when the argument is true.
    QVERIFY(AppModel::isSensoryDeviceSupported(true, 6));
    QVERIFY(!AppModel::isSensoryDeviceSupported(false, 6));
}

// Relies on init having cleared the store, so "MenuIconShowQuit" is absent at the start.
void TestAppModel::quitActionFollowsStoredSwitch()
{
    // With nothing stored, the build flavor hides the quit action while flavor 8 shows it.
    QVERIFY(!AppModel::isQuitActionVisible());
    QVERIFY(AppModel::isQuitActionVisible(8));

    // A temporary QSettings writes into the same store AppModel reads; storing true shows the
    // action for the build flavor and for flavor 1.
    QSettings().setValue("MenuIconShowQuit", true);
    QVERIFY(AppModel::isQuitActionVisible());
    QVERIFY(AppModel::isQuitActionVisible(1));

    QSettings().setValue("MenuIconShowQuit", false);
    QVERIFY(!AppModel::isQuitActionVisible());
    // Storing false hides it again for the build flavor and flavor 7, but flavors 8 to 11 still
    // show it: for them a stored false does not hide the action.
    for (int flavor = 8; flavor <= 11; ++flavor)
        QVERIFY(AppModel::isQuitActionVisible(flavor));
    QVERIFY(!AppModel::isQuitActionVisible(7));
}

void TestAppModel::styleUnchangedInThisBuild()
{
    // Compares the style pointer: setStyleSheet for the build flavor must leave the installed
    // QStyle object in place.
    QStyle* before = QApplication::style();
    AppModel::setStyleSheet();
    QCOMPARE(QApplication::style(), before);
}

void TestAppModel::editionEightInstallsAFreshStyle()
{
    // The style pointer is compared before and after each call, so a newly installed style shows
    // as a different pointer.
    QStyle* before = QApplication::style();
    AppModel::setStyleFactory(nullptr);
    AppModel::setStyleSheet(TandrelScreen); // nothing handed down: nothing to install
    QCOMPARE(QApplication::style(), before);

    int made = 0;
    // The factory counts its calls and returns a new Fusion style, so the test sees both whether
    // and how often setStyleSheet asked for one.
    AppModel::setStyleFactory([&made] {
        ++made;
        return QStyleFactory::create(QStringLiteral("Fusion"));
    });
    // The neighbouring value TandrelScreen - 1 must neither call the factory nor change the style.
    AppModel::setStyleSheet(TandrelScreen - 1);
    QCOMPARE(made, 0);
    QCOMPARE(QApplication::style(), before);
    AppModel::setStyleSheet(TandrelScreen);
    QCOMPARE(made, 1);
    QVERIFY(QApplication::style() != before);
    // The factory captures made by reference; removing it here keeps any later call from reaching
    // a variable that no longer exists.
    AppModel::setStyleFactory(nullptr);
}

// QTEST_MAIN creates the application object and runs initTestCase, then each private slot, with
// init before every run.
QTEST_MAIN(TestAppModel)
#include "tst_AppModel.moc"
