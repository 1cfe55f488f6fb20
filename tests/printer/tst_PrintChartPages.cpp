// The test-chart, drying timer and second-chart generation pages where the user meets them: the printer
// tree's nodes as the program's builder makes them, in the main window, the lab's printer printing.
#include "BaseWizardPageModel.h"
#include "BrondoSettings.h"
#include "FirstChartPage.h"
#include "GaldraStyle.h"
#include "ModalAnswer.h"
#include "ModelConfiguration.h"
#include "PatchColumnWidget.h"
#include "PatchDisplayWidget.h"
#include "PrintChartPageModel.h"
#include "PrintChartPageView.h"
#include "PrintGenerateOptimizePageModel.h"
#include "PrintGenerateOptimizePageView.h"
#include "PrintTimerPageModel.h"
#include "PrintTimerPageView.h"
#include "PrinterBranchData.h"
#include "PrinterLabRig.h"
#include "PrinterPageTree.h"
#include "ProfileSDKWrapper.h"
#include "ProfileUtility.h"
#include "WizardStepPaneFooter.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

using Position = PrinterPageTreeFactory::Position;

// The class names mRig->page() returns for the page on screen, compared after next() and back() to
// tell which page the wizard reached.
const QString ChartPage = QStringLiteral("PrintChartPageView");
const QString TimerPage = QStringLiteral("PrintTimerPageView");
const QString GenerationPage = QStringLiteral("PrintGenerateOptimizePageView");

// The tree builder with fast drying timers.
class FastDryingTree : public PrinterPageTreeFactory
{
public:
    using PrinterPageTreeFactory::PrinterPageTreeFactory;
    // The drying timers' clock: a tick every millisecond unless set otherwise.
    int tickMs = 1;

protected:
    // Every node the base builder makes passes through here. Only a node whose view is a
    // PrintTimerPageView gets its tick interval changed, so chart and generation pages stay as the
    // program builds them. A null node is handed back as it came.
    WizardPageLauncher* createPrinterPage(Position position, PrinterBranchData& printer) override
    {
        WizardPageLauncher* node = PrinterPageTreeFactory::createPrinterPage(position, printer);
        // The node check comes first so a null node is never dereferenced, and dynamic_cast gives
        // null for any view that is not a drying timer.
        if (auto* timer = node ? dynamic_cast<PrintTimerPageView*>(node->view()) : nullptr)
            timer->setTickInterval(tickMs);
        return node;
    }
};

} // namespace

// Each slot starts from a rig and branch data that init makes fresh and cleanup destroys, so no
// page, flag or printed chart carries over from one test to the next.
class tst_PrintChartPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstChartPrintedOnTheLab();
    void alreadyPrintedSkipsTheTimer();
    void secondChartFollowsItsOwnFlag();
    void chartTitlesByFlavour_data();
    void chartTitlesByFlavour();
    void slugLine_data();
    void slugLine();
    void compactPreviewLayout();
    void dryingCountdown();
    void dryingCountdownSteps_data();
    void dryingCountdownSteps();
    void dryingTimerShowsOnlyGoingForward_data();
    void dryingTimerShowsOnlyGoingForward();
    void dryingTimerSkippedGoingBack();
    void secondChartGeneratedOnTheWorker();
    void secondChartGenerationError();
    void generationPageShowsOnlyForANewChart_data();
    void generationPageShowsOnlyForANewChart();

private:
    // Positions list the tree's pages in order. The default tickMs of 1 lets a countdown run out
    // within seconds; dryingCountdownSteps passes 3600000, an hour, so the clock never fires
    // during the test and the test does the ticking itself.
    WizardPageLauncher* build(QList<Position> positions, int tickMs = 1);
    bool nextEnabled() const
    {
        // Without a footer this is false, and the footer is never dereferenced.
        return mRig->wizard->footer() && mRig->wizard->footer()->nextButton()->isEnabled();
    }
    template <typename View>
    View* onScreen() const
    {
        // qobject_cast gives null when the page on screen is of another type, which callers catch
        // with QVERIFY(view) or the comparison that follows.
        return qobject_cast<View*>(mRig->wizard->pageOnScreen());
    }

    // The shown code only takes a path inside this directory, to name the socket CUPS_SERVER
    // points to.
    QTemporaryDir mHome;
    std::unique_ptr<PrinterLabRig> mRig;
    std::unique_ptr<PrinterBranchData> mData;
    std::unique_ptr<FastDryingTree> mBuilder;
    // Set by build and read by secondChartFollowsItsOwnFlag to reach a page's model; it is not
    // deleted here.
    WizardPageLauncher* mTree = nullptr;
};

// Runs once, before the first init, so every test in the run sees the same print server setting.
void tst_PrintChartPages::initTestCase()
{
    // No print system answers here: a print to any printer but the lab's fails.
    qputenv("CUPS_SERVER", QFile::encodeName(mHome.filePath(QStringLiteral("no-cups.sock"))));
}

void tst_PrintChartPages::init()
{
    // Each test gets a fresh rig. The data describe a selected CMYK printer that bears the lab
    // printer's name and has 30 first-chart patches, so a confirmed print lands on the lab's
    // printer unless a test renames the device.
    mRig = std::make_unique<PrinterLabRig>();
    mData = std::make_unique<PrinterBranchData>();
    mData->selected = true;
    mData->deviceSupported = DEVICE_TANDREL;
    mData->deviceName = mRig->labPrinterName();
    mData->printerType = PRINTER_CMYK;
    mData->firstChartPatches = spreadChart(30);
}

void tst_PrintChartPages::cleanup()
{
    // The wizard was started with a reference to *mData and the builder built from it, so the rig
    // and builder go first and the data last.
    mRig.reset();
    mBuilder.reset();
    mData.reset();
}

WizardPageLauncher* tst_PrintChartPages::build(QList<Position> positions, int tickMs)
{
    // A new builder for each build; the previous builder is destroyed when the pointer is
    // replaced. The empty hash passes no extra text for any position.
    mBuilder = std::make_unique<FastDryingTree>(mRig->wizard->areas(), positions, QHash<Position, QString>{},
                                                mRig->driver.get());
    mBuilder->tickMs = tickMs;
    WizardPageLauncher* tree = mBuilder->build(*mData);
    mTree = tree;
    // A null tree leaves the wizard unstarted, and the null return fails the caller's QVERIFY.
    if (tree)
        mRig->wizard->start(tree, *mData, PrinterBranch);
    return tree;
}

void tst_PrintChartPages::firstChartPrintedOnTheLab()
{
    QVERIFY(build({Position::FirstChart, Position::FirstDryingTimer}));
    auto* view = onScreen<PrintChartPageView>();
    QVERIFY(view);
    QCOMPARE(view->form().lblPageTitle->text(), QStringLiteral("Print 1st Test Chart"));
    QCOMPARE(view->helpPage(), QStringLiteral("Print_1st_Test_Chart.htm"));
    QVERIFY(view->form().chkTargetPrintAvailable->isVisible());
    QVERIFY(view->form().lblPrimaryChartInfo->isVisible());
    QVERIFY(!view->form().lblRefinementChartInfo->isVisible());
    QVERIFY(!nextEnabled());
    QCOMPARE(view->preview()->columns().size(), 3);
    // currentChart moves only when a chart reaches the lab's printer, so comparing it with this
    // value tells whether a print went out.
    const int chartsBefore = mRig->lab->currentChart();

    // Cancelling the confirmation prints nothing.
    answerNextModal([](QWidget* modal) { pressButton(modal, QStringLiteral("&Cancel")); });
    // The answer is registered before the click because the confirmation is modal and the click
    // does not return until it is answered.
    QTest::mouseClick(view->form().btnPrint, Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(mRig->lab->currentChart(), chartsBefore);
    QVERIFY(!nextEnabled());

    // Continue prints the chart on the lab's printer; Next follows.
    answerNextModal([](QWidget* modal) { pressButton(modal, QStringLiteral("C&ontinue")); });
    QTest::mouseClick(view->form().btnPrint, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mRig->lab->currentChart() != chartsBefore, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 5000);
    // The chart the lab received holds as many patches as the branch data gave the page.
    const QList<QColor> printed = mRig->lab->printer().chart(mRig->lab->currentChart()).patches;
    QCOMPARE(printed.size(), mData->firstChartPatches.size());
    // Printing says nothing of a chart printed before.
    QVERIFY(!mData->firstChartPrinted);

    // Printed in this run: the drying timer follows.
    QVERIFY(mRig->wizard->next());
    // The timer follows because the chart was printed now, not declared printed before.
    QCOMPARE(mRig->page(), TimerPage);
}

void tst_PrintChartPages::alreadyPrintedSkipsTheTimer()
{
    QVERIFY(build({Position::FirstChart, Position::FirstDryingTimer, Position::SecondChart}));
    auto* view = onScreen<PrintChartPageView>();
    QVERIFY(view);
    QVERIFY(!nextEnabled());
    // Each tick toggles the box, and the flag and Next follow every change: ticked sets
    // firstChartPrinted and enables Next, unticked clears both; the third tick leaves the box
    // ticked for next().
    tick(view->form().chkTargetPrintAvailable);
    QVERIFY(mData->firstChartPrinted);
    QVERIFY(nextEnabled());
    tick(view->form().chkTargetPrintAvailable);
    QVERIFY(!mData->firstChartPrinted);
    QVERIFY(!nextEnabled());
    tick(view->form().chkTargetPrintAvailable);
    QVERIFY(mRig->wizard->next());
    // The timer of the first pass is passed over.
    QCOMPARE(mRig->page(), ChartPage);
    QCOMPARE(onScreen<PrintChartPageView>()->form().lblPageTitle->text(),
             QStringLiteral("Print 2nd Test Chart"));
}

// A first chart declared printed before says nothing of the second chart: its Next waits for its own print,
// and a print that fails leaves it disabled.
void tst_PrintChartPages::secondChartFollowsItsOwnFlag()
{
    // No printer of this name exists, and CUPS_SERVER points to a socket nothing serves, so the
    // print below fails.
    mData->firstChartPrinted = true;
    mData->secondChartPatches = spreadChart(12);
    mData->deviceName = QStringLiteral("No Such Printer");
    QVERIFY(build({Position::SecondChart}));
    auto* view = onScreen<PrintChartPageView>();
    QVERIFY(view);
    QCOMPARE(view->flavor(), PRINT_PAGE_FLAVOR_SECOND_CHART);
    QVERIFY(!view->form().chkTargetPrintAvailable->isVisible());
    QVERIFY(view->form().lblRefinementChartInfo->isVisible());
    // With 30 patches the first chart's preview has 3 columns; these 12 give 2.
    QCOMPARE(view->preview()->columns().size(), 2);
    QVERIFY(!nextEnabled());

    auto* model = dynamic_cast<PrintChartPageModel*>(mTree->childrenAfter().value(0)->model());
    QVERIFY(model);
    // The spy is connected before the click so that the signal sent once the print fails is
    // caught.
    QSignalSpy enabled(model, &PrintChartPageModel::sgEnableNextButton);
    answerNextModal([](QWidget* modal) { pressButton(modal, QStringLiteral("C&ontinue")); });
    QTest::mouseClick(view->form().btnPrint, Qt::LeftButton);
    QVERIFY(enabled.wait(20000));
    // The last emission carries false: the failed print keeps Next off.
    QCOMPARE(enabled.last().at(0).toBool(), false);
    QVERIFY(!nextEnabled());
    // The first chart's flag, set before build, is left as it was by the second chart's failed
    // print.
    QVERIFY(mData->firstChartPrinted);
}

void tst_PrintChartPages::chartTitlesByFlavour_data()
{
    QTest::addColumn<bool>("spotMode");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("help");
    QTest::addColumn<bool>("checkBox");
    // Positions travel as int and are cast back to Position in the test.
    QTest::newRow("first chart") << false << int(Position::FirstChart)
                                 << QStringLiteral("Print 1st Test Chart")
                                 << QStringLiteral("Print_1st_Test_Chart.htm") << true;
    QTest::newRow("second chart") << false << int(Position::SecondChart)
                                  << QStringLiteral("Print 2nd Test Chart")
                                  << QStringLiteral("Print_2nd_Test_Chart.htm") << false;
    // In spot mode the first pass's page is passed over; the second shows the optimisation chart.
    QTest::newRow("spot colours") << true << int(Position::FirstChart)
                                  << QStringLiteral("Print Optimization Test Chart")
                                  << QStringLiteral("Print_Opt_Test_Chart.htm") << false;
}

void tst_PrintChartPages::chartTitlesByFlavour()
{
    QFETCH(bool, spotMode);
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QString, help);
    QFETCH(bool, checkBox);
    mData->spotMode = spotMode;
    mData->secondChartPatches = spreadChart(8);
    QList<Position> positions{Position(position)};
    // In spot mode the first chart's page is passed over, so the second chart's page is added for
    // the wizard to land on.
    if (spotMode)
        positions << Position::SecondChart;
    QVERIFY(build(positions));
    auto* view = onScreen<PrintChartPageView>();
    QVERIFY(view);
    QCOMPARE(view->form().lblPageTitle->text(), title);
    QCOMPARE(view->helpPage(), help);
    QCOMPARE(view->form().chkTargetPrintAvailable->isVisible(), checkBox);
    QCOMPARE(view->form().lblSpotChartInfo->isVisible(), spotMode);
    // The side panel lists the same title as the page heading.
    QCOMPARE(mRig->wizard->sidePanelTitles().contains(title), true);
}

void tst_PrintChartPages::slugLine_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("secondPass");
    QTest::addColumn<bool>("spotMode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("CMYK first chart") << int(PRINTER_CMYK) << false << false << QStringLiteral("Tandrel P1 ")
                                      << QStringLiteral(" CMYK 1st Test Chart");
    QTest::newRow("RGB second chart") << int(PRINTER_RGB) << true << false << QStringLiteral("Tandrel P1 ")
                                      << QStringLiteral(" RGB 2nd Test Chart");
    // For the optimisation chart the device name does not follow the brand at the start.
    QTest::newRow("optimisation chart") << int(PRINTER_CMYK) << true << true << QStringLiteral("Tandrel ")
                                        << QStringLiteral(" CMYK Optimization Test Chart");
}

void tst_PrintChartPages::slugLine()
{
    QFETCH(int, type);
    QFETCH(bool, secondPass);
    QFETCH(bool, spotMode);
    QFETCH(QString, start);
    QFETCH(QString, end);
    mData->printerType = PrinterType(type);
    mData->spotMode = spotMode;
    mData->deviceName = QStringLiteral("P1");
    BaseWizardPageModel base(*mData);
    PrintChartPageModel model(&base, *mData, nullptr, BrondoSettings::getInstance(), secondPass);
    // The page shows going forward unless this is the first pass in spot mode: spot false gives
    // true, spot true gives true only with secondPass.
    QVERIFY(model.shouldShowPage(PageNext) == (!spotMode || secondPass));
    const QString slug = model.getSlugLine();
    QVERIFY2(slug.startsWith(start) && slug.endsWith(end), qPrintable(slug));
    // Between them, the date and time in Qt's text form.
    const QString date = slug.mid(start.size(), slug.size() - start.size() - end.size());
    QVERIFY2(QDateTime::fromString(date, Qt::TextDate).isValid(), qPrintable(date));
    // The device name belongs to the start only, so it must not turn up in the date part.
    QVERIFY(!date.contains(QStringLiteral("P1")));
}

void tst_PrintChartPages::compactPreviewLayout()
{
    // A widget does not own the style it is given: the style outlives the widgets.
    const auto style = std::make_unique<GaldraStyle>(QString());
    QWidget parent;
    parent.setStyle(style.get());
    QList<QColor> colours;
    for (const PatchInfo& patch : spreadChart(30))
        colours << patch.color;
    // 10 patches to a column and the compact flag set: the 30 colours make 3 columns.
    PatchDisplayWidget compact(10, colours, true, &parent);
    QCOMPARE(compact.columns().size(), 3);
    // The pitch is read from the widget, not fixed: with 8 pixels of margin on each side a pitch
    // of 40 places columns at x 8, 48 and 88 and gives a width of 136.
    const int pitch = compact.columns().at(1)->x() - compact.columns().at(0)->x();
    QVERIFY(pitch > 0);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(compact.columns().at(k)->pos(), QPoint(8 + k * pitch, 8));
        // A compact column has no caption, or an empty one; the large layout numbers its columns
        // from 1.
        QVERIFY(compact.columns().at(k)->caption() == nullptr ||
                compact.columns().at(k)->caption()->text().isEmpty());
    }
    // The 1st and 3rd columns stand lower than the 2nd.
    QVERIFY(compact.columns().at(0)->getFrameTop() > compact.columns().at(1)->getFrameTop());
    QCOMPARE(compact.columns().at(2)->getFrameTop(), compact.columns().at(0)->getFrameTop());
    QCOMPARE(compact.width(), 3 * pitch + 16);

    PatchDisplayWidget large(10, colours, false, &parent);
    QCOMPARE(large.columns().size(), 3);
    for (int k = 0; k < 3; ++k) {
        QVERIFY(large.columns().at(k)->caption());
        QCOMPARE(large.columns().at(k)->caption()->text(), QString::number(k + 1));
    }
}

void tst_PrintChartPages::dryingCountdown()
{
    // The timer page alone, on the 1 ms clock the builder sets by default.
    QVERIFY(build({Position::FirstDryingTimer}));
    auto* view = onScreen<PrintTimerPageView>();
    QVERIFY(view);
    QCOMPARE(view->helpPage(), QStringLiteral("Print_Drying.htm"));
    const Ui_PrintTimerPage& form = view->form();
    QCOMPARE(form.progressBar->maximum(), PrintTimerPageView::DRYING_SECONDS);
    // Running on a fast clock: Next waits for the full countdown.
    QTRY_VERIFY_WITH_TIMEOUT(
        form.lblTimer->text() == QStringLiteral("Drying is complete. Click Next to proceed."), 20000);
    QVERIFY(nextEnabled());
    // The bar ends full, at its maximum.
    QCOMPARE(form.progressBar->value(), PrintTimerPageView::DRYING_SECONDS);
    QVERIFY(!view->isCounting());
    // Unticking the skip box after the countdown disables Next again; ticking it enables it.
    tick(form.cbSkipDrying);
    QVERIFY(nextEnabled());
    tick(form.cbSkipDrying);
    QVERIFY(!nextEnabled());
}

void tst_PrintChartPages::dryingCountdownSteps_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("progress");
    QTest::addColumn<bool>("next");
    // The label shows the time left as m:ss after the given number of ticks: 61 ticks leave 539
    // seconds, shown as 8:59. The tick after 0:00 changes the label and enables Next while the bar
    // stays at 600.
    QTest::newRow("shown") << 0 << QStringLiteral("10:00 Remaining") << 0 << false;
    QTest::newRow("one second") << 1 << QStringLiteral("9:59 Remaining") << 1 << false;
    QTest::newRow("one minute") << 60 << QStringLiteral("9:00 Remaining") << 60 << false;
    QTest::newRow("61 seconds") << 61 << QStringLiteral("8:59 Remaining") << 61 << false;
    QTest::newRow("ten minutes") << 600 << QStringLiteral("0:00 Remaining") << 600 << false;
    QTest::newRow("done") << 601 << QStringLiteral("Drying is complete. Click Next to proceed.") << 600
                          << true;
}

// The countdown tick by tick (its clock stands still; the test ticks it), and a new showing starts it anew.
void tst_PrintChartPages::dryingCountdownSteps()
{
    QFETCH(int, ticks);
    QFETCH(QString, label);
    QFETCH(int, progress);
    QFETCH(bool, next);
    // The hour-long tick interval keeps the real timer from firing, so each updateTimeLabel call
    // below is one tick.
    QVERIFY(build({Position::FirstChart, Position::FirstDryingTimer}, 3600000));
    // Printed in this run: the timer follows the chart page.
    const auto printAndGoOn = [this] {
        const int chartsBefore = mRig->lab->currentChart();
        answerNextModal([](QWidget* modal) { pressButton(modal, QStringLiteral("C&ontinue")); });
        QTest::mouseClick(onScreen<PrintChartPageView>()->form().btnPrint, Qt::LeftButton);
        // qWaitFor keeps events running while it waits for the print to reach the lab and Next to
        // come on; a timeout or a refused next() makes the lambda return false.
        return QTest::qWaitFor([&] { return mRig->lab->currentChart() != chartsBefore && nextEnabled(); },
                               20000) &&
               mRig->wizard->next();
    };
    QVERIFY(printAndGoOn());
    auto* view = onScreen<PrintTimerPageView>();
    QVERIFY(view);
    QVERIFY(view->isCounting());
    for (int i = 0; i < ticks; ++i)
        view->updateTimeLabel();
    QCOMPARE(view->form().lblTimer->text(), label);
    QCOMPARE(view->form().progressBar->value(), progress);
    QCOMPARE(nextEnabled(), next);
    QCOMPARE(view->isCounting(), !next);

    // Back and forward again: the countdown starts from the full time.
    QVERIFY(mRig->wizard->back());
    QCOMPARE(mRig->page(), ChartPage);
    QVERIFY(printAndGoOn());
    // The wizard shows the same view object again: the page is reshown, not rebuilt, and its
    // countdown is reset.
    QCOMPARE(onScreen<PrintTimerPageView>(), view);
    QCOMPARE(view->form().lblTimer->text(), QStringLiteral("10:00 Remaining"));
    QCOMPARE(view->form().progressBar->value(), 0);
    QVERIFY(view->isCounting());
    view->updateTimeLabel();
    QCOMPARE(view->form().lblTimer->text(), QStringLiteral("9:59 Remaining"));
}

void tst_PrintChartPages::dryingTimerShowsOnlyGoingForward_data()
{
    QTest::addColumn<bool>("secondPass");
    QTest::addColumn<bool>("firstPrinted");
    QTest::addColumn<bool>("secondPrinted");
    QTest::addColumn<bool>("spotMode");
    QTest::addColumn<bool>("shownForward");
    // The timer shows going forward only after a chart printed in this run: a pass whose own chart
    // is flagged as printed before skips it, while the second pass ignores the first chart's flag.
    // The first pass in spot mode never shows it.
    QTest::newRow("first pass") << false << false << false << false << true;
    QTest::newRow("first pass, printed before") << false << true << false << false << false;
    QTest::newRow("second pass, first printed before") << true << true << false << false << true;
    QTest::newRow("second pass, printed before") << true << false << true << false << false;
    QTest::newRow("spot mode, first pass") << false << false << false << true << false;
    QTest::newRow("spot mode, second pass") << true << false << false << true << true;
}

void tst_PrintChartPages::dryingTimerShowsOnlyGoingForward()
{
    QFETCH(bool, secondPass);
    QFETCH(bool, firstPrinted);
    QFETCH(bool, secondPrinted);
    QFETCH(bool, spotMode);
    QFETCH(bool, shownForward);
    mData->firstChartPrinted = firstPrinted;
    mData->secondChartPrinted = secondPrinted;
    mData->spotMode = spotMode;
    BaseWizardPageModel base(*mData);
    PrintTimerPageModel model(&base, *mData, secondPass);
    QCOMPARE(model.shouldShowPage(PageNext), shownForward);
    // Going back the timer is never shown, in every row.
    QVERIFY(!model.shouldShowPage(PagePrevious));
}

// Printed in this run: the timer shows after the chart, and going back from the next page passes over it.
void tst_PrintChartPages::dryingTimerSkippedGoingBack()
{
    QVERIFY(build({Position::FirstChart, Position::FirstDryingTimer, Position::SecondChart}));
    auto* chartView = onScreen<PrintChartPageView>();
    QVERIFY(chartView);
    const int chartsBefore = mRig->lab->currentChart();
    answerNextModal([](QWidget* modal) { pressButton(modal, QStringLiteral("C&ontinue")); });
    QTest::mouseClick(chartView->form().btnPrint, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mRig->lab->currentChart() != chartsBefore, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 5000);
    QVERIFY(mRig->wizard->next());
    QCOMPARE(mRig->page(), TimerPage);
    auto* timer = onScreen<PrintTimerPageView>();
    // Next waits for the countdown or the skip box.
    QVERIFY(!nextEnabled());
    // Ticking the skip box enables Next at once, without waiting for the countdown.
    tick(timer->form().cbSkipDrying);
    QVERIFY(mRig->wizard->next());
    QCOMPARE(onScreen<PrintChartPageView>()->flavor(), PRINT_PAGE_FLAVOR_SECOND_CHART);
    // Back from the second chart lands on the first chart's page, passing over the timer.
    QVERIFY(mRig->wizard->back());
    QCOMPARE(onScreen<PrintChartPageView>()->flavor(), PRINT_PAGE_FLAVOR_FIRST_CHART);
}

void tst_PrintChartPages::secondChartGeneratedOnTheWorker()
{
    ProfileSDKWrapper adapter(nullptr, nullptr);
    ProfileUtility utility(&adapter, nullptr, BrondoSettings::getInstance(), nullptr);
    int count = 0;
    // The first chart is filled with the utility's reference values and measured on the lab, so
    // the generation page has measurements to work from.
    mData->firstChartPatches = utility.getReferenceValues(&count, true);
    measureOnLab(*mRig->lab, mData->firstChartPatches);
    QVERIFY(build({Position::SecondChartGeneration, Position::SecondChart}));
    // The page moves on by itself once the worker has the chart.
    QTRY_COMPARE_WITH_TIMEOUT(mRig->page(), ChartPage, 60000);
    QVERIFY(!mData->secondChartPatches.isEmpty());
    // The generated patches are CMYK colours, matching the CMYK printer in the data.
    QCOMPARE(mData->secondChartPatches.first().color.spec(), QColor::Cmyk);
    auto* view = onScreen<PrintChartPageView>();
    QCOMPARE(view->form().lblPageTitle->text(), QStringLiteral("Print 2nd Test Chart"));
}

void tst_PrintChartPages::secondChartGenerationError()
{
    // With no printer type the generation fails, which is the case under test.
    mData->printerType = PRINTER_NONE;
    QVERIFY(build({Position::FirstChart, Position::SecondChartGeneration, Position::SecondChart}));
    // Ticking the box marks the first chart as printed, so Next opens without a print.
    tick(onScreen<PrintChartPageView>()->form().chkTargetPrintAvailable);
    QVERIFY(mRig->wizard->next());
    QCOMPARE(mRig->page(), GenerationPage);
    auto* view = onScreen<PrintGenerateOptimizePageView>();
    QTRY_VERIFY_WITH_TIMEOUT(view->form().lblErrorReport->isVisible(), 30000);
    // On failure the page shows the model's error text, hides the progress bar, is no longer busy
    // and keeps Next off.
    QCOMPARE(view->form().lblErrorReport->text(), PrintGenerateOptimizePageModel::errorText());
    QVERIFY(!view->form().pbGeneratingPatches->isVisible());
    QVERIFY(!view->isBusy());
    QVERIFY(!nextEnabled());
    QVERIFY(mData->secondChartPatches.isEmpty());
    // Back is the way out, to the first chart.
    QVERIFY(mRig->wizard->back());
    QCOMPARE(mRig->page(), ChartPage);
}

void tst_PrintChartPages::generationPageShowsOnlyForANewChart_data()
{
    QTest::addColumn<bool>("newProfile");
    QTest::addColumn<bool>("spotMode");
    QTest::addColumn<bool>("validationPassed");
    QTest::addColumn<int>("secondChart");
    QTest::addColumn<bool>("noDevice");
    QTest::addColumn<bool>("shown");
    // The first row meets every condition; each other row breaks exactly one: an existing second
    // chart, spot mode, no new profile, a passed validation or IgnoreNoDevice set.
    QTest::newRow("new profile") << true << false << false << 0 << false << true;
    QTest::newRow("second chart exists") << true << false << false << 5 << false << false;
    QTest::newRow("spot mode") << true << true << false << 0 << false << false;
    QTest::newRow("no new profile") << false << false << false << 0 << false << false;
    QTest::newRow("validation passed") << true << false << true << 0 << false << false;
    QTest::newRow("no device") << true << false << false << 0 << true << false;
}

void tst_PrintChartPages::generationPageShowsOnlyForANewChart()
{
    QFETCH(bool, newProfile);
    QFETCH(bool, spotMode);
    QFETCH(bool, validationPassed);
    QFETCH(int, secondChart);
    QFETCH(bool, noDevice);
    QFETCH(bool, shown);
    mData->newProfile = newProfile;
    mData->spotMode = spotMode;
    mData->validationPassed = validationPassed;
    mData->secondChartPatches = spreadChart(secondChart);
    // The setting is written to the application's default settings, where the model reads it, and
    // removed again at the end of the test.
    QSettings().setValue(QStringLiteral("IgnoreNoDevice"), noDevice);
    BaseWizardPageModel base(*mData);
    PrintGenerateOptimizePageModel model(&base, mData.get(), nullptr, new ModelConfiguration,
                                         BrondoSettings::getInstance());
    QCOMPARE(model.shouldShowPage(PageNext), shown);
    // The page shows in both directions alike.
    QCOMPARE(model.shouldShowPage(PagePrevious), shown);
    QSettings().remove(QStringLiteral("IgnoreNoDevice"));
}

QTEST_MAIN(tst_PrintChartPages)
#include "tst_PrintChartPages.moc"
