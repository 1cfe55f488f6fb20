#include "BaseWizardPageModel.h"
#include "CupsPrinterSource.h"
#include "Customization.h"
#include "Cxf2Palette.h"
#include "HangingCupsFront.h"
#include "IColorTransform.h"
#include "IPrinterListModel.h"
#include "IProfileDataExtraction.h"
#include "IProfileTargetGeneration.h"
#include "LabPrinterSource.h"
#include "LogFile.h"
#include "ModalAnswer.h"
#include "PaletteWidget.h"
#include "PictureThumbnailLoader.h"
#include "PrintPatchesUtility.h"
#include "PrintSetupPageModel.h"
#include "PrintSetupPageView.h"
#include "PrinterBranchData.h"
#include "PrivateCupsServer.h"
#include "PrivateTempFolder.h"
#include "ProfileFileUtility.h"
#include "SilentServer.h"
#include "TestChartPrint.h"
#include "TiffConverter.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardLauncherFactory.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <chrono>
#include <iterator>
#include <limits>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Colour conversions of a made-up printer: a colour is out of gamut above L* 90; a CMYK colour's L* is its
// black value; Lab converts to a CMYK colour whose black is its L*.
class StubTransform : public IColorTransform
{
public:
    bool convertXYZToLab(PatchMeasurementData&) override { return false; }
    bool convertXYZToLab_Tessacore(PatchMeasurementData&, PatchMeasurementData const&) override
    {
        return false;
    }
    bool convertSpectralToLabEmissive(PatchMeasurementData&, PatchMeasurementData&,
                                      WhitePoint const&) override
    {
        return false;
    }
    bool convertSpectralToXYZEmissive(PatchMeasurementData&, WhitePoint const&) override { return false; }
    double convertSpectralToLux(QList<double>) override { return 0; }
    bool convertSpectral2XYZ_Tessacore_Emissive(PatchMeasurementData&, WhitePoint const&) override
    {
        return false;
    }
    bool convertSpectral2Lab_Tessacore_Emissive(PatchMeasurementData&, WhitePoint const&) override
    {
        return false;
    }
    bool convertXYZ2Yxy_Tessacore_Emissive(PatchMeasurementData&) override { return false; }
    bool calcColorXYFromWhitePoint(WhitePoint, double*, double*) override { return false; }
    PatchMeasurementData convertRgbToLab(PatchInfo&) override { return {}; }
    PatchMeasurementData convertCmykToLab(PatchInfo&) override { return {}; }
    QColor convertLab2RGB_WithProfile(PatchMeasurementData const& lab, QString const&) override
    {
        const int grey = qBound(0, int(lab.L * 2.55), 255);
        return QColor(grey, grey, grey);
    }
    QColor convertLab2CMYK_WithProfile(PatchMeasurementData const& lab, QString const&) override
    {
        return failConversion ? QColor() : QColor::fromCmyk(0, 0, 0, qBound(0, int(lab.L), 255));
    }
    PatchMeasurementData convertRGB2Lab_WithProfile(QColor const&, QString const&) override { return {}; }
    PatchMeasurementData convertCMYK2Lab_WithProfile(QColor const& colour, QString const&) override
    {
        PatchMeasurementData lab;
        lab.L = colour.black();
        lab.a = 0;
        lab.b = 0;
        return lab;
    }
    bool checkColorInGamut(PatchMeasurementData const& lab, QString const&, bool) override
    {
        ++gamutChecks;
        return lab.L > 90;
    }
    bool failConversion = false;
    int gamutChecks = 0;
};

// Charts: a first chart of three patches, spot-colour patches as prepared, picture colours as prepared.
class StubCharts : public IProfileTargetGeneration, public IProfileDataExtraction
{
public:
    QList<PatchInfo> getReferenceValues(int* count, bool cmyk) override
    {
        askedCmyk << cmyk;
        if (count)
            *count = 3;
        return {PatchInfo(Qt::red), PatchInfo(Qt::green), PatchInfo(Qt::blue)};
    }
    QList<PatchInfo> getOptimizedReferenceValues(QList<PatchInfo>, bool) override { return {}; }
    QList<PatchInfo> generateSpotColorCorrecionPatches(QString const&, QString const&,
                                                       QList<PatchMeasurementData> const&, bool,
                                                       int*) override
    {
        return spotPatches;
    }
    QList<PatchMeasurementData> extractColorsFromImage(QString const& path, int count) override
    {
        extractedFrom = path;
        extractCount = count;
        return pictureColours;
    }
    QList<PatchMeasurementData> getMeasuredPatchesFromFile(QString const&, bool) override { return {}; }
    QList<PatchInfo> getInkPatchesFromFile(QString const&, bool) override { return {}; }
    QList<PatchInfo> extractMeasuredData(QString const&, bool) override { return {PatchInfo(Qt::gray)}; }
    bool extractVideoLuts(QString const&, QVector<unsigned short>&) override { return false; }

    QList<bool> askedCmyk;
    QList<PatchInfo> spotPatches;
    QList<PatchMeasurementData> pictureColours;
    QString extractedFrom;
    int extractCount = 0;
};

class StubPrinterList : public IPrinterListModel
{
    Q_OBJECT

public:
    QList<PrinterInfo*> getPrinterList() override
    {
        QList<PrinterInfo*> list;
        for (PrinterInfo& info : printers)
            list << &info;
        return list;
    }
    void getPrinterListAsync() override {}
    QList<PrinterInfo> printers;

signals:
    void sgPrinterListReady();
};

QList<double> lightness(const QList<PatchInfo>& patches)
{
    QList<double> values;
    for (const PatchInfo& patch : patches)
        values << patch.measuredColor.L;
    return values;
}

// A 122-byte TIFF whose header claims a 20000 x 20000 grey picture; no pixel data follows.
QByteArray tiffClaimingHugePicture()
{
    QByteArray file("II*\0", 4);
    auto put16 = [&file](quint16 value) { file.append(char(value & 0xff)).append(char(value >> 8)); };
    auto put32 = [&put16](quint32 value) {
        put16(quint16(value & 0xffff));
        put16(quint16(value >> 16));
    };
    put32(8);
    const struct
    {
        quint16 tag;
        quint16 type; // 3 short, 4 long
        quint32 value;
    } entries[] = {{256, 4, 20000}, {257, 4, 20000}, {258, 3, 8},     {259, 3, 1},        {262, 3, 1},
                   {273, 4, 8},     {277, 3, 1},     {278, 4, 20000}, {279, 4, 400000000}};
    put16(quint16(std::size(entries)));
    for (const auto& entry : entries) {
        put16(entry.tag);
        put16(entry.type);
        put32(1);
        if (entry.type == 3) {
            put16(quint16(entry.value));
            put16(0);
        } else {
            put32(entry.value);
        }
    }
    put32(0);
    return file;
}

// Set in the child process that runs the huge-picture test under an address-space limit.
const char HUGE_PICTURE_CHILD[] = "TANDREL_HUGE_PICTURE_CHILD";
// Room left above what the child holds: threads and dialogs fit, a picture of gigabytes does not.
constexpr qint64 ADDRESS_SPACE_MARGIN = 512LL * 1024 * 1024;

// Limits the process's address space (RLIMIT_AS) to its present size plus the margin; an allocation beyond
// it fails.
bool limitAddressSpace(qint64 margin)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    qint64 size = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            size = line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    if (size <= 0)
        return false;
    struct rlimit limit;
    limit.rlim_cur = rlim_t(size + margin);
    limit.rlim_max = rlim_t(size + margin);
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// Chooses the printer in the page's list as the user does, with the arrow keys; false when it is not listed.
bool pickPrinter(QComboBox* printers, const QString& name)
{
    const int index = printers->findText(name, Qt::MatchExactly);
    if (index < 0)
        return false;
    // The last one at once, as End takes it, without passing the others.
    if (index == printers->count() - 1)
        QTest::keyClick(printers, Qt::Key_End);
    const Qt::Key key = index > printers->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    while (printers->currentIndex() != index) {
        const int before = printers->currentIndex();
        QTest::keyClick(printers, key);
        if (printers->currentIndex() == before)
            return false;
    }
    return true;
}

// Separators as -1 (white) and -2 (black), colours as their L*.
QList<double> layout(const QList<PatchInfo>& patches)
{
    QList<double> values;
    for (const PatchInfo& patch : patches) {
        if (patch.measuredColor.L == -1.0)
            values << (patch.color == QColor(255, 255, 255) ? -1.0 : -2.0);
        else
            values << patch.measuredColor.L;
    }
    return values;
}

} // namespace

class tst_PrintSetupPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageInThePrinterTree();
    void silentPrintSystemIsSaid();
    void namesBecomeCleanFileNames();
    void rgbAndCmykFirstCharts();
    void clearDataOnlyWhenEnteredForward();
    void droppedSpotColours();
    void dropWithoutProfileIsRefused();
    void gamutCheckOnAnotherProfile();
    void spotChartLayoutByColumn();
    void pictureColoursLayoutByLightness();
    void pictureConversionFailureKeepsThePage();
    void optimiseNextRules();
    void hugePictureIsRefused();
    void namesTooLongForAProfileAreSaid_data();
    void namesTooLongForAProfileAreSaid();
    void queueNamesReachTheirQueue_data();
    void queueNamesReachTheirQueue();
    void officeServerListsEveryQueueAtOnce();

private:
    // The printer tree of the program's builder in the main window, on its set-up page; null when not.
    PrintSetupPageView* showSetupPage();

    PrintSetupPageModel* makeModel();
    PrintSetupPageView* makeView(PrintSetupPageModel* model);

    QTemporaryDir mHome;
    std::unique_ptr<PrinterBranchData> mData;
    std::unique_ptr<WizardTestDriver> mWizard;
    // The services of the tree showSetupPage shows.
    std::unique_ptr<WizardLauncherFactory> mBuilder;
    StubTransform mTransform;
    StubCharts mCharts;
    StubPrinterList mPrinters;
    QList<QObject*> mOwned;
};

void tst_PrintSetupPage::initTestCase()
{
    // No print system answers here: the lab's printer is the only one.
    qputenv("CUPS_SERVER", QFile::encodeName(mHome.filePath(QStringLiteral("no-cups.sock"))));
}

void tst_PrintSetupPage::init()
{
    mData = std::make_unique<PrinterBranchData>();
    mWizard = std::make_unique<WizardTestDriver>();
    mTransform = StubTransform();
    mCharts = StubCharts();
    mPrinters.printers = {PrinterInfo(QStringLiteral("Office"), PRINTER_CMYK, true),
                          PrinterInfo(QStringLiteral("Photo"), PRINTER_RGB, false)};
}

void tst_PrintSetupPage::cleanup()
{
    qDeleteAll(mOwned);
    mOwned.clear();
    mWizard.reset();
    mBuilder.reset();
    mData.reset();
}

PrintSetupPageModel* tst_PrintSetupPage::makeModel()
{
    auto* model = new PrintSetupPageModel(*mData, &mPrinters, &mTransform, &mCharts, &mCharts,
                                          Utilities::getInstance(), nullptr, nullptr, nullptr);
    mOwned.prepend(model);
    return model;
}

PrintSetupPageView* tst_PrintSetupPage::makeView(PrintSetupPageModel* model)
{
    auto* base = new BaseWizardPageModel(*mData);
    auto* view = new PrintSetupPageView(base, model, mWizard->areas());
    mOwned.prepend(base);
    mOwned.prepend(view);
    return view;
}

// The page where the user meets it: the printer tree of the program's builder, in the main window, with the
// lab's printer found by the printer search.
void tst_PrintSetupPage::pageInThePrinterTree()
{
    VirtualLab lab;
    const QString labPrinter = lab.description().printer.name + QLatin1String(LabPrinterSource::NAME_SUFFIX);
    // The print system's queues come first, from a CUPS server of the test's own where cupsd can run.
    PrivateCupsServer server;
    const bool withCups = server.start();
    std::unique_ptr<CupsServerEnvironment> environment;
    if (withCups)
        environment = std::make_unique<CupsServerEnvironment>(server.socketPath());
    else
        qWarning("cupsd cannot run here (%s): only the lab's printer is listed", qPrintable(server.error()));
    WizardLauncherFactory builder(mWizard->areas(), nullptr);
    mData->selected = true;
    auto* tree = dynamic_cast<WizardPageLauncher*>(builder.buildPrinterBranchLaunchers(*mData));
    QVERIFY(tree);
    mWizard->start(tree, *mData, PrinterBranch);
    auto* view = qobject_cast<PrintSetupPageView*>(mWizard->pageOnScreen());
    QVERIFY(view);
    const Ui_PrintSetupPage& ui = view->form();
    QCOMPARE(ui.lblPageTitle->text(), QStringLiteral("Begin Printer Profiling"));
    QCOMPARE(view->helpPage(), QStringLiteral("Begin_Printer_Photo.htm"));

    // The search ends with the lab's printer; the combo still shows its placeholder.
    QTRY_VERIFY_WITH_TIMEOUT(ui.printerSelect->isVisible(), 20000);
    QVERIFY(!ui.searchForPrinters->isVisible());
    QVERIFY(ui.cbPrinterNames->findText(labPrinter) > 0);
    // Whether or not cupsd runs here, nothing says that the print system did not answer.
    QVERIFY(!ui.lblPrintSystemSilent->isVisible());
    if (withCups) {
        for (const char* queue : {"Proof_CMYK", "Photo_RGB", "Raw_Queue"})
            QVERIFY2(ui.cbPrinterNames->findText(QLatin1String(queue)) > 0, queue);
        QVERIFY(ui.cbPrinterNames->findText(QStringLiteral("Proof_CMYK")) <
                ui.cbPrinterNames->findText(labPrinter));
    }
    QCOMPARE(ui.cbPrinterNames->currentIndex(), 0);
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());

    // A paper name alone does not allow Next; a printer and a paper do.
    QTest::keyClicks(ui.txtPaperName, QStringLiteral("Gloss"));
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
    const int index = ui.cbPrinterNames->findText(labPrinter);
    ui.cbPrinterNames->setCurrentIndex(index);
    emit ui.cbPrinterNames->activated(index);
    QVERIFY(view->stepFooter()->nextButton()->isEnabled());
    QCOMPARE(mData->deviceName, labPrinter);
    QCOMPARE(mData->printerType, PRINTER_CMYK);
    QCOMPARE(mData->paperType, QStringLiteral("Gloss"));
    QVERIFY(mData->profileFileName.endsWith(QStringLiteral("_Gloss.icc")));
    QCOMPARE(mData->profilePath, ProfileFileUtility::getProfileBasePath() + mData->profileFileName);
    QVERIFY(!mData->firstChartPatches.isEmpty());
    QCOMPARE(mData->referencePatches.size(), mData->firstChartPatches.size());

    // Choosing the placeholder again, or emptying the paper, takes Next away.
    ui.cbPrinterNames->setCurrentIndex(0);
    emit ui.cbPrinterNames->activated(0);
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
    ui.cbPrinterNames->setCurrentIndex(index);
    emit ui.cbPrinterNames->activated(index);
    ui.txtPaperName->clear();
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
    QTest::keyClicks(ui.txtPaperName, QStringLiteral("Matte"));
    QVERIFY(mData->profileFileName.endsWith(QStringLiteral("_Matte.icc")));

    // Next completes the page: the walk moves on to the branch's next page.
    QVERIFY(mWizard->next());
    QTRY_VERIFY(mWizard->pageOnScreen() != view);
    QCOMPARE(mWizard->branchCompletions(), 0);
}

PrintSetupPageView* tst_PrintSetupPage::showSetupPage()
{
    mBuilder = std::make_unique<WizardLauncherFactory>(mWizard->areas(), nullptr);
    mData->selected = true;
    auto* tree = dynamic_cast<WizardPageLauncher*>(mBuilder->buildPrinterBranchLaunchers(*mData));
    if (!tree)
        return nullptr;
    mWizard->start(tree, *mData, PrinterBranch);
    return qobject_cast<PrintSetupPageView*>(mWizard->pageOnScreen());
}

// A print system that takes the printer search and never answers: the search ends with the lab's printer,
// and the page and the log say that the print system did not answer.
void tst_PrintSetupPage::silentPrintSystemIsSaid()
{
    VirtualLab lab;
    const QString labPrinter = lab.description().printer.name + QLatin1String(LabPrinterSource::NAME_SUFFIX);
    SilentServer silent;
    QVERIFY(silent.port() > 0);
    CupsServerEnvironment environment(silent.address());
    WizardLauncherFactory builder(mWizard->areas(), nullptr);
    mData->selected = true;
    auto* tree = dynamic_cast<WizardPageLauncher*>(builder.buildPrinterBranchLaunchers(*mData));
    QVERIFY(tree);
    mWizard->start(tree, *mData, PrinterBranch);
    auto* view = qobject_cast<PrintSetupPageView*>(mWizard->pageOnScreen());
    QVERIFY(view);
    const Ui_PrintSetupPage& ui = view->form();
    QVERIFY(silent.waitForClient(10000));
    QVERIFY(!ui.lblPrintSystemSilent->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(ui.printerSelect->isVisible(), 4 * CupsPrinterSource::DEFAULT_TIMEOUT_MS);
    QCOMPARE(ui.cbPrinterNames->count(), 2);
    QVERIFY(ui.cbPrinterNames->findText(labPrinter) > 0);
    QVERIFY(ui.lblPrintSystemSilent->isVisible());
    QVERIFY2(ui.lblPrintSystemSilent->text().startsWith(QStringLiteral("The print system did not answer")),
             qPrintable(ui.lblPrintSystemSilent->text()));
    QVERIFY(!logLinesContaining(Customization::instance()->applicationName + QStringLiteral("Logger.txt"),
                                QStringLiteral("The print system did not answer"))
                 .isEmpty());
}

// Printer, paper and profile names become file names only cleaned, inside the profile folder.
void tst_PrintSetupPage::namesBecomeCleanFileNames()
{
    PrintSetupPageModel* model = makeModel();
    model->setPrinter(QStringLiteral("../../evil"));
    model->setPaperType(QStringLiteral("a/b\\c\n"));
    QVERIFY(!mData->profileFileName.contains(QLatin1Char('/')));
    QVERIFY(!mData->profileFileName.contains(QLatin1Char('\n')));
    QVERIFY(mData->profileFileName.endsWith(QStringLiteral(".icc")));
    QCOMPARE(QFileInfo(mData->profilePath).absolutePath() + QLatin1Char('/'),
             QFileInfo(ProfileFileUtility::getProfileBasePath()).absolutePath() + QLatin1Char('/'));
    model->setProfileName(QStringLiteral("../../../tmp/planted.icc"));
    QCOMPARE(mData->profileFileName, QStringLiteral("planted.icc"));
    QCOMPARE(mData->profilePath, ProfileFileUtility::getProfileBasePath() + QStringLiteral("planted.icc"));
    // An Office printer and Gloss paper.
    model->setPrinter(QStringLiteral("Office"));
    model->setPaperType(QStringLiteral("Gloss"));
    QCOMPARE(mData->profileFileName, QStringLiteral("Office_Gloss.icc"));
    // Another printer does not rename the profile until the paper changes.
    model->setPrinter(QStringLiteral("Photo"));
    QCOMPARE(mData->profileFileName, QStringLiteral("Office_Gloss.icc"));
}

void tst_PrintSetupPage::rgbAndCmykFirstCharts()
{
    PrintSetupPageModel* model = makeModel();
    QSignalSpy lists(model, &PrintSetupPageModel::sgPrinterList);
    model->onFoundPrinters();
    QCOMPARE(lists.size(), 1);
    // The first printer is preselected in the branch data.
    QCOMPARE(mData->deviceName, QStringLiteral("Office"));
    model->setPrinter(QStringLiteral("Photo"));
    QCOMPARE(mData->printerType, PRINTER_RGB);
    model->setPrinter(QStringLiteral("Unknown"));
    QCOMPARE(mData->printerType, PRINTER_NONE);
    // Office (CMYK) twice, Photo (RGB) twice, none (CMYK chart) twice.
    QCOMPARE(mCharts.askedCmyk, (QList<bool>{true, true, false, false, true, true}));
    QCOMPARE(mData->firstChartPatches.size(), 3);
}

void tst_PrintSetupPage::clearDataOnlyWhenEnteredForward()
{
    PrintSetupPageModel* model = makeModel();
    QSignalSpy clears(model, &PrintSetupPageModel::sgClearData);
    QSignalSpy lists(model, &PrintSetupPageModel::sgPrinterList);
    // Before the search ends the view sees the searching entry alone.
    QVERIFY(model->shouldShowPage(PageNext));
    model->onPageShown(PageNext);
    QCOMPARE(clears.size(), 1);
    QCOMPARE(lists.size(), 1);
    const auto searching = lists.first().first().value<QList<PrinterInfo*>>();
    QCOMPARE(searching.size(), 1);
    QCOMPARE(int(searching.first()->type), 3);
    QVERIFY(model->shouldShowPage(PagePrevious));
    model->onPageShown(PagePrevious);
    QCOMPARE(clears.size(), 1);
    QCOMPARE(lists.size(), 2);
}

void tst_PrintSetupPage::droppedSpotColours()
{
    PrintSetupPageModel* model = makeModel();
    PrintSetupPageView* view = makeView(model);
    mData->profilePath = QStringLiteral("/profiles/existing.icc");
    QSignalSpy changes(model, &PrintSetupPageModel::sgColorsChanged);

    QMimeData first;
    first.setData(QStringLiteral("application/cxf"), cxf2({lab(10), lab(20)}));
    emit view->palette()->sgDropReceived(&first);
    QCOMPARE(lightness(mData->spotColors), (QList<double>{10, 20}));
    QCOMPARE(view->palette()->getColors().size(), 2);

    // Seven new colours with two stored: the first three are kept; one beyond the gamut is flagged.
    QMimeData second;
    second.setData(QStringLiteral("application/cxf"),
                   cxf2({lab(95), lab(40), lab(50), lab(60), lab(70), lab(80), lab(85)}));
    emit view->palette()->sgDropReceived(&second);
    QCOMPARE(lightness(mData->spotColors), (QList<double>{10, 20, 95, 40, 50}));
    QVERIFY(mData->spotColors.at(2).outOfGamut);
    QVERIFY(!mData->spotColors.at(3).outOfGamut);
    QVERIFY(!view->form().gamutWarning->isHidden());
    QVERIFY(view->form().lblHint->isHidden());

    // A colour equal to a stored one adds nothing but still tells the view.
    const int before = int(changes.size());
    QMimeData again;
    again.setData(QStringLiteral("application/cxf"), cxf2({lab(10)}));
    emit view->palette()->sgDropReceived(&again);
    QCOMPARE(changes.size(), before + 1);
    QCOMPARE(mData->spotColors.size(), 5);

    // Selecting a colour allows its removal; the flagged one removed, the warning goes.
    QVERIFY(!view->form().btnRemoveSpot->isEnabled());
    emit view->palette()->sgSelectionChanged(2);
    QVERIFY(view->form().btnRemoveSpot->isEnabled());
    view->form().btnRemoveSpot->click();
    QCOMPARE(lightness(mData->spotColors), (QList<double>{10, 20, 40, 50}));
    QVERIFY(view->form().gamutWarning->isHidden());
    // Malformed data adds nothing.
    QMimeData broken;
    broken.setData(QStringLiteral("application/cxf"), "<CXF><Palette>");
    emit view->palette()->sgDropReceived(&broken);
    QCOMPARE(mData->spotColors.size(), 4);
}

void tst_PrintSetupPage::dropWithoutProfileIsRefused()
{
    PrintSetupPageModel* model = makeModel();
    QString text;
    QPointer<QTimer> watcher = answerNextModal([&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box) {
            text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    QMimeData drop;
    drop.setData(QStringLiteral("application/cxf"), cxf2({lab(10)}));
    model->onDropReceived(drop, 0);
    QCOMPARE(text, QStringLiteral("You must first choose a printer profile before selecting the spot colors "
                                  "you wish to optimize."));
    QVERIFY(mData->spotColors.isEmpty());
    delete watcher;
}

void tst_PrintSetupPage::gamutCheckOnAnotherProfile()
{
    PrintSetupPageModel* model = makeModel();
    PatchInfo inside(Qt::gray);
    inside.setMeasuredColor(lab(50));
    PatchInfo outside(Qt::gray);
    outside.setMeasuredColor(lab(95));
    mData->spotColors = {inside, outside};
    QSignalSpy changes(model, &PrintSetupPageModel::sgColorsChanged);
    model->setProfileName(QStringLiteral("other.icc"));
    QCOMPARE(mTransform.gamutChecks, 2);
    QVERIFY(!mData->spotColors.at(0).outOfGamut);
    QVERIFY(mData->spotColors.at(1).outOfGamut);
    QCOMPARE(changes.size(), 1);
}

// Spot colours of L* 30, 70, 20: white, 30, white, 70, white, 20 (the column follows its first colour).
void tst_PrintSetupPage::spotChartLayoutByColumn()
{
    PrintSetupPageModel* model = makeModel();
    QSignalSpy completed(model, &PrintSetupPageModel::sgPageCompleted);
    QSignalSpy stays(model, &PrintSetupPageModel::sgShowWizardPage);
    model->setSpotMode(true);
    mData->profilePath = QStringLiteral("/profiles/existing.icc");
    mData->secondChartPatches = {PatchInfo(Qt::red)};
    // No printer type: the page stays without a message.
    model->onNextPageClicked();
    QCOMPARE(stays.size(), 1);
    QVERIFY(mData->secondChartPatches.isEmpty());

    mData->printerType = PRINTER_CMYK;
    mCharts.spotPatches = {PatchInfo(QColor::fromCmyk(0, 0, 0, 30)), PatchInfo(QColor::fromCmyk(0, 0, 0, 70)),
                           PatchInfo(QColor::fromCmyk(0, 0, 0, 20))};
    model->onNextPageClicked();
    QCOMPARE(completed.size(), 1);
    QCOMPARE(layout(mData->secondChartPatches), (QList<double>{-1, 30, -1, 70, -1, 20}));
    // In spot mode the first chart is what the existing profile holds.
    QCOMPARE(mData->firstChartPatches.size(), 1);

    // A column that starts light reads colour, black, colour, black.
    mCharts.spotPatches = {PatchInfo(QColor::fromCmyk(0, 0, 0, 70)),
                           PatchInfo(QColor::fromCmyk(0, 0, 0, 20))};
    model->onNextPageClicked();
    QCOMPARE(layout(mData->secondChartPatches), (QList<double>{70, -2, 20, -2}));
}

// The picture's colours, light first: 70, black, white, 30, white, 20; L* exactly 40 gets a white separator.
void tst_PrintSetupPage::pictureColoursLayoutByLightness()
{
    PrintSetupPageModel* model = makeModel();
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("picture.jpg"));
    QImage image(440, 330, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QVERIFY(image.save(picture, "JPG"));
    QSignalSpy thumbnails(model, &PrintSetupPageModel::sgShowThumbnailImage);
    model->makeThumbnail(picture);
    // Read on a worker: the call returns before the picture is read.
    QVERIFY(model->isLoadingPicture());
    QCOMPARE(thumbnails.size(), 0);
    QVERIFY(thumbnails.wait(10000));
    QVERIFY(!model->isLoadingPicture());
    QCOMPARE(thumbnails.size(), 1);
    QCOMPARE(thumbnails.first().first().value<QPixmap>().height(), PrintSetupPageModel::THUMBNAIL_SIZE);
    // The thumbnail lies in the user's private temporary folder, not in the shared one.
    QCOMPARE(model->pictureFile(), PrivateTempFolder::filePath(QStringLiteral("image_temp.tif")));
    QVERIFY(QFile::exists(model->pictureFile()));

    model->setSpotMode(true);
    mData->printerType = PRINTER_CMYK;
    mData->profilePath = QStringLiteral("/profiles/existing.icc");
    mCharts.pictureColours = {lab(30), lab(70), lab(20), lab(40)};
    QSignalSpy completed(model, &PrintSetupPageModel::sgPageCompleted);
    model->onNextPageClicked();
    QCOMPARE(completed.size(), 1);
    QCOMPARE(mCharts.extractedFrom, model->pictureFile());
    QCOMPARE(mCharts.extractCount, 25);
    QCOMPARE(layout(mData->secondChartPatches), (QList<double>{70, -2, -1, 40, -1, 30, -1, 20}));
    QCOMPARE(mData->spotColors.size(), 4);
}

void tst_PrintSetupPage::pictureConversionFailureKeepsThePage()
{
    // A model whose messages are counted instead of shown.
    class QuietModel : public PrintSetupPageModel
    {
    public:
        using PrintSetupPageModel::PrintSetupPageModel;
        QStringList messages;

    protected:
        void showErrorMessage(const QString& text) override { messages << text; }
    };
    auto* model = new QuietModel(*mData, &mPrinters, &mTransform, &mCharts, &mCharts,
                                 Utilities::getInstance(), nullptr, nullptr, nullptr);
    mOwned.prepend(model);
    model->makeThumbnail(QStringLiteral("/no/such/picture.jpg"));
    QTRY_VERIFY(!model->isLoadingPicture());
    QCOMPARE(model->messages, QStringList{QStringLiteral("Error opening the image selected.")});

    // A FIFO given as the picture is refused before it is opened (opening it would wait for a writer).
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("fifo.jpg"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    model->makeThumbnail(fifo);
    QTRY_VERIFY(!model->isLoadingPicture());
    QCOMPARE(model->messages.size(), 2);

    const QString picture = folder.filePath(QStringLiteral("picture.jpg"));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture, "JPG"));
    model->makeThumbnail(picture);
    QTRY_VERIFY(!model->isLoadingPicture());
    QVERIFY(!model->pictureFile().isEmpty());
    model->setSpotMode(true);
    mData->printerType = PRINTER_CMYK;
    mCharts.pictureColours = {lab(30), lab(70)};
    mTransform.failConversion = true;
    QSignalSpy stays(model, &PrintSetupPageModel::sgShowWizardPage);
    QSignalSpy completed(model, &PrintSetupPageModel::sgPageCompleted);
    model->onNextPageClicked();
    QCOMPARE(stays.size(), 1);
    QCOMPARE(completed.size(), 0);
    QCOMPARE(model->messages.last(),
             QStringLiteral("Error has ocurred converting lab values to device profile values"));
}

// Optimising: Next needs a chosen profile and a picture (this edition takes colours from a picture).
void tst_PrintSetupPage::optimiseNextRules()
{
    PrintSetupPageModel* model = makeModel();
    PrintSetupPageView* view = makeView(model);
    view->showPage(PageNext);
    const Ui_PrintSetupPage& ui = view->form();
    QSignalSpy renumber(model, &PrintSetupPageModel::sgRecalculatePageNumbers);
    ui.cbPrinterProfileNames->addItem(QStringLiteral("existing.icc"));
    ui.rbOptimizeExisting->click();
    QVERIFY(mData->spotMode);
    QCOMPARE(renumber.size(), 1);
    QVERIFY(ui.imageWidget->isVisibleTo(view));
    QVERIFY(!ui.printerProfileWidget->isVisibleTo(view));
    QVERIFY(!ui.btnLoadImage->isEnabled());
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
    ui.cbPrinterProfileNames->setCurrentIndex(1);
    emit ui.cbPrinterProfileNames->activated(1);
    QVERIFY(ui.btnLoadImage->isEnabled());
    QCOMPARE(mData->profileFileName, QStringLiteral("existing.icc"));
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
    emit model->sgShowThumbnailImage(QPixmap(10, 10));
    QVERIFY(view->stepFooter()->nextButton()->isEnabled());

    // Back to a new profile: the printer shown in the combo goes to the model again.
    model->onFoundPrinters();
    ui.cbPrinterNames->setCurrentIndex(2);
    ui.rbCreateNewProfile->click();
    QVERIFY(!mData->spotMode);
    QCOMPARE(mData->deviceName, QStringLiteral("Photo"));
    QVERIFY(!ui.imageWidget->isVisibleTo(view));
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
}

// "Load Image" with a tiny file that claims a giant picture: refused with the page's message before
// anything is decoded; a real picture afterwards loads. The page runs in a child process whose address space
// is limited to a little more than it holds: a reader that believed the header would ask for gigabytes and
// end the child.
void tst_PrintSetupPage::hugePictureIsRefused()
{
    if (qEnvironmentVariableIsEmpty(HUGE_PICTURE_CHILD)) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(HUGE_PICTURE_CHILD), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("hugePictureIsRefused")});
        QVERIFY(child.waitForStarted(30000));
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished(5000);
            QFAIL("the child did not end");
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        return;
    }
    QVERIFY(limitAddressSpace(ADDRESS_SPACE_MARGIN));

    QTemporaryDir folder;
    const QString huge = folder.filePath(QStringLiteral("huge.tif"));
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(tiffClaimingHugePicture()), qint64(122));
    }
    const QString fine = folder.filePath(QStringLiteral("fine.jpg"));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QVERIFY(image.save(fine, "JPG"));

    PrintSetupPageModel* model = makeModel();
    PrintSetupPageView* view = makeView(model);
    view->showPage(PageNext);
    const Ui_PrintSetupPage& ui = view->form();
    ui.cbPrinterProfileNames->addItem(QStringLiteral("existing.icc"));
    ui.rbOptimizeExisting->click();
    ui.cbPrinterProfileNames->setCurrentIndex(1);
    emit ui.cbPrinterProfileNames->activated(1);
    QVERIFY(ui.btnLoadImage->isEnabled());
    QSignalSpy thumbnails(model, &PrintSetupPageModel::sgShowThumbnailImage);

    // Picks the file in the open dialog; with refused, the error box that follows is read and closed.
    QString message;
    auto choose = [&message](const QString& path, bool refused) {
        answerNextModal([&message, path, refused](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            if (refused) {
                answerNextModal([&message](QWidget* box) {
                    if (auto* messageBox = qobject_cast<QMessageBox*>(box))
                        message = messageBox->text();
                    box->close();
                });
            }
            // Typed into its name field, as a user does: selectFile() leaves that field as it is while it has
            // focus, and the dialog then stays open on its folder.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            else
                dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    choose(huge, true);
    QTest::mouseClick(ui.btnLoadImage, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(message, QStringLiteral("Error opening the image selected."), 10000);
    QVERIFY(!model->isLoadingPicture());
    QCOMPARE(thumbnails.size(), 0);
    QVERIFY(model->pictureFile().isEmpty());
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
    // The size the header claims is what refused it.
    QSize claimed;
    QVERIFY(PictureThumbnailLoader::read(huge, PrintSetupPageModel::THUMBNAIL_SIZE, &claimed).isNull());
    QCOMPARE(claimed, QSize(20000, 20000));
    QVERIFY(PictureThumbnailLoader::tooLarge(claimed));

    // A real picture goes through.
    message.clear();
    choose(fine, false);
    QTest::mouseClick(ui.btnLoadImage, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(thumbnails.size(), 1, 10000);
    QVERIFY(message.isEmpty());
    QCOMPARE(ui.lblThumbnailImage->pixmap().height(), PrintSetupPageModel::THUMBNAIL_SIZE);
    QVERIFY(view->stepFooter()->nextButton()->isEnabled());
}

void tst_PrintSetupPage::namesTooLongForAProfileAreSaid_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("said");
    QTest::newRow("names that fit") << QStringLiteral("Office") << QStringLiteral("Gloss") << QString();
    QTest::newRow("10 kB printer name") << QString(10240, QLatin1Char('P')) << QStringLiteral("Gloss")
                                        << QStringLiteral("The printer name is too long");
    // A hundred characters of three bytes each: the paper field takes them, a file name does not.
    QTest::newRow("paper name of 300 bytes") << QStringLiteral("Office") << QString(100, QChar(0x20AC))
                                             << QStringLiteral("The paper name is too long");
}

// A printer and paper name too long for a profile file name is said on the setup page and in the log, and
// Next stays disabled, instead of a profile calculation failing at the end of the run.
void tst_PrintSetupPage::namesTooLongForAProfileAreSaid()
{
    QFETCH(QString, printer);
    QFETCH(QString, paper);
    QFETCH(QString, said);
    mPrinters.printers = {PrinterInfo(printer, PRINTER_CMYK, true)};
    PrintSetupPageModel* model = makeModel();
    PrintSetupPageView* view = makeView(model);
    view->showPage(PageNext);
    model->onFoundPrinters();
    const Ui_PrintSetupPage& ui = view->form();
    ui.cbPrinterNames->setCurrentIndex(1);
    emit ui.cbPrinterNames->activated(1);
    // Typed (or pasted) into the field; key clicks carry only Latin-1.
    ui.txtPaperName->setFocus();
    ui.txtPaperName->insert(paper);
    QCOMPARE(ui.txtPaperName->text(), paper);
    if (said.isEmpty()) {
        QVERIFY(!ui.lblNameTooLong->isVisible());
        QVERIFY(view->stepFooter()->nextButton()->isEnabled());
        return;
    }
    QVERIFY(ui.lblNameTooLong->isVisible());
    QVERIFY2(ui.lblNameTooLong->text().startsWith(said), qPrintable(ui.lblNameTooLong->text()));
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
    QVERIFY(!logLinesContaining(Customization::instance()->applicationName + QStringLiteral("Logger.txt"),
                                QStringLiteral("more than a file name may be"))
                 .isEmpty());
    // A short paper name fits again, unless the printer name alone is too long.
    ui.txtPaperName->clear();
    QVERIFY(!ui.lblNameTooLong->isVisible());
    QTest::keyClicks(ui.txtPaperName, QStringLiteral("Gloss"));
    QCOMPARE(ui.lblNameTooLong->isVisible(), printer.size() > 255);
    QCOMPARE(view->stepFooter()->nextButton()->isEnabled(), printer.size() <= 255);
}

QTEST_MAIN(tst_PrintSetupPage)
void tst_PrintSetupPage::queueNamesReachTheirQueue_data()
{
    QTest::addColumn<QString>("queue");
    QTest::newRow("a letter beyond ASCII") << QStringLiteral("B\u00fcro_CMYK");
    QTest::newRow("a plus") << QStringLiteral("A+B");
    QTest::newRow("a percent, an ampersand, an equals sign") << QStringLiteral("Q%41&x=1");
}

// Whatever letters a queue's name holds, it reaches the server encoded once: the queue's driver file is read
// (its CMYK PostScript driver makes the page's printer CMYK), the chart is drawn in CMYK and its job goes
// to that queue.
void tst_PrintSetupPage::queueNamesReachTheirQueue()
{
    QFETCH(QString, queue);
    PrivateCupsServer server;
    server.addQueue(queue, PrivateCupsServer::cmykPostScriptPpd());
    if (!server.start())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(server.error())));
    CupsServerEnvironment environment(server.socketPath());
    PrintSetupPageView* view = showSetupPage();
    QVERIFY(view);
    const Ui_PrintSetupPage& ui = view->form();
    QTRY_VERIFY_WITH_TIMEOUT(ui.printerSelect->isVisible(), 20000);
    QTest::keyClicks(ui.txtPaperName, QStringLiteral("Gloss"));
    QVERIFY2(pickPrinter(ui.cbPrinterNames, queue), qPrintable(queue));
    QTRY_VERIFY_WITH_TIMEOUT(view->stepFooter()->nextButton()->isEnabled(), 20000);
    QCOMPARE(mData->deviceName, queue);
    QCOMPARE(mData->printerType, PRINTER_CMYK);

    // The chart of the page's printer type, printed on the queue.
    QTemporaryDir folder;
    const QList<ChartRaster> pages = PrintPatchesUtility::renderChart(
        QList<PatchInfo>(20, PatchInfo(QColor::fromCmyk(10, 80, 30, 40))), mData->printerType,
        QSizeF(595, 842), QStringLiteral("test chart"), false);
    QVERIFY(!pages.isEmpty());
    const QString chart = folder.filePath(QStringLiteral("chart.tif"));
    QVERIFY(TiffConverter::saveImageFromCGImage(pages.first(), 3, chart));
    TestChartPrint print;
    QCOMPARE(print.print({chart}, mData->printerType == PRINTER_RGB ? TestChartRgb : TestChartCmyk,
                         PaperPortrait, queue),
             int(TestChartPrint::Printed));
    QTRY_VERIFY_WITH_TIMEOUT(!server.jobIds().isEmpty(), 20000);
    const int job = server.jobIds().last();
    const QByteArray uri = server.jobAttributes(job).value("job-printer-uri");
    QCOMPARE(QUrl::fromPercentEncoding(uri.mid(uri.lastIndexOf("/printers/") + 10)), queue);
    QFile document(
        QDir(server.spoolFolder()).filePath(QStringLiteral("d%1-001").arg(job, 5, 10, QLatin1Char('0'))));
    QTRY_VERIFY_WITH_TIMEOUT(document.size() > 0, 20000);
    QVERIFY(document.open(QIODevice::ReadOnly));
    const QByteArray content = document.readAll();
    QVERIFY(content.contains("/DeviceCMYK"));
    QVERIFY(!content.contains("/DeviceRGB"));
}

// An office server of 150 queues with large driver files, over a slow network (half a megabyte a second):
// every queue is listed from the one listing answer, long before the driver files could all have come, and
// nothing on the page says otherwise. The driver of the printer picked is read then, said on the page while
// it comes, and tells the page's printer type.
void tst_PrintSetupPage::officeServerListsEveryQueueAtOnce()
{
    PrivateCupsServer office;
    const int queues = 150;
    const qint64 driverBytes = 150 * 1024;
    const QByteArray driver = PrivateCupsServer::cmykPostScriptPpd(driverBytes);
    for (int i = 1; i <= queues; ++i)
        office.addQueue(QStringLiteral("Office_%1").arg(i, 3, 10, QLatin1Char('0')), driver);
    if (!office.start())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(office.error())));
    HangingCupsFront network(office.socketPath(), std::numeric_limits<int>::max());
    network.setPace({0, 16 * 1024, std::chrono::milliseconds(32)});
    QVERIFY(network.isListening());
    CupsServerEnvironment environment(network.path());

    PrintSetupPageView* view = showSetupPage();
    QVERIFY(view);
    const Ui_PrintSetupPage& ui = view->form();
    // A limit, not a timing: every driver file would take the network 45 s.
    QTRY_VERIFY_WITH_TIMEOUT(ui.printerSelect->isVisible(), 120000);
    const qint64 listedAfter = network.bytesToClients();
    QVERIFY2(listedAfter < queues * driverBytes / 10, qPrintable(QString::number(listedAfter)));
    for (int i = 1; i <= queues; ++i) {
        const QString name = QStringLiteral("Office_%1").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY2(ui.cbPrinterNames->findText(name) > 0, qPrintable(name));
    }
    QVERIFY(!ui.lblPrintSystemSilent->isVisible());

    QTest::keyClicks(ui.txtPaperName, QStringLiteral("Plain"));
    const QString last = QStringLiteral("Office_%1").arg(queues);
    QVERIFY(pickPrinter(ui.cbPrinterNames, last));
    QVERIFY(ui.lblPrinterDriver->isVisible());
    QVERIFY2(
        ui.lblPrinterDriver->text().startsWith(QStringLiteral("Reading the details of \"%1\"").arg(last)),
        qPrintable(ui.lblPrinterDriver->text()));
    QVERIFY(!view->stepFooter()->nextButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(view->stepFooter()->nextButton()->isEnabled(), 30000);
    QVERIFY(!ui.lblPrinterDriver->isVisible());
    QCOMPARE(mData->deviceName, last);
    QCOMPARE(mData->printerType, PRINTER_CMYK);
    // The one driver file came, not the others.
    QVERIFY2(network.bytesToClients() - listedAfter < 3 * driverBytes,
             qPrintable(QString::number(network.bytesToClients() - listedAfter)));
}

#include "tst_PrintSetupPage.moc"
