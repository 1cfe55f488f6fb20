/*
 * Declares the interface for the settings page's model. It adds to the wizard page calls for the
 * display kind, white points, luminance and flare. The presenter calls onPageShown,
 * onMonitorTypeSelected and both forms of onCalibrationSettings. The last two carry what the view
 * gathers when the page is left.
 */
#pragma once

#include "AmbientMode.h"
#include "IWizardPageModel.h"
#include "MonitorType.h"

#include <QString>

// The model of the display settings page ("Verify Display Type"): display kind and calibration target.
class IDisplayCalibrationSettingsPageModel : public IWizardPageModel
{
public:
    ~IDisplayCalibrationSettingsPageModel() override = default;
    bool shouldShowPage(PageAction pageAction) override = 0;
    void onPageShown(PageAction pageAction) override = 0;
    void onPreviousPageClicked() override = 0;
    void onNextPageClicked() override = 0;
    // The display kind the page should show as chosen.
    virtual MonitorType getDeviceTypeSelected() = 0;
    virtual void onWhitePointIndexChanged(QString const& text) = 0;
    virtual void onWhitePointIndexChangedForProjector(QString const& text) = 0;
    virtual void onLuminanceStateChanged(AmbientMode mode) = 0;
    // The luminance arrives as the list item's text, not as a number.
    virtual void setManualLuminance(bool state, QString targetLuminance) = 0;
    virtual void onMonitorTypeSelected(MonitorType type) = 0;
    // The argument-free form, used when the advanced choices are not sent.
    virtual void onCalibrationSettings() = 0;
    // Argument order follows the view's signal: fixed-level state, ambient-light state, then the
    // luminance, white point and projector white point texts.
    virtual void onCalibrationSettingsData(bool isPreCal, bool isLum, QString const& ambientLevelSelected,
                                           QString const& whitePointSelected,
                                           QString const& whitePointSelectedForProjector) = 0;
    virtual void onFlareChanged(bool on) = 0;
};
