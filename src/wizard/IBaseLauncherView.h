#pragma once

#include "BaseWizardPageComponentAreas.h"

// What the launcher presenter and model ask of the main window.
class IBaseLauncherView
{
public:
    virtual ~IBaseLauncherView() = default;
    virtual BaseWizardPageComponentAreas getBaseWizardPageComponentAreas() = 0;
    virtual void hidePage() = 0;
    virtual void onShowReloadPage() = 0;
};
