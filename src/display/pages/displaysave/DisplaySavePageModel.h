#pragma once

#include "IDisplaySavePageModel.h"
#include "Kelm2CalibrationStatus.h"

#include <QObject>
#include <QString>

class DisplayBranchData;
class IBrondoSettings;
class IDeviceProfileRecordManager;
class IDisplayProfileManager;
class IDisplayUtility;
class IMeasurementLogger;
class IPellanDriver;
class IProfileCreateThread;
class IUtilities;
class IZqLaptopIFSDKWrapper;
class QTimer;

// The display save page's model: builds the run's profile on the profile worker under the path the view
// chose, then records, installs and activates it, or reports the failure and puts the display's original
// profile back. Keeps the display's re-profiling reminder in its record.
class DisplaySavePageModel : public QObject, public IDisplaySavePageModel
{
    Q_OBJECT

public:
    DisplaySavePageModel(IWizardPageModel* baseModel, DisplayBranchData& branchData,
                         IProfileCreateThread& profileWorker, IBrondoSettings* settings,
                         IDisplayProfileManager* profileManager, IDisplayUtility* displayUtility,
                         IDeviceProfileRecordManager& recordManager, IUtilities* utilities,
                         IPellanDriver* pellanDriver, IZqLaptopIFSDKWrapper* laptopModule,
                         IMeasurementLogger* logger);
    ~DisplaySavePageModel() override;

    bool shouldShowPage(PageAction action) override;
    QString getDefaultProfileName() override;

    // Where the display's current profile was copied before the build would overwrite it; empty when not.
    QString rescuedOriginalPath() const { return rescuePath; }
    bool isBuilding() const { return building; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgSetWizardButtonState(bool isPrevButtonEnabled, bool isNextButtonEnabled);
    void sgShowProfileCreationError(QString errorMsg, bool isProjector);
    // The profile was built but could not be saved: the message says why, and nothing else is shown.
    void sgShowProfileNotSaved(QString errorMsg);
    void sgShowPostSaveOptions();
    void sgSetReminder(int numberOfDays);
    void sgShowCalibrateButton(bool isPellan);
    void sgLaptopError(Kelm2CalibrationStatus calibrationStatus);
    void sgLaptopOpenLid(bool enableNextButton);

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onVisualCheck(int state) override;
    void onSetReminder(int index) override;
    void onCreateProfile(QString path) override;
    void handleQuitApplication() override;
    void onPageHiding() override;
    void onCalibrateButtonClicked() override;
    void onProfileCreationComplete(bool profileCreateResult);
    void onTimerUpdate();

private:
    int getReminder();
    void logGeneration();
    void reinstallOriginalProfile();
    void reportLaptopStatus(Kelm2CalibrationStatus status);
    bool isLaptopRun() const;

    // Every call of the save page to the display profile manager is here.
    // The display's current profile is the file the build is about to write: keep a copy of it.
    void rescueOriginalProfile(const QString& path);
    // Remembers the built profile as the run's new one, installs and activates it; false when the
    // activation failed.
    bool installAndActivateNewProfile();

    IWizardPageModel* baseModel;
    DisplayBranchData& branchData;
    IProfileCreateThread& profileWorker;
    IBrondoSettings* settings;
    IDisplayProfileManager* profileManager;
    IDeviceProfileRecordManager& recordManager;
    IDisplayUtility* displayUtility;
    IUtilities* utilities;
    IPellanDriver* pellanDriver;
    IZqLaptopIFSDKWrapper* laptopModule;
    IMeasurementLogger* logger;
    QTimer* lidTimer;
    QString rescuePath;
    bool building = false;
    // The current build is a real one (not skipped): only such a profile is recorded and installed.
    bool built = false;
};
