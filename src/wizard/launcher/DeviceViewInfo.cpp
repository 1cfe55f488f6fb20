/*
 * Fills and compares device-list entries, which can travel through queued signals once their meta
 * types are registered.
 */
#include "DeviceViewInfo.h"

#include "DeviceProfileRecord.h"
#include "IDeviceProfileStatusCalculator.h"
#include "MonitorInfo.h"
#include "Utilities.h"

DeviceViewInfo::DeviceViewInfo(DeviceType deviceType, QString name, bool enabled, DeviceProfileStatus status,
                               QString statusText)
    : deviceType(deviceType), name(std::move(name)), enabled(enabled), status(status),
      statusText(std::move(statusText))
{
    // Each construction registers the meta types again, so the type is usable in queued signals
    // without a separate call.
    registerMetaType();
}

void DeviceViewInfo::registerMetaType()
{
    qRegisterMetaType<DeviceViewInfo>("DeviceViewInfo");
    qRegisterMetaType<QList<DeviceViewInfo>>("QList<DeviceViewInfo>");
}

bool DeviceViewInfo::operator==(const DeviceViewInfo& other) const
{
    return deviceType == other.deviceType && name == other.name && enabled == other.enabled &&
           status == other.status && statusText == other.statusText;
}

// Name and enabled are set before any check, so an entry left by a false return still shows the
// display, e.g. the primary screen's name with PRIMARY_MONITOR_TAG appended. A projector record
// with projectors off gives a disabled entry, while a missing record keeps it enabled; both get
// the initial status text. A record whose monitor type is projector turns the entry into a
// projector, disabled when projectors are off. Status is set only when a calculator is given.
bool DeviceViewInfo::setMonitorData(DeviceProfileRecord const& record, MonitorInfo const* monitor,
                                    IDeviceProfileStatusCalculator* calculator, bool projectorsEnabled)
{
    if (!monitor)
        return false;
    name = monitor->monitorName;
    enabled = true;
    if (monitor->isMainScreen)
        name += PRIMARY_MONITOR_TAG;
    deviceType = DEVICE_TYPE_DISPLAY;
    if (record.deviceType == DEVICE_TYPE_PROJECTOR && !projectorsEnabled) {
        statusText = INITIAL_DEVICE_STATUS_MESSAGE;
        enabled = false;
        return false;
    }
    if (record.deviceType == DEVICE_TYPE_NOT_FOUND) {
        statusText = INITIAL_DEVICE_STATUS_MESSAGE;
        return false;
    }
    if (record.monitorType == MONITOR_TYPE_PROJECTOR) {
        if (!projectorsEnabled)
            enabled = false;
        deviceType = DEVICE_TYPE_PROJECTOR;
    }
    if (calculator)
        status = calculator->getDeviceProfileStatus(record.profileCreationDate);
    return true;
}
