#pragma once

#include "IWizardPageModel.h"

// The advanced display settings page's model: the two refinements of the display profile.
class IDisplayCalibrationAdvancedSettingsPageModel : public IWizardPageModel
{
public:
    ~IDisplayCalibrationAdvancedSettingsPageModel() override = default;
    bool shouldShowPage(PageAction action) override = 0;
    void onPageShown(PageAction action) override = 0;
    void onPreviousPageClicked() override = 0;
    void onNextPageClicked() override = 0;
    virtual void onFlareChanged(bool flareOn) = 0;
    virtual void onAmbientChanged(bool ambientOn) = 0;
};
