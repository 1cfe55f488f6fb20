#pragma once

#include "IDisplayRecordSource.h"
#include "MonitorInfo.h"
#include "PrinterBranchData.h"

// Branch data stand-ins: plain fields behind the record sources.
class DisplayRecordData : public IDisplayRecordSource
{
public:
    QString deviceName() const override { return device; }
    QString profileFileName() const override { return fileName; }
    QDateTime profileCreationDate() const override { return created; }
    int reminderDays() const override { return reminder; }
    MonitorType monitorType() const override { return type; }
    QList<MonitorInfo*> monitors() const override { return monitorList; }
    double ambientLux() const override { return lux; }
    bool advancedCalibration() const override { return advanced; }
    QString displayPresetName() const override { return presetName; }
    QString displayPresetShortName() const override { return presetShortName; }
    AmbientMode ambientLuminanceMode() const override { return ambientMode; }
    bool doPreCal() const override { return preCal; }
    WhitePoint whitePoint() const override { return white; }
    bool doFlareCorrection() const override { return flare; }
    bool printSimulation() const override { return simulation; }
    bool isNativeLuminance() const override { return native; }
    double targetLuminance() const override { return luminance; }

    QString device = QStringLiteral("Lab LCD");
    QString fileName = QStringLiteral("Lab LCD_Easy_D65_201003151405.icc");
    QDateTime created = QDateTime(QDate(2010, 3, 15), QTime(14, 5, 9));
    int reminder = 7;
    MonitorType type = MONITOR_TYPE_LCD;
    QList<MonitorInfo*> monitorList;
    double lux = 0.0;
    bool advanced = false;
    QString presetName = QStringLiteral("DEFAULT");
    QString presetShortName = QStringLiteral("Easy");
    AmbientMode ambientMode = AMBIENT_MODE_FROM_AMBIENT_LIGHT;
    bool preCal = false;
    WhitePoint white = WHITE_POINT_D65;
    bool flare = false;
    bool simulation = true;
    bool native = false;
    double luminance = 120.0;
};

// A printer run's branch data as the save page leaves it.
inline PrinterBranchData printerRecordData()
{
    PrinterBranchData data;
    data.deviceName = QStringLiteral("Office");
    data.paperType = QStringLiteral("Matte");
    data.profileFileName = QStringLiteral("Office_Matte.icc");
    data.profileCreationDate = QDateTime(QDate(2010, 3, 15), QTime(14, 5, 9));
    data.reminderDays = 30;
    data.printerType = PRINTER_CMYK;
    data.newProfile = true;
    return data;
}
