// The trees the tree builder makes: the page order of the display, printer and photo-menu trees for the
// edition, the pages editions 2 and 3 lack, the instrument-calibration pages before their measuring pages,
// the branch flags, and the lifetime of the objects each build makes.
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "EditionLauncherFactory.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "PrinterBranchData.h"
#include "QuitDisplayHandler.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardHostWindow.h"
#include "WizardLauncherFactory.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

// The views of the pages the program does not have yet. The tree builder leaves their positions empty; this
// test fills each such position with a stand-in page named after the missing view, so that the order of the
// positions is checked all the same. Nothing is hung on a stand-in (no instrument-calibration page). A change
// that adds a page to the tree builder removes its view from this list.
const QStringList NotYetBuilt{
};

const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
const QString PhotoMenuPage = QStringLiteral("PhotoMenuPageView");
const QString StandInMark = QStringLiteral("stand-in:");

using DisplayPosition = WizardLauncherFactory::DisplayPosition;
using PrinterPosition = WizardLauncherFactory::PrinterPosition;

struct Position
{
    int position;
    QString view;
    // Absent from the trees of editions 2 and 3.
    bool notInEditions2And3 = false;
    // An instrument-calibration page is walked just before it.
    bool calibrationBefore = false;
};

// The display branch, in walk order.
const QList<Position> DisplayPages{
    {int(DisplayPosition::DisplaySelection), QStringLiteral("DisplayMultipleMonitorAndOrDevicesPageView")},
    {int(DisplayPosition::DisplaySettings), QStringLiteral("DisplayCalibrationSettingsPageView")},
    {int(DisplayPosition::AdvancedSettings), QStringLiteral("DisplayCalibrationAdvancedSettingsPageView"),
     true},
    {int(DisplayPosition::AmbientMeasurement), QStringLiteral("DisplayMeasureAmbientPageView"), false, true},
    {int(DisplayPosition::InstrumentPlacement), QStringLiteral("DisplayDevicePositionPageView"), false, true},
    {int(DisplayPosition::NativeWhiteMeasurement), QStringLiteral("DisplayMeasureWhiteView"), true},
    {int(DisplayPosition::ProjectorAiming), QStringLiteral("DisplayProjectorAngleFinderPageView")},
    {int(DisplayPosition::AutomaticDisplayControl), QStringLiteral("DisplayDDCPageView")},
    {int(DisplayPosition::ContrastClipTest), QStringLiteral("DisplayContrastClipTestView")},
    {int(DisplayPosition::MaximumContrast), QStringLiteral("DisplayMaxContrastPageView")},
    {int(DisplayPosition::ContrastPreAdjustment), QStringLiteral("DisplayMeasurePreCalContrastView")},
    {int(DisplayPosition::BrightnessPreAdjustment), QStringLiteral("DisplayMeasurePreCalBrightnessView")},
    {int(DisplayPosition::PatchMeasurement), QStringLiteral("DisplayMeasurePatchesView")},
    {int(DisplayPosition::FlareMeasurement), QStringLiteral("DisplayMeasureFlarePageView"), true, true},
    {int(DisplayPosition::Save), QStringLiteral("DisplaySavePageView")},
    {int(DisplayPosition::BeforeAndAfter), QStringLiteral("DisplayBeforeAndAfterPageView")},
    {int(DisplayPosition::AmbientMonitoringSwitch), QStringLiteral("DisplayEnableAmbientMonitoringPageView"),
     true},
    {int(DisplayPosition::AmbientMonitoring), QStringLiteral("DisplayMonitorAmbientPageView"), true},
};

// The printer branch, in walk order: the same in every edition.
const QList<Position> PrinterPages{
    {int(PrinterPosition::Setup), QStringLiteral("PrintSetupPageView")},
    {int(PrinterPosition::FirstChart), QStringLiteral("PrintChartPageView")},
    {int(PrinterPosition::FirstDryingTimer), QStringLiteral("PrintTimerPageView")},
    {int(PrinterPosition::FirstChartMeasurement), QStringLiteral("PrintMeasurementPageView"), false, true},
    {int(PrinterPosition::SecondChartGeneration), QStringLiteral("PrintGenerateOptimizePageView")},
    {int(PrinterPosition::SecondChart), QStringLiteral("PrintChartPageView")},
    {int(PrinterPosition::SecondDryingTimer), QStringLiteral("PrintTimerPageView")},
    {int(PrinterPosition::SecondChartMeasurement), QStringLiteral("PrintMeasurementPageView"), false, true},
    {int(PrinterPosition::Save), QStringLiteral("PrintSavePageView")},
    {int(PrinterPosition::DesktopPublishing), QStringLiteral("PrintDTPPageView")},
};

QString viewAt(const QList<Position>& pages, int position)
{
    for (const Position& page : pages) {
        if (page.position == position)
            return page.view;
    }
    return QStringLiteral("unknown-position");
}

// A tree as the paths of its nodes in walk order: the names from the tree's root down, a child walked before
// its parent marked "before:". Branch roots are named after their branch, pages after their view's class.
QStringList branchPaths(const QString& prefix, const QString& branch, const QList<Position>& pages,
                        int edition)
{
    const QString root = prefix + branch;
    QStringList paths{root};
    for (const Position& position : pages) {
        if (position.notInEditions2And3 && (edition == 2 || edition == 3))
            continue;
        const QString page = root + QLatin1Char('/') + position.view;
        if (position.calibrationBefore)
            paths << page + QStringLiteral("/before:") + CalibrationPage;
        paths << page;
    }
    return paths;
}

QStringList displayPaths(const QString& prefix, int edition)
{
    return branchPaths(prefix, QStringLiteral("display"), DisplayPages, edition);
}

QStringList printerPaths(const QString& prefix)
{
    return branchPaths(prefix, QStringLiteral("printer"), PrinterPages, 3);
}

// The tree as it is built today: a missing page at a position of a branch (or as the photo-menu root) stands
// there as its stand-in, with nothing hung on it; any other missing node is absent with all below it.
QStringList asBuiltToday(const QStringList& paths)
{
    QStringList built;
    for (const QString& path : paths) {
        QStringList segments = path.split(QLatin1Char('/'));
        bool absent = false;
        for (int index = 0; index < segments.size() && !absent; ++index) {
            QString name = segments[index];
            name.remove(QStringLiteral("before:"));
            if (!NotYetBuilt.contains(name))
                continue;
            const bool last = index == segments.size() - 1;
            const bool standsIn = name == PhotoMenuPage ? index == 0 : (last && name != CalibrationPage);
            if (standsIn)
                segments[index] = StandInMark + name;
            else
                absent = true;
        }
        if (!absent)
            built << segments.join(QLatin1Char('/'));
    }
    return built;
}

// A page on screen as the tree paths name it.
QString pageName(const QObject* view)
{
    if (!view)
        return QString();
    if (view->objectName().startsWith(StandInMark))
        return view->objectName();
    return QString::fromLatin1(view->metaObject()->className());
}

// The first page of a branch as it is built today.
QString firstPageOf(const QList<Position>& pages)
{
    const QString view = pages.first().view;
    return NotYetBuilt.contains(view) ? StandInMark + view : view;
}

class TreeReader
{
public:
    TreeReader(const BaseWizardBranchData& display, const BaseWizardBranchData& printer)
        : mDisplay(display), mPrinter(printer)
    {
    }

    QStringList paths(IWizardPageLauncher* tree) const
    {
        QStringList out;
        if (auto* root = dynamic_cast<WizardPageLauncher*>(tree))
            collect(root, QString(), false, out);
        return out;
    }

private:
    QString nameOf(WizardPageLauncher* node) const
    {
        if (node->isBranchRoot()) {
            if (&node->branchData() == &mDisplay)
                return QStringLiteral("display");
            if (&node->branchData() == &mPrinter)
                return QStringLiteral("printer");
            return QStringLiteral("unknown-branch");
        }
        const auto* view = dynamic_cast<const QObject*>(node->view());
        return view ? pageName(view) : QStringLiteral("no-view");
    }

    void collect(WizardPageLauncher* node, const QString& parentPath, bool before, QStringList& out) const
    {
        QString path = nameOf(node);
        if (!parentPath.isEmpty())
            path = parentPath + QLatin1Char('/') + (before ? QStringLiteral("before:") : QString()) + path;
        for (WizardPageLauncher* child : node->childrenBefore())
            collect(child, path, true, out);
        out << path;
        for (WizardPageLauncher* child : node->childrenAfter())
            collect(child, path, false, out);
    }

    const BaseWizardBranchData& mDisplay;
    const BaseWizardBranchData& mPrinter;
};

// The tree builder for an edition, with stand-ins where the builder leaves a position empty, and the build
// objects in reach.
class StandInLauncherFactory : public EditionLauncherFactory
{
public:
    using EditionLauncherFactory::EditionLauncherFactory;

protected:
    WizardPageLauncher* createPhotoMenuPageRoot(DisplayBranchData& display) override
    {
        if (WizardPageLauncher* root = WizardLauncherFactory::createPhotoMenuPageRoot(display))
            return root;
        return makeCustomTestPage(areas(), display, QStringLiteral("Menu"), StandInMark + PhotoMenuPage).node;
    }

    WizardPageLauncher* createPhotoMenuPageRoot(DisplayBranchData& display,
                                                PrinterBranchData& printer) override
    {
        if (WizardPageLauncher* root = WizardLauncherFactory::createPhotoMenuPageRoot(display, printer))
            return root;
        return makeCustomTestPage(areas(), display, QStringLiteral("Menu"), StandInMark + PhotoMenuPage).node;
    }

    WizardPageLauncher* createDisplayPage(DisplayPosition position, DisplayBranchData& display) override
    {
        if (WizardPageLauncher* page = WizardLauncherFactory::createDisplayPage(position, display))
            return page;
        const QString view = viewAt(DisplayPages, int(position));
        return makeTestPage(areas(), display, view, StandInMark + view).node;
    }

    WizardPageLauncher* createPrinterPage(PrinterPosition position, PrinterBranchData& printer) override
    {
        if (WizardPageLauncher* page = WizardLauncherFactory::createPrinterPage(position, printer))
            return page;
        const QString view = viewAt(PrinterPages, int(position));
        return makeTestPage(areas(), printer, view, StandInMark + view).node;
    }
};

// The application, with a count of the receivers of its quit signal.
class TreesApplication : public QApplication
{
public:
    using QApplication::QApplication;
    int quitReceivers() const { return receivers(SIGNAL(aboutToQuit())); }
};

TreesApplication* application()
{
    return static_cast<TreesApplication*>(QCoreApplication::instance());
}

} // namespace

class tst_BranchTrees : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theListOfMissingPagesNamesRealPositions();
    void displayTree_data();
    void displayTree();
    void printerTree_data();
    void printerTree();
    void photoMenuTrees_data();
    void photoMenuTrees();
    void theWalkEntersTheChosenBranches_data();
    void theWalkEntersTheChosenBranches();
    void everyBuildMakesItsOwnDisplayObjects();
    void treeOutlivesItsBuilder();
    void controllerFactoryPairsControllerAndBuilder();
    void controllerRunsTheBuiltTrees();

private:
    std::unique_ptr<StandInLauncherFactory> factory(SolutionEnum edition)
    {
        return std::make_unique<StandInLauncherFactory>(mWindow->areas(), mDriver.get(), edition);
    }

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
    std::unique_ptr<WizardHostWindow> mWindow;
    std::unique_ptr<DisplayBranchData> mDisplay;
    std::unique_ptr<PrinterBranchData> mPrinter;
};

void tst_BranchTrees::init()
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    mLab = std::make_unique<VirtualLab>(description);
    mDriver = std::make_unique<BrondoDriver>(
        new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    mDriver->initializeDriver(DEVICE_TANDREL);
    mWindow = std::make_unique<WizardHostWindow>();
    mDisplay = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mPrinter = std::make_unique<PrinterBranchData>();
    // The photo menu's state before the builder sets the flags.
    mDisplay->firstBranch = false;
    mDisplay->lastBranch = false;
    mPrinter->firstBranch = false;
    mPrinter->lastBranch = false;
}

void tst_BranchTrees::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mPrinter.reset();
    mDisplay.reset();
    mWindow.reset();
    mDriver.reset();
    mLab.reset();
}

// Every name of the missing pages stands somewhere in the trees, so the list shrinks as pages arrive.
void tst_BranchTrees::theListOfMissingPagesNamesRealPositions()
{
    QStringList all = displayPaths(QString(), 8) + printerPaths(QString());
    all << PhotoMenuPage;
    const QStringList names =
        all.join(QLatin1Char('/')).remove(QStringLiteral("before:")).split(QLatin1Char('/'));
    for (const QString& name : NotYetBuilt)
        QVERIFY2(names.contains(name), qPrintable(name));
}

void tst_BranchTrees::displayTree_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("calibrationPages");

    QTest::newRow("edition 3") << 3 << 13 << 2;
    QTest::newRow("edition 2") << 2 << 13 << 2;
    QTest::newRow("edition 8 (every display page)") << 8 << 18 << 3;
    QTest::newRow("edition 1") << 1 << 18 << 3;
    QTest::newRow("edition 6") << 6 << 18 << 3;
}

void tst_BranchTrees::displayTree()
{
    QFETCH(int, edition);
    QFETCH(int, pages);
    QFETCH(int, calibrationPages);

    // The expected shape itself: the pages after the root and the calibration pages among them.
    const QStringList expected = displayPaths(QString(), edition);
    QCOMPARE(expected.filter(QRegularExpression(QStringLiteral("^display/[^/]+$"))).size(), pages);
    QCOMPARE(expected.filter(QStringLiteral("/before:") + CalibrationPage).size(), calibrationPages);

    auto builder = factory(static_cast<SolutionEnum>(edition));
    std::unique_ptr<IWizardPageLauncher> tree(builder->buildDisplayBranchLaunchers(*mDisplay));
    QVERIFY(tree);
    QCOMPARE(TreeReader(*mDisplay, *mPrinter).paths(tree.get()), asBuiltToday(expected));
    QVERIFY(mDisplay->firstBranch);
    QVERIFY(mDisplay->lastBranch);
    QVERIFY(dynamic_cast<WizardPageLauncher*>(tree.get())->isBranchRoot());
}

void tst_BranchTrees::printerTree_data()
{
    QTest::addColumn<int>("edition");
    QTest::newRow("edition 3") << 3;
    QTest::newRow("edition 8") << 8;
    QTest::newRow("edition 2") << 2;
}

void tst_BranchTrees::printerTree()
{
    QFETCH(int, edition);
    const QStringList expected = printerPaths(QString());
    QCOMPARE(expected.filter(QRegularExpression(QStringLiteral("^printer/[^/]+$"))).size(), 10);
    QCOMPARE(expected.filter(QStringLiteral("/before:") + CalibrationPage).size(), 2);

    auto builder = factory(static_cast<SolutionEnum>(edition));
    std::unique_ptr<IWizardPageLauncher> tree(builder->buildPrinterBranchLaunchers(*mPrinter));
    QVERIFY(tree);
    QCOMPARE(TreeReader(*mDisplay, *mPrinter).paths(tree.get()), asBuiltToday(expected));
    QVERIFY(mPrinter->firstBranch);
    QVERIFY(mPrinter->lastBranch);
}

void tst_BranchTrees::photoMenuTrees_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<bool>("withPrinter");

    QTest::newRow("display and printer, edition 3") << 3 << true;
    QTest::newRow("display and printer, edition 8") << 8 << true;
    QTest::newRow("display only, edition 3") << 3 << false;
    QTest::newRow("display only, edition 8") << 8 << false;
}

void tst_BranchTrees::photoMenuTrees()
{
    QFETCH(int, edition);
    QFETCH(bool, withPrinter);

    const QString prefix = PhotoMenuPage + QLatin1Char('/');
    QStringList expected{PhotoMenuPage};
    expected << displayPaths(prefix, edition);
    if (withPrinter)
        expected << printerPaths(prefix);

    auto builder = factory(static_cast<SolutionEnum>(edition));
    std::unique_ptr<IWizardPageLauncher> tree(
        withPrinter ? builder->buildPrinterAndDisplayBranchLaunchers(*mPrinter, *mDisplay)
                    : builder->buildDisplayBranchWithMenuLaunchers(*mDisplay));
    QVERIFY(tree);
    QCOMPARE(TreeReader(*mDisplay, *mPrinter).paths(tree.get()), asBuiltToday(expected));
    // The photo menu's node carries the display data; the display branch comes first.
    QCOMPARE(&dynamic_cast<WizardPageLauncher*>(tree.get())->branchData(),
             static_cast<BaseWizardBranchData*>(mDisplay.get()));
    QVERIFY(mDisplay->firstBranch);
    QVERIFY(!mDisplay->lastBranch);
    if (withPrinter) {
        QVERIFY(!mPrinter->firstBranch);
        QVERIFY(mPrinter->lastBranch);
    }
}

// In the two-branch tree, the photo menu's choice decides which branch the walk enters: the display branch
// first when both are chosen. The host has one screen, so the display selection passes over itself and the
// display branch opens on its settings.
void tst_BranchTrees::theWalkEntersTheChosenBranches_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("firstPage");

    const QString displayFirst = QStringLiteral("DisplayCalibrationSettingsPageView");
    QTest::newRow("display") << 0 << displayFirst;
    QTest::newRow("printer") << 1 << firstPageOf(PrinterPages);
    QTest::newRow("both") << 2 << displayFirst;
}

void tst_BranchTrees::theWalkEntersTheChosenBranches()
{
    QFETCH(int, choice);
    QFETCH(QString, firstPage);

    WizardTestDriver driver;
    StandInLauncherFactory builder(driver.areas(), mDriver.get(), TandrelStudio);
    auto* tree = dynamic_cast<WizardPageLauncher*>(
        builder.buildPrinterAndDisplayBranchLaunchers(*mPrinter, *mDisplay));
    QVERIFY(tree);
    driver.start(tree, *mDisplay, DisplayAndPrinterBranch);
    auto* menu = qobject_cast<PhotoMenuPageView*>(driver.pageOnScreen());
    QVERIFY(menu);

    PhotoMenuLargeButtonWidget* button = choice == 0   ? menu->displayChoice()
                                         : choice == 1 ? menu->printerChoice()
                                                       : menu->displayAndPrinterChoice();
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(pageName(driver.pageOnScreen()), firstPage);
    QCOMPARE(mDisplay->selected, choice != 1);
    QCOMPARE(mPrinter->selected, choice != 0);
}

// Each tree has its own display objects and window placement; only the newest quit handler listens for the
// application's quit, and a replaced set goes once the tree built with it is released.
void tst_BranchTrees::everyBuildMakesItsOwnDisplayObjects()
{
    const int listenersBefore = application()->quitReceivers();
    auto builder = factory(TandrelStudio);

    IWizardPageLauncher* first = builder->buildDisplayBranchLaunchers(*mDisplay);
    QPointer<QuitDisplayHandler> firstHandler = builder->quitHandler();
    IDeviceDialModel* firstDial = builder->dialModel();
    IDisplayUtility* firstUtility = builder->displayUtility();
    QVERIFY(firstHandler);
    QVERIFY(firstDial);
    QVERIFY(firstUtility);
    QVERIFY(builder->windowPosition());
    QCOMPARE(application()->quitReceivers(), listenersBefore + 1);

    IWizardPageLauncher* second = builder->buildPrinterAndDisplayBranchLaunchers(*mPrinter, *mDisplay);
    QPointer<QuitDisplayHandler> secondHandler = builder->quitHandler();
    QVERIFY(secondHandler);
    QVERIFY(secondHandler != firstHandler);
    QVERIFY(builder->dialModel() != firstDial);
    QVERIFY(builder->displayUtility() != firstUtility);
    QCOMPARE(application()->quitReceivers(), listenersBefore + 1);
    // The first tree still holds its objects.
    QVERIFY(firstHandler);

    delete first;
    QVERIFY(!firstHandler);
    QVERIFY(secondHandler);
    QCOMPARE(application()->quitReceivers(), listenersBefore + 1);

    // A printer tree makes no display objects: the newest set stays.
    IWizardPageLauncher* printerTree = builder->buildPrinterBranchLaunchers(*mPrinter);
    QCOMPARE(builder->quitHandler(), secondHandler.data());
    delete printerTree;
    delete second;
    QVERIFY(secondHandler);

    builder.reset();
    QVERIFY(!secondHandler);
    QCOMPARE(application()->quitReceivers(), listenersBefore);
}

// The controller may release its tree after the builder is gone (shut-down order): the tree's pages keep
// what they were built with.
void tst_BranchTrees::treeOutlivesItsBuilder()
{
    auto builder = factory(TandrelScreen);
    std::unique_ptr<IWizardPageLauncher> tree(builder->buildDisplayBranchLaunchers(*mDisplay));
    QPointer<QuitDisplayHandler> handler = builder->quitHandler();
    builder.reset();
    QVERIFY(handler);
    tree.reset();
    QVERIFY(!handler);
}

void tst_BranchTrees::controllerFactoryPairsControllerAndBuilder()
{
    auto controllerFactory = std::make_unique<WizardControllerFactory>();
    IWizardController* made = controllerFactory->buildWizardController(mWindow->areas(), mDriver.get());
    QPointer<WizardController> controller = dynamic_cast<WizardController*>(made);
    QVERIFY(controller);
    QCOMPARE(controller->parent(), controllerFactory.get());
    const QList<BaseWizardLauncherFactory*> builders =
        controllerFactory->findChildren<BaseWizardLauncherFactory*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(builders.size(), 1);
    QPointer<BaseWizardLauncherFactory> builder = builders.first();
    QVERIFY(dynamic_cast<WizardLauncherFactory*>(builder.data()));

    // A second controller shares the run's builder: one record store, one set of workers and one quit
    // handler reacting at quit, whatever the number of controllers.
    const int listenersBefore = application()->quitReceivers();
    controller->startDisplayBranch(*mDisplay);
    IWizardController* other = controllerFactory->buildWizardController(mWindow->areas(), mDriver.get());
    QVERIFY(other != made);
    QCOMPARE(controllerFactory->findChildren<BaseWizardLauncherFactory*>(Qt::FindDirectChildrenOnly).size(),
             1);
    dynamic_cast<WizardController*>(other)->startDisplayBranch(*mDisplay);
    QCOMPARE(application()->quitReceivers(), listenersBefore + 1);
    delete controller.data();
    QVERIFY(builder);
    QCOMPARE(application()->quitReceivers(), listenersBefore + 1);

    controllerFactory.reset();
    QVERIFY(!builder);
}

// The trees run on the real controller; shut-down releases the running tree before its builder.
void tst_BranchTrees::controllerRunsTheBuiltTrees()
{
    auto controllerFactory = std::make_unique<WizardControllerFactory>();
    auto* controller = dynamic_cast<WizardController*>(
        controllerFactory->buildWizardController(mWindow->areas(), mDriver.get()));
    QVERIFY(controller);
    mWindow->show();

    for (int run = 0; run < 2; ++run) {
        controller->startDisplayBranch(*mDisplay);
        QVERIFY(controller->root());
        QVERIFY(controller->root()->isBranchRoot());
        controller->startPrinterBranch(*mPrinter);
        QVERIFY(controller->root());
        controller->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
        QCOMPARE(controller->root() != nullptr, !NotYetBuilt.contains(PhotoMenuPage));
        controller->startDisplayBranchWithMenu(*mDisplay);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int listenersBefore = application()->quitReceivers();
    controller->startDisplayBranch(*mDisplay);
    QCOMPARE(application()->quitReceivers(), listenersBefore);
    // Shut-down: the running tree, its display objects and the builder go with the controller factory.
    controllerFactory.reset();
    QCOMPARE(application()->quitReceivers(), listenersBefore - 1);
}

int main(int argc, char** argv)
{
    TreesApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_BranchTrees test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_BranchTrees.moc"
