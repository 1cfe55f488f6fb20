#pragma once

#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "PrinterBranchData.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardTestDriver.h"

#include <QObject>
#include <QtTest>

#include <memory>

// A whole run as the launcher starts it: the main window's wizard over the virtual lab, the program's
// driver, both branches and the controller that builds their trees. Test classes derive from it.
class DisplayRunFixture : public QObject
{
protected:
    // Builds everything after the lab (set `mLab` first); false when the controller was not built.
    bool buildController()
    {
        mDriver = std::make_unique<BrondoDriver>(
            new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
        mDriver->initializeDriver(DEVICE_TANDREL);
        mWizard = std::make_unique<WizardTestDriver>();
        mDisplay =
            std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
        mPrinter = std::make_unique<PrinterBranchData>();
        mControllers = std::make_unique<WizardControllerFactory>();
        mController = dynamic_cast<WizardController*>(
            mControllers->buildWizardController(mWizard->areas(), mDriver.get()));
        return mController != nullptr;
    }

    // Controller first, then the pages' event loop work, then the rest in reverse order of building.
    void tearDownRun()
    {
        mControllers.reset();
        mController = nullptr;
        WizardTestDriver::settle();
        mWizard.reset();
        mPrinter.reset();
        mDisplay.reset();
        mDriver.reset();
        mLab.reset();
    }

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
    std::unique_ptr<WizardTestDriver> mWizard;
    std::unique_ptr<DisplayBranchData> mDisplay;
    std::unique_ptr<PrinterBranchData> mPrinter;
    std::unique_ptr<WizardControllerFactory> mControllers;
    WizardController* mController = nullptr;
};
