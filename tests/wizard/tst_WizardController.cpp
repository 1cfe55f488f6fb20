/*
 * Drives WizardController from the outside through WizardTestDriver, clicking the footer buttons
 * and answering the home confirmation, over launcher trees made of test pages. The tests fix the
 * walk order, when Back or Home asks before leaving, and the skipping of unselected branches. They
 * also cover the side panel titles, recalculation when a page model changes its answer, and that
 * each completion is passed on once per showing. Further cases restart the controller or delete it
 * from inside its own signals, and start trees whose pages refuse to show. TwoBranchTree and
 * simpleTree build the trees with addChildBefore/addChildAfter, and NoTrees lets a controller be
 * built without a factory tree.
 */
#include "BaseViewWidget.h"
#include "HomeWarningView.h"
#include "IWizardLauncherFactory.h"
#include "TestPages.h"
#include "WizardController.h"
#include "WizardHostWindow.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

// Two branches under a start page, as the photo menu holds them:
// Start, [Display: D1 (child before: D1c), D2, D3], [Printer: P1, P2].
struct TwoBranchTree
{
    // All pages are made on the driver's areas so the driver's footer and side panel see them. The
    // start page shares the display data, which is why the first screen shows the display branch
    // title. Display is marked as the first branch and printer as the last, and the selected flags
    // decide which branches the walk enters.
    TwoBranchTree(WizardTestDriver& driver, bool displaySelected = true, bool printerSelected = true)
    {
        display.branchName = QStringLiteral("Profile My Display");
        printer.branchName = QStringLiteral("Profile My Printer");
        display.selected = displaySelected;
        printer.selected = printerSelected;
        display.firstBranch = true;
        printer.lastBranch = true;
        BaseWizardPageComponentAreas& areas = driver.areas();
        start = makeTestPage(areas, display, QStringLiteral("Start"));
        displayRoot = makeBranchRoot(areas, display);
        d1 = makeTestPage(areas, display, QStringLiteral("D1"));
        d1c = makeTestPage(areas, display, QStringLiteral("D1c"));
        d2 = makeTestPage(areas, display, QStringLiteral("D2"));
        d3 = makeTestPage(areas, display, QStringLiteral("D3"));
        printerRoot = makeBranchRoot(areas, printer);
        p1 = makeTestPage(areas, printer, QStringLiteral("P1"));
        p2 = makeTestPage(areas, printer, QStringLiteral("P2"));
        // A child added before its parent is walked ahead of it, so the display branch starts at
        // D1c, not D1. Children added after are walked in insertion order.
        d1.node->addChildBefore(d1c.node);
        displayRoot->addChildAfter(d1.node);
        displayRoot->addChildAfter(d2.node);
        displayRoot->addChildAfter(d3.node);
        printerRoot->addChildAfter(p1.node);
        printerRoot->addChildAfter(p2.node);
        start.node->addChildAfter(displayRoot);
        start.node->addChildAfter(printerRoot);
    }

    // The tests change these fields after building, such as printer.firstBranch, and the walk
    // follows the change, so the pages read these members live while the tree runs.
    BaseWizardBranchData display;
    BaseWizardBranchData printer;
    TestPage start, d1, d1c, d2, d3, p1, p2;
    WizardPageLauncher* displayRoot = nullptr;
    WizardPageLauncher* printerRoot = nullptr;
};

// A menu page, then one branch of plain pages named prefix1..prefixN.
WizardPageLauncher* simpleTree(WizardTestDriver& driver, BaseWizardBranchData& data, const QString& prefix,
                               int pages, QList<QPointer<QWidget>>* views = nullptr)
{
    // A single branch is both first and last, which decides whether Back on its first page asks
    // and whether its title appears in the side panel.
    data.firstBranch = true;
    data.lastBranch = true;
    TestPage menu = makeTestPage(driver.areas(), data, prefix + QStringLiteral("Menu"));
    // QPointers let a test check later that the views were deleted.
    if (views)
        views->append(menu.view);
    WizardPageLauncher* root = makeBranchRoot(driver.areas(), data);
    for (int i = 1; i <= pages; ++i) {
        TestPage page = makeTestPage(driver.areas(), data, prefix + QString::number(i));
        if (views)
            views->append(page.view);
        root->addChildAfter(page.node);
    }
    menu.node->addChildAfter(root);
    // The menu node is the root handed to start or startBranch, so the walk begins on
    // "<prefix>Menu".
    return menu.node;
}

// Returns no tree from any builder; the test that uses it hands its tree straight to startBranch.
class NoTrees : public IWizardLauncherFactory
{
public:
    IWizardPageLauncher* buildPrinterAndDisplayBranchLaunchers(PrinterBranchData&,
                                                               DisplayBranchData&) override
    {
        return nullptr;
    }
    IWizardPageLauncher* buildPrinterBranchLaunchers(PrinterBranchData&) override { return nullptr; }
    IWizardPageLauncher* buildDisplayBranchLaunchers(DisplayBranchData&) override { return nullptr; }
    IWizardPageLauncher* buildDisplayBranchWithMenuLaunchers(DisplayBranchData&) override { return nullptr; }
};

} // namespace

class tst_WizardController : public QObject
{
    Q_OBJECT

private slots:
    // Start has no previous page, so Previous is disabled and the back click fails. Next then
    // walks D1c, D1, D2, D3, P1, P2, with one page on screen each time. Only the tree's last page
    // labels the button Finish, so finishing from P1 fails. P2 was shown twice by Next, while P1
    // was shown once by Next and once by Previous when coming back from P2.
    void walksForwardAndBackThroughTheFrameButtons()
    {
        WizardTestDriver driver;
        TwoBranchTree tree(driver);
        driver.start(tree.start.node, tree.display, DisplayAndPrinterBranch);

        QCOMPARE(driver.pageName(), QStringLiteral("Start"));
        QCOMPARE(driver.pagesOnScreen().size(), 1);
        QCOMPARE(driver.stepText(), QStringLiteral("Step 0/0"));
        QCOMPARE(driver.branchTitle(), QStringLiteral("Profile My Display"));
        QVERIFY(!driver.footer()->previousButton()->isEnabled()); // first page
        QVERIFY(!driver.back());

        const QStringList forward{"D1c", "D1", "D2", "D3", "P1", "P2"};
        for (const QString& page : forward) {
            QVERIFY(driver.next());
            QCOMPARE(driver.pageName(), page);
            QCOMPARE(driver.pagesOnScreen().size(), 1);
        }
        QCOMPARE(driver.nextText(), QStringLiteral("Finish"));
        QVERIFY(driver.back());
        QCOMPARE(driver.pageName(), QStringLiteral("P1"));
        QCOMPARE(driver.nextText(), QStringLiteral("Next"));
        QVERIFY(!driver.finish());
        QVERIFY(driver.next());
        QVERIFY(driver.finish());
        QCOMPARE(driver.branchCompletions(), 1);
        // The walk stays on the last page; the tree stays installed for the listener.
        QCOMPARE(driver.controller().currentLauncher(), tree.p2.node);
        QCOMPARE(tree.p2.model->shownActions, (QList<PageAction>{PageNext, PageNext}));
        QCOMPARE(tree.p1.model->shownActions, (QList<PageAction>{PageNext, PagePrevious}));
    }

    // Back on the first page of a branch opens the confirmation and stays put; cancelling closes
    // it. This holds for D1c, the first display page through addChildBefore. It also holds for P1,
    // even though the printer branch is not marked first. Back from P2 moves to P1 without asking,
    // and no home request is sent because every confirmation was cancelled.
    void backOnTheFirstPageOfABranchAsksToGoHome()
    {
        WizardTestDriver driver;
        TwoBranchTree tree(driver);
        driver.start(tree.start.node, tree.display, DisplayAndPrinterBranch);
        QVERIFY(driver.next()); // D1c, first of the display branch
        QVERIFY(driver.footer()->previousButton()->isEnabled());
        QVERIFY(driver.back());
        QCOMPARE(driver.pageName(), QStringLiteral("D1c"));
        QVERIFY(driver.openConfirmation());
        QVERIFY(driver.cancelHome());
        QVERIFY(!driver.openConfirmation());
        // D1, D2, D3, then P1.
        for (int i = 0; i < 4; ++i)
            QVERIFY(driver.next());
        QCOMPARE(driver.pageName(), QStringLiteral("P1")); // first of the printer branch
        QVERIFY(driver.back());
        QVERIFY(driver.openConfirmation());
        QVERIFY(driver.cancelHome());
        QVERIFY(driver.next());
        QVERIFY(driver.back());
        QCOMPARE(driver.pageName(), QStringLiteral("P1")); // Back elsewhere goes back without asking
        QVERIFY(!driver.openConfirmation());
        QCOMPARE(driver.homeRequests(), 0);
    }

    // Home opens the confirmation too. Cancelling sends nothing, and confirming emits sgBranchHome
    // once with the branch given to start. The spy is attached after the first cancel, so it
    // counts only the confirmed request.
    void homeAsksAndSendsOneRequest()
    {
        WizardTestDriver driver;
        TwoBranchTree tree(driver);
        driver.start(tree.start.node, tree.display, DisplayAndPrinterBranch);
        QVERIFY(driver.next());
        QVERIFY(driver.next());
        QVERIFY(driver.home());
        QVERIFY(driver.cancelHome());
        QCOMPARE(driver.homeRequests(), 0);
        QVERIFY(driver.home());
        QSignalSpy home(&driver.controller(), &WizardController::sgBranchHome);
        QVERIFY(driver.confirmHome());
        QCOMPARE(home.count(), 1);
        QCOMPARE(home.at(0).at(0).value<WizardBranch>(), DisplayAndPrinterBranch);
        QVERIFY(!driver.openConfirmation());
        // A second answer from the same showing is not passed on.
        emit tree.d1.view->sgBVHomeClicked();
        QCOMPARE(home.count(), 1);
    }

    // With the printer unselected the walk ends at D3. The button still reads Next there, and that
    // Next completes the branch while leaving the current launcher on D3. In the second driver the
    // display branch is unselected and the printer is made first after building. Next jumps from
    // Start to P1. Back from P1 always asks and never returns to Start or the display pages.
    void unselectedBranchIsSkipped()
    {
        WizardTestDriver driver;
        TwoBranchTree tree(driver, true, false);
        driver.start(tree.start.node, tree.display, DisplayAndPrinterBranch);
        QStringList walked;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(driver.next());
            walked << driver.pageName();
        }
        QCOMPARE(walked, (QStringList{"D1c", "D1", "D2", "D3"}));
        // The tree's last page is the printer's, whichever branches run: the display's keeps Next.
        QCOMPARE(driver.nextText(), QStringLiteral("Next"));
        QVERIFY(!driver.finish());
        QVERIFY(driver.next());
        QCOMPARE(driver.branchCompletions(), 1);
        QCOMPARE(driver.controller().currentLauncher(), tree.d3.node);

        WizardTestDriver printerOnly;
        TwoBranchTree other(printerOnly, false, true);
        other.printer.firstBranch = true;
        printerOnly.start(other.start.node, other.display, DisplayAndPrinterBranch);
        QVERIFY(printerOnly.next());
        QCOMPARE(printerOnly.pageName(), QStringLiteral("P1"));
        QVERIFY(printerOnly.back()); // first page of the branch: asks
        QVERIFY(printerOnly.openConfirmation());
        QVERIFY(printerOnly.cancelHome());
        QVERIFY(printerOnly.next());
        QVERIFY(printerOnly.back());
        QVERIFY(printerOnly.back()); // never back into the skipped display branch
        QVERIFY(printerOnly.openConfirmation());
        QVERIFY(printerOnly.cancelHome());
        QCOMPARE(printerOnly.pageName(), QStringLiteral("P1"));
    }

    // With no branch running, the panel lists Start and the chosen branch titles. The running
    // branch lists its pages right after its title, in walk order. Moving into the printer branch
    // collapses the display pages and expands P1, P2. An unselected branch does not appear at all.
    void sidePanelFollowsTheBranches()
    {
        WizardTestDriver driver;
        TwoBranchTree tree(driver);
        driver.start(tree.start.node, tree.display, DisplayAndPrinterBranch);
        // Both branches chosen: both titles, no page titles while neither runs.
        QCOMPARE(driver.sidePanelTitles(),
                 (QStringList{"Start", "Profile My Display", "Profile My Printer"}));
        QVERIFY(driver.next());
        QCOMPARE(driver.sidePanelTitles(),
                 (QStringList{"Start", "Profile My Display", "D1c", "D1", "D2", "D3", "Profile My Printer"}));
        for (int i = 0; i < 4; ++i)
            QVERIFY(driver.next());
        QCOMPARE(driver.sidePanelTitles(),
                 (QStringList{"Start", "Profile My Display", "Profile My Printer", "P1", "P2"}));

        // One branch chosen and marked the only one: its pages without its title.
        WizardTestDriver single;
        TwoBranchTree one(single, false, true);
        one.printer.firstBranch = true;
        single.start(one.start.node, one.display, DisplayAndPrinterBranch);
        QCOMPARE(single.sidePanelTitles(), (QStringList{"Start", "P1", "P2"}));
    }

    // The root here is a branch root without a menu page, so the panel holds only page titles.
    void recalculationFollowsAModelsNewAnswer()
    {
        WizardTestDriver driver;
        BaseWizardBranchData data;
        data.branchName = QStringLiteral("Profile My Display");
        data.firstBranch = data.lastBranch = true;
        WizardPageLauncher* root = makeBranchRoot(driver.areas(), data);
        TestPage a = makeTestPage(driver.areas(), data, QStringLiteral("A"));
        TestPage b = makeTestPage(driver.areas(), data, QStringLiteral("B"));
        TestPage c = makeTestPage(driver.areas(), data, QStringLiteral("C"));
        root->addChildAfter(a.node);
        root->addChildAfter(b.node);
        root->addChildAfter(c.node);
        driver.start(root, data);
        QCOMPARE(driver.sidePanelTitles(), (QStringList{"A", "B", "C"}));

        // A choice on page A removes C: B becomes the last page at once, C's title goes.
        c.model->change(false);
        QCOMPARE(driver.sidePanelTitles(), (QStringList{"A", "B"}));
        QVERIFY(driver.next());
        QCOMPARE(driver.pageName(), QStringLiteral("B"));
        QCOMPARE(driver.nextText(), QStringLiteral("Finish"));
        c.model->change(true);
        QCOMPARE(driver.nextText(), QStringLiteral("Next"));
        QCOMPARE(driver.sidePanelTitles(), (QStringList{"A", "B", "C"}));
        // The first shown page of the branch moves with the answers too.
        a.model->change(false);
        QVERIFY(!driver.footer()->previousButton()->isEnabled()); // B is now the tree's first page
    }

    // PageBranchComplete ends the branch at once, without walking to the last page, and carries
    // the running branch. A later completion from the same showing is dropped.
    void branchCompleteActionEndsAtOnce()
    {
        WizardTestDriver driver;
        TwoBranchTree tree(driver);
        driver.start(tree.start.node, tree.display, DisplayAndPrinterBranch);
        QVERIFY(driver.next());
        QSignalSpy completed(&driver.controller(), &WizardController::sgBranchCompleted);
        tree.d1c.model->complete(PageBranchComplete);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(0).value<WizardBranch>(), DisplayAndPrinterBranch);
        tree.d1c.model->complete(PageNext); // already passed on once in this showing
        QCOMPARE(completed.count(), 1);
    }

    void restartFromInsideTheSignals_data()
    {
        // Each row ends the walk a different way: Finish on the last page, a confirmed Home,
        // keypad Enter in the open confirmation, or a confirmed Back on the branch's first page.
        QTest::addColumn<QString>("how");
        QTest::newRow("branch completed") << QStringLiteral("finish");
        QTest::newRow("home confirmed") << QStringLiteral("home");
        QTest::newRow("keypad enter in the confirmation") << QStringLiteral("keypad");
        QTest::newRow("back on first branch page, confirmed") << QStringLiteral("back");
    }

    // The launcher restarts on the same controller from inside the controller's signal, that is,
    // inside the delivery of a signal of one of the old tree's pages.
    void restartFromInsideTheSignals()
    {
        QFETCH(QString, how);
        WizardTestDriver driver;
        BaseWizardBranchData first;
        BaseWizardBranchData second;
        QList<QPointer<QWidget>> oldViews;
        driver.start(simpleTree(driver, first, QStringLiteral("Old"), 2, &oldViews), first);
        QPointer<WizardPageLauncher> oldRoot(driver.controller().root());

        int restarts = 0;
        bool confirmationOpenAtRestart = false;
        // Runs from sgBranchCompleted or sgBranchHome. It records whether the confirmation was
        // still open and starts a new tree on the same controller. The old root must still exist
        // at that point, because the handler is still inside a signal delivered from an old page.
        auto restart = [&] {
            ++restarts;
            confirmationOpenAtRestart = driver.openConfirmation() != nullptr;
            driver.controller().startBranch(DisplayBranch,
                                            simpleTree(driver, second, QStringLiteral("New"), 2), second);
            // Still inside the old page's delivery: the old tree must still be alive.
            QVERIFY(oldRoot);
        };
        connect(&driver.controller(), &WizardController::sgBranchCompleted, this, restart);
        connect(&driver.controller(), &WizardController::sgBranchHome, this, restart);

        if (how == QLatin1String("finish")) {
            QVERIFY(driver.next());
            QVERIFY(driver.next());
            QVERIFY(driver.finish());
        } else if (how == QLatin1String("home")) {
            QVERIFY(driver.next());
            QVERIFY(driver.home());
            QVERIFY(driver.confirmHome());
        } else if (how == QLatin1String("keypad")) {
            // Home works on the menu page too, and keypad Enter answers the confirmation as
            // confirm.
            QVERIFY(driver.home());
            QVERIFY(driver.keypadEnterInConfirmation());
        } else {
            // Old1 is the branch's first page, so Back there asks and confirming it sends a home
            // request.
            QVERIFY(driver.next());
            QVERIFY(driver.back());
            QVERIFY(driver.confirmHome());
        }
        // After settle the old root and every old view are gone. The old tree is removed after the
        // handler returns, never during it. The confirmation was already closed when the signal
        // fired, and the new tree starts cleanly on its menu with "Step 0/0".
        WizardTestDriver::settle();
        QCOMPARE(restarts, 1);
        QVERIFY(!confirmationOpenAtRestart);
        QVERIFY(!oldRoot);
        for (const auto& view : oldViews)
            QVERIFY(!view);
        QVERIFY(!driver.openConfirmation());
        QCOMPARE(driver.pageName(), QStringLiteral("NewMenu"));
        QCOMPARE(driver.pagesOnScreen().size(), 1);
        QCOMPARE(driver.stepText(), QStringLiteral("Step 0/0"));
        // The new tree works as any other.
        QVERIFY(driver.next());
        QCOMPARE(driver.pageName(), QStringLiteral("New1"));
    }

    // Inside the handler the old view still exists but is already hidden, and only the new page is
    // on screen. Hiding happens at once even though deletion waits.
    void replacedPageLeavesTheScreenAtOnce()
    {
        WizardTestDriver driver;
        BaseWizardBranchData first;
        BaseWizardBranchData second;
        QList<QPointer<QWidget>> oldViews;
        driver.start(simpleTree(driver, first, QStringLiteral("Old"), 1, &oldViews), first);
        bool onlyNewVisible = false;
        connect(&driver.controller(), &WizardController::sgBranchHome, this, [&] {
            driver.controller().startBranch(DisplayBranch,
                                            simpleTree(driver, second, QStringLiteral("New"), 1), second);
            onlyNewVisible =
                oldViews.first() && !oldViews.first()->isVisible() && driver.pagesOnScreen().size() == 1;
        });
        QVERIFY(driver.home());
        QVERIFY(driver.confirmHome());
        QVERIFY(onlyNewVisible);
    }

    // The controller is built on the heap and runs a tree made on the driver's areas, so the
    // driver's footer clicks reach it. Deleting it from its own completion signal must not crash.
    // The QPointer is null at once, and after settle the tree's views are deleted with it.
    void controllerDeletedByItsListener()
    {
        WizardTestDriver driver;
        BaseWizardBranchData data;
        NoTrees noTrees;
        QPointer<WizardController> own(new WizardController(noTrees));
        QList<QPointer<QWidget>> views;
        own->startBranch(DisplayBranch, simpleTree(driver, data, QStringLiteral("P"), 1, &views), data);
        connect(own.data(), &WizardController::sgBranchCompleted, this, [&] { delete own.data(); });
        QVERIFY(driver.next());
        QVERIFY(driver.finish());
        QVERIFY(!own);
        WizardTestDriver::settle();
        for (const auto& view : views)
            QVERIFY(!view);
    }

    // When every page refuses, start shows nothing, emits no completion and leaves the side panel
    // empty. If a completion were emitted, a listener that restarts on each completion would start
    // again forever.
    void everyPageRefusing()
    {
        WizardTestDriver driver;
        BaseWizardBranchData data;
        data.firstBranch = data.lastBranch = true;
        WizardPageLauncher* root = makeBranchRoot(driver.areas(), data);
        QList<TestPage> pages;
        for (int i = 0; i < 4; ++i) {
            pages.append(makeTestPage(driver.areas(), data, QStringLiteral("R%1").arg(i)));
            pages.last().model->show = false;
            root->addChildAfter(pages.last().node);
        }
        // The launcher restarts whenever a branch ends: an empty tree must not make that endless.
        int completions = 0;
        connect(&driver.controller(), &WizardController::sgBranchCompleted, this, [&] { ++completions; });
        driver.start(root, data);
        QVERIFY(!driver.pageOnScreen());
        QCOMPARE(completions, 0);
        QVERIFY(driver.sidePanelTitles().isEmpty());

        // A page in front of refusing pages: Next ends the branch cleanly.
        WizardTestDriver second;
        BaseWizardBranchData other;
        other.firstBranch = other.lastBranch = true;
        // One showable page followed by three refusing nodes.
        WizardPageLauncher* otherRoot = makeBranchRoot(second.areas(), other);
        TestPage only = makeTestPage(second.areas(), other, QStringLiteral("Only"));
        otherRoot->addChildAfter(only.node);
        for (int i = 0; i < 3; ++i) {
            TestPage refusing = makeTestPage(second.areas(), other, QStringLiteral("X%1").arg(i));
            refusing.model->show = false;
            otherRoot->addChildAfter(refusing.node);
        }
        second.start(otherRoot, other);
        QCOMPARE(second.pageName(), QStringLiteral("Only"));
        // The tree's last node refuses: the last page is the last one shown.
        QCOMPARE(second.nextText(), QStringLiteral("Finish"));
        QVERIFY(second.finish());
        QCOMPARE(second.branchCompletions(), 1);
        // Finish keeps the walk on the last shown page, not on the refusing last node.
        QCOMPARE(second.controller().currentLauncher(), only.node);
    }
};

// Generates main() for this test class; the moc include follows because the Q_OBJECT classes live
// in this .cpp.
QTEST_MAIN(tst_WizardController)
#include "tst_WizardController.moc"
