/*
 * Hands out wizard controllers that all run over one WizardLauncherFactory, made on the first
 * build and parented to this object. The display-control backend starts as a SystemDisplayControl
 * held here by shared_ptr and reaches the launcher factory as a raw pointer. Controllers are this
 * object's children, so the destructor can find them.
 */
#include "WizardControllerFactory.h"

#include "SystemDisplayControl.h"
#include "WizardController.h"
#include "WizardLauncherFactory.h"

WizardControllerFactory::WizardControllerFactory(QObject* parent)
    : QObject(parent), mDisplayControl(std::make_shared<SystemDisplayControl>())
{
}

void WizardControllerFactory::setDisplayControl(std::shared_ptr<IDisplayControlBackend> displayControl)
{
    mDisplayControl = std::move(displayControl);
    // A launcher factory that already exists gets the new backend at once; one made later picks it
    // up in buildWizardController.
    if (mLauncherFactory)
        mLauncherFactory->setDisplayControl(mDisplayControl.get());
}

WizardControllerFactory::~WizardControllerFactory()
{
    // Only direct WizardController children are matched, so the launcher factory (also a child) is
    // skipped here and is left for QObject's own child deletion, which runs after this body.
    for (WizardController* controller : findChildren<WizardController*>(Qt::FindDirectChildrenOnly))
        delete controller;
}

IWizardController* WizardControllerFactory::buildWizardController(BaseWizardPageComponentAreas& areas,
                                                                  IBrondoDriver* driver)
{
    // The QPointer reads null both before the first build and after the launcher factory is
    // destroyed, and either case makes a fresh one.
    if (!mLauncherFactory) {
        mLauncherFactory = new WizardLauncherFactory(areas, driver);
        mLauncherFactory->setParent(this);
        mLauncherFactory->setDisplayControl(mDisplayControl.get());
    } else {
        // A reused launcher factory keeps the driver from its first build; only the page regions
        // change.
        mLauncherFactory->setAreas(areas);
    }
    return new WizardController(*mLauncherFactory, this);
}
