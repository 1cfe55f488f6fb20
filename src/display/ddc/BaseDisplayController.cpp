/*
 * Holds what the automatic controllers share: the branch data, the driver, the failure text, and a
 * watch on the driver's device state that warns when the instrument is lost.
 */
#include "BaseDisplayController.h"

#include "DisplayBranchData.h"
#include "IBrondoDriver.h"

BaseDisplayController::BaseDisplayController(DisplayBranchData& branchData, IBrondoDriver* driver)
    : QObject(nullptr), mBranchData(branchData), mDriver(driver)
{
    registerListeners();
}

void BaseDisplayController::registerListeners()
{
    // UniqueConnection lets the constructor and later calls register without doubling the slot; a
    // driver that is not a QObject is not watched.
    if (auto* driver = dynamic_cast<QObject*>(mDriver))
        connect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()), Qt::UniqueConnection);
}

void BaseDisplayController::unregisterListeners()
{
    if (auto* driver = dynamic_cast<QObject*>(mDriver))
        disconnect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
}

void BaseDisplayController::onDeviceState()
{
    if (!mDriver)
        return;
    const MeasurementDevice device = MeasurementDevice(mBranchData.deviceSupported);
    if (!mDriver->isDeviceConnected(device) || mDriver->getCalibrationStatus(device) == 0)
        emit sgDeviceOffScreen();
}
