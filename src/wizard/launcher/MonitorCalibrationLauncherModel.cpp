/*
 * On each start, applies the edition's display defaults to the settings and branch data, refreshes
 * whether the device is supported, and then starts the display branch on the current controller,
 * using the menu variant for TandrelScreen.
 */
#include "MonitorCalibrationLauncherModel.h"

#include "DisplayBranchData.h"
#include "IBrondoSettings.h"
#include "IUtilities.h"
#include "IWizardController.h"
#include "MonitorInfo.h"
#include "SolutionEnum.h"
#include "WhitePoint.h"

MonitorCalibrationLauncherModel::MonitorCalibrationLauncherModel(
    IWizardPageModel* rootPageModel, IWizardControllerFactory* controllerFactory,
    DisplayBranchData& displayBranchData, IBrondoSettings* settings,
    IDeviceProfileRecordManager& recordManager, IUtilities& utilities,
    IProfileTargetGeneration& targetGeneration, IProfileDataExtraction& dataExtraction, IBrondoDriver* driver,
    bool advancedCalibration)
    : BaseLauncherModel(rootPageModel, controllerFactory, displayBranchData, settings, recordManager,
                        utilities, targetGeneration, dataExtraction, driver),
      displayBranchData(displayBranchData)
{
    // The flag goes on the shared branch data, the same object the base class holds as
    // mBranchData.
    displayBranchData.setAdvancedCalibration(advancedCalibration);
}

BaseWizardBranchData& MonitorCalibrationLauncherModel::getBranchData()
{
    return displayBranchData;
}

bool MonitorCalibrationLauncherModel::startBranch()
{
    initApplicationSettings();
    displayBranchData.deviceSupported = mUtilities.getDeviceSupported();
    if (IWizardController* current = controller()) {
        if (mUtilities.getAppFlavor() == TandrelScreen)
            current->startDisplayBranchWithMenu(displayBranchData);
        else
            current->startDisplayBranch(displayBranchData);
    }
    // Returns true even when no controller exists and nothing was started.
    return true;
}

void MonitorCalibrationLauncherModel::initApplicationSettings()
{
    // Runs on every start and restart, so the edition's values overwrite any set during the
    // previous branch. Kelm2Edition fixes the white point even without settings; every other
    // edition gets configureDefaultGamma. Pellmora also turns off target luminosity and DDC for
    // each listed monitor.
    const int edition = mUtilities.getAppFlavor();
    if (edition == Kelm2Edition) {
        displayBranchData.setWhitePoint(WHITE_POINT_D65);
        if (mSettings) {
            mSettings->setGamma(GAMMA_22);
            mSettings->setTargetLuminosity(false);
        }
    } else if (mSettings) {
        mSettings->configureDefaultGamma();
    }
    if (edition == Pellmora) {
        if (mSettings)
            mSettings->setTargetLuminosity(false);
        for (MonitorInfo* monitor : displayBranchData.monitors) {
            if (monitor)
                monitor->monitorDDCEnabled = false;
        }
    }
}
