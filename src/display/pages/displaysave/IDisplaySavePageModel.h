#pragma once

#include "IWizardPageModel.h"

#include <QString>

// The model of the display save page, as its presenter calls it.
class IDisplaySavePageModel : public IWizardPageModel
{
public:
    ~IDisplaySavePageModel() override = default;

    virtual void onVisualCheck(int state) = 0;
    virtual void onSetReminder(int index) = 0;
    virtual QString getDefaultProfileName() = 0;
    virtual void onCreateProfile(QString path) = 0;
    virtual void handleQuitApplication() = 0;
    virtual void onPageHiding() = 0;
    virtual void onCalibrateButtonClicked() = 0;
};
