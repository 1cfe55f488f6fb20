/*
 * Sets up a noiseless virtual lab with its spectrophotometer behind the driver, and moves them
 * into states for the instrument pages. makeSpectrophotometerRig connects the driver; calibrate
 * and turnDial then set the lab's dial and block in waitUntil until the driver reports the
 * matching state. waitUntil keeps the Qt event loop running while it polls, so the driver's events
 * are still delivered.
 */
#include "GalleryLab.h"

#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DeviceDialPosition.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

// Checks the condition before the deadline, so a condition that already holds returns true at
// once. The callers here ignore a false result, and the page then shows whatever state was
// reached.
bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Events are processed for up to 10 ms per pass, and the 5 ms sleep keeps the loop from
        // spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

std::unique_ptr<VirtualLab> makeLab()
{
    LabDescription description = LabDescription::defaults();
    // A 1 ms calibration and zero noise let the states be reached quickly and come out the same on
    // every run.
    description.calibrationMs = 1;
    description.noise = 0.0;
    return std::make_unique<VirtualLab>(description);
}

InstrumentRig* makeSpectrophotometerRig()
{
    auto* rig = new InstrumentRig;
    rig->lab = makeLab();
    rig->driver = std::make_unique<BrondoDriver>(
        new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    rig->driver->initializeDriver(DEVICE_TANDREL);
    waitUntil([rig] { return rig->driver->isDeviceConnected(DEVICE_TANDREL); });
    return rig;
}

void calibrate(InstrumentRig& rig)
{
    rig.lab->setDial(DIAL_POSITION_CALIBRATION);
    rig.driver->startDeviceCalibration(DEVICE_TANDREL);
    waitUntil([&rig] { return rig.driver->getCalibrationStatus(DEVICE_TANDREL) == 1; });
}

void turnDial(InstrumentRig& rig, int position)
{
    rig.lab->setDial(position);
    waitUntil([&rig, position] {
        // For the calibration position, being ready to calibrate or having left measure mode is
        // enough; any other position waits until the driver reports that mode.
        return position == DIAL_POSITION_CALIBRATION
                   ? rig.driver->isDeviceReadyToCalibrate(DEVICE_TANDREL) ||
                         !rig.driver->isDeviceInOneOfAllowedModes(DEVICE_TANDREL, DIAL_POSITION_MEASURE)
                   : rig.driver->isDeviceInOneOfAllowedModes(DEVICE_TANDREL, DeviceDialPosition(position));
    });
}
