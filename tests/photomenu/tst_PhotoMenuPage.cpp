// The start page as the user meets it: in its tree on the main window's regions, the choices pressed
// with the mouse, the walk into the chosen branches, the companion applications and the demo data.
#include "BaseViewWidget.h"
#include "BrondoSettings.h"
#include "CxfIO.h"
#include "DisplayBranchData.h"
#include "EditionUtilities.h"
#include "GaldraStyle.h"
#include "IProfileDataExtraction.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageModel.h"
#include "PhotoMenuPageView.h"
#include "PhotoMenuSmallButtonWidget.h"
#include "PrinterBranchData.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WizardController.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Measurement files as lists: each call answers the next list given, and the paths asked for are kept.
class ScriptedExtraction : public IProfileDataExtraction
{
public:
    // Records the path with " xyz" or " lab" appended, so tests can check both the file and the
    // flag. Each call takes the next scripted list; once the lists run out, it answers an empty
    // one.
    QList<PatchMeasurementData> getMeasuredPatchesFromFile(QString const& path, bool xyz) override
    {
        asked << path + (xyz ? QStringLiteral(" xyz") : QStringLiteral(" lab"));
        return measurements.isEmpty() ? QList<PatchMeasurementData>() : measurements.takeFirst();
    }
    // Same scheme for target files, with " rgb" or " cmyk" appended to the recorded path.
    QList<PatchInfo> getInkPatchesFromFile(QString const& path, bool rgb) override
    {
        asked << path + (rgb ? QStringLiteral(" rgb") : QStringLiteral(" cmyk"));
        return targets.isEmpty() ? QList<PatchInfo>() : targets.takeFirst();
    }
    // These two reads are not scripted: they always answer nothing and false.
    QList<PatchInfo> extractMeasuredData(QString const&, bool) override { return {}; }
    bool extractVideoLuts(QString const&, QVector<unsigned short>&) override { return false; }

    // One list per call, consumed from the front; init replaces the whole object, so no list
    // carries over between tests.
    QList<QList<PatchInfo>> targets;
    QList<QList<PatchMeasurementData>> measurements;
    // Every request in call order, for example "<folder>//FirstTargetForDisplay.txt rgb".
    QStringList asked;
};

// Only X, Y and Z are set; every other member keeps its default value.
PatchMeasurementData xyz(double x, double y, double z)
{
    PatchMeasurementData data;
    data.X = x;
    data.Y = y;
    data.Z = z;
    return data;
}

// Answers the message box that opens next, keeping its title and text.
struct MessageBoxCatcher
{
    QString title;
    QString text;
    bool seen = false;

    // Must be called before the click that opens the box. A modal box runs its own event loop, and
    // only timers already queued can act inside it.
    void arm()
    {
        QTimer::singleShot(50, [this] { catchBox(); });
    }
    // Polls every 50 ms until a message box is the active modal widget. With no box, it keeps
    // rescheduling itself, and the test's QTRY timeout is what ends the wait.
    void catchBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(50, [this] { catchBox(); });
            return;
        }
        seen = true;
        title = box->windowTitle();
        text = box->text();
        // Pressing Ok ends the box's loop, so the code behind the click resumes.
        box->button(QMessageBox::Ok)->click();
    }
};

} // namespace

// Every test builds a fresh menu through build(), on top of the branch data and driver that init()
// made. The raw pointers name objects built there and are cleared in cleanup.
class tst_PhotoMenuPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuPictures_data();
    void menuPictures();
    void buttonsPerEdition_data();
    void buttonsPerEdition();
    void descriptionsAreShownWhole_data();
    void descriptionsAreShownWhole();
    void choiceWalksIntoTheChosenBranches_data();
    void choiceWalksIntoTheChosenBranches();
    void backToTheMenuEndsTheBranch();
    void homeFromABranchPage();
    void missingCompanionExplainsWhatWasTried_data();
    void missingCompanionExplainsWhatWasTried();
    void companionIsStartedWithBlanksInItsPath();
    void twoBranchMenuWithoutDeviceSkipsTheDemoData();
    void demoDataOfTheDisplayMenuIsRead();
    void demoDataJoinsOnlyMeasuredPatches();

private:
    // The menu with the display branch (two pages) and, in the two-branch form, the printer branch
    // (two pages) after it.
    void build(bool twoBranch, IUtilities* utilities = nullptr);
    // Names of the pages passed with Next, starting from the page on screen, until the branch
    // ends.
    QStringList walkToTheEnd();

    // Reset first in cleanup, before the branch data the pages were built on.
    std::unique_ptr<WizardTestDriver> mDriver;
    std::unique_ptr<DisplayBranchData> mDisplay;
    std::unique_ptr<PrinterBranchData> mPrinter;
    // Kept by value; init assigns a fresh object, which empties the scripted lists and the asked
    // record.
    ScriptedExtraction mExtraction;
    PhotoMenuPageModel* mModel = nullptr;
    PhotoMenuPageView* mView = nullptr;
    // The first display page's model, so a test can make that page complete on its own without
    // pressing a button.
    TestPageModel* mDisplayOne = nullptr;
};

void tst_PhotoMenuPage::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
}

void tst_PhotoMenuPage::init()
{
    // The settings and the frames' types are global, so each test resets them. The switch is off,
    // so no demo data is read unless a test turns it on.
    BrondoSettings::getInstance()->setValue(QString::fromLatin1(BrondoSettings::IGNORE_NO_DEVICE_KEY), false);
    BaseViewWidget::setTypes(PellanEdition, MONITOR_TYPE_NONE);
    mDisplay = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mPrinter = std::make_unique<PrinterBranchData>();
    mExtraction = ScriptedExtraction();
    mDriver = std::make_unique<WizardTestDriver>();
}

void tst_PhotoMenuPage::cleanup()
{
    mDriver.reset();
    mModel = nullptr;
    mView = nullptr;
    mDisplayOne = nullptr;
    mPrinter.reset();
    mDisplay.reset();
}

void tst_PhotoMenuPage::build(bool twoBranch, IUtilities* utilities)
{
    BaseWizardPageComponentAreas& areas = mDriver->areas();
    // The two-branch model takes both branch data. The one-branch model takes the display data,
    // the scripted files and the utilities instead, so only it can read demo data.
    mModel = twoBranch ? new PhotoMenuPageModel(*mPrinter, *mDisplay)
                       : new PhotoMenuPageModel(*mDisplay, &mExtraction, utilities);
    mView = new PhotoMenuPageView(mModel, areas, utilities);
    auto* root = new WizardPageLauncher(mModel, mView, *mDisplay);
    WizardPageLauncher* displayRoot = makeBranchRoot(areas, *mDisplay);
    const TestPage displayOne =
        makeTestPage(areas, *mDisplay, QStringLiteral("Display one"), QStringLiteral("DisplayOne"));
    mDisplayOne = displayOne.model;
    // Pages run in the order they are added: DisplayOne, then DisplayTwo.
    displayRoot->addChildAfter(displayOne.node);
    displayRoot->addChildAfter(
        makeTestPage(areas, *mDisplay, QStringLiteral("Display two"), QStringLiteral("DisplayTwo")).node);
    // The printer branch, when built, is added after the display branch under the root, so it is
    // walked second.
    root->addChildAfter(displayRoot);
    if (twoBranch) {
        WizardPageLauncher* printerRoot = makeBranchRoot(areas, *mPrinter);
        printerRoot->addChildAfter(
            makeTestPage(areas, *mPrinter, QStringLiteral("Printer one"), QStringLiteral("PrinterOne")).node);
        printerRoot->addChildAfter(
            makeTestPage(areas, *mPrinter, QStringLiteral("Printer two"), QStringLiteral("PrinterTwo")).node);
        root->addChildAfter(printerRoot);
    }
    mDriver->start(root, *mDisplay, twoBranch ? DisplayAndPrinterBranch : DisplayBranch);
}

QStringList tst_PhotoMenuPage::walkToTheEnd()
{
    QStringList pages;
    // Stops when Next fails, when the branch-completion count moves off its starting value (the
    // branch has ended), when no page is shown, or after 10 steps. For example, after
    // display-and-printer four names are recorded, and the fourth Next ends the branch.
    const int completions = mDriver->branchCompletions();
    for (int step = 0; step < 10 && mDriver->pageOnScreen(); ++step) {
        pages << mDriver->pageName();
        if (!mDriver->next() || mDriver->branchCompletions() != completions)
            break;
    }
    return pages;
}

void tst_PhotoMenuPage::menuPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("logo") << "TandrelStudioLogo" << QSize(280, 172);
    QTest::newRow("reseller logo") << "ResellerLogo" << QSize(280, 172);
    // The side panel's background covers the whole panel.
    QTest::newRow("side panel") << "black" << QSize(340, 660);
}

void tst_PhotoMenuPage::menuPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // The pictures sit in Images beside the test program. A missing file loads as a null image,
    // whose size fails the compare.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Images/");
    const QImage picture(folder + name + QStringLiteral(".png"));
    QCOMPARE(picture.size(), size);
    const QImage doubled(folder + name + QStringLiteral("@2x.png"));
    // The "@2x" picture must be exactly twice the size: 280 x 172 gives 560 x 344.
    QCOMPARE(doubled.size(), size * 2);
}

void tst_PhotoMenuPage::buttonsPerEdition_data()
{
    QTest::addColumn<int>("edition");
    // Name and top-left corner of every button shown, in the page's background box.
    QTest::addColumn<QStringList>("shown");
    // Positions in the view's coordinates, matched to the names in "shown" by index.
    QTest::addColumn<QList<QPoint>>("places");

    const QStringList studio{"displayButton", "printerButton", "displayAndPrinterButton", "tintrixButton",
                             "carrovaButton"};
    QTest::newRow("this edition") << int(TandrelStudio) << studio
                                  << QList<QPoint>{{430, 220}, {430, 370}, {430, 70}, {660, 520}, {430, 520}};
    // Same buttons and the same places as the row above.
    QTest::newRow("sketch edition") << int(TandrelSketch) << studio
                                    << QList<QPoint>{
                                           {430, 220}, {430, 370}, {430, 70}, {660, 520}, {430, 520}};
    // Half of the 119 pixels of a large button, rounded down.
    QTest::newRow("reseller edition") << int(ResellerEdition) << QStringList{"displayButton", "printerButton"}
                                      << QList<QPoint>{{430, 161}, {430, 311}};
    // The row above puts both buttons 59 pixels higher than their two-branch places (220 − 59 =
    // 161, 370 − 59 = 311). Here the projector takes the display's usual place, and the display
    // moves to the topmost place.
    QTest::newRow("screen edition") << int(TandrelScreen) << QStringList{"projectorButton", "displayButton"}
                                    << QList<QPoint>{{430, 220}, {430, 70}};
}

void tst_PhotoMenuPage::buttonsPerEdition()
{
    QFETCH(int, edition);
    QFETCH(QStringList, shown);
    QFETCH(QList<QPoint>, places);

    EditionUtilities utilities(static_cast<SolutionEnum>(edition));
    // Only these two editions get the two-branch menu; the others get the one-branch model.
    build(edition == TandrelStudio || edition == TandrelSketch, &utilities);
    QCOMPARE(mDriver->pageName(), QStringLiteral("PhotoMenuPage"));

    const QList<FancyButtonWidget*> buttons = mView->findChildren<FancyButtonWidget*>();
    // All six buttons exist in every edition; the edition only decides which are shown.
    QCOMPARE(buttons.size(), 6);
    QStringList visible;
    for (FancyButtonWidget* button : buttons) {
        if (button->isVisible()) {
            visible << button->objectName();
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
            QVERIFY2(!button->size().isEmpty(), "the button's pictures are missing");
            // findChildren's order need not match "shown", so the expected place is looked up by
            // the button's name.
            const int at = shown.indexOf(button->objectName());
            QVERIFY2(at >= 0, qPrintable(button->objectName() + QStringLiteral(" should be hidden")));
            QCOMPARE(button->pos(), places.at(at));
        } else if (button->objectName() != QLatin1String("projectorButton")) {
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        }
    }
    // Both lists are sorted, so only the set of names is compared.
    visible.sort();
    shown.sort();
    QCOMPARE(visible, shown);
    auto* logo = mView->findChild<QLabel*>(QStringLiteral("lblTandrelLogo"));
    QVERIFY(logo && !logo->pixmap().isNull());
    // The place markers of the form are never seen.
    for (QPushButton* marker : mView->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^m_"))))
        QVERIFY(!marker->isVisible());
}

void tst_PhotoMenuPage::descriptionsAreShownWhole_data()
{
    QTest::addColumn<int>("edition");
    QTest::newRow("this edition") << int(TandrelStudio);
    QTest::newRow("screen edition") << int(TandrelScreen);
}

// Under the application style, as the program shows the menu: no choice's description is shortened (a
// shortened text is painted with "…" and put in the tooltip).
void tst_PhotoMenuPage::descriptionsAreShownWhole()
{
    QFETCH(int, edition);
    // The new style replaces the application's own. The guard sets Fusion back on every way out,
    // including a failed check, which returns early.
    QApplication::setStyle(new GaldraStyle);
    const auto fusion = qScopeGuard([] { QApplication::setStyle(QStringLiteral("Fusion")); });
    EditionUtilities utilities(static_cast<SolutionEnum>(edition));
    // Only the first row's edition gets the two-branch menu here.
    build(edition == TandrelStudio, &utilities);
    // Waits until the window is shown, so the buttons have their final sizes before their texts
    // are measured.
    QVERIFY(QTest::qWaitForWindowExposed(mView->window()));
    int shown = 0;
    for (PhotoMenuLargeButtonWidget* button : mView->findChildren<PhotoMenuLargeButtonWidget*>()) {
        if (!button->isVisible())
            continue;
        ++shown;
        QVERIFY(!button->descriptionText().isEmpty());
        QVERIFY(button->rect().contains(button->descriptionRectangle()));
        // Painting is when a shortened description would set the tooltip, so the button is grabbed
        // before its tooltip is checked.
        button->grab();
        QVERIFY2(button->toolTip().isEmpty(), qPrintable(button->descriptionText()));
    }
    // At least two buttons must be visible, so the test cannot pass by finding none.
    QVERIFY(shown >= 2);
}

void tst_PhotoMenuPage::choiceWalksIntoTheChosenBranches_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("displaySelected");
    QTest::addColumn<bool>("printerSelected");
    QTest::addColumn<bool>("displayLast");
    QTest::addColumn<bool>("printerFirst");
    // The display data's monitor type after the click, as a raw int; solutionAfter and
    // monitorTypeAfter are the frames' global types afterwards.
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<int>("solutionAfter");
    QTest::addColumn<int>("monitorTypeAfter");
    QTest::addColumn<QStringList>("walk");

    // The two-branch menu of this edition tells the frames nothing: their types stay as they were.
    QTest::newRow("display") << int(TandrelStudio) << "displayButton" << true << false << true << false << 1
                             << int(PellanEdition) << int(MONITOR_TYPE_NONE)
                             << QStringList{"DisplayOne", "DisplayTwo"};
    QTest::newRow("printer") << int(TandrelStudio) << "printerButton" << false << true << false << true << 1
                             << int(PellanEdition) << int(MONITOR_TYPE_NONE)
                             << QStringList{"PrinterOne", "PrinterTwo"};
    QTest::newRow("display and printer")
        << int(TandrelStudio) << "displayAndPrinterButton" << true << true << false << false << 1
        << int(PellanEdition) << int(MONITOR_TYPE_NONE)
        << QStringList{"DisplayOne", "DisplayTwo", "PrinterOne", "PrinterTwo"};
    // The screen edition has the one-branch menu. Its choices set the frames to that edition and
    // to the LCD or projector type.
    QTest::newRow("display, screen edition")
        << int(TandrelScreen) << "displayButton" << true << false << true << false << 1 << int(TandrelScreen)
        << int(MONITOR_TYPE_LCD) << QStringList{"DisplayOne", "DisplayTwo"};
    QTest::newRow("projector, screen edition")
        << int(TandrelScreen) << "projectorButton" << true << false << true << false << 6
        << int(TandrelScreen) << int(MONITOR_TYPE_PROJECTOR) << QStringList{"DisplayOne", "DisplayTwo"};
}

void tst_PhotoMenuPage::choiceWalksIntoTheChosenBranches()
{
    QFETCH(int, edition);
    QFETCH(QString, button);
    QFETCH(bool, displaySelected);
    QFETCH(bool, printerSelected);
    QFETCH(bool, displayLast);
    QFETCH(bool, printerFirst);
    QFETCH(int, monitorType);
    QFETCH(int, solutionAfter);
    QFETCH(int, monitorTypeAfter);
    QFETCH(QStringList, walk);

    EditionUtilities utilities(static_cast<SolutionEnum>(edition));
    const bool twoBranch = edition == TandrelStudio;
    build(twoBranch, &utilities);
    // Leftovers of an earlier run that the choice must clear.
    mDisplay->monitorType = MONITOR_TYPE_PROJECTOR;
    // Device names left from before must be empty after any choice.
    mDisplay->deviceName = QStringLiteral("Old display");
    mPrinter->deviceName = QStringLiteral("Old printer");
    mPrinter->lastBranch = false;

    auto* choice = mView->findChild<FancyButtonWidget*>(button);
    QVERIFY(choice && choice->isVisible());
    // The spy is made before the click, so the completion the click causes is caught.
    QSignalSpy completed(mModel, &PhotoMenuPageModel::sgPageCompleted);
    QTest::mouseClick(choice, Qt::LeftButton);
    // Lets the queued work started by the click run before the checks.
    WizardTestDriver::settle();

    QCOMPARE(completed.size(), 1);
    QCOMPARE(completed.first().first().value<PageAction>(), PageNext);
    QCOMPARE(mDisplay->selected, displaySelected);
    // The printer flags are read through the model, which in the one-branch form was never given
    // mPrinter.
    QCOMPARE(mModel->printerData().selected, printerSelected);
    // The display's flags are checked only when it was chosen. Display alone is both first and
    // last branch; display and printer makes it first only.
    if (displaySelected) {
        QVERIFY(mDisplay->firstBranch);
        QCOMPARE(mDisplay->lastBranch, displayLast);
        QCOMPARE(int(mDisplay->monitorType), monitorType);
    }
    if (printerSelected) {
        QCOMPARE(mModel->printerData().firstBranch, printerFirst);
        QVERIFY(mModel->printerData().lastBranch);
    }
    // Both device names from before the click are cleared, whichever branch was chosen.
    QVERIFY(mDisplay->deviceName.isEmpty());
    QVERIFY(mModel->printerData().deviceName.isEmpty());
    QCOMPARE(int(BaseViewWidget::solutionType()), solutionAfter);
    QCOMPARE(int(BaseViewWidget::monitorType()), monitorTypeAfter);
    // The menu has left the screen for the first page of the first chosen branch.
    QVERIFY(!mView->isVisible());
    // The walk stays inside the chosen branches and ends them with exactly one completion.
    QCOMPARE(walkToTheEnd(), walk);
    QCOMPARE(mDriver->branchCompletions(), 1);
}

void tst_PhotoMenuPage::backToTheMenuEndsTheBranch()
{
    build(true);
    QTest::mouseClick(mView->displayAndPrinterChoice(), Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayOne"));
    QVERIFY(mDriver->next());
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayTwo"));
    QVERIFY(mDriver->back());
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayOne"));
    // Back on a branch's first page asks about going home instead of walking into the menu.
    QVERIFY(mDriver->back());
    // The confirmation opens; cancelling it keeps the page and ends nothing.
    QVERIFY(mDriver->openConfirmation());
    QVERIFY(mDriver->cancelHome());
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayOne"));
    QCOMPARE(mDriver->branchCompletions(), 0);

    // A page that goes back on its own reaches the menu, which ends the branch at once.
    QSignalSpy completed(mModel, &PhotoMenuPageModel::sgPageCompleted);
    // Completing with PagePrevious bypasses the driver's Back button, so no confirmation is asked.
    mDisplayOne->complete(PagePrevious);
    WizardTestDriver::settle();
    QCOMPARE(completed.size(), 1);
    // The menu answers a return to it by ending the branch rather than staying on screen.
    QCOMPARE(completed.first().first().value<PageAction>(), PageBranchComplete);
    QCOMPARE(mDriver->branchCompletions(), 1);
    // Ending the branch this way does not count as a request to go home.
    QCOMPARE(mDriver->homeRequests(), 0);
}

void tst_PhotoMenuPage::homeFromABranchPage()
{
    build(true);
    QTest::mouseClick(mView->printerChoice(), Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(mDriver->pageName(), QStringLiteral("PrinterOne"));
    // Home from a branch page, once confirmed, gives one home request and ends no branch.
    QVERIFY(mDriver->home());
    QVERIFY(mDriver->confirmHome());
    QCOMPARE(mDriver->homeRequests(), 1);
    QCOMPARE(mDriver->branchCompletions(), 0);
}

void tst_PhotoMenuPage::missingCompanionExplainsWhatWasTried_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("application");
    QTest::newRow("palette tool") << "tintrixButton"
                                  << "Photo Tintrix";
    QTest::newRow("photo sharing") << "carrovaButton"
                                   << "DigitalCarrova";
}

void tst_PhotoMenuPage::missingCompanionExplainsWhatWasTried()
{
    QFETCH(QString, button);
    QFETCH(QString, application);

    build(true);
    // The path is the application's name twice, under the parent of the test program's folder:
    // with the program in /a/bin and name N, it is /a/N/N.
    const QString path = PhotoMenuPageModel::companionPath(application);
    // The program must be absent, so the launch fails and the box appears.
    QVERIFY(!QFile::exists(path));
    QDir beside(QCoreApplication::applicationDirPath());
    QVERIFY(beside.cdUp());
    QCOMPARE(path, beside.absolutePath() + QLatin1Char('/') + application + QLatin1Char('/') + application);

    QSignalSpy completed(mModel, &PhotoMenuPageModel::sgPageCompleted);
    MessageBoxCatcher catcher;
    // Armed before the click, because the box's modal loop blocks the click until the box is
    // answered.
    catcher.arm();
    QTest::mouseClick(mView->findChild<FancyButtonWidget*>(button), Qt::LeftButton);
    QTRY_VERIFY(catcher.seen);
    QCOMPARE(catcher.title, application);
    QCOMPARE(catcher.text,
             QStringLiteral("Unable to launch:\n%1\nPlease reinstall TandrelStudio.").arg(path));
    // The menu stays, with nothing chosen.
    WizardTestDriver::settle();
    // A failed launch completes nothing, so the menu is still the page on screen.
    QCOMPARE(completed.size(), 0);
    QCOMPARE(mDriver->pageName(), QStringLiteral("PhotoMenuPage"));
}

void tst_PhotoMenuPage::companionIsStartedWithBlanksInItsPath()
{
    const QString application = QStringLiteral("Photo Tintrix");
    const QString path = PhotoMenuPageModel::companionPath(application);
    const QString folder = QFileInfo(path).absolutePath();
    // A run stopped half-way may have left the stand-in behind.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    // Removes the folder on every way out, including a failed check.
    const auto removeStandIn = qScopeGuard([folder] { QDir(folder).removeRecursively(); });
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString marker = scratch.filePath(QStringLiteral("started"));
    {
        QFile program(path);
        QVERIFY(program.open(QIODevice::WriteOnly));
        // A shell script that writes the marker file; the marker path is single-quoted for the
        // shell.
        program.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
        program.close();
        // Owner execute permission is what lets the launch run the file.
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    build(true);
    bool boxShown = false;
    QTimer watch;
    // Polls every 20 ms for a message box, noting and closing any it finds. A box would mean the
    // launch failed.
    connect(&watch, &QTimer::timeout, this, [&boxShown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxShown = true;
            box->close();
        }
    });
    watch.start(20);
    QTest::mouseClick(mView->tintrixChoice(), Qt::LeftButton);
    // The marker appears only once the program has run, so QTRY waits for the launch to finish.
    QTRY_VERIFY(QFile::exists(marker));
    QVERIFY(!boxShown);
    // Starting a companion leaves the menu on screen.
    QCOMPARE(mDriver->pageName(), QStringLiteral("PhotoMenuPage"));
}

void tst_PhotoMenuPage::twoBranchMenuWithoutDeviceSkipsTheDemoData()
{
    // The switch is on, yet the two-branch model is given no file reader, so no demo data can be
    // read.
    BrondoSettings::getInstance()->setValue(QString::fromLatin1(BrondoSettings::IGNORE_NO_DEVICE_KEY), true);
    QVERIFY(BrondoSettings::getInstance()->isNoDeviceIgnored());
    build(true);
    QTest::mouseClick(mView->displayChoice(), Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayOne"));
    QVERIFY(mDisplay->selected);
    QVERIFY(!mPrinter->selected);
    // Nothing was recorded as measured.
    QVERIFY(!mDisplay->getCxfIORef()->getCxfStream().contains(QStringLiteral("Measurements")));
}

void tst_PhotoMenuPage::demoDataOfTheDisplayMenuIsRead()
{
    BrondoSettings::getInstance()->setValue(QString::fromLatin1(BrondoSettings::IGNORE_NO_DEVICE_KEY), true);
    // The screen edition, with the one-branch model that reads demo data.
    EditionUtilities utilities(TandrelScreen);
    build(false, &utilities);
    QTest::mouseClick(mView->displayChoice(), Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(mDriver->pageName(), QStringLiteral("DisplayOne"));
    const QString folder = QCoreApplication::applicationDirPath();
    // Targets are read with the rgb flag and measurements with xyz, the first set before the
    // second. The paths keep the double slash the model puts after the folder.
    QCOMPARE(mExtraction.asked, (QStringList{folder + "//FirstTargetForDisplay.txt rgb",
                                             folder + "//FirstMeasurementsForDisplay.txt xyz",
                                             folder + "//SecondTargetForDisplay.txt rgb",
                                             folder + "//SecondMeasurementsForDisplay.txt xyz"}));

    // Without the switch the files are not read.
    BrondoSettings::getInstance()->setValue(QString::fromLatin1(BrondoSettings::IGNORE_NO_DEVICE_KEY), false);
    mExtraction.asked.clear();
    // Built directly, so calling onDisplayBranch with the switch off shows that the switch alone
    // decides whether files are read.
    PhotoMenuPageModel model(*mDisplay, &mExtraction, &utilities);
    model.onDisplayBranch();
    QVERIFY(mExtraction.asked.isEmpty());
}

void tst_PhotoMenuPage::demoDataJoinsOnlyMeasuredPatches()
{
    // These steps set up the display's profile; the check below stops the test if no profile
    // object exists.
    mDisplay->setMonitorIndex(0);
    mDisplay->getDisplayPresetList();
    mDisplay->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    mDisplay->setWhitePoint(WHITE_POINT_D65);
    mDisplay->setTargetLuminance(120.0);
    QVERIFY(mDisplay->getDisplayProfileObject());

    // First pass: more measurements than targets; second: more targets than measurements.
    mExtraction.targets = {
        {PatchInfo(QColor(255, 255, 255)), PatchInfo(QColor(0, 0, 0))},
        {PatchInfo(QColor(255, 0, 0)), PatchInfo(QColor(0, 255, 0)), PatchInfo(QColor(0, 0, 255))}};
    // In the first pass, 2 targets and 3 measurements give 2 pairs. In the second, 3 targets and 1
    // measurement give 1 pair. The Y values of the kept pairs are checked below.
    mExtraction.measurements = {
        {xyz(95.25, 100.5, 108.75), xyz(0.5, 0.625, 0.75), xyz(11.125, 22.25, 33.375)},
        {xyz(41.25, 21.5, 1.75)}};
    EditionUtilities utilities(TandrelScreen);
    PhotoMenuPageModel model(*mDisplay, &mExtraction, &utilities);
    model.addDemoData();

    // Two passes of one target file and one measurement file give four reads.
    QCOMPARE(mExtraction.asked.size(), 4);
    const QString document = mDisplay->getCxfIORef()->getCxfStream();
    // On failure, prints the start of the document to show what was written.
    QVERIFY2(document.contains(QStringLiteral("100.5")), qPrintable(document.left(2000)));
    QVERIFY(document.contains(QStringLiteral("0.625")));
    QVERIFY(document.contains(QStringLiteral("21.5")));
    // The surplus measurement has no target and is left out.
    QVERIFY(!document.contains(QStringLiteral("22.25")));
}

QTEST_MAIN(tst_PhotoMenuPage)
#include "tst_PhotoMenuPage.moc"
