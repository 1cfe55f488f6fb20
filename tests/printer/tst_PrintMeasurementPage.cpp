// The chart measurement page where the user meets it: the printer tree's measurement node (with its
// instrument-calibration page before it) in the main window, the lab's spectrophotometer scanning the
// printed chart column by column.
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "PatchColumnWidget.h"
#include "PrintMeasurementPageModel.h"
#include "PrintMeasurementPageView.h"
#include "PrinterBranchData.h"
#include "PrinterLabRig.h"
#include "PrinterPageTree.h"
#include "Utilities.h"
#include "WizardStepPaneFooter.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>
#include <random>

namespace {

const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
const QString MeasurementPage = QStringLiteral("PrintMeasurementPageView");

using Position = PrinterPageTreeFactory::Position;

QList<PatchInfo> cmykChart(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> ink(0.0, 0.7);
    QList<PatchInfo> patches;
    for (int i = 0; i < count; ++i)
        patches << PatchInfo(QColor::fromCmykF(ink(random), ink(random), ink(random), ink(random) * 0.5));
    return patches;
}

QList<QColor> coloursOf(const QList<PatchInfo>& patches)
{
    QList<QColor> colours;
    for (const PatchInfo& patch : patches)
        colours << patch.color;
    return colours;
}

} // namespace

class tst_PrintMeasurementPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeChartColumnByColumn_data();
    void wholeChartColumnByColumn();
    void rejectedColumnFlashesAndIsScannedAgain();
    void limitBetweenPatches_data();
    void limitBetweenPatches();
    void faultyScanKeepsTheColumn_data();
    void faultyScanKeepsTheColumn();
    void unpluggedInstrumentSendsBackToCalibration();
    void secondPassMeasuresTheSecondChart();

private:
    // The measurement page of the pass on screen, after calibrating on the page before it.
    PrintMeasurementPageView* openPage(bool secondPass = false);
    void setLimit(int limit)
    {
        QSettings().setValue(QLatin1String(BrondoSettings::MAX_DELTA_E_BETWEEN_PATCHES_KEY), limit);
    }
    bool nextEnabled(PrintMeasurementPageView* view) const
    {
        return view->stepFooter()->nextButton()->isEnabled();
    }

    std::unique_ptr<PrinterLabRig> mRig;
    std::unique_ptr<PrinterBranchData> mData;
    std::unique_ptr<PrinterPageTreeFactory> mBuilder;
};

void tst_PrintMeasurementPage::init()
{
    QSettings().remove(QLatin1String(BrondoSettings::MAX_DELTA_E_BETWEEN_PATCHES_KEY));
    mRig = std::make_unique<PrinterLabRig>();
    mData = std::make_unique<PrinterBranchData>();
    mData->selected = true;
    mData->deviceSupported = DEVICE_TANDREL;
    mData->deviceName = mRig->labPrinterName();
    mData->printerType = PRINTER_CMYK;
}

void tst_PrintMeasurementPage::cleanup()
{
    mRig.reset();
    mBuilder.reset();
    mData.reset();
}

PrintMeasurementPageView* tst_PrintMeasurementPage::openPage(bool secondPass)
{
    mBuilder = std::make_unique<PrinterPageTreeFactory>(
        mRig->wizard->areas(),
        QList<Position>{secondPass ? Position::SecondChartMeasurement : Position::FirstChartMeasurement},
        QHash<Position, QString>{}, mRig->driver.get());
    WizardPageLauncher* tree = mBuilder->build(*mData);
    if (!tree)
        return nullptr;
    mRig->wizard->start(tree, *mData, PrinterBranch);
    if (mRig->page() != CalibrationPage || !mRig->calibrateOnThePage())
        return nullptr;
    if (!QTest::qWaitFor([this] { return mRig->page() == MeasurementPage; }, 10000))
        return nullptr;
    auto* view = qobject_cast<PrintMeasurementPageView*>(mRig->wizard->pageOnScreen());
    // The page puts the instrument into strip mode.
    if (!view ||
        !QTest::qWaitFor([this] { return mRig->lab->mode() == QLatin1String("ScanningReflectance"); }, 10000))
        return nullptr;
    return view;
}

void tst_PrintMeasurementPage::wholeChartColumnByColumn_data()
{
    QTest::addColumn<int>("patches");
    QTest::addColumn<int>("columns");
    QTest::newRow("three whole columns") << 30 << 3;
    // The last column holds five patches: it is scanned and measured like the others.
    QTest::newRow("last column not full") << 25 << 3;
    QTest::newRow("one short column") << 4 << 1;
}

void tst_PrintMeasurementPage::wholeChartColumnByColumn()
{
    QFETCH(int, patches);
    QFETCH(int, columns);
    mData->firstChartPatches = cmykChart(patches);
    PrintMeasurementPageView* view = openPage();
    QVERIFY(view);
    QCOMPARE(view->form().lblPageTitle->text(), QStringLiteral("Measure 1st Test Chart"));
    QCOMPARE(view->columns().size(), columns);
    QCOMPARE(view->columns().first()->getColumnState(), ColumnCurrent);
    QVERIFY(!nextEnabled(view));
    mRig->lab->printChart(coloursOf(mData->firstChartPatches), 10);

    for (int column = 0; column < columns; ++column) {
        QVERIFY(!nextEnabled(view));
        QVERIFY(mRig->lab->scanNextColumn());
        QTRY_COMPARE_WITH_TIMEOUT(view->columns().at(column)->getColumnState(), ColumnDone, 10000);
        if (column + 1 < columns)
            QCOMPARE(view->columns().at(column + 1)->getColumnState(), ColumnCurrent);
    }
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(view), 5000);
    QCOMPARE(view->currentColumn(), columns);
    // The instruction text stays on the page.
    QVERIFY(view->form().lblMeasurementStatus->text().startsWith(QStringLiteral("Measure the row")));

    // Every patch, the last column's included, holds its own reading: the strip's last reading belongs to
    // the column's first patch.
    for (int i = 0; i < patches; ++i) {
        const PatchMeasurementData& measured = mData->firstChartPatches.at(i).measuredColor;
        const CieLab truth = mRig->lab->truePrintLab(mData->firstChartPatches.at(i).color);
        QVERIFY2(std::fabs(measured.L - truth.L) < 1e-3 && std::fabs(measured.a - truth.a) < 1e-3 &&
                     std::fabs(measured.b - truth.b) < 1e-3,
                 qPrintable(QStringLiteral("patch %1: L %2, truth %3").arg(i).arg(measured.L).arg(truth.L)));
    }

    // A further scan of the read chart changes nothing; Next leaves the page.
    mRig->lab->setNextColumn(0);
    QVERIFY(mRig->lab->scanNextColumn());
    QVERIFY(mRig->wizard->next());
    QVERIFY(mRig->page() != MeasurementPage);
}

void tst_PrintMeasurementPage::rejectedColumnFlashesAndIsScannedAgain()
{
    mData->firstChartPatches = cmykChart(20);
    PrintMeasurementPageView* view = openPage();
    QVERIFY(view);
    mRig->lab->printChart(coloursOf(mData->firstChartPatches), 10);

    // No printed patch matches its target within 0: the column is rejected, yet its readings are kept.
    setLimit(0);
    QVERIFY(mRig->lab->scanNextColumn());
    QTRY_COMPARE_WITH_TIMEOUT(view->columns().at(0)->getColumnState(), ColumnFailed, 10000);
    QVERIFY(view->isFlashing());
    QCOMPARE(view->currentColumn(), 0);
    QVERIFY(!nextEnabled(view));
    for (int i = 0; i < 10; ++i)
        QVERIFY(mData->firstChartPatches.at(i).measuredColor.isLabDataAvailable());
    QCOMPARE(view->columns().at(1)->getColumnState(), ColumnWaiting);

    // Three seconds later the marquee is yellow again and the column may be scanned again.
    QTRY_COMPARE_WITH_TIMEOUT(view->columns().at(0)->getColumnState(), ColumnCurrent, 10000);
    setLimit(111);
    mRig->lab->setNextColumn(0);
    QVERIFY(mRig->lab->scanNextColumn());
    QTRY_COMPARE_WITH_TIMEOUT(view->columns().at(0)->getColumnState(), ColumnDone, 10000);
    QCOMPARE(view->columns().at(1)->getColumnState(), ColumnCurrent);
    QVERIFY(mRig->lab->scanNextColumn());
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(view), 10000);
}

void tst_PrintMeasurementPage::limitBetweenPatches_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("limit below the column's largest difference") << -1 << false;
    QTest::newRow("limit just above it") << 0 << true;
    QTest::newRow("limit well above it") << 5 << true;
}

// Each patch is checked by its CIE76 difference from its target (the working profile's Lab of its device
// colour) against "DeltaEBetweenPatches": one patch over the limit rejects the column.
void tst_PrintMeasurementPage::limitBetweenPatches()
{
    QFETCH(int, offset);
    QFETCH(bool, accepted);
    mData->firstChartPatches = cmykChart(20);
    ColorTransform transform;
    double largest = 0.0;
    for (int i = 0; i < 10; ++i) {
        PatchInfo patch = mData->firstChartPatches.at(i);
        const CieLab truth = mRig->lab->truePrintLab(patch.color);
        PatchMeasurementData measured;
        measured.L = truth.L;
        measured.a = truth.a;
        measured.b = truth.b;
        largest = std::max(
            largest, Utilities::getInstance()->calculateDeltaE(transform.convertCmykToLab(patch), measured));
    }
    QVERIFY(largest > 0.0);
    // The setting is a whole number: the smallest that lets the column pass, moved by the offset.
    setLimit(int(std::ceil(largest)) + offset);
    PrintMeasurementPageView* view = openPage();
    QVERIFY(view);
    mRig->lab->printChart(coloursOf(mData->firstChartPatches), 10);
    QVERIFY(mRig->lab->scanNextColumn());
    QTRY_VERIFY_WITH_TIMEOUT(view->columns().at(0)->getColumnState() != ColumnCurrent, 10000);
    QCOMPARE(view->columns().at(0)->getColumnState(), accepted ? ColumnDone : ColumnFailed);
    QCOMPARE(view->currentColumn(), accepted ? 1 : 0);
    // Stored whatever the verdict.
    QVERIFY(mData->firstChartPatches.at(0).measuredColor.isLabDataAvailable());
}

void tst_PrintMeasurementPage::faultyScanKeepsTheColumn_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("a patch missed") << QStringLiteral("9");
    QTest::newRow("a patch read twice") << QStringLiteral("11");
    QTest::newRow("error code") << QStringLiteral("error");
}

void tst_PrintMeasurementPage::faultyScanKeepsTheColumn()
{
    QFETCH(QString, fault);
    mData->firstChartPatches = cmykChart(20);
    PrintMeasurementPageView* view = openPage();
    QVERIFY(view);
    mRig->lab->printChart(coloursOf(mData->firstChartPatches), 10);

    QSignalSpy errors(mRig->driver.get(), &BrondoDriver::sgMeasurementError);
    QSignalSpy received(mRig->driver.get(), &BrondoDriver::sgMeasurementSetReceived);
    if (fault == QLatin1String("error"))
        mRig->lab->injectErrorCode(kZqDeviceErrorMeasurementFailed, QStringLiteral("Measure"));
    else
        mRig->lab->injectStripPatchCount(fault.toInt());
    QVERIFY(mRig->lab->scanNextColumn());
    if (fault == QLatin1String("error")) {
        QVERIFY(errors.wait(10000));
    } else {
        QVERIFY(received.wait(10000));
        QCOMPARE(received.last().at(0).value<QList<PatchMeasurementData>>().size(), fault.toInt());
        // Flashed red: the scan does not fit the column.
        QCOMPARE(view->columns().at(0)->getColumnState(), ColumnFailed);
    }
    // Nothing stored, the column stays.
    QCOMPARE(view->currentColumn(), 0);
    for (const PatchInfo& patch : std::as_const(mData->firstChartPatches))
        QVERIFY(!patch.measuredColor.isLabDataAvailable());
    QVERIFY(!nextEnabled(view));

    // The same column scanned again is taken.
    mRig->lab->setNextColumn(0);
    QVERIFY(mRig->lab->scanNextColumn());
    QTRY_COMPARE_WITH_TIMEOUT(view->columns().at(0)->getColumnState(), ColumnDone, 10000);
    QVERIFY(mData->firstChartPatches.at(0).measuredColor.isLabDataAvailable());
}

void tst_PrintMeasurementPage::unpluggedInstrumentSendsBackToCalibration()
{
    mData->firstChartPatches = cmykChart(30);
    PrintMeasurementPageView* view = openPage();
    QVERIFY(view);
    mRig->lab->printChart(coloursOf(mData->firstChartPatches), 10);
    QVERIFY(mRig->lab->scanNextColumn());
    QTRY_COMPARE_WITH_TIMEOUT(view->currentColumn(), 1, 10000);

    // Unplugged before the chart is read: back to the instrument-calibration page.
    mRig->lab->unplug();
    QTRY_COMPARE_WITH_TIMEOUT(mRig->page(), CalibrationPage, 10000);
    mRig->lab->plug();
    QVERIFY(mRig->calibrateOnThePage());
    QTRY_COMPARE_WITH_TIMEOUT(mRig->page(), MeasurementPage, 10000);

    // The chart resumes at the column it was on, the earlier one marked measured.
    view = qobject_cast<PrintMeasurementPageView*>(mRig->wizard->pageOnScreen());
    QVERIFY(view);
    QCOMPARE(view->columns().at(0)->getColumnState(), ColumnDone);
    QCOMPARE(view->columns().at(1)->getColumnState(), ColumnCurrent);
    QTRY_COMPARE_WITH_TIMEOUT(mRig->lab->mode(), QStringLiteral("ScanningReflectance"), 10000);
    for (int column = 1; column < 3; ++column) {
        QVERIFY(mRig->lab->scanNextColumn());
        QTRY_COMPARE_WITH_TIMEOUT(view->currentColumn(), column + 1, 10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(view), 5000);

    // Once the chart is read the page stays, whatever the instrument does.
    QSignalSpy state(mRig->driver.get(), &BrondoDriver::sgDeviceState);
    mRig->lab->unplug();
    QVERIFY(state.wait(10000));
    WizardTestDriver::settle();
    QCOMPARE(mRig->page(), MeasurementPage);
    QVERIFY(nextEnabled(view));
}

void tst_PrintMeasurementPage::secondPassMeasuresTheSecondChart()
{
    mData->firstChartPatches = cmykChart(10);
    mData->secondChartPatches = cmykChart(15);
    PrintMeasurementPageView* view = openPage(true);
    QVERIFY(view);
    QCOMPARE(view->form().lblPageTitle->text(), QStringLiteral("Measure 2nd Test Chart"));
    QCOMPARE(view->columns().size(), 2);
    mRig->lab->printChart(coloursOf(mData->secondChartPatches), 10);
    for (int column = 0; column < 2; ++column) {
        QVERIFY(mRig->lab->scanNextColumn());
        QTRY_COMPARE_WITH_TIMEOUT(view->currentColumn(), column + 1, 10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(view), 5000);
    QVERIFY(mData->secondChartPatches.last().measuredColor.isLabDataAvailable());
    for (const PatchInfo& patch : std::as_const(mData->firstChartPatches))
        QVERIFY(!patch.measuredColor.isLabDataAvailable());
}

QTEST_MAIN(tst_PrintMeasurementPage)
#include "tst_PrintMeasurementPage.moc"
