#pragma once

#include "BaseWizardBranchData.h"
#include "BrondoDriver.h"
#include "DeviceCalibrationPageModel.h"
#include "DeviceCalibrationPageView.h"
#include "IDeviceCalibrationPageModelImpl.h"
#include "IDeviceDialModel.h"
#include "VirtualLab.h"
#include "WizardTestDriver.h"

#include <QString>

#include <memory>

class WizardPageLauncher;

// A branch's use of the page, as the tests want it.
class TestStrategy : public IDeviceCalibrationPageModelImpl
{
public:
    TestStrategy(MeasurementDevice device, DeviceDialPosition exit) : mDevice(device), mExit(exit) {}
    bool shouldShowPage(PageAction) override { return show; }
    QString getBranchTitle() override { return QStringLiteral("Profile My Display"); }
    MeasurementDevice getMeasurementDevice() override { return mDevice; }
    DeviceDialPosition getCalibrationAllowedExitPositions() override { return mExit; }

    bool show = true;

private:
    MeasurementDevice mDevice;
    DeviceDialPosition mExit;
};

class TestDialModel : public IDeviceDialModel
{
public:
    QList<DeviceDialPosition> getCalibrationAllowedExitPositions() override
    {
        return {DIAL_POSITION_MEASURE};
    }
    DeviceDialPosition getAmbientAllowedExitPosition() override { return DIAL_POSITION_AMBIENT; }
};

// The page the way a user meets it: in a branch between two other pages, in the main window's regions,
// driven by the wizard driver, with the virtual lab as the instrument.
class CalibrationPageRig
{
public:
    // A lab without noise whose instruments calibrate at once; the driver for the device, or the one given.
    explicit CalibrationPageRig(MeasurementDevice device, BrondoDriver* driver = nullptr);
    ~CalibrationPageRig();

    // The lab's name of the device's instrument.
    static QString instrumentName(MeasurementDevice device);

    // Builds the branch: "Before", the calibration page over the strategy (which the page owns), "After";
    // and shows "Before".
    void start(IDeviceCalibrationPageModelImpl* strategy, IDeviceDialModel* dialModel = nullptr);

    VirtualLab& lab() { return *mLab; }
    BrondoDriver& driver() { return *mDriver; }
    WizardTestDriver& wizard() { return *mWizard; }
    // Releases the wizard and its tree, as a replaced tree goes.
    void releaseWizard() { mWizard.reset(); }
    BaseWizardBranchData& data() { return mData; }
    DeviceCalibrationPageView* view() const { return mView; }
    DeviceCalibrationPageModel* model() const { return mModel; }

    bool onCalibrationPage() const;
    // Waits until the driver has seen the lab's instrument as it is now.
    bool settleInstrument();
    // Calibrates the instrument at the calibration position without the page.
    bool calibrate();
    // Turns the dial and waits until the driver sees it.
    bool turnDial(int position);

    // The checklist mark a label shows: "check", "pending" (not yet done) or "" for neither.
    QString markOf(const QLabel* label) const;

private:
    MeasurementDevice mDevice;
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
    BaseWizardBranchData mData;
    TestDialModel mDialModel;
    // Released first: the pages hold the driver.
    std::unique_ptr<WizardTestDriver> mWizard;
    DeviceCalibrationPageView* mView = nullptr;
    DeviceCalibrationPageModel* mModel = nullptr;
    QImage mCheck;
    QImage mPending;
};
