#include "WizardLauncherFactory.h"

#include "DisplayBranchData.h"
#include "IUtilities.h"
#include "PrinterBranchData.h"
#include "PrinterDialModel.h"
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
    Q_UNUSED(display);
    switch (position) {
    default:
        // No page of the program stands here.
        return nullptr;
    }
}

WizardPageLauncher* WizardLauncherFactory::createPrinterPage(PrinterPosition position,
                                                             PrinterBranchData& printer)
{
    Q_UNUSED(printer);
    switch (position) {
    default:
        // No page of the program stands here.
        return nullptr;
    }
}

WizardPageLauncher* WizardLauncherFactory::createPhotoMenuPageRoot(DisplayBranchData&)
{
    return nullptr;
}

WizardPageLauncher* WizardLauncherFactory::createPhotoMenuPageRoot(DisplayBranchData&, PrinterBranchData&)
{
    return nullptr;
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
