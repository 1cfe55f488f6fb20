#pragma once

#include "AmbientLightReminderPeriod.h"
#include "AmbientMonitoringMode.h"
#include "DeviceProfileRecord.h"
#include "DeviceType.h"
#include "PrinterType.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class DisplayBranchData;
class PrinterBranchData;

// The system's memory of what was profiled: per display and per printer and paper, the last profile
// and for displays its calibration settings; plus the welcome-screen switch, the proofing profiles,
// the ambient-light monitoring per display and the OEM display's profile lifetime.
class IDeviceProfileRecordManager
{
public:
    virtual ~IDeviceProfileRecordManager() = default;

    virtual void updatePrinterProfileRecord(PrinterBranchData& data) = 0;
    virtual void updateDisplayProfileRecord(DisplayBranchData& data) = 0;
    virtual void updateDisplaySpecificSetting(const QString& key, const QVariant& value,
                                              const QString& displayName) = 0;
    // The removed record's profile file name.
    virtual QString removePrinterProfileRecord(const QString& printerName, const QString& paperName) = 0;
    virtual void updateProofingValues(bool softProof, bool simulation, QString printProfile,
                                      QString simulationProfile, QString printProfileColorSpace) = 0;
    // In the family-wide store.
    virtual void updateProofingValues(QString printProfile, PrinterType type) = 0;
    virtual QStringList getProfiledPaperListForPrinter(QString printerName) = 0;
    // deviceType DEVICE_TYPE_NOT_FOUND when nothing is stored.
    virtual DeviceProfileRecord getDeviceProfileRecord(DeviceType type, QString deviceName,
                                                       QString paperName) = 0;
    virtual QStringList getDisplayProfileNames() = 0;
    virtual QStringList getDisplayWithExpiredProfilesNames() = 0;
    virtual QStringList getDisplayNames() = 0;
    // Takes a copy of the branch data: copies share its display records.
    virtual void updateDisplaysConnected(DisplayBranchData data) = 0;
    // Profile file name to printer type text.
    virtual QHash<QString, QString> getPrinterProfileNames() = 0;
    virtual bool isProfileOptimized(QString printerName, QString paperName) = 0;
    virtual void updateWelcomeScreenSettings(bool show) = 0;
    virtual bool getWelcomeScreenSettings() = 0;
    virtual void updatePellanExpiry(QString displayName, QString subGroup, int hours, bool timerSwitch) = 0;
    virtual bool isPellanExpiryEnabled(QString displayName, QString subGroup) = 0;
    virtual int getPellanExpiryHours(QString displayName, QString subGroup) = 0;
    virtual AmbientMonitoringMode getAmbientMonitoringMode(QString displayName) = 0;
    virtual void setAmbientMonitoringMode(QString displayName, AmbientMonitoringMode mode) = 0;
    virtual AmbientLightReminderPeriod getAmbientMonitoringPeriod(QString displayName) = 0;
    virtual void setAmbientMonitoringPeriod(QString displayName, AmbientLightReminderPeriod period) = 0;
};

Q_DECLARE_INTERFACE(IDeviceProfileRecordManager, "IDeviceProfileRecordManager")
