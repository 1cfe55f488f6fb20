#include "WizardControllerFactory.h"

#include "WizardController.h"
#include "WizardLauncherFactory.h"

WizardControllerFactory::WizardControllerFactory(QObject* parent) : QObject(parent) {}

WizardControllerFactory::~WizardControllerFactory()
{
    for (WizardController* controller : findChildren<WizardController*>(Qt::FindDirectChildrenOnly))
        delete controller;
}

IWizardController* WizardControllerFactory::buildWizardController(BaseWizardPageComponentAreas& areas,
                                                                  IBrondoDriver* driver)
{
    auto* launcherFactory = new WizardLauncherFactory(areas, driver);
    launcherFactory->setParent(this);
    auto* controller = new WizardController(*launcherFactory, this);
    return controller;
}
