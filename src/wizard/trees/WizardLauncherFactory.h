#pragma once

#include "BaseWizardLauncherFactory.h"
#include "IWizardLauncherFactory.h"
#include "SolutionEnum.h"

#include <QList>

#include <memory>

class IDeviceCalibrationPageModelImpl;
class IDeviceCalibrationPageView;
class IDeviceDialModel;
class IPellanDriver;

// The tree builder of the program: the page order of the display and printer branches for the edition,
// and the photo-menu trees that hold them. Each build makes new nodes and new page objects; the caller owns
// the returned tree.
//
// A tree lists its page positions in walk order; each position is made by the create operation of its page.
// A position whose page the program does not have stays empty.
class WizardLauncherFactory : public IWizardLauncherFactory, public BaseWizardLauncherFactory
{
public:
    // Page positions of the display branch, in walk order.
    enum class DisplayPosition
    {
        DisplaySelection,
        DisplaySettings,
        AdvancedSettings,
        AmbientMeasurement,
        InstrumentPlacement,
        NativeWhiteMeasurement,
        ProjectorAiming,
        AutomaticDisplayControl,
        ContrastClipTest,
        MaximumContrast,
        ContrastPreAdjustment,
        BrightnessPreAdjustment,
        PatchMeasurement,
        FlareMeasurement,
        Save,
        BeforeAndAfter,
        AmbientMonitoringSwitch,
        AmbientMonitoring
    };

    // Page positions of the printer branch, in walk order.
    enum class PrinterPosition
    {
        Setup,
        FirstChart,
        FirstDryingTimer,
        FirstChartMeasurement,
        SecondChartGeneration,
        SecondChart,
        SecondDryingTimer,
        SecondChartMeasurement,
        Save,
        DesktopPublishing,
        // Pages of the branch that no tree of the program places: the trees of other uses (tests, the
        // page gallery) put them in the order of printerPositionsWithOptionalPages().
        PaletteUpload,
        ValidationResult,
        ValidationFailure,
        OptimizationQuestion,
        SaveOptions
    };

    WizardLauncherFactory(BaseWizardPageComponentAreas& areas, IBrondoDriver* driver);
    ~WizardLauncherFactory() override;

    IWizardPageLauncher* buildPrinterAndDisplayBranchLaunchers(PrinterBranchData& printer,
                                                               DisplayBranchData& display) override;
    IWizardPageLauncher* buildPrinterBranchLaunchers(PrinterBranchData& printer) override;
    IWizardPageLauncher* buildDisplayBranchLaunchers(DisplayBranchData& display) override;
    IWizardPageLauncher* buildDisplayBranchWithMenuLaunchers(DisplayBranchData& display) override;

    // Editions 2 and 3 have no advanced settings, native white, flare and ambient monitoring pages.
    static QList<DisplayPosition> displayPositions(SolutionEnum edition);
    static QList<PrinterPosition> printerPositions();
    // Every printer page in walk order: the palette upload after the setup, the validation results and
    // the optimisation question after the first measurement, the save options before the save.
    static QList<PrinterPosition> printerPositionsWithOptionalPages();

protected:
    // The photo menu as the first page of a photo-menu tree, holding the display branch (first form) or
    // both branches (second form); none while the program has no photo menu page, and then there is no
    // photo-menu tree either.
    virtual WizardPageLauncher* createPhotoMenuPageRoot(DisplayBranchData& display);
    virtual WizardPageLauncher* createPhotoMenuPageRoot(DisplayBranchData& display,
                                                        PrinterBranchData& printer);

    // The page of a position with everything hung on it (an instrument-calibration page before a measuring
    // page); none for a position whose page the program does not have.
    virtual WizardPageLauncher* createDisplayPage(DisplayPosition position, DisplayBranchData& display);
    virtual WizardPageLauncher* createPrinterPage(PrinterPosition position, PrinterBranchData& printer);

    // The display pages, each as a node with its model, view and presenters.
    WizardPageLauncher* createDisplayMultipleMonitorAndOrDevicesPage(DisplayBranchData& display,
                                                                     IPellanDriver* pellanDriver);
    WizardPageLauncher* createDisplayCalibrationSettings(DisplayBranchData& display,
                                                         IPellanDriver* pellanDriver);
    WizardPageLauncher* createDisplayCalibrationAdvancedSettings(DisplayBranchData& display,
                                                                 IPellanDriver* pellanDriver);
    // With the switch on, the instrument-calibration page over the screen adapter comes just before.
    WizardPageLauncher* createDisplayMeasurementPositionPage(DisplayBranchData& display,
                                                             bool withCalibrationPage);
    // The room-light and flare measurements, each with the instrument-calibration page over its adapter
    // just before it when the switch is on.
    WizardPageLauncher* createDisplayMeasureAmbient(DisplayBranchData& display, bool withCalibrationPage);
    WizardPageLauncher* createDisplayMeasureFlare(DisplayBranchData& display, bool withCalibrationPage);
    // The display's own white, measured full screen once before the adjustment pages.
    WizardPageLauncher* createDisplayMeasureWhitePage(DisplayBranchData& display);
    // The projector aiming check over the shared patch loop; the flag is the page configuration's first flag
    // (false in the display tree).
    WizardPageLauncher* createProjectorAngleFinder(DisplayBranchData& display, bool firstFlag);
    // The profiling page's full-screen patch window (none without a driver), the save page and the
    // before-and-after comparison.
    WizardPageLauncher* createDisplayContrastClipTestPage(DisplayBranchData& display);
    WizardPageLauncher* createSetDisplayMaximumContrast(DisplayBranchData& display);
    WizardPageLauncher* createPreCalSetContrast(DisplayBranchData& display);
    WizardPageLauncher* createPreCalSetBrightness(DisplayBranchData& display);
    WizardPageLauncher* createMeasureDisplayPatches(DisplayBranchData& display);
    // Automatic display control over the branch's shared measurement worker and brightness meter.
    WizardPageLauncher* createDisplayDDCPage(DisplayBranchData& display);
    // The notice that the monitor was not adjusted automatically; no tree holds it (the gallery shows it).
    WizardPageLauncher* createDisplayDDCFailedPage(DisplayBranchData& display);
    // Ambient monitoring: the switch and the hand-over to the tray companion (editions other than 2 and 3).
    WizardPageLauncher* createDisplayEnableMonitorAmbient(DisplayBranchData& display);
    WizardPageLauncher* createDisplayMonitorAmbient(DisplayBranchData& display);
    WizardPageLauncher* createSaveDisplayProfile(DisplayBranchData& display, IPellanDriver* pellanDriver);
    WizardPageLauncher* createDisplayBeforeAndAfter(DisplayBranchData& display);
    // The printer pages, each as a node with its model and view.
    WizardPageLauncher* createPrintSetupPage(PrinterBranchData& printer);
    WizardPageLauncher* createPrintChartPage(PrinterBranchData& printer, bool secondPass);
    WizardPageLauncher* createPrintTimerPage(PrinterBranchData& printer, bool secondPass);
    // With the instrument-calibration page of the pass before it; none without a driver.
    WizardPageLauncher* createMeasurementChartPage(PrinterBranchData& printer, bool secondPass,
                                                   bool validation);
    // The instrument-calibration page of a pass over the printer strategy and the printer dial model.
    WizardPageLauncher* createPrintCalibrationPage(PrinterBranchData& printer, bool secondPass);
    WizardPageLauncher* createPrintGenerateOptimizePage(PrinterBranchData& printer);
    // The save page with a profile worker of its own over the shared profiling service.
    WizardPageLauncher* createPrintSavePage(PrinterBranchData& printer);
    // The last printer page: the new profile as the print profile of the applications.
    WizardPageLauncher* createPrintDTPPage(PrinterBranchData& printer);
    WizardPageLauncher* createPrintOptimizePage(PrinterBranchData& printer);
    WizardPageLauncher* createPrintSaveOptionsPage(PrinterBranchData& printer);
    WizardPageLauncher* createPrintUploadCXFPage(PrinterBranchData& printer);
    WizardPageLauncher* createPrintValidateResultPage(PrinterBranchData& printer);
    WizardPageLauncher* createPrintValidateResultFailurePage(PrinterBranchData& printer);
    // The instrument connection and calibration page of a branch over its strategy (owned by the page); a
    // null view is made when the page is first needed.
    WizardPageLauncher* createDeviceCalibrationPage(BaseWizardBranchData& branchData,
                                                    IDeviceCalibrationPageModelImpl* pageModelImpl,
                                                    IDeviceDialModel& dialModel,
                                                    IDeviceCalibrationPageView* calibrationView);

    void keepBuildObjectsWith(WizardPageLauncher* root) override;

private:
    WizardPageLauncher* buildDisplayBranchLaunchersImpl(DisplayBranchData& display);
    WizardPageLauncher* buildPrinterBranchLaunchersImpl(PrinterBranchData& printer);
    void renewPrinterDialModel();

    std::shared_ptr<IDeviceDialModel> mPrinterDialModel;
};
