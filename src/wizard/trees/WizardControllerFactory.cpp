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
    if (!mLauncherFactory) {
        mLauncherFactory = new WizardLauncherFactory(areas, driver);
        mLauncherFactory->setParent(this);
    } else {
        mLauncherFactory->setAreas(areas);
    }
    return new WizardController(*mLauncherFactory, this);
}
