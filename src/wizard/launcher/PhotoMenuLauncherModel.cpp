/*
 * Starts the combined display-and-printer branch for the photo menu launcher. It copies the
 * utilities' device-supported answer into both branch data objects, then hands both objects to the
 * current wizard controller.
 */
#include "PhotoMenuLauncherModel.h"

#include "DisplayBranchData.h"
#include "IUtilities.h"
#include "IWizardController.h"
#include "PrinterBranchData.h"

PhotoMenuLauncherModel::PhotoMenuLauncherModel(
    IWizardPageModel* rootPageModel, IWizardControllerFactory* controllerFactory,
    DisplayBranchData& displayBranchData, PrinterBranchData& printerBranchData, IBrondoSettings* settings,
    IDeviceProfileRecordManager& recordManager, IUtilities& utilities,
    IProfileTargetGeneration& targetGeneration, IProfileDataExtraction& dataExtraction,
    ProfileFileUtility* profileFileUtility, IBrondoDriver* driver, bool advancedCalibration)
    : MonitorCalibrationLauncherModel(rootPageModel, controllerFactory, displayBranchData, settings,
                                      recordManager, utilities, targetGeneration, dataExtraction, driver,
                                      advancedCalibration),
      printerBranchData(printerBranchData)
{
    Q_UNUSED(profileFileUtility);
}

bool PhotoMenuLauncherModel::startBranch()
{
    // Both objects get the flag before the controller starts, so each holds the current answer
    // when its branch runs.
    printerBranchData.deviceSupported = mUtilities.getDeviceSupported();
    displayBranchData.deviceSupported = mUtilities.getDeviceSupported();
    // With no controller nothing starts, yet true is still returned.
    if (IWizardController* current = controller())
        current->startDisplayAndPrinterBranch(displayBranchData, printerBranchData);
    return true;
}
