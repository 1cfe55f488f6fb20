/*
 * Adds three calls to the wizard page model for the enable-ambient page, one taking the chosen
 * monitoring mode.
 */
#pragma once

#include "AmbientMonitoringMode.h"
#include "IWizardPageModel.h"

class IDisplayEnableAmbientMonitoringPageModel : public IWizardPageModel
{
public:
    virtual void onVisualCheck(int) = 0;
    virtual void handleQuitApplication() = 0;
    virtual void onSetAmbientMonitoringMode(AmbientMonitoringMode mode) = 0;
};
