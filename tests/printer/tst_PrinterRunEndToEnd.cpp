// A whole printer profiling run as a user does it, on the virtual lab: the program's tree builder and
// controller in the main window's regions, from the photo menu through setup, both charts printed on the
// lab's printer, the drying timers skipped, the instrument calibrated, every column scanned, the second
// chart computed, the profile saved and set as the print profile, back to the photo menu. Then the saved
// profile is checked against the lab printer's truth.
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "ChartPrintSettingsView.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplaySavePageView.h"
#include "ModalAnswer.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "PrintChartPageView.h"
#include "PrintDTPPageView.h"
#include "PrintMeasurementPageView.h"
#include "PrintSavePageView.h"
#include "PrintSetupPageView.h"
#include "PrintTimerPageView.h"
#include "PrinterBranchData.h"
#include "PrinterLabRig.h"
#include "PrivateCupsServer.h"
#include "ProfileFileUtility.h"
#include "ProfileSDKWrapper.h"
#include "ProfileUtility.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardStepPaneFooter.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <lcms2.h>

#include <memory>
#include <random>

namespace {

const QString PhotoMenuPage = QStringLiteral("PhotoMenuPageView");
const QString SetupPage = QStringLiteral("PrintSetupPageView");
const QString ChartPage = QStringLiteral("PrintChartPageView");
const QString TimerPage = QStringLiteral("PrintTimerPageView");
const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
const QString MeasurementPage = QStringLiteral("PrintMeasurementPageView");
const QString SavePage = QStringLiteral("PrintSavePageView");
const QString DesktopPublishingPage = QStringLiteral("PrintDTPPageView");

QSettings& family()
{
    static QSettings store(QStringLiteral("Varnholt"), QStringLiteral("Tandrel"));
    store.sync();
    return store;
}

} // namespace

class tst_PrinterRunEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void photoMenuToSavedPrinterProfile_data();
    void photoMenuToSavedPrinterProfile();
    void matchPrinterToDisplay();

private:
    void start(bool rgbPrinter);
    bool nextEnabled() const
    {
        return mRig->wizard->footer() && mRig->wizard->footer()->nextButton()->isEnabled();
    }
    // The setup page with a printer chosen by name and the paper named.
    bool chooseOnSetup(const QString& printer, const QString& paper);
    // Prints the chart on screen (Print, Continue); true once the print was handed over.
    bool printTheChart(const std::function<bool()>& printed);
    // Scans every column of the chart on the measurement page on screen.
    bool scanTheChart();
    // From the chart page of a pass to the measurement page's Next.
    void walkPass(bool secondPass);
    // From the setup page to the desktop-publishing page's Next, the profile set as the print profile;
    // answers the profile's path.
    QString walkPrinterBranch(const QString& printer, QList<PatchInfo>* measured = nullptr);
    QString page() const { return mRig->page(); }

    std::unique_ptr<PrinterLabRig> mRig;
    std::unique_ptr<DisplayBranchData> mDisplay;
    std::unique_ptr<PrinterBranchData> mPrinter;
    std::unique_ptr<WizardControllerFactory> mControllers;
    WizardController* mController = nullptr;
    int mCompleted = 0;
};

void tst_PrinterRunEndToEnd::init()
{
    // The display's placement hint was dismissed for good earlier; patches are measured without settle wait.
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_SETTLE_TIME), 0);
    family().remove(QStringLiteral("PrintProfile"));
    family().remove(QStringLiteral("PrintProfileColorSpace"));
}

void tst_PrinterRunEndToEnd::cleanup()
{
    mControllers.reset();
    mController = nullptr;
    WizardTestDriver::settle();
    mRig.reset();
    mPrinter.reset();
    mDisplay.reset();
    QDir(ProfileFileUtility::getProfileBasePath()).removeRecursively();
}

void tst_PrinterRunEndToEnd::start(bool rgbPrinter)
{
    LabDescription description = LabDescription::defaults();
    description.noise = 0.0;
    description.calibrationMs = 1;
    description.printer.rgbDriver = rgbPrinter;
    mRig = std::make_unique<PrinterLabRig>(description);
    mDisplay = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mPrinter = std::make_unique<PrinterBranchData>();
    mControllers = std::make_unique<WizardControllerFactory>();
    mController = dynamic_cast<WizardController*>(
        mControllers->buildWizardController(mRig->wizard->areas(), mRig->driver.get()));
    QVERIFY(mController);
    mCompleted = 0;
    // As the launcher does: a new photo-menu tree after the branch.
    connect(mController, &WizardController::sgBranchCompleted, this, [this] {
        ++mCompleted;
        mController->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
    });
    mPrinter->deviceSupported = Utilities::getInstance()->getDeviceSupported();
    mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
    mController->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
    WizardTestDriver::settle();
}

bool tst_PrinterRunEndToEnd::chooseOnSetup(const QString& printer, const QString& paper)
{
    auto* view = qobject_cast<PrintSetupPageView*>(mRig->wizard->pageOnScreen());
    if (!view)
        return false;
    const Ui_PrintSetupPage& ui = view->form();
    if (!QTest::qWaitFor(
            [&ui, &printer] {
                return ui.printerSelect->isVisible() && ui.cbPrinterNames->findText(printer) > 0;
            },
            30000))
        return false;
    const int index = ui.cbPrinterNames->findText(printer);
    ui.cbPrinterNames->setCurrentIndex(index);
    emit ui.cbPrinterNames->activated(index);
    if (ui.txtPaperName->text() != paper) {
        ui.txtPaperName->clear();
        QTest::keyClicks(ui.txtPaperName, paper);
    }
    // Next waits while the printer's driver is read.
    return QTest::qWaitFor([this] { return nextEnabled(); }, 30000);
}

bool tst_PrinterRunEndToEnd::printTheChart(const std::function<bool()>& printed)
{
    auto* view = qobject_cast<PrintChartPageView*>(mRig->wizard->pageOnScreen());
    if (!view)
        return false;
    answerNextModal([](QWidget* modal) { pressButton(modal, QStringLiteral("C&ontinue")); });
    QTest::mouseClick(view->form().btnPrint, Qt::LeftButton);
    // A printer of the print system asks in the print settings; the user prints with them.
    if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000))
        return false;
    QPointer<QTimer> dialogAnswer = answerNextModal([](QWidget* modal) {
        if (auto* dialog = qobject_cast<ChartPrintSettingsView*>(modal))
            QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    });
    const bool done =
        QTest::qWaitFor(printed, 30000) && QTest::qWaitFor([this] { return nextEnabled(); }, 10000);
    delete dialogAnswer;
    return done;
}

bool tst_PrinterRunEndToEnd::scanTheChart()
{
    auto* view = qobject_cast<PrintMeasurementPageView*>(mRig->wizard->pageOnScreen());
    if (!view)
        return false;
    if (!QTest::qWaitFor([this] { return mRig->lab->mode() == QLatin1String("ScanningReflectance"); }, 10000))
        return false;
    mRig->lab->setNextColumn(0);
    const int columns = int(view->columns().size());
    for (int column = 0; column < columns; ++column) {
        if (!mRig->lab->scanNextColumn())
            return false;
        if (!QTest::qWaitFor([view, column] { return view->currentColumn() > column; }, 10000))
            return false;
    }
    return QTest::qWaitFor([this] { return nextEnabled(); }, 10000);
}

void tst_PrinterRunEndToEnd::walkPass(bool secondPass)
{
    QCOMPARE(page(), ChartPage);
    auto* chart = qobject_cast<PrintChartPageView*>(mRig->wizard->pageOnScreen());
    QCOMPARE(chart->flavor(), secondPass ? PRINT_PAGE_FLAVOR_SECOND_CHART : PRINT_PAGE_FLAVOR_FIRST_CHART);
    QVERIFY(!nextEnabled());
    const QList<PatchInfo>& patches = secondPass ? mPrinter->secondChartPatches : mPrinter->firstChartPatches;
    const int chartsBefore = mRig->lab->currentChart();
    QVERIFY(printTheChart([this, chartsBefore] { return mRig->lab->currentChart() != chartsBefore; }));
    // The lab's printer holds the chart as printed.
    QCOMPARE(mRig->lab->printer().chart(mRig->lab->currentChart()).patches.size(), patches.size());
    QVERIFY(mRig->wizard->next());

    // The drying timer, skipped by the user's tick.
    QCOMPARE(page(), TimerPage);
    QVERIFY(!nextEnabled());
    tick(qobject_cast<PrintTimerPageView*>(mRig->wizard->pageOnScreen())->form().cbSkipDrying);
    // The user plugs the instrument in now: it needs calibrating, so the instrument page shows (a ready
    // instrument passes over it).
    mRig->lab->unplug();
    mRig->lab->plug();
    QVERIFY(QTest::qWaitFor(
        [this] {
            return mRig->driver->isDeviceConnected(DEVICE_TANDREL) &&
                   mRig->driver->getCalibrationStatus(DEVICE_TANDREL) == 0;
        },
        10000));
    QVERIFY(mRig->wizard->next());

    // The instrument calibrated on its page, then the chart scanned column by column.
    QCOMPARE(page(), CalibrationPage);
    QVERIFY(mRig->calibrateOnThePage());
    QTRY_COMPARE_WITH_TIMEOUT(page(), MeasurementPage, 10000);
    QVERIFY(scanTheChart());
    for (const PatchInfo& patch : patches)
        QVERIFY(patch.measuredColor.isLabDataAvailable());
    QVERIFY(mRig->wizard->next());
}

void tst_PrinterRunEndToEnd::photoMenuToSavedPrinterProfile_data()
{
    QTest::addColumn<bool>("rgb");
    QTest::newRow("CMYK PostScript printer") << false;
    QTest::newRow("RGB printer") << true;
}

void tst_PrinterRunEndToEnd::photoMenuToSavedPrinterProfile()
{
    QFETCH(bool, rgb);
    // The print system's own queues from a CUPS server of the test's own, where cupsd can run.
    PrivateCupsServer server;
    const bool withCups = !rgb && server.start();
    std::unique_ptr<CupsServerEnvironment> environment;
    if (withCups)
        environment = std::make_unique<CupsServerEnvironment>(server.socketPath());
    else if (!rgb)
        qWarning("cupsd cannot run here (%s): the chart is printed on the lab only",
                 qPrintable(server.error()));

    start(rgb);
    const QString printer = mRig->labPrinterName();
    QCOMPARE(page(), PhotoMenuPage);
    QTest::mouseClick(qobject_cast<PhotoMenuPageView*>(mRig->wizard->pageOnScreen())->printerChoice(),
                      Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(page(), SetupPage);

    if (withCups) {
        // The first chart printed once on a real queue: a PostScript job reaches the server.
        QVERIFY(chooseOnSetup(QStringLiteral("Proof_CMYK"), QStringLiteral("Glossy")));
        QVERIFY(mRig->wizard->next());
        QCOMPARE(page(), ChartPage);
        const QString job = QDir(server.spoolFolder()).filePath(QStringLiteral("d00001-001"));
        QVERIFY(printTheChart([&job] { return QFileInfo(job).size() > 0; }));
        // The server has the whole document once it answered the job's last request.
        const auto documentStart = [&job] {
            QFile document(job);
            return document.open(QIODevice::ReadOnly) ? document.read(15) : QByteArray();
        };
        QTRY_COMPARE_WITH_TIMEOUT(documentStart(), QByteArray("%!PS-Adobe-3.0\n"), 20000);
        QVERIFY(mRig->wizard->back());
        QCOMPARE(page(), SetupPage);
    }

    // Both passes, save, the desktop-publishing page; Next ends the run at the photo menu.
    QList<PatchInfo> both;
    const QString path = walkPrinterBranch(printer, &both);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!family().value(QStringLiteral("PrintProfile")).toString().isEmpty());
    QCOMPARE(family().value(QStringLiteral("PrintProfileColorSpace")).toString(),
             rgb ? QStringLiteral("RGB ") : QStringLiteral("CMYK"));
    WizardTestDriver::settle();
    QCOMPARE(mCompleted, 1);
    QCOMPARE(page(), PhotoMenuPage);

    // The record store holds printer, paper and profile.
    const DeviceProfileRecord record = DeviceProfileRecordManager::getInstance()->getDeviceProfileRecord(
        DEVICE_TYPE_PRINTER, printer, QStringLiteral("Glossy"));
    QCOMPARE(record.profileFileName, QFileInfo(path).fileName());

    // The profile's measured data holds both passes.
    ProfileSDKWrapper adapter(nullptr, nullptr);
    ProfileUtility profiling(&adapter, nullptr, BrondoSettings::getInstance(), nullptr);
    const QList<PatchInfo> stored = profiling.extractMeasuredData(path, rgb);
    QCOMPARE(stored.size(), both.size());
    for (int i = 0; i < both.size(); ++i) {
        const PatchInfo& kept = stored.at(i);
        const PatchInfo& measured = both.at(i);
        QVERIFY2(kept.color.rgba() == measured.color.rgba() &&
                     std::fabs(kept.measuredColor.L - measured.measuredColor.L) < 0.01,
                 qPrintable(QStringLiteral("patch %1: %2 L %3, measured %4 L %5")
                                .arg(i)
                                .arg(kept.color.name())
                                .arg(kept.measuredColor.L)
                                .arg(measured.color.name())
                                .arg(measured.measuredColor.L)));
    }

    // The profile reproduces the lab's printer: random device values within the ink limit, the
    // profile's colours (absolute) against the truth, CIEDE2000.
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    QVERIFY(profile);
    cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(profile, rgb ? TYPE_RGB_DBL : TYPE_CMYK_DBL, labProfile,
                                             TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
    QVERIFY(toLab);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr double InkLimit = 300.0;
    constexpr int Samples = 300;
    double errorSum = 0.0;
    for (int i = 0; i < Samples;) {
        double device[4] = {unit(random), unit(random), unit(random), unit(random)};
        QColor colour;
        if (rgb) {
            for (double& value : device)
                value = std::round(value * 255.0) / 255.0;
            colour = QColor::fromRgbF(device[0], device[1], device[2]);
        } else {
            if ((device[0] + device[1] + device[2] + device[3]) * 100.0 > InkLimit)
                continue;
            colour = QColor::fromCmykF(device[0], device[1], device[2], device[3]);
            for (int k = 0; k < 4; ++k)
                device[k] *= 100.0;
        }
        ++i;
        cmsCIELab predicted;
        cmsDoTransform(toLab, device, &predicted, 1);
        const CieLab truth = mRig->lab->truePrintLab(colour);
        const cmsCIELab actual{truth.L, truth.a, truth.b};
        errorSum += cmsCIE2000DeltaE(&predicted, &actual, 1, 1, 1);
    }
    cmsDeleteTransform(toLab);
    cmsCloseProfile(labProfile);
    cmsCloseProfile(profile);
    const double mean = errorSum / Samples;
    QVERIFY2(mean <= 1.0, qPrintable(QStringLiteral("mean dE2000 %1").arg(mean)));
}

QString tst_PrinterRunEndToEnd::walkPrinterBranch(const QString& printer, QList<PatchInfo>* measured)
{
    if (!chooseOnSetup(printer, QStringLiteral("Glossy")) || !mRig->wizard->next())
        return QString();
    const bool rgb = mRig->lab->description().printer.rgbDriver;
    if (mPrinter->printerType != (rgb ? PRINTER_RGB : PRINTER_CMYK))
        return QString();
    walkPass(false);
    // The second chart computed from the first measurements on the worker; the page moves on by itself.
    if (QTest::currentTestFailed() || !QTest::qWaitFor([this] { return page() == ChartPage; }, 120000) ||
        mPrinter->secondChartPatches.isEmpty())
        return QString();
    walkPass(true);
    // Save builds the two-pass profile.
    auto* save = qobject_cast<PrintSavePageView*>(mRig->wizard->pageOnScreen());
    if (QTest::currentTestFailed() || !save)
        return QString();
    QTest::mouseClick(save->form().btnSave, Qt::LeftButton);
    if (!QTest::qWaitFor([save] { return save->form().profileSuccessWidget->isVisible(); }, 180000))
        return QString();
    const QString path = mPrinter->profilePath;
    // What the run measured, before a new run clears the branch's state.
    if (measured)
        *measured = mPrinter->firstChartPatches + mPrinter->secondChartPatches;
    // The desktop-publishing page makes the profile the print profile.
    if (!mRig->wizard->next() || !QTest::qWaitFor([this] { return page() == DesktopPublishingPage; }, 10000))
        return QString();
    tick(qobject_cast<PrintDTPPageView*>(mRig->wizard->pageOnScreen())->form().chkDTPEnable);
    return mRig->wizard->next() ? path : QString();
}

// The photo menu's first choice: the display calibrated and profiled, then the printer profiled, in one walk.
void tst_PrinterRunEndToEnd::matchPrinterToDisplay()
{
    start(false);
    QCOMPARE(page(), PhotoMenuPage);
    QTest::mouseClick(
        qobject_cast<PhotoMenuPageView*>(mRig->wizard->pageOnScreen())->displayAndPrinterChoice(),
        Qt::LeftButton);
    WizardTestDriver::settle();

    // The display's settings pages as they come, the instrument calibrated on its page, the placement page.
    const QString placementPage = QStringLiteral("DisplayDevicePositionPageView");
    for (int step = 0; step < 10 && page() != placementPage; ++step) {
        if (page() == CalibrationPage)
            QVERIFY(mRig->calibrateOnThePage());
        else
            QVERIFY2(mRig->wizard->next(), qPrintable(page()));
    }
    QCOMPARE(page(), placementPage);
    QVERIFY(mRig->wizard->next());
    // The patch window measures; the display's save page follows.
    QTRY_COMPARE_WITH_TIMEOUT(page(), QStringLiteral("DisplaySavePageView"), 240000);
    auto* displaySave = qobject_cast<DisplaySavePageView*>(mRig->wizard->pageOnScreen());
    displaySave->form().txtProfileName->setText(QStringLiteral("Lab Match"));
    QTest::mouseClick(displaySave->form().btnSave, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(displaySave->form().lblProfileSuccessful->isVisible(), 120000);
    const QString displayProfile = mDisplay->profilePath;
    QVERIFY(QFileInfo::exists(displayProfile));
    QVERIFY(!mDisplay->profileActivationFailed);
    QVERIFY(mRig->wizard->next());
    WizardTestDriver::settle();
    QCOMPARE(page(), QStringLiteral("DisplayBeforeAndAfterPageView"));
    // The display run goes on into the printer branch.
    QVERIFY(mRig->wizard->next());
    WizardTestDriver::settle();
    QCOMPARE(page(), SetupPage);
    QCOMPARE(mCompleted, 0);

    const QString printerProfile = walkPrinterBranch(mRig->labPrinterName());
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!printerProfile.isEmpty());
    WizardTestDriver::settle();
    QCOMPARE(mCompleted, 1);
    QCOMPARE(page(), PhotoMenuPage);

    // Both profiles saved; the display's stays active, the printer's is the print profile.
    QVERIFY(QFileInfo::exists(displayProfile));
    QVERIFY(QFileInfo::exists(printerProfile));
    QVERIFY(!family().value(QStringLiteral("PrintProfile")).toString().isEmpty());
    QCOMPARE(family().value(QStringLiteral("PrintProfileColorSpace")).toString(), QStringLiteral("CMYK"));
}

QTEST_MAIN(tst_PrinterRunEndToEnd)
#include "tst_PrinterRunEndToEnd.moc"
