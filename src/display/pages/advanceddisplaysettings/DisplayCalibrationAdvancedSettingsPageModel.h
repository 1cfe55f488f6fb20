#pragma once

#include "AmbientMonitoringMode.h"
#include "DeviceProfileRecord.h"
#include "IDisplayCalibrationAdvancedSettingsPageModel.h"

#include <QObject>

class DisplayBranchData;
class IBrondoSettings;
class IDeviceProfileRecordManager;
class IPellanDriver;
class IUtilities;

// The advanced display settings: whether the profile is optimised for the ambient light (the target's
// print simulation) and whether flare light on the screen is measured and corrected. Starts from the
// display's stored record and keeps the display's ambient-light monitoring consistent with the choices.
class DisplayCalibrationAdvancedSettingsPageModel : public QObject,
                                                    public IDisplayCalibrationAdvancedSettingsPageModel
{
    Q_OBJECT

public:
    DisplayCalibrationAdvancedSettingsPageModel(IWizardPageModel* parentModel, DisplayBranchData& branchData,
                                                IBrondoSettings* settings, IUtilities* utilities,
                                                IDeviceProfileRecordManager& recordManager,
                                                IPellanDriver* pellanDriver);
    ~DisplayCalibrationAdvancedSettingsPageModel() override;

    bool shouldShowPage(PageAction action) override;

    const DeviceProfileRecord& storedRecord() const { return record; }

signals:
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction action);
    void sgSetPrintOptimization(bool usePrintOptimize);
    void sgSetFlare(bool flareOn);

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onFlareChanged(bool flareOn) override;
    void onAmbientChanged(bool ambientOn) override;

private:
    void readStoredChoices();
    void storeMonitoringSetting();

    IWizardPageModel* parentModel;
    DisplayBranchData& branchData;
    IBrondoSettings* settings;
    IUtilities* utilities;
    IPellanDriver* pellanDriver;
    IDeviceProfileRecordManager& recordManager;
    DeviceProfileRecord record;
    bool firstShow = true;
    AmbientMonitoringMode ambientMonitoringMode = AmbientMonitoringMode(-1);
};
