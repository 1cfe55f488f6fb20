#include "DisplayProfileManager.h"

#include "DisplayProfileUtil.h"
#include "DisplayServices.h"
#include "IDisplayUtility.h"
#include "IMeasurementLogger.h"
#include "IProfileSDKWrapper.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "QtUnicodeUtil.h"
#include "RandrSession.h"
#include "SourceLocation.h"
#include "ZqDisplayInstall.h"
#include "ZqUniString.h"

#include <QFile>

#include <memory>
#include <utility>

namespace {

PRStatus installActivate(const QString& path, int displayIndex)
{
    if (!QFile::exists(path))
        return kPRStatus_FileError;
    ZqUniString* pathRef = QtUnicodeUtil::createUnicodeStringRef(path);
    if (!pathRef)
        return kPRStatus_BadArgument;
    PRStatus status = kPRStatus_Success;
    ZqInstallActivateDisplayProfile(pathRef, displayIndex, &status);
    ZqUniStringRelease(pathRef);
    return status;
}

// What the screen's profile atom holds, and its type; empty without X11.
QByteArray screenProfileAtom(int displayIndex, QByteArray* type)
{
    std::unique_ptr<RandrSession> session = RandrSession::open();
    return session ? session->rootProperty(DisplayServices::iccProfileAtom(displayIndex), type)
                   : QByteArray();
}

// An original that only the screen's profile atom held goes back there as it was, with the calibration
// curves it carries in the video LUT, as a file original brings its own.
bool putBackAtom(int displayIndex, const QByteArray& data, const QByteArray& type)
{
    std::unique_ptr<RandrSession> session = RandrSession::open();
    if (!session)
        return false;
    const RandrSession::PropertyWrite written =
        session->setRootProperty(DisplayServices::iccProfileAtom(displayIndex), data,
                                 type.isEmpty() ? QByteArrayLiteral("CARDINAL") : type);
    if (written != RandrSession::PropertyWrite::Written) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("The X server did not take the profile of display index %1 (%2 bytes) into "
                               "the root window's profile atom; %3")
                    .arg(QString::number(displayIndex), QString::number(data.size()),
                         written == RandrSession::PropertyWrite::Deleted
                             ? QStringLiteral("the display has no profile now.")
                             : QStringLiteral("what the atom holds now is not known.")));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    ZqSetDisplayLutsFromProfileData(data.constData(), static_cast<int32_t>(data.size()), displayIndex,
                                    &status);
    if (status != kPRStatus_Success)
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->message(QStringLiteral("The calibration curves of the profile on display index %1 could not be "
                                     "loaded (status %2).")
                          .arg(displayIndex)
                          .arg(status));
    return true;
}

// Installed, a profile is the display's; X11 programs see it only where the X server took it into the
// screen's atom, which a refused write leaves without any.
void logAtomNotTaken(const QString& path, int displayIndex)
{
    if (!RandrSession::open() || !screenProfileAtom(displayIndex, nullptr).isEmpty())
        return;
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->error(TANDREL_SOURCE_LOCATION,
                QStringLiteral("The profile %2 is installed for display index %1, but the X server did not "
                               "take it into the root window's profile atom: the atom has no profile now.")
                    .arg(QString::number(displayIndex), path));
}

// Displays put back while colord is held: what colord made of them is logged once it was told.
QList<int>& heldColordLogs()
{
    static QList<int> displays;
    return displays;
}

// What colord did not take of the profile the display got: the recovery record keeps it for a later start.
void logColordWait(int displayIndex)
{
    // A held put-back tells colord once every screen has its profile back.
    if (DisplayServices::colordHeld()) {
        if (!heldColordLogs().contains(displayIndex))
            heldColordLogs() << displayIndex;
        return;
    }
    if (!DisplayServices::colordWaits(displayIndex))
        return;
    const DisplayServices::ColordWait wait = DisplayServices::colordWait(displayIndex);
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->message(
            wait.noDevice
                ? QStringLiteral("colord does not know display index %1; it is told at a later start.")
                      .arg(displayIndex)
            : wait.answer.isEmpty()
                ? QStringLiteral("colord does not answer; display index %1 is put back there at a later "
                                 "start.")
                      .arg(displayIndex)
                : QStringLiteral("colord did not take the profile of display index %1 (%2); it is told "
                                 "again at the next start.")
                      .arg(QString::number(displayIndex), wait.answer));
}

} // namespace

DisplayProfileManager::DisplayProfileManager(IDisplayUtility& displayUtility, IProfileSDKWrapper* profiling,
                                             IMeasurementLogger* logger, DisplayProfileKeeper* keeper)
    : mDisplayUtility(displayUtility), mProfiling(profiling), mLogger(logger),
      mKeeper(keeper ? keeper : &mOwnKeeper)
{
}

bool DisplayProfileManager::InstallActivateMonitorProfileS(const QString& path, int displayIndex)
{
    return path.isEmpty() || installActivate(path, displayIndex) == kPRStatus_Success;
}

bool DisplayProfileManager::putBackOriginal(int displayIndex, const QString& path, const QByteArray& data,
                                            const QByteArray& dataType)
{
    if (!path.isEmpty() && !DisplayProfileKeeper::isLinearProfile(path)) {
        const PRStatus status = installActivate(path, displayIndex);
        if (status == kPRStatus_Success)
            return true;
        // Only a file that is gone or is no profile leaves the display without one; any other failure
        // (the remembered profiles or the ICC folder not writable, the desktop's colour service) may pass,
        // so the original waits on record. The screen shows it all the same.
        if (status != kPRStatus_FileError && status != kPRStatus_BadProfile) {
            DisplayServices::setProfileAtom(displayIndex, path);
            QVector<unsigned short> lut;
            if (DisplayProfileUtil::extractDisplayLuts(path, lut))
                DisplayServices::setVideoLut(displayIndex, lut);
            else
                DisplayServices::resetVideoLut(displayIndex);
            return false;
        }
    }
    if (DisplayServices::removeProfile(displayIndex) != DisplayServices::Success) {
        // The remembered profiles cannot be written (a full disk): the screen goes back all the same.
        DisplayServices::setProfileAtom(displayIndex, QString());
        DisplayServices::resetVideoLut(displayIndex);
        if (path.isEmpty() && !data.isEmpty())
            putBackAtom(displayIndex, data, dataType);
        return false;
    }
    if (!path.isEmpty() || data.isEmpty())
        return true;
    return putBackAtom(displayIndex, data, dataType);
}

QString DisplayProfileManager::GetActiveMonitorProfile(int displayIndex)
{
    return mProfiling->getDisplayProfileGetPathWithMonitorIndex(displayIndex);
}

bool DisplayProfileManager::InstallActivateMonitorProfile(const QString& path, int displayIndex)
{
    const bool activated = InstallActivateMonitorProfileS(path, displayIndex);
    if (activated && !path.isEmpty())
        logAtomNotTaken(path, displayIndex);
    if (activated && !path.isEmpty() && !DisplayProfileKeeper::isLinearProfile(path))
        logColordWait(displayIndex);
    // The save page installs the profile it has just stored: from now on the display keeps it.
    if (activated && !path.isEmpty() && path == mKeeper->newProfile()) {
        mKeeper->markNewProfileActivated(path, displayIndex);
        mKeeper->newProfileShown(displayIndex);
    }
    return activated;
}

bool DisplayProfileManager::showUncorrected(int displayIndex)
{
    // On record before the display changes: a run that dies while it is linear brings the new one back.
    if (!mKeeper->recordNewProfileWhileUncorrected(displayIndex)) {
        mKeeper->newProfileShown(displayIndex);
        return false;
    }
    if (mDisplayUtility.resetLUT(displayIndex) || DisplayProfileUtil::setLinearLUTs(displayIndex))
        return true;
    mKeeper->newProfileShown(displayIndex);
    return false;
}

bool DisplayProfileManager::saveOriginalProfileInfo(int displayIndex)
{
    // A display the run already changed runs the run's own profile: the keeper keeps its first original.
    // No file names what the screen has: another tool may have set a profile on the screen only.
    const QString active = GetActiveMonitorProfile(displayIndex);
    QByteArray type;
    const QByteArray atom = active.isEmpty() ? screenProfileAtom(displayIndex, &type) : QByteArray();
    mKeeper->keepOriginal(displayIndex, active, atom, type);
    return mKeeper->hasOriginalProfile();
}

bool DisplayProfileManager::restoreOriginalProfile(int displayIndex, const QVector<unsigned short>&)
{
    if (!mKeeper->holdsOriginal(displayIndex))
        return true;
    if (!putBackOriginal(displayIndex, mKeeper->originalProfile(displayIndex),
                         mKeeper->originalProfileData(displayIndex),
                         mKeeper->originalProfileDataType(displayIndex))) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("Display index %1 could not get its original profile back; it waits in the "
                               "display recovery record.")
                    .arg(displayIndex));
        return false;
    }
    logColordWait(displayIndex);
    mKeeper->release(displayIndex);
    return true;
}

bool DisplayProfileManager::restoreOriginalProfiles()
{
    beginPutBack();
    bool restored = true;
    const QList<int> displays = mKeeper->heldDisplays();
    for (int display : displays)
        restored = restoreOriginalProfile(display, {}) && restored;
    endPutBack();
    return restored;
}

void DisplayProfileManager::beginPutBack()
{
    DisplayServices::holdColord();
    mKeeper->holdRecord();
}

void DisplayProfileManager::endPutBack()
{
    // colord next, and the record last: it then says what colord still has to hear.
    DisplayServices::tellHeldColord();
    if (!DisplayServices::colordHeld()) {
        const QList<int> told = std::exchange(heldColordLogs(), QList<int>());
        for (int display : told)
            logColordWait(display);
    }
    mKeeper->writeHeldRecord();
}

bool DisplayProfileManager::storeOriginalProfileByName(const QString& path)
{
    if (path.isEmpty())
        return false;
    mKeeper->setOriginalProfile(path);
    return mKeeper->hasOriginalProfile();
}

QString DisplayProfileManager::getOriginalProfileName() const
{
    return mKeeper->originalProfile();
}

bool DisplayProfileManager::isOriginalProfileStored() const
{
    return mKeeper->hasOriginalProfile();
}

void DisplayProfileManager::storeNewProfileByName(const QString& path)
{
    mKeeper->setNewProfile(path);
}

bool DisplayProfileManager::restoreNewProfile(int displayIndex, const QVector<unsigned short>&)
{
    if (!mKeeper->hasNewProfile())
        return false;
    if (!InstallActivateMonitorProfileS(mKeeper->newProfile(), displayIndex))
        return false;
    logColordWait(displayIndex);
    mKeeper->newProfileShown(displayIndex);
    mKeeper->release(displayIndex);
    return true;
}

bool DisplayProfileManager::isNewProfileStored() const
{
    return mKeeper->hasNewProfile();
}

bool DisplayProfileManager::getCurrentProfileRef(int displayIndex, QByteArray* profile)
{
    unsigned int displayIds[IDisplayUtility::MAX_DISPLAY_IDS] = {};
    const int error = mDisplayUtility.getCMDisplayIDType(displayIds, displayIndex);
    const quint32 displayId = displayIds[0];
    if (error != 0) {
        mLogger->error(TANDREL_SOURCE_LOCATION,
                       QStringLiteral("Could not get display ID type. Error %1").arg(error));
        return false;
    }
    QByteArray data;
    const DisplayServices::Status status = DisplayServices::activeProfileDataForId(displayId, data);
    if (status != DisplayServices::Success) {
        mLogger->error(TANDREL_SOURCE_LOCATION,
                       QStringLiteral("Could not CMGetProfileByAVID. Error %1").arg(int(status)));
        return false;
    }
    if (profile)
        *profile = data;
    return true;
}

QColorSpace DisplayProfileManager::getCGColorSpaceFromCurrentProfile(int displayIndex)
{
    QByteArray profile;
    if (getCurrentProfileRef(displayIndex, &profile)) {
        const QColorSpace space = QColorSpace::fromIccProfile(profile);
        if (space.isValid())
            return space;
        mLogger->write(QStringLiteral("There was a problem getting the color space for monitor ID %1")
                           .arg(displayIndex));
    } else {
        mLogger->write(QStringLiteral("There was a problem getting the current monitor Profile with ID %1")
                           .arg(displayIndex));
    }
    return QColorSpace(QColorSpace::SRgb);
}
