#pragma once

#include "AtomicFile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// What the user's displays ran before calibration changed their profiles, and the profile a run made, kept
// for the whole program run rather than for one page tree: every tree's profile manager shares one keeper,
// so a replaced tree, Home, a restarted photo menu and quit all know each display's original. One original
// is held per display. While a display waits for its original, the recovery record on disk names it, so
// that a run that dies still finds it at the next start. GUI thread only.
class DisplayProfileKeeper
{
public:
    // The profile that makes a display linear for measuring: never a user's original.
    static const char* const LINEAR_PROFILE_NAME;
    static bool isLinearProfile(const QString& path);
    // The bytes of the linear profile (the screen's profile atom holding it counts as no profile).
    static bool isLinearProfileData(const QByteArray& data);

    // The display that the calls without an index speak of: the one whose original was kept last.
    int currentDisplay() const { return mCurrent; }

    // Holds what the display runs before the run changes it ("" when it has no profile; the linear profile
    // counts as none; `data` the bytes of an original no file names, `dataType` the type its atom had, ""
    // for CARDINAL) and makes it the current display. A
    // display still waiting for its original keeps the first one, also one an earlier run left on record:
    // what it runs now is a run's own. False when the record cannot be written (recordProblem() says why):
    // the display must not be changed then.
    bool keepOriginal(int display, const QString& path, const QByteArray& data = QByteArray(),
                      const QByteArray& dataType = QByteArray());
    // The display waits for its original (put back at the end of the run).
    bool holdsOriginal(int display) const;
    QList<int> heldDisplays() const;
    // The display's original, also after it was put back; "" when it had none or none was kept.
    QString originalProfile(int display) const;
    // The bytes of an original no file names; empty otherwise.
    QByteArray originalProfileData(int display) const;
    // The type of the atom that held those bytes; "" for CARDINAL.
    QByteArray originalProfileDataType(int display) const;
    // The display has its original back, or keeps the run's new profile: nothing waits for it any more,
    // but colord, when it did not answer (DisplayServices::colordWaits); the record keeps that part.
    void release(int display);

    // From holdRecord to the matching writeHeldRecord the record is written only once, at the end: a
    // put-back of several displays gives every screen its own before the record is written. Holds nest.
    void holdRecord();
    void writeHeldRecord();

    // The current display's original.
    QString originalProfile() const { return originalProfile(mCurrent); }
    // Replaces the current display's original (the rescued copy of a file the run overwrites).
    void setOriginalProfile(const QString& path);
    bool hasOriginalProfile() const
    {
        return !originalProfile().isEmpty() || !originalProfileData(mCurrent).isEmpty();
    }

    QString newProfile() const { return mNew; }
    // Only names the run's profile (the before/after page switches to it); the user's original still
    // comes back at the end unless the profile is also activated.
    void setNewProfile(const QString& path);
    bool hasNewProfile() const { return !mNew.isEmpty(); }

    // The save page tells the run that its new profile is installed and active on the display: from now
    // on the display keeps it, and the user's original is no longer put back there.
    void markNewProfileActivated(const QString& path, int display);
    bool isNewProfileActivated() const { return mNewActivated; }

    // The before/after page shows the display uncorrected while it keeps the run's new profile: until
    // newProfileShown, the record names the new profile for it, so that a run that dies meanwhile gets it
    // back at the next start. False when there is no new profile or the record does not name it.
    bool recordNewProfileWhileUncorrected(int display);
    void newProfileShown(int display);

    // The run is over and the displays have what they should keep: the next run starts from what is
    // active.
    void forgetRun();

    // Why the recovery record could not be written the last time (reason, and of what kind for the advice
    // the user gets); ok() when it was.
    AtomicFile::Result recordProblem() const { return mRecordProblem; }

private:
    struct Original
    {
        QString displayKey;
        QString connector;
        QString path;
        QByteArray data;
        QByteArray dataType;
        bool waiting = true;
        // What the record kept for colord of the display before this run: what waits for colord once the
        // run is over goes on from there.
        int colordAttempts = 0;
        QString colordLeft;
    };

    bool writeRecord();
    // The record on disk gives the display that original back at a start.
    bool readsBack(int display, const Original& original) const;

    QMap<int, Original> mOriginals;
    // Displays shown uncorrected for the comparison, each with its key.
    QMap<int, QString> mUncorrected;
    // Displays this run has put on record with the new profile: their earlier entries are the run's own.
    QSet<int> mRecordedNew;
    int mCurrent = 0;
    QString mNew;
    bool mNewActivated = false;
    AtomicFile::Result mRecordProblem;
    int mRecordHolds = 0;
    bool mRecordHeld = false;
};
