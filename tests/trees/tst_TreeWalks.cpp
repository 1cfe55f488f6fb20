// The trees the program builds, walked the way a user walks them: the real tree builder and controller in
// the main window's regions (two screens), the frame's buttons pressed with the mouse, and the virtual lab
// as the instrument and the displays.
#include "BaseViewWidget.h"
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceDialPosition.h"
#include "DisplayBranchData.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplayMeasurePatchesView.h"
#include "DisplayProfileManager.h"
#include "DisplayUtility.h"
#include "EditionLauncherFactory.h"
#include "NoProfiling.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "PrinterBranchData.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardHostWindow.h"
#include "WizardLauncherFactory.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"
#include "WizardViewWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString SelectionPage = QStringLiteral("DisplayMultipleMonitorAndOrDevicesPageView");
const QString SettingsPage = QStringLiteral("DisplayCalibrationSettingsPageView");
const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
const QString PlacementPage = QStringLiteral("DisplayDevicePositionPageView");
const QString PhotoMenuPage = QStringLiteral("PhotoMenuPageView");
const QString PrinterSetupPage = QStringLiteral("PrintSetupPageView");

// The measuring page's full-screen patch window, while it is up.
DisplayMeasurePatchesView* measuringWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* patches = qobject_cast<DisplayMeasurePatchesView*>(window); patches && patches->isVisible())
            return patches;
    }
    return nullptr;
}

// The display pages up to the measuring, in walk order.
const QStringList DisplayWalk{SelectionPage, SettingsPage, CalibrationPage, PlacementPage};
// Back again: a calibrated instrument at the measure position passes over its calibration page.
const QStringList DisplayWalkBack{PlacementPage, SettingsPage, SelectionPage};

const char CalibratedWrongPosition[] =
    "Device is calibrated, but not ready to measure. Turn the device to the indicated position to proceed.";
const char CalibratedReady[] = "Device is calibrated and ready to measure. Click Next to proceed.";

QString className(const QObject* view)
{
    return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
}

} // namespace

class tst_TreeWalks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void displayTreeThereAndBack();
    void photoMenuTreeThereAndBack();
    void pageViewsComeWithTheirBranch_data();
    void pageViewsComeWithTheirBranch();
    void wholeCycleTwice();
    void advancedSettingsWhereTheEditionHasThem();
    // Last: it runs the application's event loop to its end.
    void usersOwnProfileComesBackAfterRunsHomeAndQuit();

private:
    QString page() const { return className(mWizard->pageOnScreen()); }
    // The page's title stands in the side panel while the page is on screen.
    bool titleInSidePanel() const;
    // On the instrument-calibration page: Calibrate at the calibration position, then the measure position.
    bool calibrateOnThePage();
    // From the first display page to the placement page, checking each page on the way.
    void walkDisplayPages(bool calibrationShown = true);
    // From the placement page back to the first display page.
    void walkBackDisplayPages();
    // As the launcher starts the photo-menu tree: the edition's instrument in both branches.
    void startPhotoMenu();

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
    std::unique_ptr<WizardTestDriver> mWizard;
    std::unique_ptr<DisplayBranchData> mDisplay;
    std::unique_ptr<PrinterBranchData> mPrinter;
    std::unique_ptr<WizardControllerFactory> mControllers;
    WizardController* mController = nullptr;
    int mCompleted = 0;
    int mHomes = 0;
    bool mRestart = false;
};

void tst_TreeWalks::init()
{
    // The placement hint was dismissed for good earlier: its dialog would wait for an answer.
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.noise = 0.0;
    mLab = std::make_unique<VirtualLab>(description);
    mDriver = std::make_unique<BrondoDriver>(
        new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    mDriver->initializeDriver(DEVICE_TANDREL);
    mWizard = std::make_unique<WizardTestDriver>();
    mDisplay = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mPrinter = std::make_unique<PrinterBranchData>();
    mControllers = std::make_unique<WizardControllerFactory>();
    mController =
        dynamic_cast<WizardController*>(mControllers->buildWizardController(mWizard->areas(), mDriver.get()));
    QVERIFY(mController);
    mCompleted = 0;
    mHomes = 0;
    mRestart = false;
    // As the launcher does: a new photo-menu tree after every finished or abandoned branch.
    connect(mController, &WizardController::sgBranchCompleted, this, [this] {
        ++mCompleted;
        if (mRestart)
            startPhotoMenu();
    });
    connect(mController, &WizardController::sgBranchHome, this, [this] {
        ++mHomes;
        if (mRestart)
            startPhotoMenu();
    });
}

void tst_TreeWalks::cleanup()
{
    // The trees' views live in the window's regions and their pages refer to the branch data.
    mControllers.reset();
    mController = nullptr;
    WizardTestDriver::settle();
    mWizard.reset();
    mPrinter.reset();
    mDisplay.reset();
    mDriver.reset();
    mLab.reset();
}

bool tst_TreeWalks::titleInSidePanel() const
{
    auto* view = qobject_cast<WizardViewWidget*>(mWizard->pageOnScreen());
    QLabel* title = view ? view->pageTitleLabel() : nullptr;
    if (!title || !title->isVisible() || title->text().isEmpty()) {
        qWarning() << "no title on" << page();
        return false;
    }
    if (!mWizard->sidePanelTitles().contains(title->text())) {
        qWarning() << page() << title->text() << mWizard->sidePanelTitles();
        return false;
    }
    return true;
}

bool tst_TreeWalks::calibrateOnThePage()
{
    auto* view = qobject_cast<DeviceCalibrationPageView*>(mWizard->pageOnScreen());
    if (!view)
        return false;
    const Ui_DeviceCalibrationPage& form = view->form();
    mLab->setDial(DIAL_POSITION_CALIBRATION);
    if (!QTest::qWaitFor([&form] { return form.btnCalibrate->isVisible() && form.btnCalibrate->isEnabled(); },
                         5000))
        return false;
    QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
    if (!QTest::qWaitFor(
            [&form] { return form.lblInstructions->text() == QLatin1String(CalibratedWrongPosition); }, 5000))
        return false;
    mLab->setDial(DIAL_POSITION_MEASURE);
    return QTest::qWaitFor([&form] { return form.lblInstructions->text() == QLatin1String(CalibratedReady); },
                           5000);
}

void tst_TreeWalks::walkDisplayPages(bool calibrationShown)
{
    QStringList walk = DisplayWalk;
    if (!calibrationShown)
        walk.removeAll(CalibrationPage);
    for (int index = 0; index < walk.size(); ++index) {
        QCOMPARE(page(), walk.at(index));
        QVERIFY2(titleInSidePanel(), qPrintable(page()));
        if (page() == CalibrationPage)
            QVERIFY(calibrateOnThePage());
        if (index + 1 < walk.size())
            QVERIFY2(mWizard->next(), qPrintable(page()));
    }
}

void tst_TreeWalks::walkBackDisplayPages()
{
    for (int index = 0; index + 1 < DisplayWalkBack.size(); ++index) {
        QCOMPARE(page(), DisplayWalkBack.at(index));
        QVERIFY2(mWizard->back(), qPrintable(page()));
        QVERIFY2(titleInSidePanel(), qPrintable(page()));
    }
    QCOMPARE(page(), DisplayWalkBack.last());
}

void tst_TreeWalks::startPhotoMenu()
{
    mPrinter->deviceSupported = Utilities::getInstance()->getDeviceSupported();
    mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
    mController->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
    WizardTestDriver::settle();
}

// The display tree from its branch root: every page there and back, the instrument calibrated on the lab.
void tst_TreeWalks::displayTreeThereAndBack()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    mDisplay->selected = true;
    mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
    mController->startDisplayBranch(*mDisplay);
    WizardTestDriver::settle();

    walkDisplayPages();
    QCOMPARE(mLab->calibrationStatus(), 1);
    walkBackDisplayPages();
    // The tree's first page has nothing before it.
    QVERIFY(!mWizard->back());
    QCOMPARE(page(), SelectionPage);
    // Home asks first; staying keeps the page.
    QVERIFY(mWizard->home());
    QVERIFY(mWizard->cancelHome());
    QCOMPARE(page(), SelectionPage);
    QCOMPARE(mHomes, 0);
    QVERIFY(mWizard->home());
    QVERIFY(mWizard->confirmHome());
    QCOMPARE(mHomes, 1);
    QCOMPARE(mCompleted, 0);
}

void tst_TreeWalks::photoMenuTreeThereAndBack()
{
    mRestart = true;
    startPhotoMenu();
    QCOMPARE(page(), PhotoMenuPage);
    auto* menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
    QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
    WizardTestDriver::settle();

    walkDisplayPages();
    walkBackDisplayPages();
    // Back on the branch's first page leaves the branch, and the launcher shows the photo menu again.
    QVERIFY(mWizard->back());
    QVERIFY(mWizard->confirmHome());
    QCOMPARE(mHomes, 1);
    QCOMPARE(page(), PhotoMenuPage);

    // "Profile My Printer" opens the printer branch at its setup page; Back there asks, then goes home.
    menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
    QTest::mouseClick(menu->printerChoice(), Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(page(), PrinterSetupPage);
    QCOMPARE(mWizard->pagesOnScreen().size(), 1);
    QVERIFY(mWizard->back());
    QVERIFY(mWizard->confirmHome());
    QCOMPARE(mHomes, 2);
    QCOMPARE(mCompleted, 0);
    QCOMPARE(page(), PhotoMenuPage);
    QCOMPARE(mWizard->pagesOnScreen().size(), 1);

    // Home from inside the display branch.
    menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
    QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(page(), SelectionPage);
    QVERIFY(mWizard->next());
    QCOMPARE(page(), SettingsPage);
    QVERIFY(mWizard->home());
    QVERIFY(mWizard->confirmHome());
    QCOMPARE(mHomes, 3);
    QCOMPARE(page(), PhotoMenuPage);
    QCOMPARE(mWizard->pagesOnScreen().size(), 1);
}

void tst_TreeWalks::pageViewsComeWithTheirBranch_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QString>("lastPageOfTheList");
    QTest::addColumn<bool>("printerPages");
    QTest::newRow("display") << QStringLiteral("display") << SelectionPage
                             << QStringLiteral("DisplayBeforeAndAfterPageView") << false;
    QTest::newRow("printer") << QStringLiteral("printer") << PrinterSetupPage
                             << QStringLiteral("PrintDTPPageView") << true;
    QTest::newRow("display and printer") << QStringLiteral("both") << SelectionPage
                                         << QStringLiteral("DisplayBeforeAndAfterPageView") << false;
}

// The photo-menu tree makes the menu's view alone; the views of a branch come when the walk enters it, all at
// once, so that the side panel lists the whole branch.
void tst_TreeWalks::pageViewsComeWithTheirBranch()
{
    QFETCH(QString, choice);
    QFETCH(QString, firstPage);
    QFETCH(QString, lastPageOfTheList);
    QFETCH(bool, printerPages);
    const auto views = [this](const QString& prefix) {
        QStringList names;
        for (BaseViewWidget* view : mWizard->window().findChildren<BaseViewWidget*>()) {
            if (className(view).startsWith(prefix))
                names << className(view);
        }
        return names;
    };

    startPhotoMenu();
    QCOMPARE(page(), PhotoMenuPage);
    QCOMPARE(views(QString()), QStringList{PhotoMenuPage});

    auto* menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
    QVERIFY(menu);
    QWidget* button = choice == QLatin1String("display")   ? menu->displayChoice()
                      : choice == QLatin1String("printer") ? menu->printerChoice()
                                                           : menu->displayAndPrinterChoice();
    QTest::mouseClick(button, Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(page(), firstPage);
    QCOMPARE(views(QStringLiteral("Print")).isEmpty(), !printerPages);
    QCOMPARE(views(QStringLiteral("DisplayMultiple")).isEmpty(), printerPages);
    // The branch's last step already stands in the side panel.
    QStringList last;
    for (auto* view : mWizard->window().findChildren<WizardViewWidget*>()) {
        if (className(view) == lastPageOfTheList && view->pageTitleLabel())
            last << view->pageTitleLabel()->text();
    }
    QCOMPARE(last.size(), 1);
    QVERIFY2(mWizard->sidePanelTitles().contains(last.first()),
             qPrintable(mWizard->sidePanelTitles().join(QLatin1Char(','))));
}

// Photo menu, the display branch up to the measurement, the photo menu again, the printer choice: twice. Each
// restart happens inside the controller's signal; the finished tree goes only after that delivery, and the
// new tree's pages are new objects.
void tst_TreeWalks::wholeCycleTwice()
{
    mRestart = true;
    startPhotoMenu();
    for (int round = 1; round <= 2; ++round) {
        QPointer<QObject> menu = mWizard->pageOnScreen();
        QCOMPARE(className(menu), PhotoMenuPage);
        QTest::mouseClick(qobject_cast<PhotoMenuPageView*>(menu.data())->displayChoice(), Qt::LeftButton);
        WizardTestDriver::settle();
        QPointer<QObject> selection = mWizard->pageOnScreen();
        // The second time the instrument is still calibrated and at the measure position: its page is
        // passed over.
        walkDisplayPages(round == 1);
        // The measurement follows; the whole run is walked in the display tests. Home leaves the branch here.
        QVERIFY(mWizard->home());
        QVERIFY(mWizard->confirmHome());
        QCOMPARE(mHomes, 2 * round - 1);
        QCOMPARE(mCompleted, 0);
        QCOMPARE(page(), PhotoMenuPage);
        QVERIFY(!menu);
        QVERIFY(!selection);

        // The printer branch starts at its setup page; Home leaves it.
        menu = mWizard->pageOnScreen();
        QTest::mouseClick(qobject_cast<PhotoMenuPageView*>(menu.data())->printerChoice(), Qt::LeftButton);
        WizardTestDriver::settle();
        QCOMPARE(page(), PrinterSetupPage);
        QVERIFY(mWizard->home());
        QVERIFY(mWizard->confirmHome());
        QCOMPARE(mHomes, 2 * round);
        QCOMPARE(page(), PhotoMenuPage);
        // A new tree: the menu the branch was started from is gone with its tree.
        WizardTestDriver::settle();
        QVERIFY(!menu);
    }
    QCOMPARE(mHomes, 4);
    QCOMPARE(mLab->calibrationStatus(), 1);
}

// An edition with the advanced settings: the page follows the settings page once "Advanced" is chosen.
void tst_TreeWalks::advancedSettingsWhereTheEditionHasThem()
{
    EditionLauncherFactory builder(mWizard->areas(), mDriver.get(), TandrelScreen);
    WizardController controller(builder);
    mDisplay->selected = true;
    mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
    controller.startDisplayBranch(*mDisplay);
    WizardTestDriver::settle();

    QCOMPARE(page(), SelectionPage);
    QVERIFY(mWizard->next());
    QCOMPARE(page(), SettingsPage);
    auto* settings = mWizard->pageOnScreen();
    auto* choice = settings->findChild<QComboBox*>(QStringLiteral("_cbxDisplaySetting"));
    QVERIFY(choice);
    const int advanced = choice->findText(QStringLiteral("Advanced"));
    QVERIFY(advanced >= 0);
    choice->setCurrentIndex(advanced);
    QVERIFY(mWizard->next());
    QCOMPARE(page(), QStringLiteral("DisplayCalibrationAdvancedSettingsPageView"));
    QVERIFY(titleInSidePanel());
    QVERIFY(mWizard->next());
    QCOMPARE(page(), CalibrationPage);
    QVERIFY(mWizard->back());
    QCOMPARE(page(), QStringLiteral("DisplayCalibrationAdvancedSettingsPageView"));
    QVERIFY(mWizard->back());
    QCOMPARE(page(), SettingsPage);

    // "Easy" leaves the advanced page out.
    choice->setCurrentIndex(choice->findText(QStringLiteral("Easy")));
    QVERIFY(mWizard->next());
    QCOMPARE(page(), CalibrationPage);
}

// The user's own display profile is kept with the run, not with one tree: a run to its end, Home, a new
// run and quitting each leave the display on it, and the second run remembers the same original.
void tst_TreeWalks::usersOwnProfileComesBackAfterRunsHomeAndQuit()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString own = scratch.filePath(QStringLiteral("Users Own.icc"));
    QVERIFY(QFile::copy(DisplayUtility::linearProfilePath(), own));
    QVERIFY(DisplayProfileManager::InstallActivateMonitorProfileS(own, 0));
    NoProfiling profiling;
    DisplayUtility display(profiling, nullptr);
    const auto activeName = [&display] { return QFileInfo(display.getCurrentProfilePath(0)).fileName(); };
    const QString ownName = QStringLiteral("Users Own.icc");
    const QString linearName = QString::fromLatin1(DisplayUtility::LINEAR_PROFILE_NAME);
    const QString ownInstalled = display.getCurrentProfilePath(0);
    QCOMPARE(QFileInfo(ownInstalled).fileName(), ownName);
    const auto chooseDisplay = [this] {
        auto* menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
        QVERIFY(menu);
        QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
        WizardTestDriver::settle();
    };

    // Next on the placement page makes the display linear and starts the measuring; Cancel there brings the
    // placement page back, still on the linear display.
    const auto measureAndCancel = [this, &activeName, &linearName] {
        QVERIFY(mWizard->next());
        DisplayMeasurePatchesView* patches = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((patches = measuringWindow()) && patches->cancelButtonWidget()->isEnabled(),
                                 30000);
        QCOMPARE(activeName(), linearName);
        patches->cancelButtonWidget()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, 30000);
        QCOMPARE(activeName(), linearName);
    };

    // A run that ends without a new profile: Home after the measuring was cancelled; the photo menu comes
    // back in a new tree and the display with the user's own profile.
    mRestart = true;
    startPhotoMenu();
    chooseDisplay();
    walkDisplayPages();
    QCOMPARE(activeName(), ownName);
    measureAndCancel();
    QVERIFY(mWizard->home());
    QVERIFY(mWizard->confirmHome());
    QCOMPARE(page(), PhotoMenuPage);
    QCOMPARE(activeName(), ownName);
    QCOMPARE(display.getCurrentProfilePath(0), ownInstalled);

    // Home from inside the branch changes nothing either.
    chooseDisplay();
    QVERIFY(mWizard->next());
    QVERIFY(mWizard->home());
    QVERIFY(mWizard->confirmHome());
    QCOMPARE(page(), PhotoMenuPage);
    QCOMPARE(activeName(), ownName);

    // A second run, still on its linear display when the program quits.
    chooseDisplay();
    walkDisplayPages(false);
    mRestart = false;
    measureAndCancel();
    QCOMPARE(QFileInfo(mDisplay->originalProfilePath).fileName(), ownName);

    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(activeName(), ownName);
    QVERIFY(QFileInfo::exists(display.getCurrentProfilePath(0)));
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-two-displays.json");
    QApplication app(argc, argv);
    tst_TreeWalks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TreeWalks.moc"
