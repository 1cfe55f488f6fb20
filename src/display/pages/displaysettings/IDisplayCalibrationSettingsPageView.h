/*
 * Declares the interface for the settings page view. Its methods take the model's data, passed
 * through the presenter: the white point list, default preset, luminance and white points, display
 * kind and option visibility. setCalibrationSettings makes the view send its current choices back.
 * The displayed implementation does so through one of two signals.
 */
#pragma once

#include "AmbientMode.h"
#include "IWizardPageView.h"
#include "MonitorType.h"

#include <QList>
#include <QString>

// The view of the display settings page.
class IDisplayCalibrationSettingsPageView : public IWizardPageView
{
public:
    ~IDisplayCalibrationSettingsPageView() override = default;
    void showPage(PageAction pageAction) override = 0;
    void setDeviceName(const QString& name) override = 0;
    void setStepNumberText(const QString& text) override = 0;
    void hidePage() override = 0;
    // Items to add to the white point list.
    virtual void setWhitePointItems(QList<QString> items) = 0;
    // The key of the preset to select, matched against the preset keys held by the list.
    virtual void onSetDefaultDisplayPreset(QString key) = 0;
    virtual void onSetDefaultAdvCalibration(bool advanced) = 0;
    virtual void onSetDefaultOptLuminance(AmbientMode mode) = 0;
    // targetLum counts only when isNative is false.
    virtual void onSetDefaultManualLuminance(bool setManualLum, double targetLum, bool isNative) = 0;
    virtual void setDefaultWhitepoint(QString const& text) = 0;
    virtual void setDefaultWhitepointForProjector(QString const& text) = 0;
    virtual void setBranchName(QString name) = 0;
    virtual void setDevicePixmap(QString imageName) = 0;
    virtual void setMonitorTypeSelection(MonitorType type) = 0;
    // Sends the current choices out; the displayed implementation does this when the page is left.
    virtual void setCalibrationSettings() = 0;
    virtual void onEnableLuminanceAndExpertOptions(bool status) = 0;
    virtual void onSetProjectorEnable(bool on) = 0;
    virtual void onSetPellanMonitorEnable(bool on) = 0;
    virtual void onPellanMonitorName(QString name) = 0;
};
