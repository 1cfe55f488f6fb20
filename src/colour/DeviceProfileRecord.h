#pragma once

#include "AmbientLightReminderPeriod.h"
#include "AmbientMode.h"
#include "AmbientMonitoringMode.h"
#include "DeviceType.h"
#include "MonitorType.h"
#include "PresetKeyName.h"
#include "WhitePoint.h"

#include <QDateTime>
#include <QString>

// What the settings store remembers of the last profile made for a display or a printer and paper,
// with the calibration settings of a display. A default-made record is the one returned when nothing
// is stored (deviceType DEVICE_TYPE_NOT_FOUND).
class DeviceProfileRecord
{
public:
    DeviceProfileRecord() = default;
    // The matrix name comes before the three trailing flags and modes here, after them in the fields.
    DeviceProfileRecord(DeviceType deviceType, QString deviceName, QString paperName, QString profileFileName,
                        QDateTime profileCreationDate, bool profileOptimized, MonitorType monitorType,
                        qint32 reminderDays, bool enableDDC, bool advancedCalibration,
                        AmbientMode ambientMode, bool preCal, WhitePoint whitePoint, double targetLuminance,
                        double ambientLux, bool nativeLuminance, QString calibrationMatrix,
                        bool flareCorrection, bool printSimulation,
                        AmbientMonitoringMode ambientMonitoringMode,
                        AmbientLightReminderPeriod ambientMonitoringPeriod, QString presetKeyName);

    // Every field; the luminances compare as numbers (NaN equals nothing).
    bool operator==(const DeviceProfileRecord& other) const;
    bool operator!=(const DeviceProfileRecord& other) const { return !(*this == other); }

    DeviceType deviceType = DEVICE_TYPE_NOT_FOUND;
    QString deviceName;
    QString paperName;
    QString profileFileName;
    QDateTime profileCreationDate;
    bool profileOptimized = false;
    MonitorType monitorType = MONITOR_TYPE_NONE;
    // Days until the next profile is due; negative: no reminder.
    qint32 reminderDays = 7;
    bool enableDDC = false;
    bool advancedCalibration = false;
    AmbientMode ambientMode = AMBIENT_MODE_FROM_AMBIENT_LIGHT;
    bool preCal = false;
    WhitePoint whitePoint = WHITE_POINT_D65;
    // cd/m^2; -1.0 for the native luminance.
    double targetLuminance = 120.0;
    double ambientLux = 0.0;
    bool nativeLuminance = false;
    bool flareCorrection = false;
    bool printSimulation = true;
    AmbientMonitoringMode ambientMonitoringMode = AMBIENT_MONITORING_OFF;
    AmbientLightReminderPeriod ambientMonitoringPeriod = AMBIENT_PERIOD_5_MINUTES;
    QString calibrationMatrix;
    QString presetKeyName = QString::fromLatin1(PRESET_KEYNAME_DEFAULT);
};
