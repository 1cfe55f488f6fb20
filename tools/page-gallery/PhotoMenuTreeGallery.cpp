// The photo-menu tree as the program's tree builder makes it, on the virtual lab: the photo menu, then
// "Profile My Display" through every display page that exists, and the first pages of "Profile My Printer"
// and "Match My Printer to My Display". The instrument-calibration page shows without the instrument, ready
// to calibrate, and calibrated with the dial away from the measure position; the last walk turns the dial on
// the page and goes on to the placement page.
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceDialPosition.h"
#include "DisplayBranchData.h"
#include "DisplayDevicePositionPageView.h"
#include "GalleryTrees.h"
#include "LabPrinterSource.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "PrintSetupPageView.h"
#include "PrinterBranchData.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardLauncherFactory.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The lab, the driver and the tree builder one tree runs on; released after the tree's pages.
struct TreeRig
{
    std::unique_ptr<VirtualLab> lab;
    std::unique_ptr<BrondoDriver> driver;
    std::unique_ptr<WizardLauncherFactory> factory;

    ~TreeRig();
};

// The rig of the tree being walked.
TreeRig* currentRig = nullptr;

TreeRig::~TreeRig()
{
    if (currentRig == this)
        currentRig = nullptr;
    factory.reset();
    driver.reset();
    lab.reset();
}

DisplayBranchData& displayData()
{
    static auto* data = new DisplayBranchData(BrondoSettings::getInstance(), Utilities::getInstance());
    return *data;
}

PrinterBranchData& printerData()
{
    static auto* data = new PrinterBranchData;
    return *data;
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 3000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

WizardPageLauncher* buildTree(GalleryContext& context, bool plugged, bool calibrated = false)
{
    // The placement hint's dialog would wait for an answer.
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    auto* rig = new TreeRig;
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.noise = 0.0;
    rig->lab = std::make_unique<VirtualLab>(description);
    if (!plugged)
        rig->lab->unplug();
    rig->driver = std::make_unique<BrondoDriver>(
        new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    rig->driver->initializeDriver(DEVICE_TANDREL);
    waitUntil([rig, plugged] { return rig->driver->isDeviceConnected(DEVICE_TANDREL) == plugged; });
    if (calibrated) {
        rig->lab->setDial(DIAL_POSITION_CALIBRATION);
        rig->driver->startDeviceCalibration(DEVICE_TANDREL);
        waitUntil([rig] { return rig->driver->getCalibrationStatus(DEVICE_TANDREL) == 1; });
    }
    currentRig = rig;
    rig->factory = std::make_unique<WizardLauncherFactory>(context.areas, rig->driver.get());

    // As the launcher starts the tree: the edition's instrument in both branches.
    displayData().deviceSupported = Utilities::getInstance()->getDeviceSupported();
    printerData().deviceSupported = Utilities::getInstance()->getDeviceSupported();
    auto* root = dynamic_cast<WizardPageLauncher*>(
        rig->factory->buildPrinterAndDisplayBranchLaunchers(printerData(), displayData()));
    if (!root) {
        delete rig;
        return nullptr;
    }
    root->keepWithPage(rig);
    return root;
}

// The photo menu's "Profile My Display"; Next everywhere else.
bool chooseDisplayOrNext(WizardTestDriver& driver)
{
    if (auto* menu = qobject_cast<PhotoMenuPageView*>(driver.pageOnScreen())) {
        QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
        WizardTestDriver::settle();
        return true;
    }
    return driver.next();
}

// The photo menu's given choice; in the branch, Next from the printer setup page (the lab's printer chosen,
// a paper named) and the walk's end on any other page: the side panel lists the whole branch on each.
std::function<bool(WizardTestDriver&)>
chooseThenFirstPages(PhotoMenuLargeButtonWidget* (PhotoMenuPageView::*choice)() const)
{
    return [choice](WizardTestDriver& driver) {
        if (auto* menu = qobject_cast<PhotoMenuPageView*>(driver.pageOnScreen())) {
            QTest::mouseClick((menu->*choice)(), Qt::LeftButton);
            WizardTestDriver::settle();
            return true;
        }
        return qobject_cast<PrintSetupPageView*>(driver.pageOnScreen()) && driver.next();
    };
}

// On the printer setup page: the lab's printer and a paper name, once the printer search has listed it.
void chooseLabPrinter(WizardTestDriver& driver)
{
    auto* view = qobject_cast<PrintSetupPageView*>(driver.pageOnScreen());
    if (!view || !currentRig)
        return;
    const Ui_PrintSetupPage& ui = view->form();
    const QString labPrinter =
        currentRig->lab->description().printer.name + QLatin1String(LabPrinterSource::NAME_SUFFIX);
    if (!waitUntil([&ui, &labPrinter] { return ui.cbPrinterNames->findText(labPrinter) > 0; }, 20000))
        return;
    const int at = ui.cbPrinterNames->findText(labPrinter);
    ui.cbPrinterNames->setCurrentIndex(at);
    emit ui.cbPrinterNames->activated(at);
    ui.txtPaperName->setText(QStringLiteral("Premium Glossy"));
    waitUntil([&driver] { return driver.footer() && driver.footer()->nextButton()->isEnabled(); });
}

// On the calibrated instrument's page: the dial to the measure position, as the page asks.
void turnToMeasure(WizardTestDriver& driver)
{
    auto* view = qobject_cast<DeviceCalibrationPageView*>(driver.pageOnScreen());
    if (!view || !currentRig)
        return;
    currentRig->lab->setDial(DIAL_POSITION_MEASURE);
    waitUntil([&driver] { return driver.footer() && driver.footer()->nextButton()->isEnabled(); });
}

} // namespace

void addPhotoMenuTreeWalks(QList<GalleryTree>& trees)
{
    GalleryTree noInstrument;
    noInstrument.name = QStringLiteral("photo-menu tree, no instrument");
    noInstrument.editions = {3};
    noInstrument.build = [](GalleryContext& context) { return buildTree(context, false); };
    noInstrument.moveOn = chooseDisplayOrNext;
    trees.append(noInstrument);

    GalleryTree calibrate;
    calibrate.name = QStringLiteral("photo-menu tree, calibrated on the page");
    calibrate.editions = {3};
    calibrate.build = [](GalleryContext& context) { return buildTree(context, true); };
    calibrate.moveOn = chooseDisplayOrNext;
    trees.append(calibrate);

    GalleryTree calibrated;
    calibrated.name = QStringLiteral("photo-menu tree, calibrated, dial turned on the page");
    calibrated.editions = {3};
    calibrated.build = [](GalleryContext& context) { return buildTree(context, true, true); };
    calibrated.onPage = turnToMeasure;
    calibrated.moveOn = chooseDisplayOrNext;
    trees.append(calibrated);

    GalleryTree printer;
    printer.name = QStringLiteral("photo-menu tree, printer branch");
    printer.editions = {3};
    printer.build = [](GalleryContext& context) { return buildTree(context, true, true); };
    printer.onPage = chooseLabPrinter;
    printer.moveOn = chooseThenFirstPages(&PhotoMenuPageView::printerChoice);
    trees.append(printer);

    GalleryTree both;
    both.name = QStringLiteral("photo-menu tree, display and printer branches");
    both.editions = {3};
    both.build = [](GalleryContext& context) { return buildTree(context, true, true); };
    both.moveOn = chooseThenFirstPages(&PhotoMenuPageView::displayAndPrinterChoice);
    trees.append(both);
}
