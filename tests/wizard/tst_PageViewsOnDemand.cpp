// Page views made when the tree first needs them walk exactly as views made with the tree: the same pages,
// the same side panel, the same Back and Next. A branch's views are made only when the walk enters the
// branch.
#include "BaseViewWidget.h"
#include "TestPages.h"
#include "WizardController.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace {

// Start (a whole-area page), [Display: D1 (child before: D1c), D2, D3], [Printer: P1, P2], with every view
// made at once or on demand; made lists the views made on demand.
struct Tree
{
    Tree(WizardTestDriver& driver, bool onDemand, bool displaySelected, bool printerSelected)
    {
        display.branchName = QStringLiteral("Profile My Display");
        printer.branchName = QStringLiteral("Profile My Printer");
        display.selected = displaySelected;
        printer.selected = printerSelected;
        display.firstBranch = true;
        display.lastBranch = !printerSelected;
        printer.firstBranch = !displaySelected;
        printer.lastBranch = true;
        BaseWizardPageComponentAreas& areas = driver.areas();
        const auto page = [&](BaseWizardBranchData& data, const QString& title) {
            return onDemand ? makeTestPageOnDemand(areas, data, title, &made).node
                            : makeTestPage(areas, data, title).node;
        };
        const auto branchRoot = [&](BaseWizardBranchData& data) {
            return onDemand ? makeBranchRootOnDemand(areas, data, &made) : makeBranchRoot(areas, data);
        };
        start = onDemand ? makeCustomTestPageOnDemand(areas, display, QStringLiteral("Start"), &made).node
                         : makeCustomTestPage(areas, display, QStringLiteral("Start")).node;
        WizardPageLauncher* displayRoot = branchRoot(display);
        WizardPageLauncher* d1 = page(display, QStringLiteral("D1"));
        d1->addChildBefore(page(display, QStringLiteral("D1c")));
        displayRoot->addChildAfter(d1);
        displayRoot->addChildAfter(page(display, QStringLiteral("D2")));
        d3 = page(display, QStringLiteral("D3"));
        displayRoot->addChildAfter(d3);
        WizardPageLauncher* printerRoot = branchRoot(printer);
        printerRoot->addChildAfter(page(printer, QStringLiteral("P1")));
        printerRoot->addChildAfter(page(printer, QStringLiteral("P2")));
        start->addChildAfter(displayRoot);
        start->addChildAfter(printerRoot);
    }

    BaseWizardBranchData display;
    BaseWizardBranchData printer;
    WizardPageLauncher* start = nullptr;
    WizardPageLauncher* d3 = nullptr;
    QStringList made;
};

// What the user sees of the page on screen.
QString screen(WizardTestDriver& driver)
{
    return QStringLiteral("%1 | %2 | %3 | back %4")
        .arg(driver.pageName(), driver.sidePanelTitles().join(QLatin1Char(',')), driver.nextText())
        .arg(driver.footer() && driver.footer()->previousButton()->isEnabled() ? 1 : 0);
}

// Presses Back on the page on screen: "asks home" when the confirmation opened (answered with Cancel),
// "moved" when another page came, "nothing" when Back is not offered.
QString pressBack(WizardTestDriver& driver)
{
    QPointer<BaseViewWidget> page = driver.pageOnScreen();
    if (!driver.back())
        return QStringLiteral("nothing");
    if (driver.openConfirmation()) {
        driver.cancelHome();
        return driver.pageOnScreen() == page ? QStringLiteral("asks home")
                                             : QStringLiteral("left after cancel");
    }
    return QStringLiteral("moved");
}

} // namespace

class tst_PageViewsOnDemand : public QObject
{
    Q_OBJECT

private slots:
    void sameWalkAsViewsMadeWithTheTree_data();
    void sameWalkAsViewsMadeWithTheTree();
    void branchViewsWaitForTheirBranch_data();
    void branchViewsWaitForTheirBranch();
    void refusedPageKeepsItsTitleHidden();
    void replacedTreeMakesNoViews();
};

void tst_PageViewsOnDemand::sameWalkAsViewsMadeWithTheTree_data()
{
    QTest::addColumn<bool>("displaySelected");
    QTest::addColumn<bool>("printerSelected");
    QTest::newRow("both branches") << true << true;
    QTest::newRow("display only") << true << false;
    QTest::newRow("printer only") << false << true;
}

void tst_PageViewsOnDemand::sameWalkAsViewsMadeWithTheTree()
{
    QFETCH(bool, displaySelected);
    QFETCH(bool, printerSelected);
    WizardTestDriver atOnce;
    WizardTestDriver onDemand;
    Tree madeAtOnce(atOnce, false, displaySelected, printerSelected);
    Tree madeOnDemand(onDemand, true, displaySelected, printerSelected);
    atOnce.start(madeAtOnce.start, madeAtOnce.display, DisplayAndPrinterBranch);
    onDemand.start(madeOnDemand.start, madeOnDemand.display, DisplayAndPrinterBranch);

    QStringList walk;
    for (int step = 0; step < 12 && atOnce.branchCompletions() == 0; ++step) {
        QCOMPARE(screen(onDemand), screen(atOnce));
        const QString back = pressBack(atOnce);
        QCOMPARE(pressBack(onDemand), back);
        QCOMPARE(screen(onDemand), screen(atOnce));
        if (back == QLatin1String("moved")) {
            QVERIFY(atOnce.next());
            QVERIFY(onDemand.next());
            QCOMPARE(screen(onDemand), screen(atOnce));
        }
        walk << atOnce.pageName();
        QCOMPARE(onDemand.next(), atOnce.next());
    }
    QCOMPARE(atOnce.branchCompletions(), 1);
    QCOMPARE(onDemand.branchCompletions(), 1);
    const QStringList expected =
        QStringList{QStringLiteral("Start")} +
        (displaySelected ? QStringList{QStringLiteral("D1c"), QStringLiteral("D1"), QStringLiteral("D2"),
                                       QStringLiteral("D3")}
                         : QStringList()) +
        (printerSelected ? QStringList{QStringLiteral("P1"), QStringLiteral("P2")} : QStringList());
    QCOMPARE(walk, expected);
}

void tst_PageViewsOnDemand::branchViewsWaitForTheirBranch_data()
{
    QTest::addColumn<bool>("displaySelected");
    QTest::addColumn<bool>("printerSelected");
    QTest::addColumn<QStringList>("madeInTheBranch");
    const QStringList display{QStringLiteral("Profile My Display"), QStringLiteral("D1"),
                              QStringLiteral("D1c"), QStringLiteral("D2"), QStringLiteral("D3")};
    const QStringList printer{QStringLiteral("Profile My Printer"), QStringLiteral("P1"),
                              QStringLiteral("P2")};
    // The other branch's root comes along for its heading in the side panel, without its pages.
    QTest::newRow("both branches") << true << true << display + QStringList{printer.first()};
    QTest::newRow("display only") << true << false << display + QStringList{printer.first()};
    QTest::newRow("printer only") << false << true << QStringList{display.first()} + printer;
}

void tst_PageViewsOnDemand::branchViewsWaitForTheirBranch()
{
    QFETCH(bool, displaySelected);
    QFETCH(bool, printerSelected);
    QFETCH(QStringList, madeInTheBranch);
    WizardTestDriver driver;
    Tree tree(driver, true, displaySelected, printerSelected);
    const QStringList& made = tree.made;
    driver.start(tree.start, tree.display, DisplayAndPrinterBranch);
    QCOMPARE(driver.pageName(), QStringLiteral("Start"));
    QCOMPARE(made, QStringList{QStringLiteral("Start")});

    QVERIFY(driver.next());
    QCOMPARE(made, QStringList{QStringLiteral("Start")} + madeInTheBranch);
    QCOMPARE(driver.pageName(), displaySelected ? QStringLiteral("D1c") : QStringLiteral("P1"));
    // The side panel lists the whole branch at once.
    const QStringList titles = driver.sidePanelTitles();
    if (displaySelected) {
        QVERIFY2(titles.contains(QStringLiteral("D3")), qPrintable(titles.join(QLatin1Char(','))));
    } else {
        QVERIFY2(titles.contains(QStringLiteral("P2")), qPrintable(titles.join(QLatin1Char(','))));
    }

    if (displaySelected && printerSelected) {
        // The printer's pages come when the walk reaches them.
        while (driver.pageName() != QStringLiteral("D3"))
            QVERIFY(driver.next());
        QVERIFY(!made.contains(QStringLiteral("P1")));
        QVERIFY(driver.next());
        QCOMPARE(driver.pageName(), QStringLiteral("P1"));
        QCOMPARE(made.mid(made.size() - 2), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    }
}

// A page its model refuses when its branch is made keeps its title out of the side panel, and shows it once
// the model lets it into the walk.
void tst_PageViewsOnDemand::refusedPageKeepsItsTitleHidden()
{
    WizardTestDriver driver;
    Tree tree(driver, true, true, false);
    auto* d3 = dynamic_cast<TestPageModel*>(tree.d3->model());
    QVERIFY(d3);
    d3->show = false;
    driver.start(tree.start, tree.display, DisplayAndPrinterBranch);
    QVERIFY(driver.next());
    QCOMPARE(driver.pageName(), QStringLiteral("D1c"));
    QVERIFY(tree.made.contains(QStringLiteral("D3")));
    QVERIFY(!driver.sidePanelTitles().contains(QStringLiteral("D3")));
    d3->change(true);
    WizardTestDriver::settle();
    QVERIFY(driver.sidePanelTitles().contains(QStringLiteral("D3")));
}

// A tree replaced before the walk entered its branches is released without making their views.
void tst_PageViewsOnDemand::replacedTreeMakesNoViews()
{
    WizardTestDriver driver;
    Tree first(driver, true, true, true);
    const QStringList& made = first.made;
    driver.start(first.start, first.display, DisplayAndPrinterBranch);
    QPointer<BaseViewWidget> start = driver.pageOnScreen();
    QVERIFY(start);

    Tree second(driver, true, true, true);
    driver.start(second.start, second.display, DisplayAndPrinterBranch);
    WizardTestDriver::settle();
    QVERIFY(!start);
    QCOMPARE(made, QStringList{QStringLiteral("Start")});
    QCOMPARE(driver.pageName(), QStringLiteral("Start"));
    QVERIFY(driver.pageOnScreen() != nullptr);
}

QTEST_MAIN(tst_PageViewsOnDemand)
#include "tst_PageViewsOnDemand.moc"
