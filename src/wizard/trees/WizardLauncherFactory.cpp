/*
 * Builds the wizard's trees of page launchers: a display branch, a printer branch, or both under a
 * photo menu root. Each public entry prepares shared objects, makes a root (a branch selector or
 * the photo menu) and appends one page node per position in a fixed order, then hands the build's
 * objects to that root through keepBuildObjectsWith. A page builder makes the common model part
 * and the page model at once and defers the view to a lambda that runs when the node first needs
 * it. Builders of pages that measure with the instrument return nullptr when there is no driver,
 * and some place a device calibration page before their page. The printer dial model is replaced
 * on every build that includes a printer branch, and each root keeps a shared copy of it.
 */
#include "WizardLauncherFactory.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "CXF2Parser.h"
#include "DeviceCalibrationPageBuilder.h"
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

// The node of a page over the common model part; its view is made when the page is first needed.
WizardPageLauncher* pageNode(BaseWizardPageModel* base, IWizardPageModel* model, BaseWizardBranchData& data,
                             WizardPageLauncher::ViewMaker makeView)
{
    // The launcher takes the page model, the deferred view maker and the branch data the page
    // works on.
    auto* node = new WizardPageLauncher(model, std::move(makeView), data);
    // The common model part is tied to the node's page rather than to its view, so it outlives any
    // one view made for the page.
    node->keepWithPage(base);
    return node;
}

// Makes View(arguments..., areas). The arguments are the pointers the view is given, taken now: by the
// time the view is made the factory may have moved on to another tree's objects.
template <typename View, typename... Arguments>
WizardPageLauncher::ViewMaker viewOver(const BaseWizardPageComponentAreas& areas, Arguments... arguments)
{
    // The areas and arguments are captured by value; the lambda is mutable so the copies can be
    // passed to the view constructor as non-const values. The areas always go last in the
    // constructor call.
    return [areas = BaseWizardPageComponentAreas(areas), arguments...](
               WizardPageLauncher&) mutable -> IWizardPageViewBase* { return new View(arguments..., areas); };
}

// A page whose view (made over the areas alone) is joined to the common model part by the common presenter
// and to the page's model by a presenter of its own, both made with the view.
template <typename View, typename Model, typename MakePresenter>
WizardPageLauncher* presentedPage(const BaseWizardPageComponentAreas& areas, BaseWizardPageModel* base,
                                  Model* model, BaseWizardBranchData& data, MakePresenter makePresenter)
{
    // Unlike viewOver, the view here gets only the areas; the base and model pointers reach it
    // through the two presenters made in the lambda.
    return pageNode(base, model, data,
                    [areas = BaseWizardPageComponentAreas(areas), base, model,
                     makePresenter](WizardPageLauncher& node) mutable -> IWizardPageViewBase* {
                        // The node passed in is the one being shown, so both presenters are
                        // registered on it when the view is made.
                        auto* view = new View(areas);
                        // The common presenter first: a showing reaches the common model part before the
                        // page's model.
                        node.keepWithView(new BaseWizardPagePresenter(base, view));
                        // makePresenter receives the page model with its concrete type, so each
                        // page can build its own presenter class, and it can also touch other
                        // objects (see the chart page's renderer).
                        node.setPresenter(makePresenter(model, view));
                        return view;
                    });
}

} // namespace

// The last two base-class arguments are passed as null.
WizardLauncherFactory::WizardLauncherFactory(BaseWizardPageComponentAreas& areas, IBrondoDriver* driver)
    : BaseWizardLauncherFactory(areas, driver, nullptr, nullptr)
{
}

WizardLauncherFactory::~WizardLauncherFactory()
{
    // This drops only the factory's share; any tree root that was given a copy in
    // keepBuildObjectsWith keeps the dial model alive.
    mPrinterDialModel.reset();
}

// The returned order is the order the pages are appended under the display root. TandrelSketch and
// TandrelStudio get 13 positions; every other edition gets 18, adding advanced settings, native
// white, flare and the two ambient monitoring pages at their fixed places.
QList<WizardLauncherFactory::DisplayPosition> WizardLauncherFactory::displayPositions(SolutionEnum edition)
{
    // True for every edition except the two named here.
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

// The ten printer positions used by buildPrinterBranchLaunchersImpl, in page order: each chart is
// followed by its drying timer and then its measurement.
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

// The same sequence with five more positions: palette upload after setup, the validation result,
// validation failure and optimization question pages between the first measurement and the second
// chart, and save options before save, giving 15.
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
    // The printer-only build renews the dial model, so measurement and calibration pages in this
    // tree share a dial model that no earlier tree has.
    initSharedObjects();
    renewPrinterDialModel();
    WizardPageLauncher* root = buildPrinterBranchLaunchersImpl(printer);
    // This runs only after the whole tree exists, so the root it receives is final.
    keepBuildObjectsWith(root);
    return root;
}

IWizardPageLauncher* WizardLauncherFactory::buildDisplayBranchLaunchers(DisplayBranchData& display)
{
    // The display-only build neither calls initSharedObjects nor renews the printer dial model;
    // keepBuildObjectsWith still attaches whichever printer dial model the factory currently
    // holds.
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
    // The display branch is built only when a menu root exists, so a failed root leaves no
    // orphaned page nodes.
    WizardPageLauncher* root = createPhotoMenuPageRoot(display);
    WizardPageLauncher* displayTree = root ? buildDisplayBranchLaunchersImpl(display) : nullptr;
    // These flags are set after buildDisplayBranchLaunchersImpl, which sets both to true; setting
    // them earlier would be overwritten. Here the display branch is first but not last, because
    // the menu page stands before it.
    display.firstBranch = true;
    display.lastBranch = false;
    if (!root)
        return nullptr;
    // The display tree becomes the menu root's single child branch.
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
    // This overload makes the menu model over both branches, so the menu can lead into either.
    WizardPageLauncher* root = createPhotoMenuPageRoot(display, printer);
    WizardPageLauncher* displayTree = root ? buildDisplayBranchLaunchersImpl(display) : nullptr;
    // Display is appended first and printer second, which matches the flags below: display first,
    // printer last.
    WizardPageLauncher* printerTree = root ? buildPrinterBranchLaunchersImpl(printer) : nullptr;
    // Both Impl calls set their own branch's flags to true and true, so these lines must come
    // after them to mark the branch positions within the combined tree.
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
    // Both flags are set to true before the root is built, because the branch stands alone unless
    // a caller that wraps it in a menu overrides them afterwards.
    WizardPageLauncher* root = createBranchSelectorRoot(display);
    // The edition is read afresh on every build, so the page list follows the current flavor; for
    // example a Studio build gets 13 display pages appended in displayPositions' order.
    for (DisplayPosition position : displayPositions(utilities()->getAppFlavor()))
        root->addChildAfter(createDisplayPage(position, display));
    return root;
}

WizardPageLauncher* WizardLauncherFactory::buildPrinterBranchLaunchersImpl(PrinterBranchData& printer)
{
    printer.firstBranch = true;
    printer.lastBranch = true;
    // Every printer tree uses the ten-position list; the optional positions are never chosen here.
    WizardPageLauncher* root = createBranchSelectorRoot(printer);
    for (PrinterPosition position : printerPositions())
        root->addChildAfter(createPrinterPage(position, printer));
    return root;
}

WizardPageLauncher* WizardLauncherFactory::createDisplayPage(DisplayPosition position,
                                                             DisplayBranchData& display)
{
    // Maps each position to its builder. Ambient, placement and flare pass true, so each of those
    // pages gets a device calibration page before it. Projector aiming passes false, which becomes
    // the angle finder's secondPass. The settings and save pages get no Pellan driver here.
    switch (position) {
    case DisplayPosition::DisplaySelection:
        return createDisplayMultipleMonitorAndOrDevicesPage(display, nullptr);
    case DisplayPosition::DisplaySettings:
        return createDisplayCalibrationSettings(display, nullptr);
    case DisplayPosition::AdvancedSettings:
        return createDisplayCalibrationAdvancedSettings(display, nullptr);
    case DisplayPosition::AmbientMeasurement:
        return createDisplayMeasureAmbient(display, true);
    case DisplayPosition::InstrumentPlacement:
        return createDisplayMeasurementPositionPage(display, true);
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
        return createDisplayMeasureFlare(display, true);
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
    // The common model part and the page model are separate objects over the same branch data; the
    // view is given both.
    auto* base = new BaseWizardPageModel(display);
    // The model receives the window position and record store by reference, and every other
    // service as a pointer.
    auto* model = new DisplayMultipleMonitorAndOrDevicesPageModel(
        display, *windowPosition(), *recordManager(), displayListService(), measurementLogger(), settings(),
        utilities(), pellanDriver, laptopInterface(), kelM2Driver());
    // qtWrapper() is read now and stored in the view maker, together with base and model.
    return pageNode(base, model, display,
                    viewOver<DisplayMultipleMonitorAndOrDevicesPageView>(areas(), base, model, qtWrapper()));
}

WizardPageLauncher* WizardLauncherFactory::createDisplayCalibrationSettings(DisplayBranchData& display,
                                                                            IPellanDriver* pellanDriver)
{
    // This page is built as a whole by the page class itself, which returns a finished node;
    // unlike the other builders, no base model is made here.
    return DisplayCalibrationSettingsPage::buildNode(areas(), display, settings(), utilities(),
                                                     *recordManager(), pellanDriver);
}

WizardPageLauncher*
WizardLauncherFactory::createDisplayCalibrationAdvancedSettings(DisplayBranchData& display,
                                                                IPellanDriver* pellanDriver)
{
    auto* base = new BaseWizardPageModel(display);
    // This model, unlike most, is also given the common model part.
    auto* model = new DisplayCalibrationAdvancedSettingsPageModel(base, display, settings(), utilities(),
                                                                  *recordManager(), pellanDriver);
    // The view gets only the page model; the common model part stays with the node through
    // pageNode.
    return pageNode(base, model, display,
                    viewOver<DisplayCalibrationAdvancedSettingsPageView>(areas(), model));
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMeasurementPositionPage(DisplayBranchData& display,
                                                                                bool withCalibrationPage)
{
    // The page follows the instrument: without a driver there is no such page.
    if (!driver())
        return nullptr;
    // The driver is dereferenced below, which the check above makes valid.
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayDevicePositionPageModel(
        display, *displayUtility(), *driver(), *displayProfileManager(), utilities(), laptopInterface());
    auto* node =
        pageNode(base, model, display, viewOver<DisplayDevicePositionPageView>(areas(), base, model));
    if (withCalibrationPage) {
        // The calibration page goes before the placement page under the same node and shares the
        // branch dial model. Passing nullptr for the calibration view lets the builder supply the
        // view.
        node->addChildBefore(createDeviceCalibrationPage(
            display, new DisplayCalibrationPageModel(display, utilities()), *dialModel(), nullptr));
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
    return pageNode(base, model, display,
                    viewOver<DisplayMeasurePatchesView>(areas(), base, model, patchPainter()));
}

WizardPageLauncher* WizardLauncherFactory::createDisplayDDCPage(DisplayBranchData& display)
{
    // The monitor is adjusted by measuring it: without a driver there is no such page.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    // measureThread(), preCalBrightness() and displayControl() come from the factory's shared
    // objects. preCalBrightness() is also given to the brightness pre-adjustment page.
    auto* model = new DisplayDDCPageModel(display, driver(), measureThread(), colorTransform(),
                                          windowPosition(), preCalBrightness(), displayControl());
    return pageNode(base, model, display, viewOver<DisplayDDCPageView>(areas(), base, model, patchPainter()));
}

WizardPageLauncher* WizardLauncherFactory::createDisplayDDCFailedPage(DisplayBranchData& display)
{
    // Unlike the DDC page there is no driver check: this model is given only the branch data.
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayDDCFailedPageModel(display);
    return pageNode(base, model, display, viewOver<DisplayDDCFailedPageView>(areas(), base, model));
}

WizardPageLauncher* WizardLauncherFactory::createDisplayEnableMonitorAmbient(DisplayBranchData& display)
{
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayEnableAmbientMonitoringPageModel(base, display, *recordManager(), utilities(),
                                                              measurementLogger());
    return pageNode(
        base, model, display,
        [base, model, areas = areas(), &display](WizardPageLauncher&) mutable -> IWizardPageViewBase* {
            return new DisplayEnableAmbientMonitoringPageView(base, model, areas, display);
        });
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMonitorAmbient(DisplayBranchData& display)
{
    // The page follows the instrument: without a driver there is no such page.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    // The driver, record store and dial model are passed by reference; this page uses the branch
    // dial model, not the printer one.
    auto* model = new DisplayMonitorAmbientPageModel(display, *driver(), settings(), *recordManager(),
                                                     *dialModel(), measurementLogger());
    return pageNode(base, model, display, viewOver<DisplayMonitorAmbientPageView>(areas(), base, model));
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMeasureAmbient(DisplayBranchData& display,
                                                                       bool withCalibrationPage)
{
    // The room is measured with the instrument: without a driver there is no such page.
    if (!driver())
        return nullptr;
    // The model and the calibration page below use the same *dialModel().
    auto* base = new BaseWizardPageModel(display);
    auto* model =
        new DisplayMeasureAmbientPageModel(display, *driver(), settings(), *dialModel(), measurementLogger());
    auto* node =
        pageNode(base, model, display, viewOver<DisplayMeasureAmbientPageView>(areas(), base, model));
    if (withCalibrationPage) {
        // The ambient calibration model is allocated here. If createDeviceCalibrationPage finds no
        // driver, it deletes the model itself.
        node->addChildBefore(createDeviceCalibrationPage(
            display, new DisplayCalibrationAmbientPageModel(display), *dialModel(), nullptr));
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
    return pageNode(base, model, display,
                    viewOver<DisplayContrastClipTestView>(areas(), base, model, patchPainter()));
}

WizardPageLauncher* WizardLauncherFactory::createSetDisplayMaximumContrast(DisplayBranchData& display)
{
    // This page is gated on the driver like the other pre-adjustment pages, even though its model
    // takes only branch data and settings.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMaxContrastPageModel(display, settings());
    return pageNode(base, model, display, viewOver<DisplayMaxContrastPageView>(areas(), base, model));
}

WizardPageLauncher* WizardLauncherFactory::createPreCalSetContrast(DisplayBranchData& display)
{
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMeasurePreCalContrastModel(display, driver(), settings(), colorTransform(),
                                                        preCalContrast());
    return pageNode(base, model, display,
                    viewOver<DisplayMeasurePreCalContrastView>(areas(), base, model, patchPainter()));
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMeasureFlare(DisplayBranchData& display,
                                                                     bool withCalibrationPage)
{
    // Flare is measured with the instrument: without a driver there is no such page.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayMeasureFlarePageModel(display, *driver(), settings(), *dialModel(),
                                                   measurementLogger(), colorTransform());
    // Without a calibration page the node is returned as it is; with one, the flare calibration
    // page is placed before it.
    auto* node = pageNode(base, model, display, viewOver<DisplayMeasureFlarePageView>(areas(), base, model));
    if (withCalibrationPage) {
        node->addChildBefore(createDeviceCalibrationPage(
            display, new DisplayCalibrationFlarePageModel(display), *dialModel(), nullptr));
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
    return pageNode(base, model, display,
                    viewOver<DisplayMeasurePreCalBrightnessView>(areas(), base, model, patchPainter()));
}

WizardPageLauncher* WizardLauncherFactory::createDisplayMeasureWhitePage(DisplayBranchData& display)
{
    // White is measured with the instrument: without a driver there is no such page.
    if (!driver())
        return nullptr;
    auto* base = new BaseWizardPageModel(display);
    // This model takes the branch data by pointer rather than by reference.
    auto* model = new DisplayMeasureWhiteModel(&display, driver(), colorTransform());
    return pageNode(base, model, display,
                    viewOver<DisplayMeasureWhiteView>(areas(), base, model, patchPainter()));
}

WizardPageLauncher* WizardLauncherFactory::createProjectorAngleFinder(DisplayBranchData& display,
                                                                      bool firstFlag)
{
    // The aim is checked with the instrument: without a driver there is no such page.
    if (!driver() || !patchesMeasurement())
        return nullptr;
    auto* configuration = new ModelConfiguration;
    // A fresh configuration is made for every build; from createDisplayPage firstFlag is false, so
    // secondPass is false.
    configuration->secondPass = firstFlag;
    auto* base = new BaseWizardPageModel(display);
    auto* model = new DisplayProjectorAngleFinderPageModel(display, driver(), settings(), colorTransform(),
                                                           measurementLogger(), nullptr, utilities(),
                                                           configuration, patchesMeasurement());
    return pageNode(base, model, display,
                    viewOver<DisplayProjectorAngleFinderPageView>(areas(), base, model));
}

WizardPageLauncher* WizardLauncherFactory::createSaveDisplayProfile(DisplayBranchData& display,
                                                                    IPellanDriver* pellanDriver)
{
    auto* base = new BaseWizardPageModel(display);
    // The profile creation worker, record store and branch data are passed by reference; the
    // pellanDriver may be null, as it is from createDisplayPage.
    auto* model = new DisplaySavePageModel(base, display, *profileCreateThread(), settings(),
                                           displayProfileManager(), displayUtility(), *recordManager(),
                                           utilities(), pellanDriver, laptopInterface(), measurementLogger());
    return pageNode(
        base, model, display,
        [base, model, areas = areas(), &display](WizardPageLauncher& node) mutable -> IWizardPageViewBase* {
            auto* view = new DisplaySavePageView(areas, display);
            // As in presentedPage, the common presenter is kept with the view and set up before
            // the page presenter.
            node.keepWithView(new BaseWizardPagePresenter(base, view));
            node.setPresenter(new DisplaySavePagePresenter(model, view));
            return view;
        });
}

WizardPageLauncher* WizardLauncherFactory::createDisplayBeforeAndAfter(DisplayBranchData& display)
{
    auto* base = new BaseWizardPageModel(display);
    // Built without a driver check; the model works from the display utility and profile manager.
    auto* model =
        new DisplayBeforeAndAfterPageModel(display, displayUtility(), displayProfileManager(), utilities());
    return pageNode(base, model, display, viewOver<DisplayBeforeAndAfterPageView>(areas(), base, model));
}

WizardPageLauncher* WizardLauncherFactory::createDeviceCalibrationPage(
    BaseWizardBranchData& branchData, IDeviceCalibrationPageModelImpl* pageModelImpl,
    IDeviceDialModel& dialModel, IDeviceCalibrationPageView* calibrationView)
{
    // This builder takes ownership of both objects: when there is no driver it deletes them, so
    // callers can allocate the model inline. Deleting a null view does nothing.
    if (!driver()) {
        delete pageModelImpl;
        delete calibrationView;
        return nullptr;
    }
    // The dial model is passed by address and must outlive the page. The printer dial model is
    // kept alive by the copy each root holds.
    return DeviceCalibrationPageBuilder::build(areas(), branchData, *driver(), settings(), utilities(),
                                               pageModelImpl, &dialModel, calibrationView);
}

WizardPageLauncher* WizardLauncherFactory::createPrinterPage(PrinterPosition position,
                                                             PrinterBranchData& printer)
{
    // Each pair of first and second pages uses one builder with a secondPass flag. Measurements
    // from this switch always pass validation false, and positions with no case return nullptr.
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
    return pageNode(base, model, printer, viewOver<PrintSetupPageView>(areas(), base, model));
}

WizardPageLauncher* WizardLauncherFactory::createPrintChartPage(PrinterBranchData& printer, bool secondPass)
{
    auto* base = new BaseWizardPageModel(printer);
    // The renderer is made before the model because the model holds it, and it is kept with the
    // node below so it lives as long as the page, not only as long as one view.
    auto* renderer = new PrintPatchesUtility(utilities());
    auto* model = new PrintChartPageModel(base, printer, renderer, settings(), secondPass);
    // The print dialog opens over the page's view, made with the page.
    WizardPageLauncher* node = presentedPage<PrintChartPageView>(
        areas(), base, model, printer, [renderer](PrintChartPageModel* model, PrintChartPageView* view) {
            // The renderer is told its dialog parent only once a view exists, so it is set here
            // rather than at build time.
            renderer->setDialogParent(view);
            return new PrintChartPagePresenter(model, view);
        });
    // The renderer is tied to the node's page, like the common model part, so a view made again
    // later still finds it.
    node->keepWithPage(renderer);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintTimerPage(PrinterBranchData& printer, bool secondPass)
{
    auto* base = new BaseWizardPageModel(printer);
    auto* model = new PrintTimerPageModel(base, printer, secondPass);
    // The timer page needs no service beyond the branch data and the secondPass flag.
    return presentedPage<PrintTimerPageView>(areas(), base, model, printer,
                                             [](PrintTimerPageModel* model, PrintTimerPageView* view) {
                                                 return new PrintTimerPagePresenter(model, view);
                                             });
}

WizardPageLauncher* WizardLauncherFactory::createMeasurementChartPage(PrinterBranchData& printer,
                                                                      bool secondPass, bool validation)
{
    // Charts are measured with the instrument: without a driver there is no such page.
    if (!driver() || !mPrinterDialModel)
        return nullptr;
    auto* base = new BaseWizardPageModel(printer);
    // Each measurement page gets its own configuration; for example, the second chart's
    // measurement has secondPass true and validation false.
    auto* configuration = new ModelConfiguration;
    configuration->secondPass = secondPass;
    configuration->validation = validation;
    auto* model = new PrintMeasurementPageModel(base, printer, utilities(), *driver(), settings(),
                                                measurementLogger(), configuration, colorTransform());
    WizardPageLauncher* node = presentedPage<PrintMeasurementPageView>(
        areas(), base, model, printer, [](PrintMeasurementPageModel* model, PrintMeasurementPageView* view) {
            // This presenter takes the view before the model.
            return new PrintMeasurementPagePresenter(view, model);
        });
    // The calibration page goes before the measurement page; createPrintCalibrationPage repeats
    // the checks above, so on failure it returns nullptr.
    node->addChildBefore(createPrintCalibrationPage(printer, secondPass));
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintCalibrationPage(PrinterBranchData& printer,
                                                                      bool secondPass)
{
    if (!driver() || !mPrinterDialModel)
        return nullptr;
    // The printer calibration page works with the printer dial model, not the branch dial model
    // used by the display pages.
    return createDeviceCalibrationPage(printer, new PrintCalibrationPageModel(printer, secondPass),
                                       *mPrinterDialModel, nullptr);
}

WizardPageLauncher* WizardLauncherFactory::createPrintGenerateOptimizePage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    // The worker is given the factory as its second argument, unlike the save page's worker, which
    // gets nullptr and is kept with its node.
    auto* worker = new ProfileTargetGenerateThread(profileUtility(), this);
    auto* model =
        new PrintGenerateOptimizePageModel(base, &printer, worker, new ModelConfiguration, settings());
    return presentedPage<PrintGenerateOptimizePageView>(
        areas(), base, model, printer,
        [](PrintGenerateOptimizePageModel* model, PrintGenerateOptimizePageView* view) {
            return new PrintGenerateOptimizePagePresenter(model, view);
        });
}

WizardPageLauncher* WizardLauncherFactory::createPrintSavePage(PrinterBranchData& printer)
{
    // The page's own worker, released with the node after the model (its destructor waits for a build).
    auto* worker = new ProfileCreateThread(static_cast<IProfileCreation*>(profileUtility()), nullptr);
    auto* base = new BaseWizardPageModel(printer);
    // The record store is passed by reference; the last argument is false.
    auto* model = new PrintSavePageModel(base, printer, *worker, settings(), *recordManager(), false);
    WizardPageLauncher* node = presentedPage<PrintSavePageView>(
        areas(), base, model, printer, [](PrintSavePageModel* model, PrintSavePageView* view) {
            return new PrintSavePagePresenter(model, view);
        });
    node->keepWithPage(worker);
    return node;
}

WizardPageLauncher* WizardLauncherFactory::createPrintDTPPage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    // This page writes to the logger instance named here rather than to measurementLogger().
    auto* model = new PrintDTPPageModel(printer, *recordManager(), *profileWrapper(),
                                        Logger::getInstance(QStringLiteral("DisplayLogger.txt")));
    return pageNode(base, model, printer, viewOver<PrintDTPPageView>(areas(), base, model));
}

WizardPageLauncher* WizardLauncherFactory::createPrintOptimizePage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    // The model is created inline; presentedPage receives both pointers and passes them to the
    // presenter when the view is made.
    return presentedPage<PrintOptimizePageView>(
        areas(), base, new PrintOptimizePageModel(base, printer), printer,
        [](PrintOptimizePageModel* model, PrintOptimizePageView* view) {
            // Like the measurement presenter, this one takes the view before the model.
            return new PrintOptimizePagePresenter(view, model);
        });
}

WizardPageLauncher* WizardLauncherFactory::createPrintSaveOptionsPage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    return presentedPage<PrintSaveOptionsPageView>(
        areas(), base, new PrintSaveOptionsPageModel(base, printer, recordManager()), printer,
        [](PrintSaveOptionsPageModel* model, PrintSaveOptionsPageView* view) {
            return new PrintSaveOptionsPagePresenter(model, view);
        });
}

WizardPageLauncher* WizardLauncherFactory::createPrintUploadCXFPage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    // The model is given a new CXF2Parser, allocated for each build.
    auto* model = new PrintUploadCXFPageModel(printer, new CXF2Parser, colorTransform(), profileUtility(),
                                              utilities(), qtWrapper());
    return pageNode(base, model, printer, viewOver<PrintUploadCXFPageView>(areas(), base, model));
}

WizardPageLauncher* WizardLauncherFactory::createPrintValidateResultPage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    return presentedPage<PrintValidateResultPageView>(
        areas(), base, new PrintValidateResultPageModel(base, printer), printer,
        [](PrintValidateResultPageModel* model, PrintValidateResultPageView* view) {
            return new PrintValidateResultPagePresenter(model, view);
        });
}

WizardPageLauncher* WizardLauncherFactory::createPrintValidateResultFailurePage(PrinterBranchData& printer)
{
    auto* base = new BaseWizardPageModel(printer);
    return presentedPage<PrintValidateResultFailurePageView>(
        areas(), base, new PrintValidateResultFailurePageModel(base, printer), printer,
        [](PrintValidateResultFailurePageModel* model, PrintValidateResultFailurePageView* view) {
            return new PrintValidateResultFailurePagePresenter(model, view);
        });
}

WizardPageLauncher* WizardLauncherFactory::createPhotoMenuPageRoot(DisplayBranchData& display)
{
    // The menu root is made directly, without pageNode: it has no common model part, and its view
    // gets only the model.
    auto* model = new PhotoMenuPageModel(display, profileUtility(), utilities());
    return new WizardPageLauncher(model, viewOver<PhotoMenuPageView>(areas(), model), display);
}

WizardPageLauncher* WizardLauncherFactory::createPhotoMenuPageRoot(DisplayBranchData& display,
                                                                   PrinterBranchData& printer)
{
    auto* model = new PhotoMenuPageModel(printer, display);
    // The combined menu's model is built over both branches, but the node is tied to the display
    // branch data.
    return new WizardPageLauncher(model, viewOver<PhotoMenuPageView>(areas(), model), display);
}

void WizardLauncherFactory::renewPrinterDialModel()
{
    // Replacing the pointer leaves earlier trees on their old dial model, because each root holds
    // its own copy; only this and later builds use the new one.
    mPrinterDialModel = std::make_shared<PrinterDialModel>();
}

void WizardLauncherFactory::keepBuildObjectsWith(WizardPageLauncher* root)
{
    // The base class hands over its shared objects first; the printer dial model is added after
    // that.
    BaseWizardLauncherFactory::keepBuildObjectsWith(root);
    // The heap-allocated shared_ptr copy is kept with the root's page, so the dial model lives as
    // long as the root, even after the factory renews or resets its own pointer. A null root or a
    // missing dial model adds nothing.
    if (root && mPrinterDialModel)
        root->keepWithPage(new std::shared_ptr<IDeviceDialModel>(mPrinterDialModel));
}
