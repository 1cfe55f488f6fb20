#pragma once

#include "DeviceProfileStatus.h"
#include "DeviceType.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaType>
#include <QString>

class DeviceProfileRecord;
class IDeviceProfileStatusCalculator;
struct MonitorInfo;

// Texts of a device list. Evaluated when the program starts, before any translator is installed.
static const QString CMYK_PRINTER_STATUS_MESSAGE =
    QCoreApplication::translate("DeviceViewInfo", "Cannot profile CMYK printers");
static const QString INITIAL_DEVICE_STATUS_MESSAGE =
    QCoreApplication::translate("DeviceViewInfo", "Profile Me");

// One entry of a device list: what it is, its text, whether it can be chosen and its profile's age.
class DeviceViewInfo
{
public:
    DeviceViewInfo() = default;
    DeviceViewInfo(DeviceType deviceType, QString name, bool enabled, DeviceProfileStatus status,
                   QString statusText);

    static void registerMetaType();

    bool operator==(const DeviceViewInfo& other) const;
    bool operator!=(const DeviceViewInfo& other) const { return !(*this == other); }

    // Fills the entry from a display and its record; false when the record gives no status.
    bool setMonitorData(DeviceProfileRecord const& record, MonitorInfo const* monitor,
                        IDeviceProfileStatusCalculator* calculator, bool projectorsEnabled);

    DeviceType deviceType = DeviceType(-1);
    QString name;
    bool enabled = false;
    DeviceProfileStatus status = DeviceProfileStatus(0);
    QString statusText;
};

Q_DECLARE_METATYPE(DeviceViewInfo)
