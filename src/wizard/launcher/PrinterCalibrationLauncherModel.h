/*
 * Declares the printer-only launcher model, built on the base launcher model.
 */
#pragma once

#include "BaseLauncherModel.h"

class PrinterBranchData;

// The printer launcher: starts the printer branch on its own.
class PrinterCalibrationLauncherModel : public BaseLauncherModel
{
    Q_OBJECT

public:
    PrinterCalibrationLauncherModel(IWizardPageModel* rootPageModel,
                                    IWizardControllerFactory* controllerFactory,
                                    PrinterBranchData& printerBranchData, IBrondoSettings* settings,
                                    IDeviceProfileRecordManager& recordManager, IUtilities& utilities,
                                    IProfileTargetGeneration& targetGeneration,
                                    IProfileDataExtraction& dataExtraction, IBrondoDriver* driver);

    // Refreshes the printer data's device flag and starts the printer branch.
    bool startBranch() override;

protected:
    // Refers to the object also handed to the base class, so that object must outlive the model.
    PrinterBranchData& printerBranchData;
};
