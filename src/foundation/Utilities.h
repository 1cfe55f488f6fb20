#pragma once

#include "IUtilities.h"

#include <QHash>
#include <QObject>
#include <QString>

class BrondoSettings;
class QSoundEffect;
class QTimer;

// The primary-display tag that display lists append to a name; always this English text.
extern const QString PRIMARY_MONITOR_TAG;

// The process-wide utilities service. Made on the first getInstance() and never destroyed.
class Utilities : public QObject, public IUtilities
{
    Q_OBJECT
    Q_INTERFACES(IUtilities)

public:
    static constexpr char LAB_PROFILE[] = "Lab-Profile.icm";
    static constexpr char RGB_PROFILE[] = "sRGB-Profile.icc";
    static constexpr char CMYK_PROFILE[] = "CMYK-Profile.icc";
    static constexpr char PROFILE_FOLDER[] = "//Profiles//";
    static constexpr char TANDREL_APP_NAME[] = "TandrelCalibrate";
    static constexpr char TINTRIX_APP_NAME[] = "TandrelPallette";
    static constexpr char VARNHOLT_DIRECTORY[] = "//Varnholt";
    static constexpr char APP_DIRECTORY_VELKO[] = "//Tandrel//";
    static constexpr char SOUND_FOLDER[] = "//sounds";
    static constexpr char SOUND_CALIBRATION_STARTED[] = "//calstarted.wav";
    static constexpr char SOUND_CALIBRATION_FAILED[] = "//calfailed.wav";
    static constexpr char SOUND_OPENLID[] = "//opencover.wav";
    static constexpr char SOUND_NEXT_MEASUREMENT[] = "//measure.wav";

    // The product's web host, used while the setting "ServerHost" is empty.
    static constexpr char DEFAULT_HOST[] = "www.varnholt.com";
    // The tray application, started by ensureTrayRunning().
    static constexpr char TRAY_PROCESS_NAME[] = "TandrelStudioTray";
    static constexpr char TRAY_APPLICATION_PATH[] = "/opt/Tandrel/Studio/Tools/TandrelStudioTray";
    static constexpr int KEEP_AWAKE_INTERVAL_MS = 30000;

    static Utilities* getInstance();

    static SolutionEnum appFlavor();
    static MeasurementDevice deviceSupported();
    static QString applicationName();
    // The version from the build's two version texts: "major.minor[.build]" and the revision number.
    static AppVersion versionFromBuildStrings(const QString& shortVersion, const QString& bundleVersion);
    // Suspends the calling thread for ms milliseconds; nanosleep's result.
    static int XSysSleep(unsigned long ms);
    // Opens a TCP connection to getHost() on port 80 and waits at most 5000 ms for it.
    static bool pingVarnholtServer();

    double calculateDeltaE(PatchMeasurementData const& first, PatchMeasurementData const& second) override;
    double calculateDeltaEforCollection(QList<PatchMeasurementData> const& first,
                                        QList<PatchMeasurementData> const& second) override;
    QString removeInvalidCharacters(QString const& name) override;
    QString removeInvalidCharactersAndTrim(QString const& name) override;
    QString getAppDir(bool palette) override;
    QString getAppDataFolder() override;
    QString getLogFolder() override;
    QString getLABProfileNameFullPath() override;
    int getOSVersion() override;
    SolutionEnum getAppFlavor() override;
    QString getApplicationName() override;
    MeasurementDevice getDeviceSupported() override;
    QString getLabProfilePath() override;
    QString getCMYKProfilePath() override;
    QString getRgbProfilePath() override;
    QString getAppLevelUrlAbbreviation() override;
    QString getVersionNumber() override;
    QString getPellanVersionNumber() override;
    QString getUpdateUrl() override;
    QString getHelpUrl() override;
    QString getHost() override;
    void activateScreenSaver() override;
    void deactivateScreenSaver() override;
    AppVersion getApplicationVersion() override;
    void showMessageBox(QString const& title, QString const& text, bool learnMore, QWidget* parent) override;
    void launchBrowserWithUrl(QString const& url) override;
    void playSound(SoundStatus status) override;
    bool isAeroEnable() override;
    void enableAero(bool enable) override;
    void saveAeroState() override;
    void restoreAeroState() override;
    bool isWin7OrLater() override;
    // Running processes whose executable file name equals name exactly; this process included.
    virtual int numInstancesOfProcessRunning(QString const& name);
    void processAllEvents() override;
    void ensureTrayRunning() override;
    // The system locale's name, "zh_CN" read as "zh_TW" when the user's locale is zh_TW.
    virtual QString getLocale();

    // True when the folder exists, else the result of making it as one level.
    bool createDirIfDoesNotExist(QString const& path);
    QString getAppDirectoryName();

    QString getUpdateUrlBase();
    QString getHelpUrlBase();
    QString constructUrl(QString const& base);
    QString getTwoLetterLanguageCode();
    QString getShortLocalName();
    QString getThreeLetterLanguageCode();

    // The file a sound plays; "" for values outside the four sounds.
    QString soundFile(SoundStatus status) const;
    bool isKeepAwakeTimerRunning() const { return mKeepAwakeTimer != nullptr; }

protected:
    Utilities();

    // The system locale's name, such as "de_DE".
    virtual QString systemLocaleName();
    // The user's locale as the environment names it (LC_ALL, LC_MESSAGES, LANG), such as "zh_TW".
    virtual QString platformLocaleIdentifier();

private:
    void reportUserActivity();

    BrondoSettings* mSettings = nullptr;
    QString mLabProfilePath;
    QString mRgbProfilePath;
    QString mCmykProfilePath;
    QString mCalibrationAppPath;
    QString mPaletteAppPath;
    QString mAppDirectoryName;
    QString mSoundCalibrationStarted;
    QString mSoundCalibrationFailed;
    QString mSoundOpenLid;
    QString mSoundNextMeasurement;
    bool mAeroState = false;
    bool mWin7OrLater = false;
    int mOsVersion = 5;
    QTimer* mKeepAwakeTimer = nullptr;
    QHash<int, QSoundEffect*> mSoundEffects;
};
