#pragma once

#include "IDeviceProfileRecordManager.h"
#include "IDeviceProfileRecordWriter.h"
#include "MonitorType.h"
#include "WhitePoint.h"
#include "eGamma.h"

#include <QObject>

class BaseWizardBranchData;
struct MonitorInfo;

// The device profile records in the settings store, through a record writer of its own. Records live in
// "Devices"/"Displays"/display and "Devices"/"Printers"/printer/paper. Device and paper names become group
// names with "%", "/" and "\" escaped as %25, %2F and %5C (read back the same way), so that no name can
// reach another group; other names keep their exact text. Every operation returns the writer to the top
// level. GUI thread only.
class DeviceProfileRecordManager : public QObject, public IDeviceProfileRecordManager
{
    Q_OBJECT
    Q_INTERFACES(IDeviceProfileRecordManager)

public:
    static const QString DEVICES_SECTION_KEY;
    static const QString DISPLAYS_SECTION_KEY;
    static const QString PRINTERS_SECTION_KEY;
    static const QString PROFILE_FILENAME_KEY;
    static const QString PROFILE_CREATION_DATE_KEY;
    static const QString REMINDER_KEY;
    static const QString PROFILE_OPTIMIZED_KEY;
    static const QString PRINTER_TYPE;
    static const QString DISPLAY_TYPE;
    static const QString DISPLAY_CALIBRATION_SETTINGS_KEY;
    static const QString DISPLAY_PRESET_NAME_KEY;
    static const QString DISPLAY_OPTIMIZE_LUMINANCE_KEY;
    static const QString DISPLAY_PRECAL_KEY;
    static const QString DISPLAY_WHITE_POINT_KEY;
    static const QString DISPLAY_FLARE_CORRECT;
    static const QString DISPLAY_PRINT_SIMULATION;
    static const QString DISPLAY_AMBIENT_LEVEL_KEY;
    static const QString DISPLAY_AMBIENT_LUX_KEY;
    static const QString DISPLAY_CONNECTED;
    static const QString DISPLAY_ENABLE_DDC_KEY;
    static const QString DISPLAY_ENABLE_DDC_RESET_KEY;
    static const QString DISPLAY_Q9D3_CAL_MATRIX_KEY;
    static const QString AMBIENT_MONITORING_MODE;
    static const QString PERFORM_AMBIENT_LIGHT_PERIOD;
    static const QString GLINTRA_PROFILE_EXPIRATION;
    static const QString GLINTRA_DISABLE_TIMER;
    static const QString WELCOME_SCREEN_SHOW_KEY;
    static const QString ENABLE_SOFT_PROOF;
    static const QString ENABLE_SIMULATION;
    static const QString PRINTER_PROFILE_NAME;
    static const QString SIMULATION_DEVICE_NAME;
    static const QString PRINT_PROFILE_COLORSPACE_NAME;
    static const QString NATIVE;
    static const QString DISPLAY_GAMMA_18;
    static const QString DISPLAY_GAMMA_20;
    static const QString DISPLAY_GAMMA_22;
    static const QString DISPLAY_GAMMA_SRGB;

    // Takes ownership of the writer.
    explicit DeviceProfileRecordManager(IDeviceProfileRecordWriter* writer);
    // Over a DeviceProfileRecordWriter of its own.
    DeviceProfileRecordManager();
    ~DeviceProfileRecordManager() override;

    // The process-wide store, made on first use and never destroyed.
    static DeviceProfileRecordManager* getInstance();

    void updatePrinterProfileRecord(PrinterBranchData& data) override;
    void updateDisplayProfileRecord(DisplayBranchData& data) override;
    void updateDisplaySpecificSetting(const QString& key, const QVariant& value,
                                      const QString& displayName) override;
    QString removePrinterProfileRecord(const QString& printerName, const QString& paperName) override;
    void updateProofingValues(bool softProof, bool simulation, QString printProfile,
                              QString simulationProfile, QString printProfileColorSpace) override;
    void updateProofingValues(QString printProfile, PrinterType type) override;
    QStringList getProfiledPaperListForPrinter(QString printerName) override;
    DeviceProfileRecord getDeviceProfileRecord(DeviceType type, QString deviceName,
                                               QString paperName) override;
    QStringList getDisplayProfileNames() override;
    QStringList getDisplayWithExpiredProfilesNames() override;
    QStringList getDisplayNames() override;
    void updateDisplaysConnected(DisplayBranchData data) override;
    QHash<QString, QString> getPrinterProfileNames() override;
    bool isProfileOptimized(QString printerName, QString paperName) override;
    void updateWelcomeScreenSettings(bool show) override;
    bool getWelcomeScreenSettings() override;
    void updatePellanExpiry(QString displayName, QString subGroup, int hours, bool timerSwitch) override;
    bool isPellanExpiryEnabled(QString displayName, QString subGroup) override;
    int getPellanExpiryHours(QString displayName, QString subGroup) override;
    AmbientMonitoringMode getAmbientMonitoringMode(QString displayName) override;
    void setAmbientMonitoringMode(QString displayName, AmbientMonitoringMode mode) override;
    AmbientLightReminderPeriod getAmbientMonitoringPeriod(QString displayName) override;
    void setAmbientMonitoringPeriod(QString displayName, AmbientLightReminderPeriod period) override;

    // The name a listed display's "DisplayConnected" switch is kept under: its own name, or, for a display
    // whose name is nothing but blanks and control characters, the name it is listed under ("Display 1",
    // ...), so that each unnamed display has a group of its own.
    static QString connectedDisplayName(const MonitorInfo& monitor);

    // The settings group of a device or paper name, and the name of such a group.
    static QString groupName(const QString& name);
    static QString nameOfGroup(const QString& group);

    // The record texts of the enumerations.
    static QString convertMonitorTypeToString(MonitorType type);
    static MonitorType convertStringToMonitorType(const QString& text);
    static QString convertWhitePointToString(WhitePoint whitePoint);
    static WhitePoint convertStringToWhitePoint(const QString& text);
    static QString convertPrinterTypeToString(PrinterType type);
    static QString convertGammaToString(eGamma gamma);
    static eGamma convertStringToGamma(const QString& text);

    // 1 when no reminder is set or the profile is younger than `days`, 3 when it is due.
    static int checkExpiration(const QDateTime& created, int days);

private:
    // Enters the groups of the device (or of its paper); the groups entered are left by the scope.
    class GroupScope;

    void writeCommonProfileSettings(const BaseWizardBranchData& data);
    void writeDisplaySpecificSettings(const DisplayBranchData& data);
    void writePrinterSpecificSettings(PrinterBranchData data);
    void readDeviceProfileRecord(DeviceProfileRecord& record);
    QStringList readDisplayProfileNames();
    QHash<QString, QString> readPrinterProfileNames();
    QStringList readDisplayWithExpiredProfileNames();
    QStringList childNames();

    IDeviceProfileRecordWriter* mWriter;
};
