#pragma once

#include "DisplayProfileKeeper.h"
#include "IDisplayProfileManager.h"

#include <QByteArray>
#include <QObject>

class IDisplayUtility;
class IMeasurementLogger;
class IProfileSDKWrapper;

// The display profile manager of the display branch. The remembered paths live in a keeper: the run's
// keeper when one is given (shared by the managers of every tree), else the manager's own.
// GUI thread only.
class DisplayProfileManager : public QObject, public IDisplayProfileManager
{
    Q_OBJECT
    Q_INTERFACES(IDisplayProfileManager)

public:
    // None of the four is owned.
    DisplayProfileManager(IDisplayUtility& displayUtility, IProfileSDKWrapper* profiling,
                          IMeasurementLogger* logger, DisplayProfileKeeper* keeper = nullptr);

    // Installs the profile file and makes it the display's active profile. An empty path does nothing
    // and succeeds; a missing file fails without calling the colour library.
    static bool InstallActivateMonitorProfileS(const QString& path, int displayIndex);
    // Gives the display back what it ran before a run changed it: the profile file, the bytes only its
    // profile atom held (`data`, put back with its atom's type, "" for CARDINAL), or no profile at all when
    // it had none (or the file is gone or no profile), never the linear profile. False when it could not be
    // done, or when the remembered profiles cannot be written (the screen, atom and video LUT, has it back
    // all the same); the display then still waits.
    static bool putBackOriginal(int displayIndex, const QString& path, const QByteArray& data = QByteArray(),
                                const QByteArray& dataType = QByteArray());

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
    bool isNewProfileActivated() const override { return mKeeper->isNewProfileActivated(); }
    bool restoreOriginalProfiles() override;
    void beginPutBack() override;
    void endPutBack() override;
    bool showUncorrected(int displayIndex) override;
    AtomicFile::Result recoveryRecordProblem() const override { return mKeeper->recordProblem(); }
    QColorSpace getCGColorSpaceFromCurrentProfile(int displayIndex) override;

    // The data of the display's current profile, through its display id.
    bool getCurrentProfileRef(int displayIndex, QByteArray* profile);

    // Where the original and the new profile are remembered. Installing and activating the stored new
    // profile marks it activated there.
    DisplayProfileKeeper& keeper() { return *mKeeper; }

private:
    IDisplayUtility& mDisplayUtility;
    IProfileSDKWrapper* mProfiling;
    IMeasurementLogger* mLogger;
    DisplayProfileKeeper mOwnKeeper;
    DisplayProfileKeeper* mKeeper;
};
