/*
 * Starts the printer-only branch. The model keeps a reference to the same printer branch data it
 * passes to the base launcher. On each branch start it refreshes that data's device-supported flag
 * before the current controller runs the printer branch.
 */
#include "PrinterCalibrationLauncherModel.h"

#include "IUtilities.h"
#include "IWizardController.h"
#include "PrinterBranchData.h"

PrinterCalibrationLauncherModel::PrinterCalibrationLauncherModel(
    IWizardPageModel* rootPageModel, IWizardControllerFactory* controllerFactory,
    PrinterBranchData& printerBranchData, IBrondoSettings* settings,
    IDeviceProfileRecordManager& recordManager, IUtilities& utilities,
    IProfileTargetGeneration& targetGeneration, IProfileDataExtraction& dataExtraction, IBrondoDriver* driver)
    : BaseLauncherModel(rootPageModel, controllerFactory, printerBranchData, settings, recordManager,
                        utilities, targetGeneration, dataExtraction, driver),
      printerBranchData(printerBranchData)
{
}

bool PrinterCalibrationLauncherModel::startBranch()
{
    printerBranchData.deviceSupported = mUtilities.getDeviceSupported();
    // With no controller nothing starts, and the result stays true.
    if (IWizardController* current = controller())
        current->startPrinterBranch(printerBranchData);
    return true;
}
