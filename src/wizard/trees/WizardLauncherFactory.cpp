#include "WizardLauncherFactory.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "DeviceCalibrationPageBuilder.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBeforeAndAfterPageModel.h"
#include "DisplayBeforeAndAfterPageView.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationAdvancedSettingsPageModel.h"
#include "DisplayCalibrationAdvancedSettingsPageView.h"
#include "DisplayCalibrationPageModel.h"
#include "DisplayCalibrationSettingsPage.h"
#include "DisplayContrastClipTestModel.h"
#include "DisplayContrastClipTestView.h"
#include "DisplayDDCFailedPageModel.h"
#include "DisplayDDCFailedPageView.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDDCPageView.h"
#include "DisplayDevicePositionPageModel.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplayEnableAmbientMonitoringPageModel.h"
#include "DisplayEnableAmbientMonitoringPageView.h"
#include "DisplayMaxContrastPageModel.h"
#include "DisplayMaxContrastPageView.h"
#include "DisplayMeasurePatchesModel.h"
#include "DisplayMeasurePatchesView.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayMeasurePreCalBrightnessView.h"
#include "DisplayMeasurePreCalContrastModel.h"
#include "DisplayMeasurePreCalContrastView.h"
#include "DisplayMonitorAmbientPageModel.h"
#include "DisplayMonitorAmbientPageView.h"
#include "DisplayMultipleMonitorAndOrDevicesPageModel.h"
#include "DisplayMultipleMonitorAndOrDevicesPageView.h"
#include "DisplaySavePageModel.h"
#include "DisplaySavePagePresenter.h"
#include "DisplaySavePageView.h"
#include "IDisplayProfileManager.h"
#include "IDisplayUtility.h"
#include "IUtilities.h"
#include "PhotoMenuPageModel.h"
#include "PhotoMenuPageView.h"
#include "PrintSetupPageModel.h"
#include "PrintSetupPageView.h"
#include "PrinterBranchData.h"
#include "PrinterDialModel.h"
#include "ProfileUtility.h"
#include "WindowPositionModel.h"
#include "WizardPageLauncher.h"

WizardLauncherFactory::WizardLauncherFactory(BaseWizardPageComponentAreas& areas, IBrondoDriver* driver)
    : BaseWizardLauncherFactory(areas, driver, nullptr, nullptr)
{
}

WizardLauncherFactory::~WizardLauncherFactory()
{
    mPrinterDialModel.reset();
}

QList<WizardLauncherFactory::DisplayPosition> WizardLauncherFactory::displayPositions(SolutionEnum edition)
{
    const bool everyPage = edition != TandrelSketch && edition != TandrelStudio;
    QList<DisplayPosition> positions{DisplayPosition::DisplaySelection, DisplayPosition::DisplaySettings};
    if (everyPage)
        positions << DisplayPosition::AdvancedSettings;
    positions << DisplayPosition::AmbientMeasurement << DisplayPosition::InstrumentPlacement;
    if (everyPage)
        positions << DisplayPosition::NativeWhiteMeasurement;
    positions << DisplayPosition::ProjectorAiming << DisplayPosition::AutomaticDisplayControl
              << DisplayPosition::ContrastClipTest << DisplayPosition::MaximumContrast
              << DisplayPosition::ContrastPreAdjustment << DisplayPosition::BrightnessPreAdjustment
              << DisplayPosition::PatchMeasurement;
    if (everyPage)
        positions << DisplayPosition::FlareMeasurement;
    positions << DisplayPosition::Save << DisplayPosition::BeforeAndAfter;
    if (everyPage)
        positions << DisplayPosition::AmbientMonitoringSwitch << DisplayPosition::AmbientMonitoring;
    return positions;
}

QList<WizardLauncherFactory::PrinterPosition> WizardLauncherFactory::printerPositions()
{
    return {PrinterPosition::Setup,
            PrinterPosition::FirstChart,
            PrinterPosition::FirstDryingTimer,
            PrinterPosition::FirstChartMeasurement,
            PrinterPosition::SecondChartGeneration,
            PrinterPosition::SecondChart,
            PrinterPosition::SecondDryingTimer,
            PrinterPosition::SecondChartMeasurement,
            PrinterPosition::Save,
            PrinterPosition::DesktopPublishing};
}

IWizardPageLauncher* WizardLauncherFactory::buildPrinterBranchLaunchers(PrinterBranchData& printer)
{
    initSharedObjects();
    renewPrinterDialModel();
    WizardPageLauncher* root = buildPrinterBranchLaunchersImpl(printer);
    keepBuildObjectsWith(root);
    return root;
}

IWizardPageLauncher* WizardLauncherFactory::buildDisplayBranchLaunchers(DisplayBranchData& display)
{
    initDisplayObjects(display);
    WizardPageLauncher* root = buildDisplayBranchLaunchersImpl(display);
    keepBuildObjectsWith(root);
    return root;
}

IWizardPageLauncher* WizardLauncherFactory::buildDisplayBranchWithMenuLaunchers(DisplayBranchData& display)
{
    initSharedObjects();
    renewPrinterDialModel();
    initDisplayObjects(display);
    WizardPageLauncher* root = createPhotoMenuPageRoot(display);
    WizardPageLauncher* displayTree = root ? buildDisplayBranchLaunchersImpl(display) : nullptr;
    display.firstBranch = true;
    display.lastBranch = false;
    if (!root)
        return nullptr;
    root->addChildAfter(displayTree);
    keepBuildObjectsWith(root);
    return root;
}

IWizardPageLauncher* WizardLauncherFactory::buildPrinterAndDisplayBranchLaunchers(PrinterBranchData& printer,
                                                                                  DisplayBranchData& display)
{
    initSharedObjects();
    renewPrinterDialModel();
    initDisplayObjects(display);
    WizardPageLauncher* root = createPhotoMenuPageRoot(display, printer);
    WizardPageLauncher* displayTree = root ? buildDisplayBranchLaunchersImpl(display) : nullptr;
    WizardPageLauncher* printerTree = root ? buildPrinterBranchLaunchersImpl(printer) : nullptr;
    display.firstBranch = true;
    display.lastBranch = false;
    printer.firstBranch = false;
    printer.lastBranch = true;
    if (!root)
        return nullptr;
    root->addChildAfter(displayTree);
    root->addChildAfter(printerTree);
    keepBuildObjectsWith(root);
    return root;
}

WizardPageLauncher* WizardLauncherFactory::buildDisplayBranchLaunchersImpl(DisplayBranchData& display)
{
    display.firstBranch = true;
    display.lastBranch = true;
    WizardPageLauncher* root = createBranchSelectorRoot(display);
    for (DisplayPosition position : displayPositions(utilities()->getAppFlavor()))
        root->addChildAfter(createDisplayPage(position, display));
    return root;
}

WizardPageLauncher* WizardLauncherFactory::buildPrinterBranchLaunchersImpl(PrinterBranchData& printer)
{
    printer.firstBranch = true;
    printer.lastBranch = true;
    WizardPageLauncher* root = createBranchSelectorRoot(printer);
    for (PrinterPosition position : printerPositions())
        root->addChildAfter(createPrinterPage(position, printer));
    return root;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayPage(DisplayPosition position,
                                                             DisplayBranchData& display)
{
    switch (position) {
    case DisplayPosition::DisplaySelection:
        return createDisplayMultipleMonitorAndOrDevicesPage(display, nullptr);
    case DisplayPosition::DisplaySettings:
        return createDisplayCalibrationSettings(display, nullptr);
    case DisplayPosition::AdvancedSettings:
        return createDisplayCalibrationAdvancedSettings(display, nullptr);
    case DisplayPosition::InstrumentPlacement:
        return createDisplayMeasurementPositionPage(display, new DeviceCalibrationPageView(areas()));
    case DisplayPosition::AutomaticDisplayControl:
        return createDisplayDDCPage(display);
    case DisplayPosition::ContrastClipTest:
        return createDisplayContrastClipTestPage(display);
    case DisplayPosition::MaximumContrast:
        return createDisplayMaxContrastPage(display);
    case DisplayPosition::ContrastPreAdjustment:
        return createDisplayMeasurePreCalContrastPage(display);
    case DisplayPosition::BrightnessPreAdjustment:
        return createDisplayMeasurePreCalBrightnessPage(display);
    case DisplayPosition::PatchMeasurement:
        return createDisplayMeasurePatchesPage(display);
    case DisplayPosition::Save:
        return createDisplaySavePage(display, nullptr);
    case DisplayPosition::BeforeAndAfter:
        return createDisplayBeforeAndAfterPage(display);
    case DisplayPosition::AmbientMonitoringSwitch:
        return createDisplayEnableAmbientMonitoringPage(display);
    case DisplayPosition::AmbientMonitoring:
        return createDisplayMonitorAmbientPage(display);
    default:
        // No page of the program stands here.
        return nullptr;
    }
}

WizardPageLauncher*
WizardLauncherFactory::createDisplayMultipleMonitorAndOrDevicesPage(DisplayBranchData& display,
                                                                    IPellanDriver* pellanDriver)
{
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMultipleMonitorAndOrDevicesPageModel(
        display, *windowPosition(), *recordManager(), displayListService(), measurementLogger(), settings(),
        utilities(), pellanDriver, laptopInterface(), kelM2Driver());
    auto* view = new DisplayMultipleMonitorAndOrDevicesPageView(base, model, qtWrapper(), areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayCalibrationSettings(DisplayBranchData& display,
                                                                            IPellanDriver* pellanDriver)
{
    return DisplayCalibrationSettingsPage::build(areas(), display, settings(), utilities(), *recordManager(),
                                                 pellanDriver)
        .node;
}

WizardPageLauncher*
WizardLauncherFactory::createDisplayCalibrationAdvancedSettings(DisplayBranchData& display,
                                                                IPellanDriver* pellanDriver)
{
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayCalibrationAdvancedSettingsPageModel(base, display, settings(), utilities(),
                                                                  *recordManager(), pellanDriver);
    auto* view = new DisplayCalibrationAdvancedSettingsPageView(model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher*
WizardLauncherFactory::createDisplayMeasurementPositionPage(DisplayBranchData& display,
                                                            IDeviceCalibrationPageView* calibrationView)
{
    // The page follows the instrument: without a driver there is no such page.
    if (!driver()) {
        delete calibrationView;
        return nullptr;
    }
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayDevicePositionPageModel(
        display, *displayUtility(), *driver(), *displayProfileManager(), utilities(), laptopInterface());
    auto* view = new DisplayDevicePositionPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    if (calibrationView) {
        node->addChildBefore(createDeviceCalibrationPage(
            display, new DisplayCalibrationPageModel(display, utilities()), *dialModel(), calibrationView));
    }
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMeasurePatchesPage(DisplayBranchData& display)
{
    // Patches are measured with the instrument: without a driver there is no such page.
    if (!driver() || !patchesMeasurement())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMeasurePatchesModel(display, driver(), settings(), colorTransform(),
                                                 measurementLogger(), nullptr, utilities(),
                                                 patchesMeasurement(), laptopInterface(), displayUtility());
    auto* view = new DisplayMeasurePatchesView(base, model, patchPainter(), areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayDDCPage(DisplayBranchData& display)
{
    // The monitor is adjusted by measuring it: without a driver there is no such page.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayDDCPageModel(display, driver(), measureThread(), colorTransform(),
                                          windowPosition(), preCalBrightness());
    auto* view = new DisplayDDCPageView(base, model, patchPainter(), areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayDDCFailedPage(DisplayBranchData& display)
{
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayDDCFailedPageModel(display);
    auto* view = new DisplayDDCFailedPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher*
WizardLauncherFactory::createDisplayEnableAmbientMonitoringPage(DisplayBranchData& display)
{
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayEnableAmbientMonitoringPageModel(base, display, *recordManager(), utilities(),
                                                              measurementLogger());
    auto* view = new DisplayEnableAmbientMonitoringPageView(base, model, areas(), display);
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMonitorAmbientPage(DisplayBranchData& display)
{
    // The page follows the instrument: without a driver there is no such page.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMonitorAmbientPageModel(display, *driver(), settings(), *recordManager(),
                                                     *dialModel(), measurementLogger());
    auto* view = new DisplayMonitorAmbientPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayContrastClipTestPage(DisplayBranchData& display)
{
    // The pre-adjustment pages measure with the instrument: without a driver there are none.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model =
        new DisplayContrastClipTestModel(display, driver(), settings(), colorTransform(), preCalContrast());
    auto* view = new DisplayContrastClipTestView(base, model, patchPainter(), areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMaxContrastPage(DisplayBranchData& display)
{
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMaxContrastPageModel(display, settings());
    auto* view = new DisplayMaxContrastPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMeasurePreCalContrastPage(DisplayBranchData& display)
{
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMeasurePreCalContrastModel(display, driver(), settings(), colorTransform(),
                                                        preCalContrast());
    auto* view = new DisplayMeasurePreCalContrastView(base, model, patchPainter(), areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher*
WizardLauncherFactory::createDisplayMeasurePreCalBrightnessPage(DisplayBranchData& display)
{
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMeasurePreCalBrightnessModel(display, driver(), settings(), colorTransform(),
                                                          measurementLogger(), preCalBrightness());
    auto* view = new DisplayMeasurePreCalBrightnessView(base, model, patchPainter(), areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplaySavePage(DisplayBranchData& display,
                                                                 IPellanDriver* pellanDriver)
{
    auto* base = new BaseWizardPageModel(display);
    auto* view = new DisplaySavePageView(areas(), display);
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* model = new DisplaySavePageModel(base, display, *profileCreateThread(), settings(),
                                           displayProfileManager(), displayUtility(), *recordManager(),
                                           utilities(), pellanDriver, laptopInterface(), measurementLogger());
    auto* presenter = new DisplaySavePagePresenter(model, view);
    auto* node = new WizardPageLauncher(presenter, model, view, display);
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayBeforeAndAfterPage(DisplayBranchData& display)
{
    auto* base = new BaseWizardPageModel(display);
    auto* model =
        new DisplayBeforeAndAfterPageModel(display, displayUtility(), displayProfileManager(), utilities());
    auto* view = new DisplayBeforeAndAfterPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDeviceCalibrationPage(
    BaseWizardBranchData& branchData, IDeviceCalibrationPageModelImpl* pageModelImpl,
    IDeviceDialModel& dialModel, IDeviceCalibrationPageView* calibrationView)
{
    if (!driver()) {
        delete pageModelImpl;
        delete calibrationView;
        return nullptr;
    }
    return DeviceCalibrationPageBuilder::build(areas(), branchData, *driver(), settings(), utilities(),
                                               pageModelImpl, &dialModel, calibrationView);
}

WizardPageLauncher* WizardLauncherFactory::createPrinterPage(PrinterPosition position,
                                                             PrinterBranchData& printer)
{
    switch (position) {
    case PrinterPosition::Setup:
        return createPrintSetupPage(printer);
    default:
        // No page of the program stands here.
        return nullptr;
    }
}

WizardPageLauncher* WizardLauncherFactory::createPrintSetupPage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    auto* model =
        new PrintSetupPageModel(printer, nullptr, colorTransform(), profileUtility(), profileUtility(),
                                utilities(), profileWrapper(), measurementLogger(), settings());
    auto* view = new PrintSetupPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, printer);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPhotoMenuPageRoot(DisplayBranchData& display)
{
    auto* model = new PhotoMenuPageModel(display, profileUtility(), utilities());
    auto* view = new PhotoMenuPageView(model, areas());
    return new WizardPageLauncher(model, view, display);
}

WizardPageLauncher* WizardLauncherFactory::createPhotoMenuPageRoot(DisplayBranchData& display,
                                                                   PrinterBranchData& printer)
{
    auto* model = new PhotoMenuPageModel(printer, display);
    auto* view = new PhotoMenuPageView(model, areas());
    return new WizardPageLauncher(model, view, display);
}

void WizardLauncherFactory::renewPrinterDialModel()
{
    mPrinterDialModel = std::make_shared<PrinterDialModel>();
}

void WizardLauncherFactory::keepBuildObjectsWith(WizardPageLauncher* root)
{
    BaseWizardLauncherFactory::keepBuildObjectsWith(root);
    if (root && mPrinterDialModel)
        root->keepWithPage(new std::shared_ptr<IDeviceDialModel>(mPrinterDialModel));
}
