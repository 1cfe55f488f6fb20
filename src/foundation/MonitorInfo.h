#pragma once

#include <QString>

#include "MonitorType.h"

// One display attached to the computer, as the display enumeration found it.
struct MonitorInfo
{
    QString monitorName;
    // The name shown, also the key of the display's record.
    QString monitorDisplayName;
    QString monitorHardwareId;
    bool monitorDDCEnabled = true;
    MonitorType monitorType = MONITOR_TYPE_NONE;
    bool isMainScreen = false;
    bool isAppleDisplay = false;
    quint32 monitorDisplayId = 0;
    // The colorimeter correction matrix chosen for the display.
    QString monitorMatrixCalibration;
    QString monitorPellanValue;
};
