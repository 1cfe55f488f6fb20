#pragma once

#include "DeviceProfileRecord.h"
#include "IDisplayCalibrationSettingsPageModel.h"

#include <QList>
#include <QObject>
#include <QString>

class DisplayBranchData;
class DisplayPreset;
class IBrondoSettings;
class IDeviceProfileRecordManager;
class IPellanDriver;
class IUtilities;

// The display settings page's logic: loads the display's stored record once per tree, turns it into the
// current calibration target, pushes the defaults to the view, takes the view's choices back, keeps the
// profile's file name and path in step with the target and refuses displays that are too small or too
// shallow. Next and Back are handled by the common model part it is given.
class DisplayCalibrationSettingsPageModel : public QObject, public IDisplayCalibrationSettingsPageModel
{
    Q_OBJECT

public:
    DisplayCalibrationSettingsPageModel(IWizardPageModel* parentModel, DisplayBranchData& branchData,
                                        IBrondoSettings* settings, IUtilities* utilities,
                                        IDeviceProfileRecordManager& recordManager,
                                        IPellanDriver* pellanDriver);
    ~DisplayCalibrationSettingsPageModel() override;

    bool shouldShowPage(PageAction pageAction) override;
    MonitorType getDeviceTypeSelected() override;

    // For the view.
    MonitorType monitorType() const;
    DisplayPreset* currentDisplayPreset() const;
    bool isAdvancedCalibration() const;
    QList<DisplayPreset*> getDisplayPresetList();
    void setCurrentDisplayPreset(QString key);
    // Takes back the wait cursor the OEM monitor check left for the view's showing; nothing otherwise.
    void releaseWaitCursor();
    // The index, among the application's screens, of the display being calibrated.
    int calibratedScreenIndex() const;
    // Cancel in a refusal box has asked the application to quit.
    bool isQuitRequested() const { return quitRequested; }

    static constexpr int MIN_WIDTH = 1024;
    static constexpr int MIN_HEIGHT = 768;
    static constexpr int MIN_BITS_PER_PIXEL = 24;

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgSetDeviceTypePixmap(QString imageName);
    void sgSetWhitePointList(QList<QString> whitePointList);
    void sgSetDefaultDisplayPreset(QString key);
    void sgSetDefaultAdvCalibration(bool advancedCalibration);
    void sgSetDefaultOptLuminance(AmbientMode useAmbientLuminance);
    void sgSetDefaultManualLuminance(bool setManualLum, double targetLum, bool isNative);
    void sgSetPrintOptimization(bool usePrintOptimize);
    void sgSetDefaultWhitePoint(QString defaultWhitePoint);
    void sgSetDefaultWhitePointForProjector(QString defaultWhitePoint);
    void sgSetFlare(bool on);
    void sgEnableLuminanceAndExpertOptions(bool status);
    void sgSetBranchName(QString branchName);
    void sgSetMonitorType(MonitorType displayType);
    void sgSetProjectorEnable(bool state);
    void sgSetPellanMonitorEnable(bool state);
    void sgPellanMonitorName(QString name);
    void sgShowAdvancedCalibrationSettings(bool allowed);

public slots:
    void onPageShown(PageAction pageAction = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onWhitePointIndexChanged(QString const& text) override;
    void onWhitePointIndexChangedForProjector(QString const& text) override;
    void onLuminanceStateChanged(AmbientMode mode) override;
    void setManualLuminance(bool state, QString targetLuminance) override;
    void onMonitorTypeSelected(MonitorType type) override;
    void onCalibrationSettings() override;
    void onCalibrationSettingsData(bool isPreCal, bool isLum, QString const& ambientLevelSelected,
                                   QString const& whitePointSelected,
                                   QString const& whitePointSelectedForProjector) override;
    void onFlareChanged(bool on) override;
    virtual void onShownColorDepth(int bitsPerPixel);
    virtual void onShownResolution(int width, int height);

protected:
    // Cancel in a refusal box; the application is asked to quit.
    virtual void quitApplication();

private:
    void setupEdition();
    void loadStoredRecord();
    void checkPellanMonitor();
    void setAdvancedParameters(const DeviceProfileRecord* record);
    void setEasyParameters(const DeviceProfileRecord* record);
    void setupDefaults();
    void updateProfileFileName();
    // Shows a refusal and goes back one page; Cancel quits instead.
    void refuseDisplay(const QString& title, const QString& text);

    IWizardPageModel* parentModel;
    DisplayBranchData& branchData;
    IBrondoSettings* settings;
    IUtilities* utilities;
    IPellanDriver* pellanDriver;
    IDeviceProfileRecordManager& recordManager;
    DeviceProfileRecord storedRecord;
    bool firstShow = true;
    bool quitRequested = false;
    bool waitCursorSet = false;
};
