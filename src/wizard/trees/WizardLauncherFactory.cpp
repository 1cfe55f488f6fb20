#include "WizardLauncherFactory.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "CXF2Parser.h"
#include "DeviceCalibrationPageBuilder.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBeforeAndAfterPageModel.h"
#include "DisplayBeforeAndAfterPageView.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationAdvancedSettingsPageModel.h"
#include "DisplayCalibrationAdvancedSettingsPageView.h"
#include "DisplayCalibrationAmbientPageModel.h"
#include "DisplayCalibrationFlarePageModel.h"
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
#include "DisplayMeasureAmbientPageModel.h"
#include "DisplayMeasureAmbientPageView.h"
#include "DisplayMeasureFlarePageModel.h"
#include "DisplayMeasureFlarePageView.h"
#include "DisplayMeasurePatchesModel.h"
#include "DisplayMeasurePatchesView.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayMeasurePreCalBrightnessView.h"
#include "DisplayMeasurePreCalContrastModel.h"
#include "DisplayMeasurePreCalContrastView.h"
#include "DisplayMeasureWhiteModel.h"
#include "DisplayMeasureWhiteView.h"
#include "DisplayMonitorAmbientPageModel.h"
#include "DisplayMonitorAmbientPageView.h"
#include "DisplayMultipleMonitorAndOrDevicesPageModel.h"
#include "DisplayMultipleMonitorAndOrDevicesPageView.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "DisplayProjectorAngleFinderPageView.h"
#include "DisplaySavePageModel.h"
#include "DisplaySavePagePresenter.h"
#include "DisplaySavePageView.h"
#include "IDisplayProfileManager.h"
#include "IDisplayUtility.h"
#include "IUtilities.h"
#include "Logger.h"
#include "ModelConfiguration.h"
#include "PhotoMenuPageModel.h"
#include "PhotoMenuPageView.h"
#include "PrintCalibrationPageModel.h"
#include "PrintChartPageModel.h"
#include "PrintChartPagePresenter.h"
#include "PrintChartPageView.h"
#include "PrintDTPPageModel.h"
#include "PrintDTPPageView.h"
#include "PrintGenerateOptimizePageModel.h"
#include "PrintGenerateOptimizePagePresenter.h"
#include "PrintGenerateOptimizePageView.h"
#include "PrintMeasurementPageModel.h"
#include "PrintMeasurementPagePresenter.h"
#include "PrintMeasurementPageView.h"
#include "PrintOptimizePageModel.h"
#include "PrintOptimizePagePresenter.h"
#include "PrintOptimizePageView.h"
#include "PrintPatchesUtility.h"
#include "PrintSaveOptionsPageModel.h"
#include "PrintSaveOptionsPagePresenter.h"
#include "PrintSaveOptionsPageView.h"
#include "PrintSavePageModel.h"
#include "PrintSavePagePresenter.h"
#include "PrintSavePageView.h"
#include "PrintSetupPageModel.h"
#include "PrintSetupPageView.h"
#include "PrintTimerPageModel.h"
#include "PrintTimerPagePresenter.h"
#include "PrintTimerPageView.h"
#include "PrintUploadCXFPageModel.h"
#include "PrintUploadCXFPageView.h"
#include "PrintValidateResultFailurePageModel.h"
#include "PrintValidateResultFailurePagePresenter.h"
#include "PrintValidateResultFailurePageView.h"
#include "PrintValidateResultPageModel.h"
#include "PrintValidateResultPagePresenter.h"
#include "PrintValidateResultPageView.h"
#include "PrinterBranchData.h"
#include "PrinterDialModel.h"
#include "ProfileCreateThread.h"
#include "ProfileTargetGenerateThread.h"
#include "ProfileUtility.h"
#include "QtWrapper.h"
#include "WindowPositionModel.h"
#include "WizardPageLauncher.h"

namespace {

// A printer page with a presenter of its own beside the common model part and its presenter.
template <typename View, typename MakeModel, typename MakePresenter>
WizardPageLauncher* printerPageWithPresenters(BaseWizardPageComponentAreas& areas, PrinterBranchData& printer,
                                              MakeModel makeModel, MakePresenter makePresenter)
{
    auto* base = new BaseWizardPageModel(printer);
    auto* view = new View(areas);
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* model = makeModel(base);
    auto* presenter = makePresenter(model, view);
    auto* node = new WizardPageLauncher(presenter, model, view, printer);
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    return node;
}

} // namespace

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

QList<WizardLauncherFactory::PrinterPosition> WizardLauncherFactory::printerPositionsWithOptionalPages()
{
    return {PrinterPosition::Setup,
            PrinterPosition::PaletteUpload,
            PrinterPosition::FirstChart,
            PrinterPosition::FirstDryingTimer,
            PrinterPosition::FirstChartMeasurement,
            PrinterPosition::ValidationResult,
            PrinterPosition::ValidationFailure,
            PrinterPosition::OptimizationQuestion,
            PrinterPosition::SecondChartGeneration,
            PrinterPosition::SecondChart,
            PrinterPosition::SecondDryingTimer,
            PrinterPosition::SecondChartMeasurement,
            PrinterPosition::SaveOptions,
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
    case DisplayPosition::AmbientMeasurement:
        return createDisplayMeasureAmbient(display, new DeviceCalibrationPageView(areas()));
    case DisplayPosition::InstrumentPlacement:
        return createDisplayMeasurementPositionPage(display, new DeviceCalibrationPageView(areas()));
    case DisplayPosition::AutomaticDisplayControl:
        return createDisplayDDCPage(display);
    case DisplayPosition::NativeWhiteMeasurement:
        return createDisplayMeasureWhitePage(display);
    case DisplayPosition::ProjectorAiming:
        return createProjectorAngleFinder(display, false);
    case DisplayPosition::ContrastClipTest:
        return createDisplayContrastClipTestPage(display);
    case DisplayPosition::MaximumContrast:
        return createSetDisplayMaximumContrast(display);
    case DisplayPosition::ContrastPreAdjustment:
        return createPreCalSetContrast(display);
    case DisplayPosition::BrightnessPreAdjustment:
        return createPreCalSetBrightness(display);
    case DisplayPosition::PatchMeasurement:
        return createMeasureDisplayPatches(display);
    case DisplayPosition::FlareMeasurement:
        return createDisplayMeasureFlare(display, new DeviceCalibrationPageView(areas()));
    case DisplayPosition::Save:
        return createSaveDisplayProfile(display, nullptr);
    case DisplayPosition::BeforeAndAfter:
        return createDisplayBeforeAndAfter(display);
    case DisplayPosition::AmbientMonitoringSwitch:
        return createDisplayEnableMonitorAmbient(display);
    case DisplayPosition::AmbientMonitoring:
        return createDisplayMonitorAmbient(display);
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

WizardPageLauncher* WizardLauncherFactory::createMeasureDisplayPatches(DisplayBranchData& display)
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

WizardPageLauncher* WizardLauncherFactory::createDisplayEnableMonitorAmbient(DisplayBranchData& display)
{
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayEnableAmbientMonitoringPageModel(base, display, *recordManager(), utilities(),
                                                              measurementLogger());
    auto* view = new DisplayEnableAmbientMonitoringPageView(base, model, areas(), display);
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMonitorAmbient(DisplayBranchData& display)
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

WizardPageLauncher*
WizardLauncherFactory::createDisplayMeasureAmbient(DisplayBranchData& display,
                                                   IDeviceCalibrationPageView* calibrationView)
{
    // The room is measured with the instrument: without a driver there is no such page.
    if (!driver()) {
        delete calibrationView;
        return nullptr;
    }
    auto* base = new BaseWizardPageModel(display);
    auto* model =
        new DisplayMeasureAmbientPageModel(display, *driver(), settings(), *dialModel(), measurementLogger());
    auto* view = new DisplayMeasureAmbientPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    if (calibrationView) {
        node->addChildBefore(createDeviceCalibrationPage(
            display, new DisplayCalibrationAmbientPageModel(display), *dialModel(), calibrationView));
    }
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

WizardPageLauncher* WizardLauncherFactory::createSetDisplayMaximumContrast(DisplayBranchData& display)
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

WizardPageLauncher* WizardLauncherFactory::createPreCalSetContrast(DisplayBranchData& display)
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
WizardLauncherFactory::createDisplayMeasureFlare(DisplayBranchData& display,
                                                 IDeviceCalibrationPageView* calibrationView)
{
    // Flare is measured with the instrument: without a driver there is no such page.
    if (!driver()) {
        delete calibrationView;
        return nullptr;
    }
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMeasureFlarePageModel(display, *driver(), settings(), *dialModel(),
                                                   measurementLogger(), colorTransform());
    auto* view = new DisplayMeasureFlarePageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    if (calibrationView) {
        node->addChildBefore(createDeviceCalibrationPage(
            display, new DisplayCalibrationFlarePageModel(display), *dialModel(), calibrationView));
    }
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPreCalSetBrightness(DisplayBranchData& display)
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

WizardPageLauncher* WizardLauncherFactory::createDisplayMeasureWhitePage(DisplayBranchData& display)
{
    // White is measured with the instrument: without a driver there is no such page.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMeasureWhiteModel(&display, driver(), colorTransform());
    auto* view = new DisplayMeasureWhiteView(base, model, patchPainter(), areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createProjectorAngleFinder(DisplayBranchData& display,
                                                                      bool firstFlag)
{
    // The aim is checked with the instrument: without a driver there is no such page.
    if (!driver() || !patchesMeasurement())
        return nullptr;
    auto* configuration = new ModelConfiguration;
    configuration->secondPass = firstFlag;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayProjectorAngleFinderPageModel(display, driver(), settings(), colorTransform(),
                                                           measurementLogger(), nullptr, utilities(),
                                                           configuration, patchesMeasurement());
    auto* view = new DisplayProjectorAngleFinderPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, display);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createSaveDisplayProfile(DisplayBranchData& display,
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

WizardPageLauncher* WizardLauncherFactory::createDisplayBeforeAndAfter(DisplayBranchData& display)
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
    case PrinterPosition::FirstChart:
        return createPrintChartPage(printer, false);
    case PrinterPosition::SecondChart:
        return createPrintChartPage(printer, true);
    case PrinterPosition::FirstDryingTimer:
        return createPrintTimerPage(printer, false);
    case PrinterPosition::SecondDryingTimer:
        return createPrintTimerPage(printer, true);
    case PrinterPosition::FirstChartMeasurement:
        return createMeasurementChartPage(printer, false, false);
    case PrinterPosition::SecondChartMeasurement:
        return createMeasurementChartPage(printer, true, false);
    case PrinterPosition::SecondChartGeneration:
        return createPrintGenerateOptimizePage(printer);
    case PrinterPosition::Save:
        return createPrintSavePage(printer);
    case PrinterPosition::DesktopPublishing:
        return createPrintDTPPage(printer);
    case PrinterPosition::PaletteUpload:
        return createPrintUploadCXFPage(printer);
    case PrinterPosition::ValidationResult:
        return createPrintValidateResultPage(printer);
    case PrinterPosition::ValidationFailure:
        return createPrintValidateResultFailurePage(printer);
    case PrinterPosition::OptimizationQuestion:
        return createPrintOptimizePage(printer);
    case PrinterPosition::SaveOptions:
        return createPrintSaveOptionsPage(printer);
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

WizardPageLauncher* WizardLauncherFactory::createPrintChartPage(PrinterBranchData& printer, bool secondPass)
{
    auto* base = new BaseWizardPageModel(printer);
    auto* view = new PrintChartPageView(areas());
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* renderer = new PrintPatchesUtility(utilities());
    renderer->setDialogParent(view);
    auto* model = new PrintChartPageModel(base, printer, renderer, settings(), secondPass);
    auto* presenter = new PrintChartPagePresenter(model, view);
    auto* node = new WizardPageLauncher(presenter, model, view, printer);
    node->keepWithPage(basePresenter);
    node->keepWithPage(renderer);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintTimerPage(PrinterBranchData& printer, bool secondPass)
{
    auto* base = new BaseWizardPageModel(printer);
    auto* view = new PrintTimerPageView(areas());
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* model = new PrintTimerPageModel(base, printer, secondPass);
    auto* presenter = new PrintTimerPagePresenter(model, view);
    auto* node = new WizardPageLauncher(presenter, model, view, printer);
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createMeasurementChartPage(PrinterBranchData& printer,
                                                                      bool secondPass, bool validation)
{
    // Charts are measured with the instrument: without a driver there is no such page.
    if (!driver() || !mPrinterDialModel)
        return nullptr;
    auto* base = new BaseWizardPageModel(printer);
    auto* view = new PrintMeasurementPageView(areas());
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* configuration = new ModelConfiguration;
    configuration->secondPass = secondPass;
    configuration->validation = validation;
    auto* model = new PrintMeasurementPageModel(base, printer, utilities(), *driver(), settings(),
                                                measurementLogger(), configuration, colorTransform());
    auto* presenter = new PrintMeasurementPagePresenter(view, model);
    auto* node = new WizardPageLauncher(presenter, model, view, printer);
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    node->addChildBefore(createPrintCalibrationPage(printer, secondPass));
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintCalibrationPage(PrinterBranchData& printer,
                                                                      bool secondPass)
{
    if (!driver() || !mPrinterDialModel)
        return nullptr;
    return createDeviceCalibrationPage(printer, new PrintCalibrationPageModel(printer, secondPass),
                                       *mPrinterDialModel, nullptr);
}

WizardPageLauncher* WizardLauncherFactory::createPrintGenerateOptimizePage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    auto* view = new PrintGenerateOptimizePageView(areas());
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* worker = new ProfileTargetGenerateThread(profileUtility(), this);
    auto* model =
        new PrintGenerateOptimizePageModel(base, &printer, worker, new ModelConfiguration, settings());
    auto* presenter = new PrintGenerateOptimizePagePresenter(model, view);
    auto* node = new WizardPageLauncher(presenter, model, view, printer);
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintSavePage(PrinterBranchData& printer)
{
    // The page's own worker, released with the node after the model (its destructor waits for a build).
    auto* worker = new ProfileCreateThread(static_cast<IProfileCreation*>(profileUtility()), nullptr);
    WizardPageLauncher* node = printerPageWithPresenters<PrintSavePageView>(
        areas(), printer,
        [&](BaseWizardPageModel* base) {
            return new PrintSavePageModel(base, printer, *worker, settings(), *recordManager(), false);
        },
        [](PrintSavePageModel* model, PrintSavePageView* view) {
            return new PrintSavePagePresenter(model, view);
        });
    node->keepWithPage(worker);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintDTPPage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    auto* model = new PrintDTPPageModel(printer, *recordManager(), *profileWrapper(),
                                        Logger::getInstance(QStringLiteral("DisplayLogger.txt")));
    auto* view = new PrintDTPPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, printer);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintOptimizePage(PrinterBranchData& printer)
{
    return printerPageWithPresenters<PrintOptimizePageView>(
        areas(), printer,
        [&](BaseWizardPageModel* base) { return new PrintOptimizePageModel(base, printer); },
        [](PrintOptimizePageModel* model, PrintOptimizePageView* view) {
            return new PrintOptimizePagePresenter(view, model);
        });
}

WizardPageLauncher* WizardLauncherFactory::createPrintSaveOptionsPage(PrinterBranchData& printer)
{
    return printerPageWithPresenters<PrintSaveOptionsPageView>(
        areas(), printer,
        [&](BaseWizardPageModel* base) {
            return new PrintSaveOptionsPageModel(base, printer, recordManager());
        },
        [](PrintSaveOptionsPageModel* model, PrintSaveOptionsPageView* view) {
            return new PrintSaveOptionsPagePresenter(model, view);
        });
}

WizardPageLauncher* WizardLauncherFactory::createPrintUploadCXFPage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    auto* model = new PrintUploadCXFPageModel(printer, new CXF2Parser, colorTransform(), profileUtility(),
                                              utilities(), qtWrapper());
    auto* view = new PrintUploadCXFPageView(base, model, areas());
    auto* node = new WizardPageLauncher(model, view, printer);
    node->keepWithPage(base);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintValidateResultPage(PrinterBranchData& printer)
{
    return printerPageWithPresenters<PrintValidateResultPageView>(
        areas(), printer,
        [&](BaseWizardPageModel* base) { return new PrintValidateResultPageModel(base, printer); },
        [](PrintValidateResultPageModel* model, PrintValidateResultPageView* view) {
            return new PrintValidateResultPagePresenter(model, view);
        });
}

WizardPageLauncher* WizardLauncherFactory::createPrintValidateResultFailurePage(PrinterBranchData& printer)
{
    return printerPageWithPresenters<PrintValidateResultFailurePageView>(
        areas(), printer,
        [&](BaseWizardPageModel* base) { return new PrintValidateResultFailurePageModel(base, printer); },
        [](PrintValidateResultFailurePageModel* model, PrintValidateResultFailurePageView* view) {
            return new PrintValidateResultFailurePagePresenter(model, view);
        });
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
