#pragma once

#include "EditionUtilities.h"
#include "WizardLauncherFactory.h"

// The program's tree builder answering as another edition, with its build objects in reach.
class EditionLauncherFactory : public WizardLauncherFactory
{
public:
    EditionLauncherFactory(BaseWizardPageComponentAreas& areas, IBrondoDriver* driver, SolutionEnum edition)
        : WizardLauncherFactory(areas, driver), mUtilities(edition)
    {
    }

    using BaseWizardLauncherFactory::dialModel;
    using BaseWizardLauncherFactory::displayUtility;
    using BaseWizardLauncherFactory::quitHandler;
    using BaseWizardLauncherFactory::windowPosition;

protected:
    IUtilities* lookUpUtilities() override { return &mUtilities; }

private:
    EditionUtilities mUtilities;
};
