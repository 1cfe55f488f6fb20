#pragma once

#include "IWizardPageView.h"

#include <QString>

// The view of the instrument-calibration page: status message, checklist, dial picture with the wanted
// position and an arrow, Calibrate button.
class IDeviceCalibrationPageView : public IWizardPageView
{
public:
    ~IDeviceCalibrationPageView() override = default;

    void showPage(PageAction pageAction) override = 0;
    void setDeviceName(const QString& deviceName) override = 0;
    void setStepNumberText(const QString& stepNumberText) override = 0;
    void hidePage() override = 0;
    virtual void setBranchName(const QString& branchName) = 0;
    virtual void setCalibrateButtonEnabled(bool enabled) = 0;
    virtual void setCalibrationMsg(const QString& message) = 0;
    virtual void setDeviceConnectedIcon(bool connected) = 0;
    virtual void setNextButtonEnabled(bool enabled) = 0;
    // The colorimeters: connected or not, nothing to calibrate or turn.
    // A connected instrument whose diffuser is in the way is shown connected, with Next off.
    virtual void setq9CalibrationSetting(const QString& calibrationMessage, bool isNextEnabled,
                                         bool isConnected) = 0;
    // The q9 Pro: connected and calibrated, no dial.
    virtual void setq9ProCalibrationSetting(const QString& calibrationMessage, bool isConnected,
                                            bool isCalibrated, bool isNextEnabled) = 0;
    virtual void setDeviceIconCalibrate() = 0;
    virtual void setDeviceIconReflective() = 0;
    virtual void setDeviceIconEmissive() = 0;
    virtual void setDeviceIconProjector() = 0;
    virtual void setDeviceIconAmbient() = 0;
    virtual void setTargetIconCalibrate() = 0;
    virtual void setTargetIconReflective() = 0;
    virtual void setTargetIconEmissive() = 0;
    virtual void setTargetIconProjector() = 0;
    virtual void setTargetIconAmbient() = 0;
    virtual void onDeviceDisabled() = 0;
};
