#pragma once

#include "AppVersion.h"
#include "MeasurementDevice.h"
#include "PatchMeasurementData.h"
#include "SolutionEnum.h"
#include "SoundStatus.h"

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// The process-wide utilities: edition, names, versions, folders, web addresses, colour differences,
// name cleaning, messages, sounds and the system services the pages need.
class IUtilities
{
public:
    virtual ~IUtilities() = default;

    // CIE76 of two readings: Lab when both L are available, else XYZ when both are; -1.0 when neither.
    virtual double calculateDeltaE(PatchMeasurementData const& first, PatchMeasurementData const& second) = 0;
    // The mean of calculateDeltaE over the pairs of the two lists (as long as the shorter); 0 when empty.
    virtual double calculateDeltaEforCollection(QList<PatchMeasurementData> const& first,
                                                QList<PatchMeasurementData> const& second) = 0;
    // A display name as listed, without the primary-display tag and surrounding blanks.
    virtual QString removeInvalidCharacters(QString const& name) = 0;
    // A name without / " * ? < > | : ; and backslashes, trimmed; for file names.
    virtual QString removeInvalidCharactersAndTrim(QString const& name) = 0;
    // The folder of a companion application beside this application's folder.
    virtual QString getAppDir(bool palette) = 0;
    // The utilities' data folder, created when missing; "" when it cannot be created.
    virtual QString getAppDataFolder() = 0;
    // The user's log folder with a trailing "/", created when missing; "" when it cannot be created.
    virtual QString getLogFolder() = 0;
    virtual QString getLABProfileNameFullPath() = 0;
    // 4 on this system, 5 while the system version cannot be read.
    virtual int getOSVersion() = 0;
    virtual SolutionEnum getAppFlavor() = 0;
    virtual QString getApplicationName() = 0;
    virtual MeasurementDevice getDeviceSupported() = 0;
    virtual QString getLabProfilePath() = 0;
    virtual QString getCMYKProfilePath() = 0;
    virtual QString getRgbProfilePath() = 0;
    // The edition word used in web addresses.
    virtual QString getAppLevelUrlAbbreviation() = 0;
    virtual QString getVersionNumber() = 0;
    virtual QString getPellanVersionNumber() = 0;
    virtual QString getUpdateUrl() = 0;
    virtual QString getHelpUrl() = 0;
    // The setting "ServerHost" when set, else the product's web host.
    virtual QString getHost() = 0;
    // Stops the keep-awake timer.
    virtual void activateScreenSaver() = 0;
    // Starts the keep-awake timer: user activity is reported at once and then every 30 seconds.
    virtual void deactivateScreenSaver() = 0;
    virtual AppVersion getApplicationVersion() = 0;
    virtual void showMessageBox(QString const& title, QString const& text, bool learnMore,
                                QWidget* parent) = 0;
    virtual void launchBrowserWithUrl(QString const& url) = 0;
    virtual void playSound(SoundStatus status) = 0;
    virtual bool isAeroEnable() = 0;
    virtual void enableAero(bool enable) = 0;
    virtual bool isWin7OrLater() = 0;
    virtual void saveAeroState() = 0;
    virtual void restoreAeroState() = 0;
    // Delivers the device framework's pending callbacks on the calling thread.
    virtual void processAllEvents() = 0;
    // Starts the tray application when no process of it runs.
    virtual void ensureTrayRunning() = 0;
};

Q_DECLARE_INTERFACE(IUtilities, "IUtilities")
