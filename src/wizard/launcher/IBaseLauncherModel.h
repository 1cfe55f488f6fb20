#pragma once

#include "BaseWizardPageComponentAreas.h"

// What the launcher presenter asks of the launcher model: start the wizard on the window's areas.
class IBaseLauncherModel
{
public:
    virtual ~IBaseLauncherModel() = default;
    virtual bool startWizardBranch(BaseWizardPageComponentAreas areas) = 0;
};
