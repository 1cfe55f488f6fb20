/*
 * Decides whether the ambient monitoring page is shown and writes the user's choices into the
 * display's record through the record manager, keyed by the branch's device name. The model keeps
 * no copy of the choices: reads and writes go straight to the record. The view learns of each page
 * visit through sgSettingsChanged.
 */
#include "DisplayEnableAmbientMonitoringPageModel.h"

#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "IUtilities.h"
#include "MonitorInfo.h"
#include "SolutionEnum.h"

DisplayEnableAmbientMonitoringPageModel::DisplayEnableAmbientMonitoringPageModel(
    IWizardPageModel* baseModel, DisplayBranchData& branchData, IDeviceProfileRecordManager& recordManager,
    IUtilities* utilities, IMeasurementLogger* logger)
    : mBaseModel(baseModel), mBranchData(branchData), mRecordManager(recordManager), mUtilities(utilities),
      mLogger(logger)
{
}

QString DisplayEnableAmbientMonitoringPageModel::deviceName() const
{
    return mBranchData.deviceName;
}

bool DisplayEnableAmbientMonitoringPageModel::shouldShowPage(PageAction)
{
    const MonitorType type = mBranchData.monitorType;
    const bool excluded = type == MONITOR_TYPE_LCD_PELLAN || type == MONITOR_TYPE_LAPTOP_PELLAN ||
                          type == MONITOR_TYPE_PROJECTOR;
    const SolutionEnum edition = mUtilities ? mUtilities->getAppFlavor() : BUILD_APP_FLAVOR;
    // In edition 8 the page is hidden when settings matched or for an excluded monitor. Otherwise
    // it is shown without advanced calibration, or with it when print simulation or flare
    // correction is on. Other editions decide by manual luminance and the monitor type only.
    if (int(edition) == 8) {
        if (mBranchData.settingsMatched || excluded)
            return false;
        return !mBranchData.advancedCalibration() || mBranchData.printSimulation() ||
               mBranchData.doFlareCorrection();
    }
    return !mBranchData.manualLuminance() && !excluded;
}

void DisplayEnableAmbientMonitoringPageModel::onPageShown(PageAction)
{
    emit sgSettingsChanged();
}

void DisplayEnableAmbientMonitoringPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}

void DisplayEnableAmbientMonitoringPageModel::onNextPageClicked()
{
    emit sgPageCompleted(PageNext);
}

void DisplayEnableAmbientMonitoringPageModel::onSetAmbientMonitoringMode(AmbientMonitoringMode mode)
{
    // The mode is written only when a monitor is active; page numbers are recalculated either way.
    if (mBranchData.getActiveMonitorInfo()) {
        mRecordManager.updateDisplaySpecificSetting(DeviceProfileRecordManager::AMBIENT_MONITORING_MODE,
                                                    int(mode), deviceName());
    }
    emit sgRecalculatePageNumbers();
}

void DisplayEnableAmbientMonitoringPageModel::onSetReminder(AmbientLightReminderPeriod period)
{
    // Unlike the mode, a new period does not trigger a page-number recalculation.
    if (mBranchData.getActiveMonitorInfo()) {
        mRecordManager.updateDisplaySpecificSetting(DeviceProfileRecordManager::PERFORM_AMBIENT_LIGHT_PERIOD,
                                                    int(period), deviceName());
    }
}

AmbientLightReminderPeriod DisplayEnableAmbientMonitoringPageModel::reminder() const
{
    return mRecordManager.getAmbientMonitoringPeriod(deviceName());
}

AmbientMonitoringMode DisplayEnableAmbientMonitoringPageModel::ambientMonitoringMode() const
{
    return mRecordManager.getAmbientMonitoringMode(deviceName());
}
