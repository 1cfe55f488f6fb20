/*
 * Declares the abstract view of the advanced display settings page: the wizard page view's show,
 * hide and header text calls, plus setters for the branch name and the device picture.
 */
#pragma once

#include "IWizardPageView.h"

#include <QString>

// The advanced display settings page's view.
class IDisplayCalibrationAdvancedSettingsPageView : public IWizardPageView
{
public:
    ~IDisplayCalibrationAdvancedSettingsPageView() override = default;
    void showPage(PageAction action) override = 0;
    void setDeviceName(const QString& name) override = 0;
    void setStepNumberText(const QString& text) override = 0;
    void hidePage() override = 0;
    virtual void setBranchName(const QString& name) = 0;
    virtual void setDevicePixmap(const QString& name) = 0;
};
