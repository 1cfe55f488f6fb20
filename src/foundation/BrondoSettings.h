#pragma once

#include <QDateTime>
#include <QObject>
#include <QSettings>

#include "IBrondoSettings.h"

// The process-wide settings service over the per-user store of the application's organisation and name.
class BrondoSettings : public QObject, public IBrondoSettings
{
    Q_OBJECT

public:
    static constexpr char IGNORE_NO_DEVICE_KEY[] = "IgnoreNoDevice";
    static constexpr char IGNORE_NO_KELM2_DEVICE_KEY[] = "IgnoreNoKELM2Device";
    static constexpr char KELM2_DEMO_MODE_KEY[] = "KELM2DemoMode";
    static constexpr char SKIP_DATA_GENERATION_KEY[] = "SkipDataGeneration";
    static constexpr char ALLOW_CMYK_PRINTER_PROFILING_KEY[] = "AllowCmykPrinterProfiling";
    static constexpr char ALLOW_PROJECTOR_PROFILING_KEY[] = "AllowProjectorProfiling";
    static constexpr char PERFORM_DDC_CHECKING_KEY[] = "PerformDDCChecking";
    static constexpr char TANDREL_PHOTO_SETTINGS_KEY[] = "TandrelStudio";
    static constexpr char MAX_DELTA_E_PROJECTOR_KEY[] = "DeltaEProjectorAlignment";
    static constexpr char MIN_PROJECTOR_WHITE_LIGHTNESS_KEY[] = "MinProjectorWhitePointLigthness";
    static constexpr char MAX_DELTA_E_BETWEEN_PATCHES_KEY[] = "DeltaEBetweenPatches";
    static constexpr char MAX_DELTA_E_VERIFICATION_PRINT_KEY[] = "DeltaEVerificationPrint";
    static constexpr char MAX_DELTA_E_VERIFICATION_DISPLAY_KEY[] = "DeltaEVerificationDisplay";
    static constexpr char SERVER_HOST[] = "ServerHost";
    static constexpr char MAX_DELTA_E_DISPLAY_KEY[] = "DeltaEDisplay";
    static constexpr char USE_BRONDO_DEVICE_KEY[] = "UseBrondoDevice";
    static constexpr char PRINTER_PROFILE_VERSION_TWO_KEY[] = "BuildVersion2PrinterProfile";
    static constexpr char DISPLAY_PROFILE_VERSION_TWO_KEY[] = "BuildVersion2DisplayProfile";
    static constexpr char DISPLAY_ENABLE_TARGET_LUMINOSITY_KEY[] = "EnableTargetLuminosity";
    static constexpr char ENABLE_TARGET_LUMINOSITY_RESET_KEY[] = "TargetLuminosityReset";
    static constexpr char GAMMA_KEY[] = "Gamma";
    static constexpr char DEFAULT_DELTA_CALVANE_PUCK_OFF_SCREEN[] = "DeltaForTestPuckOnScreen";
    static constexpr char SETTINGS_KEY_UPDATE_URL[] = "updateURL";
    static constexpr char SETTINGS_KEY_CALIBRATION_MATRIX_URL[] = "CalibrationMatrixURL";
    static constexpr char SETTINGS_KEY_CALIBRATION_MATRIX_DOWNLOADED[] = "CalibrationMatrixDownloaded";
    static constexpr char SETTINGS_SETTLE_TIME[] = "settleTime";
    static constexpr char SETTINGS_CONTRAST_RATIO[] = "contrastRatioForProjector";
    static constexpr char SETTINGS_CHECK_UPDATES_AT_STARTUP[] = "checkUpdatesAtStartup";
    static constexpr char SETTINGS_LAST_CHECK_UPDATE[] = "lastCheckUpdate";

    static constexpr int DEFAULT_DELTA_E_BETWEEN_PATCHES = 111;
    static constexpr int DEFAULT_MAX_DELTA_E_VERIFICATION_PRINT = 3;
    static constexpr int DEFAULT_MAX_DELTA_E_VERIFICATION_DISPLAY = 1;
    static constexpr int DEFAULT_MAX_DELTA_E_PROJECTOR_ALIGNMENT = 3;
    static constexpr int DEFAULT_MIN_PROJECTOR_WHITE_LIGHTNESS = 60;
    static constexpr int DEFAULT_MAX_DELTA_E_DISPLAY = 2;
    static constexpr int DEFAULT_SETTLE_TIME = 100;
    static constexpr double DEFAULT_CONTRAST_RATIO = 40.0;
    static constexpr bool DEFAULT_SETTINGS_CHECK_UPDATES_AT_STARTUP = true;
    static constexpr char DEFAULT_UPDATE_URL[] = "";
    static constexpr char DEFAULT_CALIBRATION_MATRIX_URL[] = "";

    // The one service object, created (and its defaults written) on the first call; never destroyed.
    static BrondoSettings* getInstance();

    ~BrondoSettings() override = default;

    bool getValue(const QString& key, bool defaultValue) override;
    void setValue(const QString& key, bool value) override;
    bool isNoDeviceIgnored() override;
    bool isNoKELM2Connected() override;
    bool isKELM2DemoMode() override;
    bool isDataGenerationSkipped() override;
    bool isCmykPrinterProfilingAllowed() override;
    int getMaxDeltaEBetweenPatches() override;
    int getMaxDeltaEVerificationPrint() override;
    int getMaxDeltaEVerificationDisplay() override;
    int getDisplayDelta() override;
    int getProjectorAlignmentMaxDeltaE() override;
    int getProjectorWhitePointLightness() override;
    QString getHostValue() override;
    bool isUsingBrondoDevice() override;
    bool isProjectorProfilingAllowed() override;
    bool isPhotoEnabled() override;
    bool isVersion2PrinterProfile() override;
    void setVersion2PrinterProfile(bool value) override;
    bool isVersion2DisplayProfile() override;
    void setVersion2DisplayProfile(bool value) override;
    void setGamma(eGamma gamma) override;
    eGamma getGamma() override;
    double getDeltaForPuckOffScreen() override;
    void setTargetLuminosity(bool value) override;
    // Switches the target luminosity off once (the first time the reset mark is missing), then reads it.
    bool isTargetLuminosityEnabled() override;
    QString getUpdateURL() override;
    eGamma configureDefaultGamma() override;
    QString getCalibrationMatrixURL() override;
    bool isCalibrationMatrixDownloaded() override;
    void setCalibrationMatrixDownloaded(bool value) override;
    int getSettleTime() override;

    void setTargetLuminosityReset(bool value);
    bool isTargetLuminosityReset();
    double getContrastRatio();
    bool checkUpdatesAtStartup();
    void setCheckUpdatesAtStartup(bool value);
    // The date of the last update check; false, with date unchanged, when none is stored or it is not valid.
    // Only the date part of date is set.
    bool lastCheckUpdate(QDateTime& date);
    // Stores today's date as "year=%1 month=%2 day=%3".
    void setLastCheckUpdate();
    // The base-10 number after the first "=" of text, such as "month=3".
    bool getIntValue(const QString& text, int& value);
    // Writes the default of every start-up key that the store lacks; present keys keep their values.
    void initSettings();

protected:
    // Opens the default store and writes the missing defaults. Reached through getInstance().
    BrondoSettings();

private:
    static BrondoSettings* _instance;
    void keepUnreadableStore();
    void store(QAnyStringView key, const QVariant& value);

    // Decided before the store is first read (m_settings reads it when made).
    bool m_copyAside = false;
    QSettings m_settings;
};
