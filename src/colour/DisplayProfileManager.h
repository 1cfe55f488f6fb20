#pragma once

#include "IDisplayProfileManager.h"

#include <QByteArray>
#include <QObject>

class IDisplayUtility;
class IMeasurementLogger;
class IProfileSDKWrapper;

// The display profile manager of the display branch. The remembered paths live as long as the manager.
// GUI thread only.
class DisplayProfileManager : public QObject, public IDisplayProfileManager
{
    Q_OBJECT
    Q_INTERFACES(IDisplayProfileManager)

public:
    // None of the three is owned.
    DisplayProfileManager(IDisplayUtility& displayUtility, IProfileSDKWrapper* profiling,
                          IMeasurementLogger* logger);

    // Installs the profile file and makes it the display's active profile. An empty path does nothing
    // and succeeds; a missing file fails without calling the colour library.
    static bool InstallActivateMonitorProfileS(const QString& path, int displayIndex);

    QString GetActiveMonitorProfile(int displayIndex) override;
    bool InstallActivateMonitorProfile(const QString& path, int displayIndex) override;
    bool saveOriginalProfileInfo(int displayIndex) override;
    bool restoreOriginalProfile(int displayIndex, const QVector<unsigned short>& lut) override;
    bool storeOriginalProfileByName(const QString& path) override;
    QString getOriginalProfileName() const override;
    bool isOriginalProfileStored() const override;
    void storeNewProfileByName(const QString& path) override;
    bool restoreNewProfile(int displayIndex, const QVector<unsigned short>& lut) override;
    bool isNewProfileStored() const override;
    QColorSpace getCGColorSpaceFromCurrentProfile(int displayIndex) override;

    // The data of the display's current profile, through its display id.
    bool getCurrentProfileRef(int displayIndex, QByteArray* profile);

private:
    IDisplayUtility& mDisplayUtility;
    IProfileSDKWrapper* mProfiling;
    IMeasurementLogger* mLogger;
    QString mOriginalProfile;
    QString mNewProfile;
};
