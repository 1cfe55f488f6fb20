/*
 * The calls the enable-ambient page model makes on its view: device name, step text, hiding,
 * Previous/Next enablement and showing a monitoring mode.
 */
#pragma once

#include "AmbientMonitoringMode.h"
#include "IWizardPageViewBase.h"

#include <QString>

class IDisplayEnableAmbientMonitoringPageView : public IWizardPageViewBase
{
public:
    virtual void setDeviceName(QString name) = 0;
    virtual void setStepNumberText(QString text) = 0;
    virtual void hidePage() = 0;
    virtual void onSetWizardButtonState(bool isPreviousButtonEnabled, bool isNextButtonEnabled) = 0;
    virtual void onSetAmbient(AmbientMonitoringMode mode) = 0;
};
