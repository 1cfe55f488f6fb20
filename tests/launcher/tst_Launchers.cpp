// The display and printer launchers: which tree each starts per edition, the edition's display
// settings, the windows' titles, and the device-list entries.
#include "DeviceProfileRecord.h"
#include "DeviceViewInfo.h"
#include "IDeviceProfileStatusCalculator.h"
#include "IWizardController.h"
#include "LauncherTestSupport.h"
#include "MonitorCalibrationLauncherModel.h"
#include "MonitorCalibrationLauncherView.h"
#include "MonitorInfo.h"
#include "MonitorListModel.h"
#include "PrinterCalibrationLauncherModel.h"
#include "PrinterCalibrationLauncherView.h"

#include <QSettings>
#include <QtTest>

namespace {

// A controller that records which start it was asked for.
class RecordingController : public IWizardController
{
public:
    // The controller keeps a reference to the caller's list, so that list must outlive it. The
    // destructor's "deleted" entry shows when the launcher model deletes a controller.
    explicit RecordingController(QStringList& calls) : mCalls(calls) {}
    ~RecordingController() override { mCalls.append(QStringLiteral("deleted")); }
    void startPrinterBranch(PrinterBranchData&) override { mCalls.append(QStringLiteral("printer")); }
    void startDisplayBranch(DisplayBranchData&) override { mCalls.append(QStringLiteral("display")); }
    void startDisplayAndPrinterBranch(DisplayBranchData&, PrinterBranchData&) override
    {
        mCalls.append(QStringLiteral("display and printer"));
    }
    void startDisplayBranchWithMenu(DisplayBranchData&) override
    {
        mCalls.append(QStringLiteral("display with menu"));
    }

private:
    QStringList& mCalls;
};

// A new controller is made per call, and the launcher model deletes it. calls lives in this
// factory, so every model using it must be destroyed before the factory.
class RecordingControllers : public IWizardControllerFactory
{
public:
    IWizardController* buildWizardController(BaseWizardPageComponentAreas&, IBrondoDriver*) override
    {
        return new RecordingController(calls);
    }
    QStringList calls;
};

class FixedStatus : public IDeviceProfileStatusCalculator
{
public:
    // The status is fixed whatever the date, so the expected status in deviceEntries does not
    // depend on the record's age.
    DeviceProfileStatus getDeviceProfileStatus(QDateTime) override { return DEVICE_PROFILE_DUE; }
};

} // namespace

class tst_Launchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void displayLauncherStartsPerEdition_data();
    void displayLauncherStartsPerEdition();
    void editionSettings_data();
    void editionSettings();
    void printerLauncherStartsPrinterBranch();
    void windowTitles_data();
    void windowTitles();
    void deviceEntries_data();
    void deviceEntries();
    void entriesCompareTextsExactly();
    void namesLoseFileCharacters_data();
    void namesLoseFileCharacters();
};

void tst_Launchers::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
}

// Editions are given as raw enum values. Values 3, 5 and 6 start the plain display branch, and 8
// starts the one with a menu.
void tst_Launchers::displayLauncherStartsPerEdition_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("start");
    QTest::newRow("3") << 3 << QStringLiteral("display");
    QTest::newRow("5") << 5 << QStringLiteral("display");
    QTest::newRow("6") << 6 << QStringLiteral("display");
    QTest::newRow("8") << 8 << QStringLiteral("display with menu");
}

void tst_Launchers::displayLauncherStartsPerEdition()
{
    QFETCH(int, edition);
    QFETCH(QString, start);
    EditionUtilities utilities{SolutionEnum(edition)};
    NoProfiling profiling;
    DisplayBranchData display(BrondoSettings::getInstance(), &utilities);
    DeviceProfileRecordManager records;
    RecordingControllers controllers;
    {
        MonitorCalibrationLauncherModel model(nullptr, &controllers, display, BrondoSettings::getInstance(),
                                              records, utilities, profiling, profiling, nullptr, false);
        // Default areas are enough here, because the recording controller never touches them.
        QCOMPARE(model.startWizardBranch(BaseWizardPageComponentAreas()), true);
        QCOMPARE(controllers.calls, QStringList{start});
        // Starting copies the edition's support flag into the display data.
        QCOMPARE(display.deviceSupported, int(utilities.getDeviceSupported()));
        // A second start deletes the first controller before the next is built.
        model.startWizardBranch(BaseWizardPageComponentAreas());
        QCOMPARE(controllers.calls, QStringList({start, QStringLiteral("deleted"), start}));
    }
    // The model's destructor deleted its current controller, so "deleted" is the last entry.
    QCOMPARE(controllers.calls.last(), QStringLiteral("deleted"));
}

void tst_Launchers::editionSettings_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("storedGamma");
    QTest::addColumn<int>("gamma");
    QTest::addColumn<bool>("targetLuminosity");
    QTest::addColumn<bool>("ddc");
    // Edition 6 forces gamma 2.2 and no target luminance; edition 5 also turns every monitor's
    // automatic display control off; the others only settle the default gamma.
    QTest::newRow("6 forces") << 6 << QStringLiteral("Gamma_18") << int(GAMMA_22) << false << true;
    QTest::newRow("5 no DDC") << 5 << QStringLiteral("Gamma_18") << int(GAMMA_18) << false << false;
    QTest::newRow("3 keeps 1.8") << 3 << QStringLiteral("Gamma_18") << int(GAMMA_18) << true << true;
    QTest::newRow("3 settles sRGB to 2.2")
        << 3 << QStringLiteral("Gamma_sRGB") << int(GAMMA_22) << true << true;
}

void tst_Launchers::editionSettings()
{
    QFETCH(int, edition);
    QFETCH(QString, storedGamma);
    QFETCH(int, gamma);
    QFETCH(bool, targetLuminosity);
    QFETCH(bool, ddc);
    BrondoSettings* settings = BrondoSettings::getInstance();
    // The stored gamma is written under the key "Gamma" before the model applies the edition's
    // rules to it.
    QSettings().setValue(QStringLiteral("Gamma"), storedGamma);
    // Target luminosity is switched on first, so a false result shows that the edition turned it
    // off.
    settings->setTargetLuminosity(true);

    EditionUtilities utilities{SolutionEnum(edition)};
    NoProfiling profiling;
    DisplayBranchData display(settings, &utilities);
    MonitorInfo first;
    MonitorInfo second;
    // Both monitors are local objects. The display data is destroyed after them, so the list is
    // emptied at the end while they still exist.
    display.monitors = {&first, &second};
    DeviceProfileRecordManager records;
    RecordingControllers controllers;
    MonitorCalibrationLauncherModel model(nullptr, &controllers, display, settings, records, utilities,
                                          profiling, profiling, nullptr, false);
    // Applying the edition's settings changes gamma, target luminosity and each listed monitor's
    // DDC flag together.
    model.initApplicationSettings();
    QCOMPARE(int(settings->getGamma()), gamma);
    QCOMPARE(settings->isTargetLuminosityEnabled(), targetLuminosity);
    QCOMPARE(first.monitorDDCEnabled, ddc);
    QCOMPARE(second.monitorDDCEnabled, ddc);
    display.monitors.clear();
}

void tst_Launchers::printerLauncherStartsPrinterBranch()
{
    EditionUtilities utilities{TandrelStudio};
    NoProfiling profiling;
    PrinterBranchData printer;
    DeviceProfileRecordManager records;
    RecordingControllers controllers;
    PrinterCalibrationLauncherModel model(nullptr, &controllers, printer, BrondoSettings::getInstance(),
                                          records, utilities, profiling, profiling, nullptr);
    // The recording controller sees exactly one printer start, and the branch data handed out is
    // the printer data itself.
    model.startWizardBranch(BaseWizardPageComponentAreas());
    QCOMPARE(controllers.calls, QStringList{QStringLiteral("printer")});
    QCOMPARE(printer.deviceSupported, int(utilities.getDeviceSupported()));
    QCOMPARE(&model.getBranchData(), static_cast<BaseWizardBranchData*>(&printer));
    // Only a display branch data has displays to refresh.
    model.updateCalibrationMatrices();
}

// Editions 2 and 3 share one display title, 1 and 5 share another, and 6 has its own. The printer
// window's title is the same for every edition.
void tst_Launchers::windowTitles_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("display");
    QTest::newRow("2") << 2 << QStringLiteral("Profile My Display & Projector");
    QTest::newRow("3") << 3 << QStringLiteral("Profile My Display & Projector");
    QTest::newRow("6") << 6 << QStringLiteral("Dravik");
    QTest::newRow("1") << 1 << QStringLiteral("Profile My Display");
    QTest::newRow("5") << 5 << QStringLiteral("Profile My Display");
}

void tst_Launchers::windowTitles()
{
    QFETCH(int, edition);
    QFETCH(QString, display);
    EditionUtilities utilities{SolutionEnum(edition)};
    NoProfiling profiling;
    DisplayBranchData displayData(BrondoSettings::getInstance(), &utilities);
    PrinterBranchData printerData;
    DeviceProfileRecordManager records;
    RecordingControllers controllers;
    MonitorCalibrationLauncherModel displayModel(nullptr, &controllers, displayData,
                                                 BrondoSettings::getInstance(), records, utilities, profiling,
                                                 profiling, nullptr, false);
    // The title is already set when the view is constructed from its model, with no show needed.
    MonitorCalibrationLauncherView displayWindow(nullptr, utilities, BrondoSettings::getInstance(),
                                                 &displayModel);
    QCOMPARE(displayWindow.windowTitle(), display);
    PrinterCalibrationLauncherModel printerModel(nullptr, &controllers, printerData,
                                                 BrondoSettings::getInstance(), records, utilities, profiling,
                                                 profiling, nullptr);
    PrinterCalibrationLauncherView printerWindow(nullptr, utilities, BrondoSettings::getInstance(),
                                                 &printerModel);
    QCOMPARE(printerWindow.windowTitle(), QStringLiteral("Profile My Printer"));
}

void tst_Launchers::deviceEntries_data()
{
    // The first four columns are inputs to setMonitorData; the rest describe the entry it should
    // produce.
    QTest::addColumn<int>("recordType");
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<bool>("mainScreen");
    QTest::addColumn<bool>("projectorsEnabled");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<int>("status");

    // A main screen adds " (Primary Display)" to the monitor's name. A record type of -1 returns
    // false, leaves the status at 0 and sets the text "Profile Me". The projector rows are
    // disabled unless projectors are enabled.
    QTest::newRow("main screen with record")
        << 0 << 1 << true << false << true << QStringLiteral("Studio (Primary Display)") << true << 0
        << QString() << int(DEVICE_PROFILE_DUE);
    QTest::newRow("no record") << -1 << 1 << false << false << false << QStringLiteral("Studio") << true << 0
                               << QStringLiteral("Profile Me") << 0;
    QTest::newRow("projector monitor, projectors off")
        << 0 << 6 << false << false << true << QStringLiteral("Studio") << false << 2 << QString()
        << int(DEVICE_PROFILE_DUE);
    QTest::newRow("projector monitor, projectors on")
        << 0 << 6 << false << true << true << QStringLiteral("Studio") << true << 2 << QString()
        << int(DEVICE_PROFILE_DUE);
    QTest::newRow("projector record, projectors off")
        << 2 << 6 << false << false << false << QStringLiteral("Studio") << false << 0
        << QStringLiteral("Profile Me") << 0;
}

void tst_Launchers::deviceEntries()
{
    QFETCH(int, recordType);
    QFETCH(int, monitorType);
    QFETCH(bool, mainScreen);
    QFETCH(bool, projectorsEnabled);
    QFETCH(bool, result);
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(int, deviceType);
    QFETCH(QString, statusText);
    QFETCH(int, status);

    DeviceProfileRecord record;
    record.deviceType = DeviceType(recordType);
    record.monitorType = MonitorType(monitorType);
    // The record's creation date is 25 days in the past, but the fixed calculator ignores the
    // date.
    record.profileCreationDate = QDateTime::currentDateTime().addDays(-25);
    MonitorInfo monitor;
    monitor.monitorName = QStringLiteral("Studio");
    monitor.isMainScreen = mainScreen;
    FixedStatus calculator;
    DeviceViewInfo entry;
    QCOMPARE(entry.setMonitorData(record, &monitor, &calculator, projectorsEnabled), result);
    QCOMPARE(entry.name, name);
    QCOMPARE(entry.enabled, enabled);
    QCOMPARE(int(entry.deviceType), deviceType);
    QCOMPARE(entry.statusText, statusText);
    QCOMPARE(int(entry.status), status);
}

void tst_Launchers::entriesCompareTextsExactly()
{
    // Equality compares names case-sensitively, so "Studio" and "studio" differ even though every
    // other field is the same.
    const DeviceViewInfo a(DEVICE_TYPE_DISPLAY, QStringLiteral("Studio"), true, DEVICE_PROFILE_CURRENT,
                           QString());
    const DeviceViewInfo b(DEVICE_TYPE_DISPLAY, QStringLiteral("studio"), true, DEVICE_PROFILE_CURRENT,
                           QString());
    QVERIFY(a != b);
    QVERIFY(a == DeviceViewInfo(a));
    const DeviceViewInfo empty;
    // A default entry has device type -1 and is disabled.
    QCOMPARE(int(empty.deviceType), -1);
    QVERIFY(!empty.enabled);
    // Entries and lists travel through queued signals and variants.
    const QVariant list = QVariant::fromValue(QList<DeviceViewInfo>{a, b});
    QCOMPARE(list.value<QList<DeviceViewInfo>>().value(1), b);
    // The list type must be registered under its spelled name for queued signals to find it.
    QVERIFY(QMetaType::fromName("QList<DeviceViewInfo>").isValid());
}

void tst_Launchers::namesLoseFileCharacters_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("clean");
    // Example: the quotes and colon are removed, the outer blanks are trimmed, and the inner space
    // stays, so "  \"Studio: Pro\" " becomes "Studio Pro".
    QTest::newRow("colon, quotes and outer blanks")
        << QStringLiteral("  \"Studio: Pro\" ") << QStringLiteral("Studio Pro");
    QTest::newRow("every listed character")
        << QStringLiteral("a/b\"c*d?e<f>g|h:i;j") << QStringLiteral("abcdefghij");
    // A backslash is not among the removed characters, so it passes through unchanged.
    QTest::newRow("backslash stays") << QStringLiteral("Left\\Right") << QStringLiteral("Left\\Right");
}

void tst_Launchers::namesLoseFileCharacters()
{
    QFETCH(QString, raw);
    QFETCH(QString, clean);
    QCOMPARE(MonitorListModel::removeInvalidCharactersAndTrim(raw), clean);
}

QTEST_MAIN(tst_Launchers)
#include "tst_Launchers.moc"
