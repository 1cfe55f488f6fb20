/*
 * Builds branch data for record tests from plain defaults. DisplayRecordData holds public fields a
 * test may change, and its conversion to DisplayBranchData& builds a fresh branch from them on
 * each conversion. printerRecordData returns a printer branch filled as the save page leaves it.
 */
#pragma once

#include "DisplayBranchData.h"
#include "DisplayPreset.h"
#include "MonitorInfo.h"
#include "PrinterBranchData.h"

#include <memory>

// Plain fields that make a real display branch data: the branch data is built from them whenever the
// helper is handed to a service, its current target carrying the target fields.
class DisplayRecordData
{
public:
    // Each conversion replaces the branch built before it, so a reference from an earlier
    // conversion is only good until the next conversion or until the helper is destroyed; keep the
    // helper alive while a service uses the branch.
    operator DisplayBranchData&()
    {
        mBranch = std::make_unique<DisplayBranchData>(nullptr, nullptr);
        DisplayBranchData& branch = *mBranch;
        branch.monitors = monitorList;
        branch.deviceName = device;
        branch.profileFileName = fileName;
        branch.profileCreationDate = created;
        branch.reminderDays = reminder;
        branch.monitorType = type;
        branch.ambientLux = lux;
        // The first preset in the list is given presetName before setDisplayPreset is called with
        // that name; the settings after that call are written to the same preset object.
        DisplayPreset* preset = branch.getDisplayPresetList().first();
        preset->keyName = presetName;
        preset->shortName = presetShortName;
        branch.setDisplayPreset(presetName);
        preset->advancedCalibration = advanced;
        preset->ambientMode = ambientMode;
        preset->preCal = preCal;
        preset->whitePoint = white;
        preset->flareCorrection = flare;
        preset->printSimulation = simulation;
        preset->nativeLuminance = native;
        preset->targetLuminance = luminance;
        return branch;
    }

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

private:
    // Owns the branch last built; empty until the first conversion.
    std::unique_ptr<DisplayBranchData> mBranch;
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
