#pragma once

#include "IWizardControllerFactory.h"

#include <QObject>

// Pairs each controller with a tree builder of its own. Start-up makes one and keeps it until shut-down; it
// is the Qt parent of every controller and tree builder it makes.
class WizardControllerFactory : public QObject, public IWizardControllerFactory
{
    Q_OBJECT

public:
    explicit WizardControllerFactory(QObject* parent = nullptr);
    // Releases the controllers (and with them their trees) before the tree builders whose services the
    // trees' pages use.
    ~WizardControllerFactory() override;

    // A new tree builder over the regions and the driver, and a new controller over it. The tree builder
    // outlives the controller: it is released with this factory.
    IWizardController* buildWizardController(BaseWizardPageComponentAreas& areas,
                                             IBrondoDriver* driver) override;
};
