// The printer pages that the program's trees leave out (optimisation question, save options, CxF palette
// upload, validation results), as the user meets them in a printer tree that holds every page of the
// branch, with stand-ins for the pages around them.
#include "Cxf2Palette.h"
#include "DeviceProfileRecordManager.h"
#include "PrintOptimizePageView.h"
#include "PrintSaveOptionsPageView.h"
#include "PrintUploadCXFPageModel.h"
#include "PrintUploadCXFPageView.h"
#include "PrintValidateResultFailurePageView.h"
#include "PrintValidateResultPageView.h"
#include "PrinterBranchData.h"
#include "PrinterPageTree.h"
#include "ProfileFileUtility.h"
#include "SpotColorChart.h"
#include "Utilities.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

using Position = PrinterPageTreeFactory::Position;

// Object names of the pages that the factory puts at the `before` and `after` positions; start
// checks that the wizard opens on Before, and the tests reach After with Next.
const QString Before = QStringLiteral("BeforeStandIn");
const QString After = QStringLiteral("AfterStandIn");

// A patch counts as contrast only if it is pure white or black and has no Lab reading; colour
// entries carry a measured Lab (from withLightness or from the profile's prediction), so a black
// colour entry with Lab data still counts as a colour.
bool isContrast(const PatchInfo& patch)
{
    return !patch.measuredColor.isLabDataAvailable() &&
           (patch.color == QColor(255, 255, 255) || patch.color == QColor(0, 0, 0));
}

// Every patch gets the same device colour; only the measured Lab, built by lab from the given
// lightness, tells patches apart in contrastPatches.
PatchInfo withLightness(double lightness)
{
    PatchInfo patch(QColor(10, 20, 30));
    patch.setMeasuredColor(lab(lightness));
    return patch;
}

} // namespace

// Each test builds a printer tree with start (or the factory directly), walks it through mWizard
// and checks the page on screen against mData.
class tst_PrintOptionalPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void treeOfEveryPrinterPage();
    void optimisationQuestion();
    void saveOptions();
    void paletteUploadOnlyInSpotMode();
    void paletteUploadBuildsTheOptimisationChart();
    void paletteThatCannotBeReadKeepsTheChart();
    void contrastPatches_data();
    void contrastPatches();
    void validationPassed();
    void validationFailedGoesOn();
    void validationFailedFinishes();

private:
    // The tree of every page: the program's pages at `real`, stand-ins just before and after them.
    void start(const QList<Position>& real, Position before, Position after);
    // Reads the Next button of the wizard's own footer, not a page's footer.
    bool nextEnabled() const { return mWizard->footer()->nextButton()->isEnabled(); }
    // Returns null while the page on screen is some other view, so QTRY_VERIFY(page<View>()) waits
    // until that view is shown.
    template <typename View>
    View* page() const
    {
        return qobject_cast<View*>(mWizard->pageOnScreen());
    }
    // A printer profile of the lab's printer in the profile folder.
    QString labProfile(PrinterType type);
    // Opens the palette through the page's button, choosing `path` in the file dialog; the texts of the
    // messages shown.
    QStringList upload(const QString& path);

    // Holds the CXF2 files written by the palette tests; QTemporaryDir deletes it when the test
    // object is destroyed.
    QTemporaryDir mScratch;
    // Only labProfile uses this instrument, to measure both charts for a printer profile.
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<PrinterBranchData> mData;
    std::unique_ptr<WizardTestDriver> mWizard;
    // Rebuilt by start in each test; labProfile uses its profiling object, so start must run
    // before labProfile.
    std::unique_ptr<PrinterPageTreeFactory> mFactory;
};

void tst_PrintOptionalPages::init()
{
    mLab = std::make_unique<VirtualLab>();
    mData = std::make_unique<PrinterBranchData>();
    mData->selected = true;
    mData->deviceName = QStringLiteral("P");
    mData->paperType = QStringLiteral("Gloss");
    mData->printerType = PRINTER_CMYK;
    mWizard = std::make_unique<WizardTestDriver>();
}

// The wizard goes first, before the factory that built its tree and the data its pages edit. The
// profile folder is emptied so that profiles written by labProfile do not carry over into later
// tests.
void tst_PrintOptionalPages::cleanup()
{
    mWizard.reset();
    mFactory.reset();
    mData.reset();
    mLab.reset();
    QDir(ProfileFileUtility::getProfileBasePath()).removeRecursively();
}

void tst_PrintOptionalPages::start(const QList<Position>& real, Position before, Position after)
{
    // The factory builds the program's pages at the `real` positions and the named pages at
    // `before` and `after`.
    mFactory = std::make_unique<PrinterPageTreeFactory>(
        mWizard->areas(), real, QHash<Position, QString>{{before, Before}, {after, After}});
    // buildWithOptionalPages also includes the pages that the program's own trees leave out.
    WizardPageLauncher* tree = mFactory->buildWithOptionalPages(*mData);
    QVERIFY(tree);
    mWizard->start(tree, *mData, PrinterBranch);
    // The walk starts on Before, so each test's first next() shows the first real page.
    QCOMPARE(mWizard->pageName(), Before);
}

QString tst_PrintOptionalPages::labProfile(PrinterType type)
{
    // The charts are measured into a separate run, so mData's chart patches stay as the test set
    // them.
    PrinterBranchData run;
    run.printerType = type;
    if (!measureBothCharts(*mLab, *mFactory->profiling(), run))
        return QString();
    // The profile is always written to Lab.icc in the profile folder; the function returns an
    // empty string if measuring or building fails.
    const QString path = ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab.icc");
    // The CMYK or RGB builder is chosen by `type`; both take the first and second chart patches
    // measured above.
    const bool built = type == PRINTER_CMYK
                           ? mFactory->profiling()->createOptimizedCMYKProfile(run.firstChartPatches,
                                                                               run.secondChartPatches, path)
                           : mFactory->profiling()->createOptimizedRGBProfile(run.firstChartPatches,
                                                                              run.secondChartPatches, path);
    return built ? path : QString();
}

QStringList tst_PrintOptionalPages::upload(const QString& path)
{
    // The file dialog gets the path typed into its name field, as a user does; message boxes are read
    // and closed.
    QStringList messages;
    // The timer fires every 10 ms inside the event loops of the modal dialogs that the click
    // opens. The lambda captures `messages` by reference, which stays valid because the timer is
    // destroyed when the function returns.
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&messages, path] {
        // When no modal widget is open, neither branch runs and the poll just waits for the next
        // tick.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // "fileNameEdit" is the name field of Qt's own file dialog; if it is not found, the
            // path is selected directly.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            else
                dialog->selectFile(path);
            // Accepting the dialog hands the chosen path back to the page.
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Each message box's text is recorded and the box is closed, so the page's handler can
            // finish and the click returns.
            messages << box->text();
            box->close();
        }
    });
    poll.start();
    // The click returns only after the page's handler, including any modal dialogs it opened, has
    // finished, so `messages` is complete at that point.
    QTest::mouseClick(page<PrintUploadCXFPageView>()->form().btnUploadCXF, Qt::LeftButton);
    return messages;
}

void tst_PrintOptionalPages::treeOfEveryPrinterPage()
{
    // The pages the program has, in walk order; the chart, drying and measurement pages stand in by name.
    using P = Position;
    // Several positions share a name ("chart", "timer", "measurement"), so those names appear
    // twice in the walk, once for each chart pass.
    const QHash<Position, QString> standIns{{P::FirstChart, QStringLiteral("chart")},
                                            {P::FirstDryingTimer, QStringLiteral("timer")},
                                            {P::FirstChartMeasurement, QStringLiteral("measurement")},
                                            {P::SecondChartGeneration, QStringLiteral("generation")},
                                            {P::SecondChart, QStringLiteral("chart")},
                                            {P::SecondDryingTimer, QStringLiteral("timer")},
                                            {P::SecondChartMeasurement, QStringLiteral("measurement")}};
    // Starts from every printer position and drops the named ones; the remaining positions get the
    // program's real pages.
    QList<Position> real = WizardLauncherFactory::printerPositionsWithOptionalPages();
    for (auto it = standIns.cbegin(); it != standIns.cend(); ++it)
        real.removeAll(it.key());
    mFactory = std::make_unique<PrinterPageTreeFactory>(mWizard->areas(), real, standIns);
    // The tree is never started in the wizard, so the test owns it and deletes it at scope end.
    std::unique_ptr<WizardPageLauncher> tree(mFactory->buildWithOptionalPages(*mData));
    QVERIFY(tree);
    QVERIFY(tree->isBranchRoot());
    QStringList pages;
    // childrenAfter lists the nodes in walk order.
    for (WizardPageLauncher* node : tree->childrenAfter()) {
        const auto* view = dynamic_cast<const QObject*>(node->view());
        QVERIFY(view);
        // A named test page is listed by its object name and a program page by its class name.
        pages << (view->objectName().isEmpty() || !view->inherits("TestPageView")
                      ? QString::fromLatin1(view->metaObject()->className())
                      : view->objectName());
    }
    // Expected order: setup, palette upload, first chart pass, both validation results,
    // optimisation question, second chart pass, save options, save and DTP.
    QCOMPARE(pages,
             (QStringList{QStringLiteral("PrintSetupPageView"), QStringLiteral("PrintUploadCXFPageView"),
                          QStringLiteral("chart"), QStringLiteral("timer"), QStringLiteral("measurement"),
                          QStringLiteral("PrintValidateResultPageView"),
                          QStringLiteral("PrintValidateResultFailurePageView"),
                          QStringLiteral("PrintOptimizePageView"), QStringLiteral("generation"),
                          QStringLiteral("chart"), QStringLiteral("timer"), QStringLiteral("measurement"),
                          QStringLiteral("PrintSaveOptionsPageView"), QStringLiteral("PrintSavePageView"),
                          QStringLiteral("PrintDTPPageView")}));
}

void tst_PrintOptionalPages::optimisationQuestion()
{
    start({Position::OptimizationQuestion}, Position::FirstChartMeasurement, Position::SecondChartGeneration);
    QVERIFY(mWizard->next());
    auto* view = page<PrintOptimizePageView>();
    QVERIFY(view);
    QCOMPARE(view->form().lblPageTitle->text(), QStringLiteral("Optimize Profile"));
    QVERIFY(!mWizard->stepText().isEmpty());
    // A fresh run: optimise.
    QVERIFY(view->form().chkPerformOptimization->isChecked());
    // newProfile follows the tick: unticked gives false, ticked gives true.
    QTest::mouseClick(view->form().chkPerformOptimization, Qt::LeftButton);
    QVERIFY(!mData->newProfile);
    QTest::mouseClick(view->form().chkPerformOptimization, Qt::LeftButton);
    QVERIFY(mData->newProfile);
    // The third click leaves the box unticked, so newProfile is false when Next leaves the page.
    QTest::mouseClick(view->form().chkPerformOptimization, Qt::LeftButton);
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), After);
    QVERIFY(!mData->newProfile);
    // Back shows the flag as it was left.
    QVERIFY(mWizard->back());
    QTRY_VERIFY(page<PrintOptimizePageView>());
    QVERIFY(!page<PrintOptimizePageView>()->form().chkPerformOptimization->isChecked());
    QVERIFY(!mData->newProfile);
}

void tst_PrintOptionalPages::saveOptions()
{
    // A Matte record for printer "P" makes "Matte" a paper already in use; the record is removed
    // at the end of the test.
    DeviceProfileRecordManager* records = DeviceProfileRecordManager::getInstance();
    PrinterBranchData earlier;
    earlier.deviceName = QStringLiteral("P");
    earlier.paperType = QStringLiteral("Matte");
    earlier.profileFileName = QStringLiteral("P_Matte.icc");
    records->updatePrinterProfileRecord(earlier);

    start({Position::SaveOptions}, Position::SecondChartMeasurement, Position::Save);
    QVERIFY(mWizard->next());
    auto* view = page<PrintSaveOptionsPageView>();
    QVERIFY(view);
    const Ui_PrintSaveOptionsPage& ui = view->form();
    // The default file name is built from the device name and paper, here "P" and "Gloss".
    QCOMPARE(ui.txtProfileFilename->text(), QStringLiteral("P_Gloss.icc"));
    QCOMPARE(ui.txtPaperType->text(), QStringLiteral("Gloss"));
    QVERIFY(nextEnabled());
    QVERIFY(!ui.customPaperWidget->isVisible());

    // A paper of the printer's records: the warning follows the typing; Next goes off when editing ends.
    ui.txtPaperType->setFocus();
    // Selecting the text first makes the typed "Matte" replace "Gloss".
    ui.txtPaperType->selectAll();
    QTest::keyClicks(ui.txtPaperType, QStringLiteral("Matte"));
    QVERIFY(ui.customPaperWidget->isVisible());
    QCOMPARE(ui.lblErroMsg->text(), QStringLiteral("Paper Type already in use. Please chose another one."));
    QVERIFY(nextEnabled());
    // While typing, the file name already follows the paper, even though that paper is in use.
    QCOMPARE(mData->profileFileName, QStringLiteral("P_Matte.icc"));
    // Return ends editing; only then does the paper in use turn Next off.
    QTest::keyClick(ui.txtPaperType, Qt::Key_Return);
    QVERIFY(!nextEnabled());
    // Appending "2" gives the unused "Matte2": the warning hides, Next comes back and the name
    // becomes P_Matte2.icc.
    QTest::keyClicks(ui.txtPaperType, QStringLiteral("2"));
    QVERIFY(!ui.customPaperWidget->isVisible());
    QVERIFY(nextEnabled());
    QCOMPARE(mData->paperType, QStringLiteral("Matte2"));
    QCOMPARE(ui.txtProfileFilename->text(), QStringLiteral("P_Matte2.icc"));

    // A name of the user's own stays when the paper changes.
    ui.txtProfileFilename->setFocus();
    ui.txtProfileFilename->selectAll();
    QTest::keyClicks(ui.txtProfileFilename, QStringLiteral("Mine.icc"));
    QTest::keyClick(ui.txtProfileFilename, Qt::Key_Return);
    QCOMPARE(mData->profileFileName, QStringLiteral("Mine.icc"));
    // profilePath is the profile folder followed by the file name.
    QCOMPARE(mData->profilePath, ProfileFileUtility::getProfileBasePath() + QStringLiteral("Mine.icc"));
    // Typing into the paper field makes the paper "Matte2x", yet the typed file name is kept.
    QTest::keyClicks(ui.txtPaperType, QStringLiteral("x"));
    QCOMPARE(mData->profileFileName, QStringLiteral("Mine.icc"));

    // An empty name turns Next off when editing ends; it is stored all the same.
    ui.txtProfileFilename->selectAll();
    QTest::keyClick(ui.txtProfileFilename, Qt::Key_Delete);
    QTest::keyClick(ui.txtProfileFilename, Qt::Key_Return);
    QVERIFY(!nextEnabled());
    // The empty name is stored even though Next is off.
    QCOMPARE(mData->profileFileName, QString());

    // A typed name never leaves the profile folder.
    QTest::keyClicks(ui.txtProfileFilename, QStringLiteral("../../outside.icc"));
    QTest::keyClick(ui.txtProfileFilename, Qt::Key_Return);
    QVERIFY(nextEnabled());
    // Only the folders are compared: after "../../" is typed, the stored path must still lie
    // directly in the profile folder.
    QCOMPARE(QFileInfo(mData->profilePath).absolutePath() + QLatin1Char('/'),
             QFileInfo(ProfileFileUtility::getProfileBasePath()).absolutePath() + QLatin1Char('/'));

    // Every change of the notes is kept at once.
    ui.txaProfileNotes->setFocus();
    // The notes are stored on each keystroke, with no Return needed.
    QTest::keyClicks(ui.txaProfileNotes, QStringLiteral("Canson"));
    QCOMPARE(mData->profileNotes, QStringLiteral("Canson"));

    // Showing the page again gives the default name back.
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), After);
    QVERIFY(mWizard->back());
    QTRY_VERIFY(page<PrintSaveOptionsPageView>());
    // Coming back resets the name to the default for the current paper, "Matte2x", and drops
    // Mine.icc.
    QCOMPARE(mData->profileFileName, QStringLiteral("P_Matte2x.icc"));
    QCOMPARE(ui.txtProfileFilename->text(), QStringLiteral("P_Matte2x.icc"));
    // Removes the Matte record so that it does not reach later tests that share the record
    // manager.
    records->removePrinterProfileRecord(QStringLiteral("P"), QStringLiteral("Matte"));
}

void tst_PrintOptionalPages::paletteUploadOnlyInSpotMode()
{
    // spotMode stays off from init, so Next skips the palette page and goes straight to After.
    start({Position::PaletteUpload}, Position::Setup, Position::FirstChart);
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), After);
}

void tst_PrintOptionalPages::paletteUploadBuildsTheOptimisationChart()
{
    mData->spotMode = true;
    start({Position::PaletteUpload}, Position::Setup, Position::FirstChart);
    // The profile is built after start because labProfile needs mFactory; the page uses it to
    // predict the Lab of each palette colour.
    mData->profilePath = labProfile(PRINTER_CMYK);
    QVERIFY(!mData->profilePath.isEmpty());
    QVERIFY(mWizard->next());
    QVERIFY(page<PrintUploadCXFPageView>());
    // Next stays off until a palette has been loaded.
    QVERIFY(!nextEnabled());

    const QList<PatchMeasurementData> eight{lab(30, 20, 10),   lab(70, -20, 40), lab(50, 40, -30),
                                            lab(85, 0, 10),    lab(20, 5, 5),    lab(60, 60, 60),
                                            lab(45, -40, -10), lab(90, 2, 2)};
    const QString eightFile = mScratch.filePath(QStringLiteral("eight.cxf2"));
    const QString fiveFile = mScratch.filePath(QStringLiteral("five.cxf2"));
    // One file holds all eight colours, the other only the first five.
    for (const auto& [path, colours] : {std::pair{eightFile, eight}, std::pair{fiveFile, eight.mid(0, 5)}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cxf2(colours));
    }

    // An empty list means the upload showed no message box.
    QCOMPARE(upload(eightFile), QStringList());
    QVERIFY(nextEnabled());
    const QList<PatchInfo> fromEight = mData->secondChartPatches;
    // Every other entry is a contrast patch; the others carry the profile's predicted Lab.
    int colours = 0;
    for (const PatchInfo& patch : fromEight) {
        if (!isContrast(patch)) {
            ++colours;
            QVERIFY(patch.measuredColor.isLabDataAvailable());
        }
    }
    // Contrast and colour entries alternate, so the chart has exactly two entries per colour.
    QCOMPARE(fromEight.size(), 2 * colours);
    int count = -1;
    // The expected count comes from correcting only the first five colours, which shows that the
    // eight-colour file adds just five colours to the chart.
    QCOMPARE(colours, int(mFactory->profiling()
                              ->generateSpotColorCorrecionPatches(
                                  mData->profilePath, Utilities::getInstance()->getLABProfileNameFullPath(),
                                  eight.mid(0, 5), false, &count)
                              .size()));

    // The sixth colour and those after it are dropped.
    QCOMPARE(upload(fiveFile), QStringList());
    // The five-colour file gives the same chart, entry for entry.
    QCOMPARE(mData->secondChartPatches.size(), fromEight.size());
    for (int i = 0; i < fromEight.size(); ++i)
        QCOMPARE(mData->secondChartPatches.at(i).color, fromEight.at(i).color);

    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), After);
}

void tst_PrintOptionalPages::paletteThatCannotBeReadKeepsTheChart()
{
    mData->spotMode = true;
    // A chart is set before the upload so the test can check that a failed upload leaves it alone.
    mData->secondChartPatches = {PatchInfo(QColor(1, 2, 3))};
    start({Position::PaletteUpload}, Position::Setup, Position::FirstChart);
    QVERIFY(mWizard->next());
    const QString broken = mScratch.filePath(QStringLiteral("broken.cxf2"));
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Truncated XML that the palette reader cannot parse.
        file.write("<CXF><Palette>");
    }
    QCOMPARE(upload(broken), QStringList{QStringLiteral("Error opening cxf2 file.")});
    QVERIFY(!nextEnabled());
    // The earlier one-patch chart is kept.
    QCOMPARE(mData->secondChartPatches.size(), 1);
}

void tst_PrintOptionalPages::contrastPatches_data()
{
    QTest::addColumn<QList<double>>("lightness");
    QTest::addColumn<QString>("layout");
    // c: a colour, W: white contrast, B: black contrast.
    QTest::newRow("3 colours") << QList<double>{50, 60, 70} << QStringLiteral("cBcBcB");
    // The first colour of a column sets the contrast for the whole column: L below 40 gives white,
    // so the 60 colour after it also gets white.
    QTest::newRow("dark first, L 39.9") << QList<double>{39.9, 60} << QStringLiteral("WcWc");
    QTest::newRow("L 40 is light") << QList<double>{40.0, 20} << QStringLiteral("cBcB");
    // withContrastPatches is called with 10 entries per column, so five colours with their
    // contrast patches fill exactly one column.
    QTest::newRow("5 colours, one column")
        << QList<double>{50, 10, 50, 10, 50} << QStringLiteral("cBcBcBcBcB");
    // The sixth colour opens the second column; its L of 30 makes white the contrast for that
    // column.
    QTest::newRow("second column dark")
        << QList<double>{50, 50, 50, 50, 50, 30, 80} << QStringLiteral("cBcBcBcBcBWcWc");
}

void tst_PrintOptionalPages::contrastPatches()
{
    QFETCH(QList<double>, lightness);
    QFETCH(QString, layout);
    QList<PatchInfo> patches;
    for (double l : lightness)
        patches << withLightness(l);
    const QList<PatchInfo> chart = SpotColorChart::withContrastPatches(patches, 10);
    QString seen;
    int next = 0;
    for (const PatchInfo& entry : chart) {
        if (isContrast(entry)) {
            seen += entry.color == QColor(255, 255, 255) ? QLatin1Char('W') : QLatin1Char('B');
        } else {
            seen += QLatin1Char('c');
            // Colour entries keep their input order and lightness.
            QCOMPARE(entry.measuredColor.L, lightness.at(next++));
        }
    }
    // Only the first two entries per input colour of the expected layout are compared.
    QCOMPARE(seen, layout.left(2 * lightness.size()));
    QCOMPARE(next, lightness.size());
}

void tst_PrintOptionalPages::validationPassed()
{
    // A passed validation shows the result page instead of the failure page.
    mData->validationPassed = true;
    start({Position::ValidationResult, Position::ValidationFailure}, Position::FirstChartMeasurement,
          Position::OptimizationQuestion);
    QVERIFY(mWizard->next());
    auto* view = page<PrintValidateResultPageView>();
    QVERIFY(view);
    QCOMPARE(
        view->form().lblCongratulations->text(),
        QStringLiteral("Congratulations! Your printer and media combination passed the validation test. This "
                       "means your device is still successfully calibrated."));
    // Previous is off on the result page, so it cannot be used to go back to the measurement.
    QVERIFY(!mWizard->footer()->previousButton()->isEnabled());
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), After);
}

void tst_PrintOptionalPages::validationFailedGoesOn()
{
    // validationPassed is off from init, so the failure page is shown.
    start({Position::ValidationResult, Position::ValidationFailure}, Position::FirstChartMeasurement,
          Position::OptimizationQuestion);
    QVERIFY(mWizard->next());
    auto* view = page<PrintValidateResultFailurePageView>();
    QVERIFY(view);
    // The box starts ticked, and validationPassed is the opposite of the tick.
    QVERIFY(view->form().cbUpdateCalibration->isChecked());
    // Unticking and ticking again writes the flag each time.
    QTest::mouseClick(view->form().cbUpdateCalibration, Qt::LeftButton);
    QVERIFY(mData->validationPassed);
    QTest::mouseClick(view->form().cbUpdateCalibration, Qt::LeftButton);
    QVERIFY(!mData->validationPassed);
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), After);
    QVERIFY(!mData->validationPassed);
    // Going on to After does not complete the branch.
    QCOMPARE(mWizard->branchCompletions(), 0);
}

void tst_PrintOptionalPages::validationFailedFinishes()
{
    start({Position::ValidationResult, Position::ValidationFailure}, Position::FirstChartMeasurement,
          Position::OptimizationQuestion);
    QVERIFY(mWizard->next());
    auto* view = page<PrintValidateResultFailurePageView>();
    QVERIFY(view);
    // Unticking sets validationPassed, so Next completes the branch instead of showing After.
    QTest::mouseClick(view->form().cbUpdateCalibration, Qt::LeftButton);
    QVERIFY(mData->validationPassed);
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->branchCompletions(), 1);
}

// QTEST_MAIN creates the application object the widget tests need and runs every private slot in
// order, calling init before each test and cleanup after it.
QTEST_MAIN(tst_PrintOptionalPages)
#include "tst_PrintOptionalPages.moc"
