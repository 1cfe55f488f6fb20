#pragma once

#include "MonitorCalibrationLauncherModel.h"

class PrinterBranchData;
class ProfileFileUtility;

// The launcher of the photo edition: at every branch start, the one tree of the photo menu with the
// display and printer branches after it.
class PhotoMenuLauncherModel : public MonitorCalibrationLauncherModel
{
    Q_OBJECT

public:
    // The profile file utility is accepted and not kept.
    PhotoMenuLauncherModel(IWizardPageModel* rootPageModel, IWizardControllerFactory* controllerFactory,
                           DisplayBranchData& displayBranchData, PrinterBranchData& printerBranchData,
                           IBrondoSettings* settings, IDeviceProfileRecordManager& recordManager,
                           IUtilities& utilities, IProfileTargetGeneration& targetGeneration,
                           IProfileDataExtraction& dataExtraction, ProfileFileUtility* profileFileUtility,
                           IBrondoDriver* driver, bool advancedCalibration);

    bool startBranch() override;

protected:
    PrinterBranchData& printerBranchData;
};
