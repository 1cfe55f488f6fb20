/*
 * Decides whether the pre-adjustment pages take part, checks whether the instrument can measure,
 * and names the indicator window's monitor picture. preAdjustmentAllowed only reads;
 * instrumentReady also writes deviceReady into the branch data and may switch the instrument's
 * mode.
 */
#include "PreCalPageRules.h"

#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IBrondoSettings.h"

namespace PreCalPageRules {

bool preAdjustmentAllowed(IBrondoSettings* settings, const DisplayBranchData& data)
{
    // A null settings pointer skips this check rather than failing it.
    if (settings && settings->isNoDeviceIgnored())
        return false;
    const MonitorInfo* monitor = data.getActiveMonitorInfo();
    // Without an active monitor record the answer is false, before any of the later checks that
    // read it.
    if (!monitor)
        return false;
    if (data.monitorType == MONITOR_TYPE_LCD_PELLAN || data.monitorType == MONITOR_TYPE_LAPTOP_PELLAN ||
        data.monitorType == MONITOR_TYPE_PROJECTOR)
        return false;
    if (data.measurementStopped)
        return false;
    if (data.ddcCalibrated && monitor->monitorDDCEnabled)
        return false;
    if (data.isNativeLuminance() || !data.doPreCal())
        return false;
    return !data.profileActivationFailed;
}

bool instrumentReady(IBrondoDriver* driver, DisplayBranchData& data)
{
    // deviceSupported starts at -1 in the base branch data; the cast takes the number as it
    // stands, with no range check.
    const MeasurementDevice device = MeasurementDevice(data.deviceSupported);
    // The checks run left to right and stop at the first failure; a calibration status of 0 counts
    // as not ready.
    if (driver && driver->isDeviceConnected(device) && driver->getCalibrationStatus(device) != 0 &&
        driver->isDeviceInReflAndEmissiveMode(device)) {
        data.deviceReady = true;
        // The mode is switched only when the device is not already set for emissive patches.
        if (!driver->isDeviceReadyToMeasureEmissivePatch(device))
            driver->setDeviceToMeasureEmissivePatch(device);
        return true;
    }
    data.deviceReady = false;
    return false;
}

QString monitorPictureName(MonitorType type, bool withLaptopModule)
{
    switch (type) {
    case MONITOR_TYPE_CRT:
        return QStringLiteral("CRT_Monitor");
    case MONITOR_TYPE_LCD:
    case MONITOR_TYPE_LCD_PELLAN:
        return QStringLiteral("LCD_Monitor");
    case MONITOR_TYPE_LAPTOP:
    case MONITOR_TYPE_LAPTOP_PELLAN:
        return QStringLiteral("Laptop");
    case MONITOR_TYPE_LCD_KELM2:
        // Only this type depends on the flag; without it the picture stays empty, as in the
        // default case.
        return withLaptopModule ? QStringLiteral("Laptop") : QString();
    default:
        return QString();
    }
}

} // namespace PreCalPageRules
