#pragma once

#include "AtomicFile.h"
#include "IWizardPageModel.h"
#include "Kelm2CalibrationStatus.h"

#include <QObject>
#include <QString>

class DisplayBranchData;
class IBrondoDriver;
class IDisplayProfileManager;
class IDisplayUtility;
class IUtilities;
class IZqLaptopIFSDKWrapper;
class QTimer;
class QWidget;

// The page on which the user places the instrument on the screen (or aims it at the projection) right
// before the display is measured. While shown it watches the instrument: connected, its dial in the
// screen-measuring position, set to emissive measurement. Going on remembers the display's original
// profile, gives the display a linear video LUT and keeps it awake; when the original cannot be put on
// record, the page stays and the display is left as it is.
class DisplayDevicePositionPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    static const char* const LINEAR_PROFILE;
    static const char* const LINEAR_PROFILE_NAME;
    // The built-in sensor of the OEM laptop module: no instrument checks at all.
    static constexpr int LAPTOP_SENSOR_DEVICE = 5;

    DisplayDevicePositionPageModel(DisplayBranchData& branchData, IDisplayUtility& displayUtility,
                                   IBrondoDriver& driver, IDisplayProfileManager& profileManager,
                                   IUtilities* utilities, IZqLaptopIFSDKWrapper* laptopModule);
    ~DisplayDevicePositionPageModel() override;

    bool shouldShowPage(PageAction action) override;
    void checkDevice();
    void handleQuitApplication();
    void stopLaptopTimer();

    int device() const;
    bool isProjector() const;
    bool isLaptop() const;
    bool isLutResetPending() const { return lutResetPending; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction action);
    void sgBranchDataChanged();
    void sgGoBack();
    void sgGoNext();
    void sgReady();
    void sgWrongMode();
    void sgNoDevice();
    void sgLaptopError(Kelm2CalibrationStatus status);
    // Next could not make the display linear for measuring: the page stays. `failure` says which file
    // could not be written and why.
    void sgDisplayNotLinear(const AtomicFile::Result& failure);
    // The display stays as it is: the record that puts its profile back after a crash cannot be written.
    void sgRecoveryRecordNotWritten(const AtomicFile::Result& problem);

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown();
    void resetLUT();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private slots:
    void onFocusChanged(QWidget* old, QWidget* now);
    void onDeviceState();
    void onTimerUpdate();

private:
    bool isLaptopModuleRun() const;
    void checkAndSetDeviceMode();
    void registerListeners();
    void unregisterListeners();
    void handleLaptopSensorStatus();

    DisplayBranchData& branchData;
    IDisplayUtility& displayUtility;
    IDisplayProfileManager& profileManager;
    IBrondoDriver& driver;
    IUtilities* utilities;
    IZqLaptopIFSDKWrapper* laptopModule;
    QTimer* lidTimer;
    bool lutResetPending = false;
    bool listening = false;
};
