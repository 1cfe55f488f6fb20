#pragma once

#include "IDisplayCalibrationSettingsPageView.h"
#include "WizardViewWidget.h"
#include "ui_DisplayCalibrationSettingsPageView.h"

class DisplayCalibrationSettingsPageModel;

// The screen of the display settings page: the display kinds as pictures with radio buttons, the list
// of calibration targets and, for the Advanced target, the white point and white luminance choices (or
// the projector's white point). The choices reach the model whenever the page is left.
class DisplayCalibrationSettingsPageView : public WizardViewWidget, public IDisplayCalibrationSettingsPageView
{
    Q_OBJECT

public:
    DisplayCalibrationSettingsPageView(BaseWizardPageComponentAreas& areas,
                                       DisplayCalibrationSettingsPageModel* model);
    ~DisplayCalibrationSettingsPageView() override;

    static constexpr int LCD_LEVEL_INDEX = 4;
    static constexpr int LAPTOP_LEVEL_INDEX = 2;

    void showPage(PageAction pageAction) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void setWhitePointItems(QList<QString> items) override;
    void onSetDefaultDisplayPreset(QString key) override;
    void onSetDefaultAdvCalibration(bool advanced) override;
    void onSetDefaultOptLuminance(AmbientMode mode) override;
    void onSetDefaultManualLuminance(bool setManualLum, double targetLum, bool isNative) override;
    void setDefaultWhitepoint(QString const& text) override;
    void setDefaultWhitepointForProjector(QString const& text) override;
    void setBranchName(QString name) override;
    void setDevicePixmap(QString imageName) override;
    void setMonitorTypeSelection(MonitorType type) override;
    void setCalibrationSettings() override;
    void onEnableLuminanceAndExpertOptions(bool status) override;
    void onSetProjectorEnable(bool on) override;
    void onSetPellanMonitorEnable(bool on) override;
    void onPellanMonitorName(QString name) override;

    void pageShowSetup() override;
    void pageHideTeardown() override;

    const Ui_DisplayCalibrationSettingsPage& form() const { return ui; }

public slots:
    // The page's tree was replaced: hiding it from now on hands nothing to the model.
    void onTreeReleased() { treeReleased = true; }

protected:
    void changeEvent(QEvent* event) override;

signals:
    void sgPageShown(PageAction pageAction);
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgMonitorTypeSelected(MonitorType monitorTypeSelected);
    void sgCalibrationSettings();
    void sgCalibrationSettingsData(bool isPreCal, bool isLum, QString ambientLevelSelected,
                                   QString whitePointSelected, QString whitePointSelectedForProjector);
    void sgShownColorDepth(int bpp);
    void sgShownResolution(int width, int height);

private slots:
    void on__cbxDisplaySetting_currentIndexChanged(int index);
    void on__cbxLuminance_currentIndexChanged(int index);
    void populateDisplayPresetsComboBox();
    void on_rbLcd_clicked();
    void on_rbLaptop_clicked();
    void on_rbProjector_clicked();
    void on_rdPellan_clicked();

private:
    void initPage();
    void showWrappedTexts();
    void alignOptionRows();
    // Either luminance radio button toggled: the level list is enabled while a fixed level is chosen.
    void onLuminanceChoiceToggled(bool checked);
    void fillAmbientLevels(QComboBox* list);
    void enableAdvancedProperties(bool on);
    void setAdvancedMode(bool advanced);
    void showProjectorSettings(bool projector);
    void reportManualLuminance();
    // The resolution (in device pixels) and the colour depth of the screen of the display being
    // calibrated, for the model's display checks.
    void reportCalibratedScreen();

    Ui_DisplayCalibrationSettingsPage ui;
    DisplayCalibrationSettingsPageModel* mModel;
    bool levelsReady = false;
    bool treeReleased = false;
};
