// The advanced display settings page as the user meets it, in the display branch's tree in the main
// window: when it is in the walk, what the two boxes start from, and how each choice reaches the run's
// target and the display's ambient-light monitoring setting.
#include "BaseWizardPageModel.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationAdvancedSettingsPageModel.h"
#include "DisplayCalibrationAdvancedSettingsPageView.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"
#include "WrapCheckBox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

const QString AdvancedPage = QStringLiteral("DisplayCalibrationAdvancedSettingsPage");
const QString SettingsPage = QStringLiteral("SettingsStandIn");
const QString NextPage = QStringLiteral("InstrumentStandIn");

} // namespace

// Each test gets a fresh display name, record manager and branch from init, and builds its own
// tree through build or showPage.
class tst_DisplayCalibrationAdvancedSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void inTheWalk_data();
    void inTheWalk();
    void withoutStoredRecordAmbientIsOn();
    void startsFromTheStoredRecord();
    void choicesReachTheRun_data();
    void choicesReachTheRun();
    void reCheckingWritesBackTheModeReadAtShowing();
    void laterShowingsKeepTheUsersChoices();

private:
    void build();
    void showPage();
    void click(QCheckBox* box);
    // Reads the monitoring mode the record manager holds for this test's display, so checks see
    // what the page wrote and not only what the boxes show.
    AmbientMonitoringMode storedMode() { return mRecords->getAmbientMonitoringMode(mDisplay); }

    QString mDisplay;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<DeviceProfileRecordManager> mRecords;
    std::unique_ptr<WizardTestDriver> mWizard;
    DisplayCalibrationAdvancedSettingsPageModel* mModel = nullptr;
    DisplayCalibrationAdvancedSettingsPageView* mView = nullptr;
};

void tst_DisplayCalibrationAdvancedSettingsPage::init()
{
    // A display of its own for every test: nothing stored by an earlier run is seen.
    mDisplay = QStringLiteral("Lab LCD %1").arg(QUuid::createUuid().toString(QUuid::Id128));
    // A fresh record manager per test; nothing is stored for the new display until a test writes
    // it.
    mRecords = std::make_unique<DeviceProfileRecordManager>();
    // The branch is built without a settings object, only with the utilities singleton.
    mBranch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    mBranch->deviceName = mDisplay;
    mBranch->selected = true;
    // The advanced target is the default for every test; inTheWalk overrides it per row before the
    // tree is built.
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    QVERIFY(mBranch->advancedCalibration());
}

// The wizard driver is reset first because mModel and mView point into the tree it runs. The
// branch and record manager, which the page model was built on, are released after it.
void tst_DisplayCalibrationAdvancedSettingsPage::cleanup()
{
    mWizard.reset();
    mModel = nullptr;
    mView = nullptr;
    mBranch.reset();
    mRecords.reset();
}

void tst_DisplayCalibrationAdvancedSettingsPage::build()
{
    mWizard = std::make_unique<WizardTestDriver>();
    BaseWizardPageComponentAreas& areas = mWizard->areas();
    WizardPageLauncher* root = makeBranchRoot(areas, *mBranch);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Settings"), SettingsPage).node);
    // The common model is handed to the node with keepWithPage, so it stays with the page node
    // rather than being owned by the test.
    auto* common = new BaseWizardPageModel(*mBranch);
    mModel = new DisplayCalibrationAdvancedSettingsPageModel(common, *mBranch, nullptr,
                                                             Utilities::getInstance(), *mRecords, nullptr);
    mView = new DisplayCalibrationAdvancedSettingsPageView(mModel, areas);
    mView->setObjectName(AdvancedPage);
    auto* node = new WizardPageLauncher(mModel, mView, *mBranch);
    node->keepWithPage(common);
    root->addChildAfter(node);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Calibrate Tandrel"), NextPage).node);
    mWizard->start(root, *mBranch);
    QCOMPARE(mWizard->pageName(), SettingsPage);
}

// Builds the tree and moves one page forward, failing the test unless the advanced page itself is
// the one shown.
void tst_DisplayCalibrationAdvancedSettingsPage::showPage()
{
    build();
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), AdvancedPage);
}

// A WrapCheckBox takes its clicks on its inner button, so the click goes there when that button
// exists; otherwise it lands in the box's centre, for example (10, 8) for a 20 by 16 box.
void tst_DisplayCalibrationAdvancedSettingsPage::click(QCheckBox* box)
{
    auto* wrap = qobject_cast<WrapCheckBox*>(box);
    QWidget* target = wrap && wrap->innerButton ? static_cast<QWidget*>(wrap->innerButton) : box;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
}

void tst_DisplayCalibrationAdvancedSettingsPage::inTheWalk_data()
{
    QTest::addColumn<bool>("settingsPages");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<bool>("shown");

    const QString advanced = QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED);
    const QString easy = QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT);
    QTest::newRow("advanced display") << true << advanced << int(MONITOR_TYPE_LCD) << true;
    QTest::newRow("easy target") << true << easy << int(MONITOR_TYPE_LCD) << false;
    QTest::newRow("targets from a matched profile") << false << advanced << int(MONITOR_TYPE_LCD) << false;
    QTest::newRow("projector") << true << advanced << int(MONITOR_TYPE_PROJECTOR) << false;
    QTest::newRow("OEM laptop") << true << advanced << int(MONITOR_TYPE_LAPTOP_PELLAN) << false;
    QTest::newRow("OEM display without its driver")
        << true << advanced << int(MONITOR_TYPE_LCD_PELLAN) << true;
}

void tst_DisplayCalibrationAdvancedSettingsPage::inTheWalk()
{
    QFETCH(bool, settingsPages);
    QFETCH(QString, preset);
    QFETCH(int, monitorType);
    QFETCH(bool, shown);
    mBranch->showSettingsPages = settingsPages;
    mBranch->setDisplayPreset(preset);
    mBranch->monitorType = MonitorType(monitorType);
    build();
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), shown ? AdvancedPage : NextPage);
    // The help and side-panel checks apply only when the page was actually shown.
    if (!shown)
        return;
    QCOMPARE(mView->helpPage(), QStringLiteral("Advanced_Options.htm"));
    QVERIFY(mWizard->sidePanelTitles().contains(QStringLiteral("Advanced Options")));
    // Back leaves it for the page before; Next for the page after.
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), SettingsPage);
}

// The branch is set opposite to what the page should produce, so the checks prove that showing the
// page with no stored record turns the ambient box on, clears flare correction and resets
// recalibrateRequested.
void tst_DisplayCalibrationAdvancedSettingsPage::withoutStoredRecordAmbientIsOn()
{
    mBranch->setPrintSimulation(false);
    mBranch->setFlareCorrection(true);
    mBranch->recalibrateRequested = true;
    showPage();
    QVERIFY(mView->form().cbAmbientLight->isChecked());
    QVERIFY(!mView->form().cbFlareCorrect->isChecked());
    QVERIFY(mBranch->printSimulation());
    QVERIFY(!mBranch->doFlareCorrection());
    QVERIFY(!mBranch->recalibrateRequested);
}

// The record is written from a second branch that carries the same display name and the advanced
// target, before the page is shown, so the page's first showing finds it.
void tst_DisplayCalibrationAdvancedSettingsPage::startsFromTheStoredRecord()
{
    // The last run of this display measured flare and did not optimise for the room light.
    DisplayBranchData earlier(nullptr, Utilities::getInstance());
    earlier.deviceName = mDisplay;
    earlier.getDisplayPresetList();
    earlier.setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    earlier.setFlareCorrection(true);
    earlier.setPrintSimulation(false);
    mRecords->updateDisplayProfileRecord(earlier);

    showPage();
    // The stored printSimulation false comes back as an unchecked ambient box, and the stored
    // flare correction as a checked flare box; both also reach the run's branch.
    QCOMPARE(mModel->storedRecord().deviceType, DEVICE_TYPE_DISPLAY);
    QVERIFY(!mView->form().cbAmbientLight->isChecked());
    QVERIFY(mView->form().cbFlareCorrect->isChecked());
    QVERIFY(!mBranch->printSimulation());
    QVERIFY(mBranch->doFlareCorrection());
}

// Only the row with both boxes off turns monitoring off; when either box stays checked, the mode
// stored before the page was shown is kept.
void tst_DisplayCalibrationAdvancedSettingsPage::choicesReachTheRun_data()
{
    QTest::addColumn<bool>("ambient");
    QTest::addColumn<bool>("flare");
    QTest::addColumn<int>("monitoring");

    // The display's monitoring mode as stored before the page was shown: notify.
    QTest::newRow("both") << true << true << int(AMBIENT_MONITORING_NOTIFY);
    QTest::newRow("ambient only") << true << false << int(AMBIENT_MONITORING_NOTIFY);
    QTest::newRow("flare only") << false << true << int(AMBIENT_MONITORING_NOTIFY);
    QTest::newRow("neither") << false << false << int(AMBIENT_MONITORING_OFF);
}

// From the starting state (ambient on, flare off), only the boxes that differ from the row are
// clicked, and each click should emit one recalculation signal. "both" needs 1 click, "ambient
// only" 0, "flare only" 2 and "neither" 1.
void tst_DisplayCalibrationAdvancedSettingsPage::choicesReachTheRun()
{
    QFETCH(bool, ambient);
    QFETCH(bool, flare);
    QFETCH(int, monitoring);
    // The monitoring mode is stored before the page is shown, so the page reads notify at showing
    // time.
    mRecords->setAmbientMonitoringMode(mDisplay, AMBIENT_MONITORING_NOTIFY);
    showPage();
    const Ui_DisplayCalibrationAdvancedSettingsPage& form = mView->form();
    // The spy is attached after the page is shown, so recalculations caused by the showing itself
    // are not counted.
    QSignalSpy recalculations(mModel, &DisplayCalibrationAdvancedSettingsPageModel::sgRecalculatePageNumbers);
    int changes = 0;
    if (form.cbAmbientLight->isChecked() != ambient) {
        click(form.cbAmbientLight);
        ++changes;
    }
    if (form.cbFlareCorrect->isChecked() != flare) {
        click(form.cbFlareCorrect);
        ++changes;
    }
    QCOMPARE(form.cbAmbientLight->isChecked(), ambient);
    QCOMPARE(form.cbFlareCorrect->isChecked(), flare);
    // Each change reaches the run's target at once and asks for new step numbers.
    QCOMPARE(mBranch->printSimulation(), ambient);
    QCOMPARE(mBranch->doFlareCorrection(), flare);
    QCOMPARE(recalculations.count(), changes);
    QCOMPARE(int(storedMode()), monitoring);

    // Leaving forward must not change what the clicks already wrote, either on the branch or in
    // the stored monitoring mode.
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), NextPage);
    QCOMPARE(mBranch->printSimulation(), ambient);
    QCOMPARE(mBranch->doFlareCorrection(), flare);
    QCOMPARE(int(storedMode()), monitoring);
}

// Unchecking ambient with flare off turns monitoring off, then checking flare writes back the
// notify mode read when the page was shown, not a fixed value.
void tst_DisplayCalibrationAdvancedSettingsPage::reCheckingWritesBackTheModeReadAtShowing()
{
    mRecords->setAmbientMonitoringMode(mDisplay, AMBIENT_MONITORING_NOTIFY);
    showPage();
    const Ui_DisplayCalibrationAdvancedSettingsPage& form = mView->form();
    QVERIFY(form.cbAmbientLight->isChecked());
    QVERIFY(!form.cbFlareCorrect->isChecked());
    click(form.cbAmbientLight);
    QCOMPARE(storedMode(), AMBIENT_MONITORING_OFF);
    click(form.cbFlareCorrect);
    QCOMPARE(storedMode(), AMBIENT_MONITORING_NOTIFY);
    QVERIFY(mBranch->doFlareCorrection());
    QVERIFY(!mBranch->printSimulation());
}

// Flips both boxes from the starting state, leaves forward and comes back, checking that the
// second showing does not reload the stored record.
void tst_DisplayCalibrationAdvancedSettingsPage::laterShowingsKeepTheUsersChoices()
{
    showPage();
    const Ui_DisplayCalibrationAdvancedSettingsPage& form = mView->form();
    click(form.cbFlareCorrect);
    click(form.cbAmbientLight);
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), AdvancedPage);
    // The stored record is read once per tree: the second showing keeps what the user chose.
    QVERIFY(form.cbFlareCorrect->isChecked());
    QVERIFY(!form.cbAmbientLight->isChecked());
    QVERIFY(mBranch->doFlareCorrection());
    QVERIFY(!mBranch->printSimulation());
}

// A QApplication is needed because the page has widgets. The organisation and application names
// are set before the tests run, so every default-constructed QSettings in the run resolves to the
// same store.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_DisplayCalibrationAdvancedSettingsPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplayCalibrationAdvancedSettingsPage.moc"
