#pragma once

class CalTargetDisplayBrondo;
class BrondoDDCCalibratorThread;

// The program's adapter over the monitor-control library: one call per library function, with the
// library's status translated into the program's codes (1 success; 7 instrument off the screen; after
// pre-calibration 8, 9 and 10 also mean adjusted; 0 for any value the library does not define).
class IQuentarDDCWrapper
{
public:
    virtual ~IQuentarDDCWrapper() = default;

    virtual bool quentarDDCInit(CalTargetDisplayBrondo* target, BrondoDDCCalibratorThread* calibrator) = 0;
    virtual int quentarDoPrecalibration(int x, int y, float luminance, float whiteX, float whiteY) = 0;
    virtual int quentarDiscoverMonitor(int x, int y, float whiteX, float whiteY) = 0;
    virtual int quentarDDCCheckMonitor(int x, int y) = 0;
    virtual int quentarDDCIsMonitorSupported(int x, int y) = 0;
    virtual int quentarDDCGetMonitorName(int x, int y, char* name) = 0;
    virtual bool quentarDDCGetMonitorDirectDeviceID(int x, int y, unsigned long* id) = 0;
    // Gives the monitor back the controls it had before its last pre-calibration.
    virtual int quentarDDCRestoreMonitor(int x, int y) = 0;
};
