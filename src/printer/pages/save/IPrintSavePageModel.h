#pragma once

#include "IWizardPageModel.h"

#include <QString>

// The model of the printer save page, as its presenter calls it.
class IPrintSavePageModel : public IWizardPageModel
{
public:
    ~IPrintSavePageModel() override = default;

    virtual void onPageHiding() = 0;
    virtual void onCreateProfile() = 0;
    virtual void onSetProfileName(QString profileName, bool configureDTP) = 0;
    virtual void onConfigureDTP(bool configureDTP) = 0;
};
