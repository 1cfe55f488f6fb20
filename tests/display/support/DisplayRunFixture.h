#pragma once

#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceDialPosition.h"
#include "DisplayBranchData.h"
#include "PrinterBranchData.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardTestDriver.h"

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QtTest>

#include <memory>

// A whole run as the launcher starts it: the main window's wizard over the virtual lab, the program's
// driver, both branches and the controller that builds their trees. Test classes derive from it.
class DisplayRunFixture : public QObject
{
protected:
    // The lab with the default displays, an instrument that calibrates at once and measures without noise.
    void makeQuickLab()
    {
        LabDescription description = LabDescription::defaults();
        description.calibrationMs = 1;
        description.noise = 0.0;
        mLab = std::make_unique<VirtualLab>(description);
    }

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

    // Starts both branches as the launcher does, with the instrument found; the photo menu comes on screen.
    void startBranches()
    {
        mPrinter->deviceSupported = Utilities::getInstance()->getDeviceSupported();
        mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
        mController->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
        WizardTestDriver::settle();
    }

    // Calibrates the instrument on the calibration page on screen, the way the user does: dial to the
    // calibration position, Calibrate, dial back; false when that page is not on screen or never gets ready.
    bool calibrateOnThePage()
    {
        auto* view = qobject_cast<DeviceCalibrationPageView*>(mWizard->pageOnScreen());
        if (!view)
            return false;
        const Ui_DeviceCalibrationPage& form = view->form();
        mLab->setDial(DIAL_POSITION_CALIBRATION);
        if (!QTest::qWaitFor(
                [&form] { return form.btnCalibrate->isVisible() && form.btnCalibrate->isEnabled(); }, 10000))
            return false;
        QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return mLab->calibrationStatus() == 1; }, 10000))
            return false;
        mLab->setDial(DIAL_POSITION_MEASURE);
        return QTest::qWaitFor(
            [&form] {
                return form.lblInstructions->text() ==
                       QLatin1String("Device is calibrated and ready to measure. Click Next to proceed.");
            },
            10000);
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
