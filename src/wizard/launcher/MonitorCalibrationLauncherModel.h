#pragma once

#include "BaseLauncherModel.h"

class DisplayBranchData;

// The display launcher: starts the display branch (with the photo menu in edition 8) after applying the
// edition's display settings.
class MonitorCalibrationLauncherModel : public BaseLauncherModel
{
    Q_OBJECT

public:
    MonitorCalibrationLauncherModel(IWizardPageModel* rootPageModel,
                                    IWizardControllerFactory* controllerFactory,
                                    DisplayBranchData& displayBranchData, IBrondoSettings* settings,
                                    IDeviceProfileRecordManager& recordManager, IUtilities& utilities,
                                    IProfileTargetGeneration& targetGeneration,
                                    IProfileDataExtraction& dataExtraction, IBrondoDriver* driver,
                                    bool advancedCalibration);

    BaseWizardBranchData& getBranchData() override;
    bool startBranch() override;
    void initApplicationSettings();

protected:
    DisplayBranchData& displayBranchData;
};
