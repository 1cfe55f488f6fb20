#pragma once

class BaseWizardPageComponentAreas;
class IBrondoDriver;
class IWizardController;

// Makes the controller that the launcher model runs its branches on.
class IWizardControllerFactory
{
public:
    virtual ~IWizardControllerFactory() = default;
    virtual IWizardController* buildWizardController(BaseWizardPageComponentAreas& areas,
                                                     IBrondoDriver* driver) = 0;
};
