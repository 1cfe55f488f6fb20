/*
 * Backs the advanced settings page: decides whether the page is shown and reads the display's
 * stored record on the first show. It pushes the stored flare and print simulation choices to the
 * view and writes the ambient monitoring mode back whenever a choice changes or Next is clicked.
 * Checking a box in the view calls onAmbientChanged or onFlareChanged, which update the branch
 * data and then storeMonitoringSetting.
 */
#include "DisplayCalibrationAdvancedSettingsPageModel.h"

#include "DisplayBranchData.h"
#include "IDeviceProfileRecordManager.h"
#include "IPellanDriver.h"
#include "PresetKeyName.h"

#include <QDateTime>

namespace {

// What the page works from until the display's stored record has been read.
DeviceProfileRecord defaultRecord()
{
    // Stands in only until readStoredChoices replaces it on the first showing of the page.
    return DeviceProfileRecord(DEVICE_TYPE_NOT_FOUND, QString(), QString(), QString(), QDateTime(), false,
                               MONITOR_TYPE_NONE, 7, false, false, AMBIENT_MODE_FROM_AMBIENT_LIGHT, false,
                               WHITE_POINT_D65, 120.0, 0.0, false, QString(), false, true,
                               AMBIENT_MONITORING_OFF, AmbientLightReminderPeriod(1),
                               QString::fromLatin1(PRESET_KEYNAME_DEFAULT));
}

} // namespace

DisplayCalibrationAdvancedSettingsPageModel::DisplayCalibrationAdvancedSettingsPageModel(
    IWizardPageModel* parent, DisplayBranchData& data, IBrondoSettings* brondoSettings, IUtilities* utils,
    IDeviceProfileRecordManager& records, IPellanDriver* pellan)
    : parentModel(parent), branchData(data), settings(brondoSettings), utilities(utils), pellanDriver(pellan),
      recordManager(records), record(defaultRecord())
{
    // The parent's page completion is forwarded as this model's own signal, so listeners connect
    // only here.
    if (auto* parentObject = dynamic_cast<QObject*>(parentModel))
        connect(parentObject, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

DisplayCalibrationAdvancedSettingsPageModel::~DisplayCalibrationAdvancedSettingsPageModel() = default;

bool DisplayCalibrationAdvancedSettingsPageModel::shouldShowPage(PageAction action)
{
    if (!branchData.showSettingsPages || !branchData.advancedCalibration())
        return false;
    // Laptop and projector displays never get this page.
    if (branchData.monitorType == MONITOR_TYPE_LAPTOP_PELLAN ||
        branchData.monitorType == MONITOR_TYPE_PROJECTOR)
        return false;
    // Without the OEM display's driver the OEM display is asked like any other.
    if (branchData.monitorType == MONITOR_TYPE_LCD_PELLAN && pellanDriver &&
        pellanDriver->isDisplayDriven()) {
        // The page is skipped only when going back after a recalibration request on a system with
        // two or more monitors; with one monitor it is still shown.
        if (action != PagePrevious || !branchData.recalibrateRequested)
            return true;
        return branchData.monitors.size() < 2;
    }
    // Without a parent model the page is shown.
    return parentModel ? parentModel->shouldShowPage(action) : true;
}

void DisplayCalibrationAdvancedSettingsPageModel::onPageShown()
{
    onPageShown(PageNext);
}

void DisplayCalibrationAdvancedSettingsPageModel::onPageShown(PageAction)
{
    branchData.recalibrateRequested = false;
    // The monitoring mode is read again on every show, but the record only once, so choices made
    // on an earlier visit survive going back and forth.
    ambientMonitoringMode = recordManager.getAmbientMonitoringMode(branchData.deviceName);
    if (firstShow) {
        readStoredChoices();
        firstShow = false;
    }
}

void DisplayCalibrationAdvancedSettingsPageModel::readStoredChoices()
{
    record = recordManager.getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, branchData.deviceName, QString());
    branchData.setFlareCorrection(record.flareCorrection);
    branchData.setPrintSimulation(record.printSimulation);
    // The view sets its boxes from these signals. A box whose state actually changes reports back
    // through its changed slot, which stores the monitoring mode again.
    emit sgSetPrintOptimization(branchData.printSimulation());
    emit sgSetFlare(branchData.doFlareCorrection());
}

void DisplayCalibrationAdvancedSettingsPageModel::onFlareChanged(bool flareOn)
{
    branchData.setFlareCorrection(flareOn);
    storeMonitoringSetting();
}

void DisplayCalibrationAdvancedSettingsPageModel::onAmbientChanged(bool ambientOn)
{
    // The ambient-light box controls print simulation.
    branchData.setPrintSimulation(ambientOn);
    storeMonitoringSetting();
}

void DisplayCalibrationAdvancedSettingsPageModel::storeMonitoringSetting()
{
    // The mode read when the page was shown is kept while either option is on. With both off it
    // becomes AMBIENT_MONITORING_OFF.
    if (branchData.printSimulation() || branchData.doFlareCorrection())
        recordManager.setAmbientMonitoringMode(branchData.deviceName, ambientMonitoringMode);
    else
        recordManager.setAmbientMonitoringMode(branchData.deviceName, AMBIENT_MONITORING_OFF);
    emit sgRecalculatePageNumbers();
}

void DisplayCalibrationAdvancedSettingsPageModel::onNextPageClicked()
{
    // Next stores the setting again before completing; Previous completes without storing.
    storeMonitoringSetting();
    emit sgPageCompleted(PageNext);
}

void DisplayCalibrationAdvancedSettingsPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}
