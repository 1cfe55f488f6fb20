#pragma once

#include "AtomicFile.h"
#include "ColordClient.h"
#include "DisplayEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

// What the colour library asks of the desktop about displays: the screens, each screen's active
// profile, installing and activating a profile, and the video LUTs.
//
// - Screens: Qt's screens, named from the EDID where X11 RandR gives it (DisplayEnumerator).
// - Install and activate: the profile is copied into the user's ICC folder (beside a file of its name with
//   other bytes, never over it), remembered as the monitor's active profile, set as the X11 root window's
//   _ICC_PROFILE (screen 0) or _ICC_PROFILE_<n> atom when X11 runs, and made the monitor's default in colord
//   when a desktop session has colord (through the file colord lists with the same bytes, if any). colord
//   keeps that for later logins, so the linear profile leaves the monitor there as soon as another one is
//   activated or the profile is removed.
// - Video LUTs: the registered sink (the virtual lab) when there is one, else the CRTC gamma ramps through
//   RandR. LUTs cross as one vector: the red ramp, then green, then blue, all of one size.
// Without X11 or colord those parts are skipped, never a failure. GUI thread only.
class DisplayServices
{
public:
    enum Status
    {
        Success = 0,
        Mirrored = 1,      // screens are clones of each other; the list is still given
        NoDisplays = 2,    // no GUI application or no screen
        BadIndex = 3,      // no screen at that index
        NoProfile = 4,     // no active profile is known for the screen
        FileMissing = 5,   // the profile file does not exist
        BadProfile = 6,    // the file is not an ICC profile
        InstallFailed = 7, // the profile could not be copied into the ICC folder or remembered
        NotAvailable = 8,  // nothing can load or read the screen's video LUT here
        BadLut = 9         // ramps of unequal or too small size
    };

    // The file name of the profile that makes a display linear for measuring, also once installed.
    static const char* const LINEAR_PROFILE_NAME;

    DisplayServices() = delete;

    static QList<DisplayEntry> displays(Status* status);
    static int mainDisplayIndex();

    // What the screen has: colord's default for the monitor (a file that exists), else the profile in the
    // screen's _ICC_PROFILE atom (its file where the remembered profile has its bytes; none otherwise, see
    // activeProfileDataForId), else the remembered profile, but only where colord does not know the monitor:
    // colord listing no profile for it is no profile. Never the linear profile but as the remembered one.
    static QString activeProfilePath(int index, Status* status);
    // The remembered profile, colord's default or the screen's profile atom is the linear profile.
    static bool runsLinearProfile(int index);
    // colord knows the monitor and lists no profile at all for it, not even the linear profile a run left
    // there: the user took every profile off it in the desktop.
    static bool colordListsNoProfile(int index);
    // The bytes of the linear profile, as shipped beside the program or installed from it.
    static bool isLinearProfileData(const QByteArray& data);
    // Removes the linear profile's copy from the ICC folder unless a monitor is remembered with it:
    // desktop colour managers offer every profile of that folder as a display profile. Every profile the
    // program sets after the linear one, and removeProfile, do this too.
    static void dropLinearProfileCopy();
    // The active profile's data of the screen with the given DisplayEntry id.
    static Status activeProfileDataForId(quint32 id, QByteArray& data);
    // Copies the profile into the ICC folder, remembers it and sets the screen's atom; colord is the
    // caller's last step (tellColord), after the video LUT. `installed` is the profile's path in the ICC
    // folder.
    static Status installAndActivate(const QString& path, int index, QString* installed);
    // Why the last installAndActivate or removeProfile that ended in InstallFailed could not write: the
    // copy in the ICC folder or the remembered profiles (path and cause); success once taken or when none
    // failed.
    static AtomicFile::Result takeInstallFailure();
    // The screen has no profile any more: nothing remembered for the monitor, its _ICC_PROFILE atom
    // deleted where X11 runs, an identity video LUT where one can be loaded, and last, in colord, the
    // profile that was remembered and the linear profile taken off the monitor (its default is then what
    // it was before the program set one). InstallFailed when the remembered profiles cannot be written.
    static Status removeProfile(int index);
    // Tells colord, in a desktop session, that the monitor's default is the profile file, and takes the
    // linear profile off it ("" only takes the linear profile off), also when it answers the profile with an
    // error. False when colord did not answer (not running, no answer in time). Until colord lists what it
    // should (no linear profile, the profile its default), colordWaits() says what it still has to hear:
    // also after an error, or while it does not know the monitor. Without a desktop session there is
    // nothing to tell.
    static bool tellColord(int index, const QString& profilePath);
    // What colord made of a profile it had not heard of (putBackInColord).
    enum ColordPutBack
    {
        ColordTook = 0,       // the profile is the monitor's default there, or there is nothing to tell
        ColordKeptChoice = 1, // its default was chosen since the linear profile: it stays
        ColordRefused = 2,    // it answered with an error, or its file is gone (it does not know it)
        ColordAway = 3,       // not running or no answer in time: nothing changed, it still has to hear
        ColordNoDevice = 4    // it does not know the monitor yet: it still has to hear
    };
    struct ColordOutcome
    {
        ColordPutBack putBack = ColordTook;
        // colord lists what it should (the linear profile off the monitor, the profile or a default chosen
        // since its default): nothing waits for it any more.
        bool settled = false;
        // colord's default for the monitor then ("" for none or not known).
        QString colordDefault;
        // What colord answered when it is not settled, for the log.
        QString answer;
        // colord still lists the linear profile for the monitor, or its list was not read back.
        bool linearListed = false;
    };
    // For a screen that has its profile back while colord had not heard of it: where colord's default for
    // the monitor is still the linear profile, or none, or `colordLeft` (what the program left there
    // before), the profile file becomes its default ("" for none); the linear profile goes off the monitor
    // whenever colord answers. No profile listed at all is the user's choice, unless the program left it so
    // (`leftNothing`: colord, refusing, was left listing nothing).
    static ColordOutcome putBackInColord(int index, const QString& profilePath,
                                         const QString& colordLeft = QString(), bool leftNothing = false);
    // putBackInColord in three steps, for a caller that keeps colord's calls off the GUI thread: the request
    // (GUI thread), the talk (any thread: it only asks colord and changes nothing of the process's own) and
    // what it came to (GUI thread), which notes what colord still has to hear.
    struct ColordRequest
    {
        int index = -1;
        QString outputName;
        QString profilePath;
        QString colordLeft;
        bool leftNothing = false;
        // The object of a device colord announced: where it is not the monitor's, colord is asked nothing
        // more (ColordTalk::otherDevice).
        QString announced;
    };
    struct ColordTalk
    {
        ColordClient::Status status = ColordClient::Success;
        // colord was asked, and answered (an error is an answer).
        bool talked = false;
        bool answered = false;
        // colord lists what it should: nothing waits any more.
        bool settled = false;
        // A default the user chose since stays.
        bool keptChoice = false;
        // colord still lists the linear profile for the monitor, or its list was not read back.
        bool linearListed = true;
        // The device colord announced is not the monitor's: nothing was asked about the monitor.
        bool otherDevice = false;
        QString colordDefault;
        QString answer;
    };
    // False when colord is not to be asked (no such screen, no desktop session, colord let be after a
    // silence): `outcome` then says what that comes to.
    static bool colordRequest(int index, const QString& profilePath, const QString& colordLeft,
                              ColordRequest& request, ColordOutcome& outcome);
    static ColordTalk talkPutBack(const ColordRequest& request);
    static ColordOutcome takePutBack(const ColordRequest& request, const ColordTalk& talk);
    // What colord still has to hear for a screen: the last profile the screen got in this process other
    // than the linear one ("" for none), and what colord had and answered when it was last told.
    struct ColordWait
    {
        QString profilePath;
        QString colordDefault;
        // "" when colord did not answer.
        QString answer;
        // colord did not know the monitor.
        bool noDevice = false;
        // colord still listed the linear profile for the monitor, or its list was not read back.
        bool linearListed = false;
    };
    // From holdColord to the matching tellHeldColord, what colord is to hear is kept back (colordWaits says
    // so) and told then, in order: a put-back of several screens sets every screen's atom and video LUT
    // before a slow colord is asked anything. Holds nest; the outermost tells.
    static void holdColord();
    static void tellHeldColord();
    static bool colordHeld();
    // colord has still to hear the screen's profile; `profilePath` is that profile ("" for none).
    static bool colordWaits(int index, QString* profilePath = nullptr);
    static ColordWait colordWait(int index);
    // Only the screen's _ICC_PROFILE atom, where X11 runs: the profile's data, or no atom for "". For a
    // screen put back while the remembered profiles cannot be written (a full disk).
    static Status setProfileAtom(int index, const QString& path);

    static Status videoLut(int index, QVector<quint16>& values);
    static Status setVideoLut(int index, const QVector<quint16>& values);
    static Status resetVideoLut(int index);

    // The atom that carries screen n's profile: "_ICC_PROFILE" for 0, "_ICC_PROFILE_<n>" after it.
    static QByteArray iccProfileAtom(int index);
};
