// The display settings page as the user meets it: a display branch root, a page before it, the settings
// page, a stand-in of the advanced page (shown only for the Advanced target, as the branch data says)
// and a page after it, run by the wizard driver in the main window's regions, with the virtual lab's
// display as the display being calibrated.

#include "DisplayTestSupport.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationSettingsPage.h"
#include "DisplayCalibrationSettingsPageModel.h"
#include "DisplayCalibrationSettingsPageView.h"
#include "DisplayPreset.h"
#include "MeasurementLogger.h"
#include "ProfileFileUtility.h"
#include "ProfileMonitorSDKWrapper.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardHostWindow.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"
#include "WrapRadioButton.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Cancel in a refusal box asks the application to quit; the test only counts the requests. The display
// checks the view asks for are noted.
class QuitCountingModel : public DisplayCalibrationSettingsPageModel
{
public:
    using DisplayCalibrationSettingsPageModel::DisplayCalibrationSettingsPageModel;
    // Counts calls to quitApplication, which the override below turns into a counter so Cancel in
    // a refusal box does not end the test process.
    int quitRequests = 0;
    QList<QSize> resolutions;
    QList<int> depths;

    // Each shown resolution is recorded before the call is passed on, so the base class still runs
    // its check and may open its refusal box.
    void onShownResolution(int width, int height) override
    {
        resolutions.append(QSize(width, height));
        DisplayCalibrationSettingsPageModel::onShownResolution(width, height);
    }
    // Records each colour depth the view reports, then hands it to the base class unchanged.
    void onShownColorDepth(int bitsPerPixel) override
    {
        depths.append(bitsPerPixel);
        DisplayCalibrationSettingsPageModel::onShownColorDepth(bitsPerPixel);
    }

protected:
    void quitApplication() override { ++quitRequests; }
};

// Stands where the advanced settings page stands: shown only while the target is the Advanced one.
class AdvancedStandInModel : public TestPageModel
{
public:
    explicit AdvancedStandInModel(DisplayBranchData& data) : TestPageModel(data), mData(data) {}
    // The action is ignored and advancedCalibration is read at every call, so choosing a preset on
    // the settings page decides whether Next lands here.
    bool shouldShowPage(PageAction) override { return mData.advancedCalibration(); }

private:
    DisplayBranchData& mData;
};

// What answerBox saw of the message box; shown stays false and the other fields stay at their
// defaults when no box opened.
struct BoxSeen
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hasCancel = false;
};

// Which display-kind button a displayKindsAndTargets row clicks, with NoClick leaving the page's
// choice alone. The test only compares against these names, and the rows' monitorType column uses
// the same numbers.
enum Kind
{
    NoClick = 0,
    ClickLcd = 1,
    ClickLaptop = 3,
    ClickProjector = 6
};

} // namespace

// Each test starts from cleared settings, a fresh virtual lab and a branch on the lab's first
// listed display, and builds its tree through buildTree or startAtSettings.
class tst_DisplayCalibrationSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    // The names are set once so that every default-constructed QSettings in the tests, including
    // the clear in init, uses the same store.
    void initTestCase();
    void init();
    void cleanup();

    void firstShowingWithoutRecord();
    void displayKindsAndTargets_data();
    void displayKindsAndTargets();
    void storedRecordGivesTheTarget();
    void firstWhitePointEntryCanBeTheDefault_data();
    void firstWhitePointEntryCanBeTheDefault();
    void backKeepsTheChoicesAndDoesNotReload();
    void unknownMonitorTypeChangesNothing();
    void storedUnknownMonitorTypeKeepsThePageUsable();
    void refusals_data();
    void refusals();
    void showingChecksTheCalibratedScreen();
    void replacedTreeWritesNothing();
    void profileNameFromAnUncleanDisplayName();
    void presetListSeparatesTheVideoTargets();

private:
    void buildTree(IUtilities* utilities = Utilities::getInstance());
    void startAtSettings();
    DisplayCalibrationSettingsPageView* view() const { return mPage.view; }
    void click(QAbstractButton* button);
    void choosePreset(const QString& key);
    // Runs action while a message box may open; the box is answered with answer and described.
    BoxSeen answerBox(const std::function<void()>& action, QMessageBox::StandardButton answer);
    void storeRecord(const std::function<void(DisplayBranchData&)>& fill);

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<DeviceProfileRecordManager> mRecords;
    std::unique_ptr<EditionUtilities> mEdition;
    std::unique_ptr<DisplayBranchData> mData;
    std::unique_ptr<WizardTestDriver> mDriver;
    QList<MonitorInfo*> mListed;
    MonitorInfo mSecondDisplay;
    DisplayCalibrationSettingsPage mPage;
    QuitCountingModel* mModel = nullptr;
    MainLog mLog;
};

void tst_DisplayCalibrationSettingsPage::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    WizardHostWindow::applyLook();
}

void tst_DisplayCalibrationSettingsPage::init()
{
    // Clears the settings store so records written by an earlier test are not found;
    // profileNameFromAnUncleanDisplayName shows records live in this store.
    QSettings().clear();
    mLab = std::make_unique<VirtualLab>(LabDescription::defaults());
    mRecords = std::make_unique<DeviceProfileRecordManager>();
    // The displays as the selection page lists them: the lab's display, the first one chosen.
    ProfileMonitorSDKWrapper lister(
        mRecords.get(), Utilities::getInstance(),
        MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")));
    mListed = lister.getDisplayListInfo();
    // At least one display must be listed, since mListed.first() is used as the calibrated
    // display.
    QVERIFY(!mListed.isEmpty());
    mData = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    // The branch's monitor list shares the MonitorInfo pointers held in mListed; only mListed is
    // deleted in cleanup.
    mData->monitors = mListed;
    mData->setMonitorIndex(0);
    mData->deviceName = mListed.first()->monitorDisplayName;
    mData->selected = true;
    mData->firstBranch = true;
    mData->lastBranch = true;
    // The log is marked at the start of each test, and later count checks expect exact numbers for
    // the current test.
    mLog.mark();
}

// The driver and page go first because the page's model was built on the branch and record
// manager. The branch is released before qDeleteAll deletes the MonitorInfo objects that its
// monitor list also points at.
void tst_DisplayCalibrationSettingsPage::cleanup()
{
    mDriver.reset();
    mPage = DisplayCalibrationSettingsPage();
    mModel = nullptr;
    mData.reset();
    mEdition.reset();
    qDeleteAll(mListed);
    mListed.clear();
    mRecords.reset();
    mLab.reset();
}

void tst_DisplayCalibrationSettingsPage::buildTree(IUtilities* utilities)
{
    mDriver = std::make_unique<WizardTestDriver>();
    BaseWizardPageComponentAreas& areas = mDriver->areas();
    mData->branchName = QStringLiteral("Profile My Display");
    WizardPageLauncher* root = makeBranchRoot(areas, *mData);
    root->addChildAfter(
        makeTestPage(areas, *mData, QStringLiteral("Select Display"), QStringLiteral("BeforeSettings")).node);
    auto* parentModel = new BaseWizardPageModel(*mData);
    mModel = new QuitCountingModel(parentModel, *mData, nullptr, utilities, *mRecords, nullptr);
    // build() returns both the node and the view, which the test reaches later through view().
    mPage = DisplayCalibrationSettingsPage::build(areas, *mData, parentModel, mModel);
    root->addChildAfter(mPage.node);

    auto* advancedModel = new AdvancedStandInModel(*mData);
    auto* advancedView = new TestPageView(areas, QStringLiteral("Advanced Settings"), mData->branchName);
    advancedView->setObjectName(QStringLiteral("AdvancedStandIn"));
    root->addChildAfter(new WizardPageLauncher(new BaseWizardPagePresenter(advancedModel, advancedView),
                                               advancedModel, advancedView, *mData));
    root->addChildAfter(
        makeTestPage(areas, *mData, QStringLiteral("Place Instrument"), QStringLiteral("AfterSettings"))
            .node);
    // Starting shows BeforeSettings, so each test reaches the settings page with one Next, which
    // is what startAtSettings checks.
    mDriver->start(root, *mData, DisplayBranch);
}

void tst_DisplayCalibrationSettingsPage::startAtSettings()
{
    buildTree();
    QCOMPARE(mDriver->pageName(), QStringLiteral("BeforeSettings"));
    QVERIFY(mDriver->next());
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayCalibrationSettingsPage"));
}

// The button must be visible and enabled, so a click on a hidden or disabled control fails the
// test instead of being sent anyway.
void tst_DisplayCalibrationSettingsPage::click(QAbstractButton* button)
{
    QVERIFY(button->isVisible() && button->isEnabled());
    // A wrapping radio button takes its clicks on the dot and the text inside it.
    if (auto* wrapping = qobject_cast<WrapRadioButton*>(button))
        button = wrapping->innerButton;
    // The click lands 6 pixels from the left, where a radio button draws its dot, at half the
    // height, for example (6, 10) on a 20-pixel-high button. settle lets queued updates finish
    // before the next check.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    WizardTestDriver::settle();
}

// Finds the entry by its stored key, not its text, and fails on -1, so a missing preset cannot
// silently select nothing.
void tst_DisplayCalibrationSettingsPage::choosePreset(const QString& key)
{
    QComboBox* list = view()->form()._cbxDisplaySetting;
    const int index = list->findData(key);
    QVERIFY(index >= 0);
    // What choosing an entry in the open list does.
    list->setCurrentIndex(index);
    WizardTestDriver::settle();
}

// A message box opened inside the action blocks in its own event loop, so a 10 ms timer polls the
// active modal widget from within that loop. The timer describes the box, then clicks the wanted
// answer or ends the box with Ok when no such button exists.
BoxSeen tst_DisplayCalibrationSettingsPage::answerBox(const std::function<void()>& action,
                                                      QMessageBox::StandardButton answer)
{
    BoxSeen seen;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.hasCancel = box->button(QMessageBox::Cancel) != nullptr;
        QAbstractButton* button = box->button(answer);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            box->done(QMessageBox::Ok);
    });
    poll.start();
    action();
    // The timer is stopped once the action returns, whether or not a box appeared; seen and poll
    // live on this frame until the return, which the lambda's reference captures rely on.
    poll.stop();
    WizardTestDriver::settle();
    return seen;
}

// Writes a record through a separate branch that carries the same display name, with the preset
// list loaded first so that fill can choose a preset. It must be called before the page is shown
// to be read at the first showing.
void tst_DisplayCalibrationSettingsPage::storeRecord(const std::function<void(DisplayBranchData&)>& fill)
{
    DisplayBranchData stored(nullptr, Utilities::getInstance());
    stored.deviceName = mData->deviceName;
    stored.getDisplayPresetList();
    fill(stored);
    mRecords->updateDisplayProfileRecord(stored);
}

void tst_DisplayCalibrationSettingsPage::firstShowingWithoutRecord()
{
    startAtSettings();
    const Ui_DisplayCalibrationSettingsPage& form = view()->form();
    // A display never profiled: an LCD monitor on the Easy target.
    QCOMPARE(mData->monitorType, MONITOR_TYPE_LCD);
    QVERIFY(form.rbLcd->isChecked());
    QCOMPARE(mData->displayPresetName(), QStringLiteral("DEFAULT"));
    // The list holds exactly two targets in this edition: Easy first and Advanced second.
    QCOMPARE(form._cbxDisplaySetting->count(), 2);
    QCOMPARE(form._cbxDisplaySetting->currentText(), QStringLiteral("Easy"));
    QCOMPARE(form._cbxDisplaySetting->itemText(1), QStringLiteral("Advanced"));
    // The Easy target shows no option groups; the display kinds of this edition include the projector.
    QVERIFY(form.advancedProperties->isVisible());
    QVERIFY(!form.customWidget->isVisible());
    QVERIFY(form.rbProjector->isVisible() && form.lblProjector->isVisible());
    QVERIFY(!form.rdPellan->isVisible() && !form.lblPellan->isVisible());
    // Both level lists have 8 entries, and the ambient list starts at 120 for a display never
    // profiled.
    QCOMPARE(form.cbAmbientLevels->currentText(), QStringLiteral("120"));
    QCOMPARE(form.cbAmbientLevels->count(), 8);
    QCOMPARE(form._cbxLuminance->count(), 8);
    // The frame shows the page's title, step and device, and the help for the settings.
    QCOMPARE(view()->helpPage(), QStringLiteral("Profile_ChooseSettings.htm"));
    QVERIFY(mDriver->sidePanelTitles().contains(QStringLiteral("Verify Display Type")));
    // The profile file name is already built at this first showing, from the display name, the
    // target and its white point.
    QVERIFY(mData->profileFileName.startsWith(mData->deviceName + QStringLiteral("_Easy_D65_")));
}

// whitePoint is held as an int and compared through int(), and luminance is -1.0 in the two
// projector-run rows, which expect native luminance. nextPage names the page Next should reach:
// AdvancedStandIn exactly when the advanced target is chosen.
void tst_DisplayCalibrationSettingsPage::displayKindsAndTargets_data()
{
    QTest::addColumn<bool>("projectorRun");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<double>("luminance");
    QTest::addColumn<bool>("native");
    QTest::addColumn<bool>("printSimulation");
    QTest::addColumn<bool>("preCal");
    QTest::addColumn<QString>("nameMiddle");
    QTest::addColumn<QString>("nextPage");

    // Easy: the next page after the settings is the one after the advanced page.
    QTest::newRow("lcd, easy") << false << int(NoClick) << false << 1 << 4 << 120.0 << false << true << false
                               << "_Easy_D65_"
                               << "AfterSettings";
    QTest::newRow("lcd clicked, easy")
        << false << int(ClickLcd) << false << 1 << 4 << 120.0 << false << true << false << "_Easy_D65_"
        << "AfterSettings";
    QTest::newRow("laptop, easy") << false << int(ClickLaptop) << false << 3 << 4 << 100.0 << false << true
                                  << false << "_Easy_D65_"
                                  << "AfterSettings";
    // A projector chosen on the page keeps the targets the list was built with for a display.
    QTest::newRow("projector clicked, easy")
        << false << int(ClickProjector) << false << 6 << 4 << 120.0 << false << true << false << "_Easy_D65_"
        << "AfterSettings";
    // Advanced: the advanced page follows, with pre-adjustment on for a display.
    QTest::newRow("lcd, advanced") << false << int(ClickLcd) << true << 1 << 4 << 120.0 << false << false
                                   << true << "_D65_"
                                   << "AdvancedStandIn";
    QTest::newRow("laptop, advanced")
        << false << int(ClickLaptop) << true << 3 << 4 << 100.0 << false << false << true << "_D65_"
        << "AdvancedStandIn";
    QTest::newRow("projector clicked, advanced")
        << false << int(ClickProjector) << true << 6 << 1 << 120.0 << false << false << false << "_Native_"
        << "AdvancedStandIn";
    // A projector run (the photo menu's projector choice): the list is built for a projector.
    QTest::newRow("projector run, easy")
        << true << int(NoClick) << false << 6 << 1 << -1.0 << true << false << false << "_Easy_Native_"
        << "AfterSettings";
    QTest::newRow("projector run, advanced")
        << true << int(NoClick) << true << 6 << 1 << -1.0 << true << false << false << "_Native_"
        << "AdvancedStandIn";
}

void tst_DisplayCalibrationSettingsPage::displayKindsAndTargets()
{
    QFETCH(bool, projectorRun);
    QFETCH(int, kind);
    QFETCH(bool, advanced);
    QFETCH(int, monitorType);
    QFETCH(int, whitePoint);
    QFETCH(double, luminance);
    QFETCH(bool, native);
    QFETCH(bool, printSimulation);
    QFETCH(bool, preCal);
    QFETCH(QString, nameMiddle);
    QFETCH(QString, nextPage);

    // For a projector run the type is set before the page is shown, so the target list is built
    // for a projector from the start and its button is already checked.
    if (projectorRun)
        mData->monitorType = MONITOR_TYPE_PROJECTOR;
    startAtSettings();
    const Ui_DisplayCalibrationSettingsPage& form = view()->form();
    if (projectorRun)
        QVERIFY(form.rbProjector->isChecked());

    // The spy is attached after the showing, so only recalculations caused by the preset choice or
    // the click are seen.
    QSignalSpy recalculations(mModel, SIGNAL(sgRecalculatePageNumbers()));
    // The preset is chosen before the kind is clicked, so the click applies the display kind on
    // top of the chosen target.
    if (advanced)
        choosePreset(QStringLiteral("ADVANCED"));
    if (kind == ClickLcd)
        click(form.rbLcd);
    else if (kind == ClickLaptop)
        click(form.rbLaptop);
    else if (kind == ClickProjector)
        click(form.rbProjector);
    if (advanced || kind != NoClick)
        QVERIFY(!recalculations.isEmpty());

    // The option groups follow the target and the display kind.
    QCOMPARE(form.customWidget->isVisible(), advanced);
    // The display and projector option groups split by kind inside the advanced target, and the
    // luminance group stays hidden for both targets here.
    QCOMPARE(form.displaySettingsWidget->isVisible(), advanced && monitorType != MONITOR_TYPE_PROJECTOR);
    QCOMPARE(form.projectorSettingsWidget->isVisible(), advanced && monitorType == MONITOR_TYPE_PROJECTOR);
    QVERIFY(!form._luminanceWidget->isVisible());
    QCOMPARE(form.rbCurrentLight->isEnabled(), monitorType != MONITOR_TYPE_PROJECTOR);
    QCOMPARE(view()->helpPage(), monitorType == MONITOR_TYPE_PROJECTOR
                                     ? QStringLiteral("Projector_ChooseSettings.htm")
                                     : QStringLiteral("Profile_ChooseSettings.htm"));

    QVERIFY(mDriver->next());
    QCOMPARE(mDriver->pageName(), nextPage);

    QCOMPARE(int(mData->monitorType), monitorType);
    QCOMPARE(mData->displayPresetName(), advanced ? QStringLiteral("ADVANCED") : QStringLiteral("DEFAULT"));
    QCOMPARE(mData->advancedCalibration(), advanced);
    QCOMPARE(int(mData->whitePoint()), whitePoint);
    QCOMPARE(mData->targetLuminance(), luminance);
    QCOMPARE(mData->isNativeLuminance(), native);
    // Every row expects a luminance set by hand and flare correction off after leaving forward.
    QVERIFY(mData->manualLuminance());
    QCOMPARE(mData->printSimulation(), printSimulation);
    QCOMPARE(mData->doPreCal(), preCal);
    QVERIFY(!mData->doFlareCorrection());
    QVERIFY2(mData->profileFileName.startsWith(mData->deviceName + nameMiddle),
             qPrintable(mData->profileFileName));
    QVERIFY(mData->profileFileName.endsWith(QStringLiteral(".icc")));
    // The profile path is the base path with the file name appended directly.
    QCOMPARE(mData->profilePath, ProfileFileUtility::getProfileBasePath() + mData->profileFileName);
    // Back from the next page shows the choices as they were left.
    QVERIFY(mDriver->back());
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayCalibrationSettingsPage"));
    QCOMPARE(form._cbxDisplaySetting->currentData().toString(), mData->displayPresetName());
    QCOMPARE(int(mData->monitorType), monitorType);
}

// The record holds a laptop, the advanced target, D55, a fixed luminance of 90 and flare
// correction, and the first showing must present all of them.
void tst_DisplayCalibrationSettingsPage::storedRecordGivesTheTarget()
{
    storeRecord([](DisplayBranchData& stored) {
        stored.monitorType = MONITOR_TYPE_LAPTOP;
        stored.setDisplayPreset(QStringLiteral("ADVANCED"));
        stored.setWhitePoint(WHITE_POINT_D55);
        stored.setTargetLuminance(90.0);
        stored.setAmbientLuminanceMode(AMBIENT_MODE_FIXED_LUMINANCE);
        stored.setFlareCorrection(true);
        stored.setPrintSimulation(true);
    });
    startAtSettings();
    const Ui_DisplayCalibrationSettingsPage& form = view()->form();
    QCOMPARE(mData->monitorType, MONITOR_TYPE_LAPTOP);
    QVERIFY(form.rbLaptop->isChecked());
    QCOMPARE(form._cbxDisplaySetting->currentData().toString(), QStringLiteral("ADVANCED"));
    QCOMPARE(form.cbWhitePoint->currentText(), QStringLiteral("D55"));
    QCOMPARE(form.cbAmbientLevels->currentText(), QStringLiteral("90"));
    QVERIFY(form.rbTargetLight->isChecked());
    QVERIFY(form.cbAmbientLevels->isEnabled());
    QVERIFY(form.displaySettingsWidget->isVisible());
    QVERIFY(mData->doFlareCorrection());

    // The user lets the room light decide: the level list is no longer used.
    click(form.rbCurrentLight);
    QVERIFY(!form.cbAmbientLevels->isEnabled());
    QVERIFY(mDriver->next());
    QCOMPARE(mDriver->pageName(), QStringLiteral("AdvancedStandIn"));
    // After the user's switch, leaving forward stores the ambient-light mode, drops the manual
    // luminance and turns pre-adjustment on, while the stored white point survives into the file
    // name.
    QCOMPARE(mData->ambientLuminanceMode(), AMBIENT_MODE_FROM_AMBIENT_LIGHT);
    QVERIFY(!mData->manualLuminance());
    QVERIFY(mData->doPreCal());
    QCOMPARE(mData->whitePoint(), WHITE_POINT_D55);
    QVERIFY(mData->profileFileName.startsWith(mData->deviceName + QStringLiteral("_D55_")));
}

// The D50 row stores the list's first entry, index 0, so the check covers the first entry being
// chosen by the record.
void tst_DisplayCalibrationSettingsPage::firstWhitePointEntryCanBeTheDefault_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("D50, the first entry") << int(WHITE_POINT_D50) << "D50";
    QTest::newRow("D55") << int(WHITE_POINT_D55) << "D55";
    QTest::newRow("native") << int(WHITE_POINT_NATIVE) << "Native";
}

void tst_DisplayCalibrationSettingsPage::firstWhitePointEntryCanBeTheDefault()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    // The stored value is captured by value, since the record is written inside storeRecord.
    storeRecord([stored](DisplayBranchData& record) {
        record.setDisplayPreset(QStringLiteral("ADVANCED"));
        record.setWhitePoint(WhitePoint(stored));
    });
    startAtSettings();
    QComboBox* whitePoints = view()->form().cbWhitePoint;
    QCOMPARE(whitePoints->currentText(), shown);
    // Another entry picked, then the target applied again (a display kind clicked): the list follows
    // the target's white point, whichever entry that is.
    whitePoints->setCurrentIndex(2);
    click(view()->form().rbLaptop);
    QCOMPARE(whitePoints->currentText(), shown);
    QVERIFY(mDriver->next());
    QCOMPARE(int(mData->whitePoint()), stored);
}

void tst_DisplayCalibrationSettingsPage::backKeepsTheChoicesAndDoesNotReload()
{
    startAtSettings();
    choosePreset(QStringLiteral("ADVANCED"));
    view()->form().cbWhitePoint->setCurrentIndex(
        view()->form().cbWhitePoint->findText(QStringLiteral("Native")));
    // A record written meanwhile is not read again in the same tree.
    storeRecord([](DisplayBranchData& record) { record.monitorType = MONITOR_TYPE_LAPTOP; });
    QVERIFY(mDriver->back());
    QCOMPARE(mDriver->pageName(), QStringLiteral("BeforeSettings"));
    // Leaving backwards hands the choices over too.
    QCOMPARE(mData->whitePoint(), WHITE_POINT_NATIVE);
    QVERIFY(mDriver->next());
    QCOMPARE(mData->monitorType, MONITOR_TYPE_LCD);
    QVERIFY(view()->form().rbLcd->isChecked());
    QCOMPARE(mData->displayPresetName(), QStringLiteral("ADVANCED"));
    QCOMPARE(view()->form().cbWhitePoint->currentText(), QStringLiteral("Native"));
    QVERIFY(mDriver->next());
    QCOMPARE(mDriver->pageName(), QStringLiteral("AdvancedStandIn"));
}

void tst_DisplayCalibrationSettingsPage::unknownMonitorTypeChangesNothing()
{
    startAtSettings();
    click(view()->form().rbLaptop);
    // The file name and two signal spies are taken after the laptop click, so any change made by
    // the unknown kinds below would show up.
    const QString fileName = mData->profileFileName;
    QSignalSpy recalculations(mModel, SIGNAL(sgRecalculatePageNumbers()));
    QSignalSpy pictures(mModel, SIGNAL(sgSetDeviceTypePixmap(QString)));
    // A kind the page does not handle reaches the model's slot, as from a stored record or a view of
    // another edition: logged, and the page goes on as before.
    for (MonitorType type :
         {MONITOR_TYPE_CRT, MONITOR_TYPE_LCD_KELM2, MONITOR_TYPE_LAPTOP_PELLAN, MONITOR_TYPE_NONE})
        emit view()->sgMonitorTypeSelected(type);
    // One log line per emitted kind: 4.
    QCOMPARE(mLog.count(QStringLiteral("Unknown MonitorType detected.")), 4);
    QCOMPARE(mData->monitorType, MONITOR_TYPE_LAPTOP);
    QCOMPARE(mData->profileFileName, fileName);
    QCOMPARE(recalculations.count(), 0);
    QCOMPARE(pictures.count(), 0);
    QVERIFY(mDriver->next());
    QCOMPARE(mDriver->pageName(), QStringLiteral("AfterSettings"));
}

void tst_DisplayCalibrationSettingsPage::storedUnknownMonitorTypeKeepsThePageUsable()
{
    // The display type is written straight into the stored settings as text, bypassing any branch
    // object, so the page meets a kind it cannot map when it is first shown.
    mRecords->updateDisplaySpecificSetting(QStringLiteral("DisplayType"), QStringLiteral("CRT"),
                                           mData->deviceName);
    startAtSettings();
    // Exactly one log line from the showing, and the test goes on without a box or quit request.
    QCOMPARE(mLog.count(QStringLiteral("Unknown MonitorType detected.")), 1);
    // No kind is checked for it; choosing one makes the page whole again.
    click(view()->form().rbLcd);
    QCOMPARE(mData->monitorType, MONITOR_TYPE_LCD);
    QVERIFY(mDriver->next());
    QCOMPARE(mDriver->pageName(), QStringLiteral("AfterSettings"));
}

// Resolutions below 1024 wide or 768 high and depths below 24 bits are refused, so 1023 by 768 and
// 23 bits sit just past the limits. Width and height are unused in depth rows and depth is unused
// in resolution rows. Cancel is chosen only in one-display rows, since with two displays the box
// has no Cancel.
void tst_DisplayCalibrationSettingsPage::refusals_data()
{
    QTest::addColumn<bool>("depthCheck");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("displays");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("refused");

    QTest::newRow("1024 x 768 passes") << false << 1024 << 768 << 0 << 1 << false << false;
    QTest::newRow("2560 x 1440 passes") << false << 2560 << 1440 << 0 << 1 << false << false;
    QTest::newRow("1023 wide, OK") << false << 1023 << 768 << 0 << 1 << false << true;
    QTest::newRow("767 high, Cancel") << false << 1024 << 767 << 0 << 1 << true << true;
    QTest::newRow("800 x 600, two displays") << false << 800 << 600 << 0 << 2 << false << true;
    QTest::newRow("24 bits pass") << true << 0 << 0 << 24 << 1 << false << false;
    QTest::newRow("23 bits, OK") << true << 0 << 0 << 23 << 1 << false << true;
    QTest::newRow("16 bits, Cancel") << true << 0 << 0 << 16 << 1 << true << true;
    QTest::newRow("16 bits, two displays") << true << 0 << 0 << 16 << 2 << false << true;
}

void tst_DisplayCalibrationSettingsPage::refusals()
{
    QFETCH(bool, depthCheck);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, depth);
    QFETCH(int, displays);
    QFETCH(bool, cancel);
    QFETCH(bool, refused);

    // The second display is a test member, not owned by any list, and is appended only to the
    // branch's monitor list.
    if (displays > 1)
        mData->monitors.append(&mSecondDisplay);
    startAtSettings();
    // The view's signal is emitted directly with the row's values, standing in for the screen's
    // real values; the box the model opens is answered with the row's button.
    const BoxSeen seen = answerBox(
        [&] {
            if (depthCheck)
                emit view()->sgShownColorDepth(depth);
            else
                emit view()->sgShownResolution(width, height);
        },
        cancel ? QMessageBox::Cancel : QMessageBox::Ok);
    // The extra display is removed right after the box, so the rest of the test sees only the
    // listed displays.
    mData->monitors.removeAll(&mSecondDisplay);

    QCOMPARE(seen.shown, refused);
    // Only Cancel asks the application to quit; OK in a refusal box does not.
    QCOMPARE(mModel->quitRequests, cancel ? 1 : 0);
    if (!refused) {
        QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayCalibrationSettingsPage"));
        return;
    }
    QCOMPARE(seen.icon, QMessageBox::Critical);
    // The box offers Cancel only when a single display is listed.
    QCOMPARE(seen.hasCancel, displays < 2);
    if (depthCheck) {
        QCOMPARE(seen.title, QStringLiteral("Color Depth Too Low"));
        QCOMPARE(seen.text,
                 QStringLiteral("The color depth of the selected monitor is below 24 bits per pixel. "
                                "Increase the color depth to continue calibration."));
    } else {
        QCOMPARE(seen.title, QStringLiteral("Monitor Resolution Too Low"));
        QCOMPARE(seen.text,
                 QStringLiteral("The resolution of the selected monitor is below 1024 by 768. Increase "
                                "the resolution to continue calibration."));
    }
    if (cancel) {
        // The application quits: the wizard is not also walked back.
        QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayCalibrationSettingsPage"));
        return;
    }
    // OK takes the wizard back one page, and the page can be entered again.
    QCOMPARE(mDriver->pageName(), QStringLiteral("BeforeSettings"));
    QVERIFY(mDriver->next());
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayCalibrationSettingsPage"));
}

// Every showing checks the screen of the display being calibrated, in device pixels; the test screen is
// large enough, so the page stays.
void tst_DisplayCalibrationSettingsPage::showingChecksTheCalibratedScreen()
{
    startAtSettings();
    // The screen is picked by the branch's monitor index, and its size is scaled by
    // devicePixelRatio, so a 1280 by 800 screen at ratio 2 gives 2560 by 1600.
    QScreen* screen = QGuiApplication::screens().at(mData->monitorIndex());
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    QCOMPARE(mModel->resolutions, QList<QSize>{pixels});
    QCOMPARE(mModel->depths, QList<int>{screen->depth()});
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayCalibrationSettingsPage"));
    QVERIFY(mDriver->back());
    QVERIFY(mDriver->next());
    // Going back and forward shows the page again, and each showing reports one resolution and one
    // depth.
    QCOMPARE(mModel->resolutions.size(), 2);
    QCOMPARE(mModel->depths.size(), 2);
}

// The page of a replaced tree is hidden on its way out and hands nothing to the shared branch data.
void tst_DisplayCalibrationSettingsPage::replacedTreeWritesNothing()
{
    startAtSettings();
    choosePreset(QStringLiteral("ADVANCED"));
    // The white point before the change is kept, and the check below ensures the change to Native
    // is a real difference.
    const WhitePoint before = mData->whitePoint();
    view()->form().cbWhitePoint->setCurrentIndex(
        view()->form().cbWhitePoint->findText(QStringLiteral("Native")));
    QVERIFY(before != WHITE_POINT_NATIVE);

    WizardPageLauncher* next = makeBranchRoot(mDriver->areas(), *mData);
    next->addChildAfter(
        makeTestPage(mDriver->areas(), *mData, QStringLiteral("Other"), QStringLiteral("OtherTree")).node);
    // Starting a new tree on the same branch replaces the old one while the settings page is
    // current; the branch must still hold the white point from before the change.
    mDriver->start(next, *mData, DisplayBranch);
    QCOMPARE(mDriver->pageName(), QStringLiteral("OtherTree"));
    QCOMPARE(mData->whitePoint(), before);
}

void tst_DisplayCalibrationSettingsPage::profileNameFromAnUncleanDisplayName()
{
    // A display whose EDID name holds folder separators and control characters.
    const QString edidName = QStringLiteral("../../.config/Evil\\Name\x01");
    // The name is set before storeRecord, which copies it into the record's branch, so the record
    // is stored under the same name the page looks up.
    mData->deviceName = edidName;
    storeRecord([](DisplayBranchData& record) {
        record.monitorType = MONITOR_TYPE_LAPTOP;
        record.setDisplayPreset(QStringLiteral("ADVANCED"));
        record.setWhitePoint(WHITE_POINT_D50);
    });
    startAtSettings();
    // The record stored under that name is found again...
    QCOMPARE(mData->monitorType, MONITOR_TYPE_LAPTOP);
    QCOMPARE(mData->whitePoint(), WHITE_POINT_D50);
    // ...in one group of its own below the displays.
    QSettings store;
    store.beginGroup(QStringLiteral("Devices/Displays"));
    // Exactly one group exists below the displays, and its name has no '/', so the name did not
    // create nested groups.
    const QStringList groups = store.childGroups();
    QCOMPARE(groups.size(), 1);
    QVERIFY(!groups.first().contains(QLatin1Char('/')));
    store.endGroup();
    // No ".." group appears at the top level of the store.
    QVERIFY(!store.childGroups().contains(QStringLiteral("..")));

    QVERIFY(mDriver->next());
    const QString fileName = mData->profileFileName;
    // Leaving forward builds the file name, which must hold no folder separators and no control
    // character but still carries the stored white point.
    QVERIFY2(!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')),
             qPrintable(fileName));
    QVERIFY(!fileName.contains(QChar(0x01)));
    QVERIFY(fileName.contains(QStringLiteral("_D50_")));
    // The profile's folder must be the profile base path itself; the base path ends in '/', hence
    // the appended separator.
    QCOMPARE(QFileInfo(mData->profilePath).absolutePath() + QLatin1Char('/'),
             ProfileFileUtility::getProfileBasePath());
    QCOMPARE(QFileInfo(mData->profilePath).fileName(), fileName);
}

void tst_DisplayCalibrationSettingsPage::presetListSeparatesTheVideoTargets()
{
    // An edition with the video targets: they stand below a separator.
    mEdition = std::make_unique<EditionUtilities>(TandrelForge);
    // The init branch is replaced by one built on the new edition. It is filled the same way,
    // except for the first and last branch flags; mListed still owns the displays.
    mData = std::make_unique<DisplayBranchData>(nullptr, mEdition.get());
    mData->monitors = mListed;
    mData->setMonitorIndex(0);
    mData->deviceName = mListed.first()->monitorDisplayName;
    mData->selected = true;
    buildTree(mEdition.get());
    // buildTree starts on BeforeSettings, so one Next reaches the settings page.
    QVERIFY(mDriver->next());
    QComboBox* list = view()->form()._cbxDisplaySetting;
    QCOMPARE(list->count(), 6);
    // QComboBox::insertSeparator marks its entry with "separator" in the accessible description
    // role, so index 2 is the separator and the video targets follow it.
    QCOMPARE(list->itemData(2, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    QCOMPARE(list->itemData(3).toString(), QStringLiteral("REC709"));
    // The BT.709 target lets the user pick its luminance.
    choosePreset(QStringLiteral("REC709"));
    QVERIFY(view()->form()._luminanceWidget->isVisible());
    QVERIFY(!view()->form().displaySettingsWidget->isVisible());
    // Picking 100 in the luminance list reaches the branch at once, before the page is left.
    view()->form()._cbxLuminance->setCurrentIndex(
        view()->form()._cbxLuminance->findText(QStringLiteral("100")));
    QCOMPARE(mData->targetLuminance(), 100.0);
    QVERIFY(mDriver->next());
    QCOMPARE(mData->displayPresetName(), QStringLiteral("REC709"));
    QCOMPARE(mData->targetLuminance(), 100.0);
}

// QTEST_MAIN supplies main and the application object, then runs every private slot, with
// initTestCase before the first.
QTEST_MAIN(tst_DisplayCalibrationSettingsPage)
#include "tst_DisplayCalibrationSettingsPage.moc"
