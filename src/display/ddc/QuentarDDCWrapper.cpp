/*
 * Forwards each call to the monitor-control library with the same arguments and, except for the
 * name and device-id calls, passes its status through getResult. The name and device-id calls
 * return the library's value unchanged.
 */
#include "QuentarDDCWrapper.h"

#include "BrondoDDCCalibratorThread.h"
#include "CalTargetDisplayBrondo.h"

// Example: library status 2 stays 2, 4 becomes 11, 8 becomes 7, and 12 or any negative value
// becomes 0.
int QuentarDDCWrapper::getResult(const QuentarDDC_Status_e& status) const
{
    const int value = static_cast<int>(status);
    if (value >= 1 && value <= 3)
        return value;
    if (value == 4)
        return 11;
    if (value >= 5 && value <= 11)
        return value - 1;
    return 0;
}

bool QuentarDDCWrapper::quentarDDCInit(CalTargetDisplayBrondo* target, BrondoDDCCalibratorThread* calibrator)
{
    // Null arguments pass through as null, which is how controllers take their callbacks back from
    // the library.
    return QuentarDDCInit(target ? static_cast<CCalTargetDisplayBase*>(target) : nullptr,
                          calibrator ? static_cast<CGenericCalibrator*>(calibrator) : nullptr);
}

int QuentarDDCWrapper::quentarDoPrecalibration(int x, int y, float luminance, float whiteX, float whiteY)
{
    return getResult(QuentarDoPrecalibration(x, y, luminance, whiteX, whiteY));
}

int QuentarDDCWrapper::quentarDiscoverMonitor(int x, int y, float whiteX, float whiteY)
{
    return getResult(QuentarDiscoverMonitor(x, y, whiteX, whiteY));
}

int QuentarDDCWrapper::quentarDDCCheckMonitor(int x, int y)
{
    return getResult(QuentarDDCCheckMonitor(x, y));
}

int QuentarDDCWrapper::quentarDDCIsMonitorSupported(int x, int y)
{
    return getResult(QuentarDDCIsMonitorSupported(x, y));
}

int QuentarDDCWrapper::quentarDDCGetMonitorName(int x, int y, char* name)
{
    return QuentarDDCGetMonitorName(x, y, name);
}

bool QuentarDDCWrapper::quentarDDCGetMonitorDirectDeviceID(int x, int y, unsigned long* id)
{
    return QuentarDDCGetMonitorDirectDeviceID(x, y, id);
}

int QuentarDDCWrapper::quentarDDCRestoreMonitor(int x, int y)
{
    return getResult(QuentarDDCRestoreMonitor(x, y));
}
