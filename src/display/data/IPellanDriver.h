#pragma once

#include "MonitorInfo.h"

#include <QList>
#include <QString>

// The driver of the OEM display of another edition. This edition has none: pages are handed a null
// pointer and call it only when one is present.
class IPellanDriver
{
public:
    virtual ~IPellanDriver() = default;

    // An OEM monitor is attached.
    virtual bool hasPellanMonitor() = 0;
    // The OEM monitor name or serial text found at that desktop point.
    virtual QString getMonitorNameAt(int x, int y) = 0;
    virtual bool isPellanMonitorAt(int x, int y) = 0;
    virtual bool isPellanMonitor(const QString& displayName) = 0;
    virtual bool isPellanLaptop(const QString& displayName) = 0;
    // The monitor's own calibration state was read.
    virtual bool readCalibrationState(const QString& serial) = 0;
    virtual void setMonitorList(QList<MonitorInfo*> monitors) = 0;
    // The driver reached the monitor with that OEM serial text.
    virtual bool connectToMonitor(const QString& serial) = 0;
    virtual QString getPellanMonitorName() = 0;
    // Whether the driver drives the display being calibrated.
    virtual bool isDisplayDriven() = 0;
};
