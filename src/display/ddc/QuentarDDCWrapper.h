/*
 * Declares the concrete adapter that the controller creates when it is given no wrapper of its
 * own.
 */
#pragma once

#include "IQuentarDDCWrapper.h"
#include "QuentarDDC.h"

// Holds no state, so each call depends only on its arguments and the library.
class QuentarDDCWrapper : public IQuentarDDCWrapper
{
public:
    bool quentarDDCInit(CalTargetDisplayBrondo* target, BrondoDDCCalibratorThread* calibrator) override;
    int quentarDoPrecalibration(int x, int y, float luminance, float whiteX, float whiteY) override;
    int quentarDiscoverMonitor(int x, int y, float whiteX, float whiteY) override;
    int quentarDDCCheckMonitor(int x, int y) override;
    int quentarDDCIsMonitorSupported(int x, int y) override;
    int quentarDDCGetMonitorName(int x, int y, char* name) override;
    bool quentarDDCGetMonitorDirectDeviceID(int x, int y, unsigned long* id) override;
    int quentarDDCRestoreMonitor(int x, int y) override;

    // Library status 1..11 to program code; anything else is 0 (a failure).
    int getResult(const QuentarDDC_Status_e& status) const;
};
