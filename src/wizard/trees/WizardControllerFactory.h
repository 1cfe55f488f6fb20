#pragma once

#include "IWizardControllerFactory.h"

#include <QObject>
#include <QPointer>

#include <memory>

class IDisplayControlBackend;
class WizardLauncherFactory;

// Pairs each controller with the run's tree builder. Start-up makes one and keeps it until shut-down; it is
// the Qt parent of every controller and of the tree builder it makes.
class WizardControllerFactory : public QObject, public IWizardControllerFactory
{
    Q_OBJECT

public:
    explicit WizardControllerFactory(QObject* parent = nullptr);
    // Releases the controllers (and with them their trees) before the tree builder whose services the
    // trees' pages use.
    ~WizardControllerFactory() override;

    // A new controller over the run's tree builder, made on the first call. Later calls reuse it on the
    // given regions: one builder per run, so one record store, one set of workers and one quit handler.
    IWizardController* buildWizardController(BaseWizardPageComponentAreas& areas,
                                             IBrondoDriver* driver) override;

    // Where automatic display control finds backlights (the machine's own unless set); set before the
    // first controller is built.
    void setDisplayControl(std::shared_ptr<IDisplayControlBackend> displayControl);

private:
    QPointer<WizardLauncherFactory> mLauncherFactory;
    std::shared_ptr<IDisplayControlBackend> mDisplayControl;
};
