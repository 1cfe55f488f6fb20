#pragma once

#include "AtomicFile.h"

#include <QColorSpace>
#include <QObject>
#include <QString>
#include <QVector>

// Remembers, by path, a display's profile from before the calibration run and the one the run made,
// activates either on request, installs and activates any profile file, and gives the colour space of
// a display's current profile for drawing. Displays are named by their index in the colour library's list;
// the calls without an index speak of the display whose original was saved last. One original is kept per
// display, so a run that measures two displays gives both back.
class IDisplayProfileManager
{
public:
    virtual ~IDisplayProfileManager() = default;

    // "" when the display has no active profile.
    virtual QString GetActiveMonitorProfile(int displayIndex) = 0;
    virtual bool InstallActivateMonitorProfile(const QString& path, int displayIndex) = 0;
    virtual bool saveOriginalProfileInfo(int displayIndex) = 0;
    virtual bool restoreOriginalProfile(int displayIndex, const QVector<unsigned short>& lut) = 0;
    virtual bool storeOriginalProfileByName(const QString& path) = 0;
    virtual QString getOriginalProfileName() const = 0;
    virtual bool isOriginalProfileStored() const = 0;
    virtual void storeNewProfileByName(const QString& path) = 0;
    virtual bool restoreNewProfile(int displayIndex, const QVector<unsigned short>& lut) = 0;
    virtual bool isNewProfileStored() const = 0;
    // The new profile is installed and active on the display, so the run keeps it; a stored name alone
    // (the before/after comparison) is not enough.
    virtual bool isNewProfileActivated() const { return false; }
    // Puts back the original of every display the run changed and that keeps no new profile; true when
    // each has it. A stand-in that changes no display has nothing to put back.
    virtual bool restoreOriginalProfiles() { return true; }
    // Around a put-back of several displays (a quit's): in between, each screen's atom and video LUT are
    // set at once, while colord and the recovery record wait for endPutBack, so that a slow colord never
    // keeps a screen linear until the termination's grace ends.
    virtual void beginPutBack() {}
    virtual void endPutBack() {}
    // The before/after page's Before: the display goes linear (uncorrected) while the recovery record names
    // the run's new profile for it, until the new profile is active again. False, the display left as it
    // is, when there is no new profile or the record cannot name it.
    virtual bool showUncorrected(int displayIndex)
    {
        Q_UNUSED(displayIndex)
        return false;
    }
    // Why the record that lets the next start put the displays back could not be written when the last
    // original was saved, and of what kind; ok() when it was. A display is not changed without that record.
    virtual AtomicFile::Result recoveryRecordProblem() const { return AtomicFile::Result(); }
    // The colour space of the display's current profile; sRGB when it cannot be had.
    virtual QColorSpace getCGColorSpaceFromCurrentProfile(int displayIndex) = 0;
};

Q_DECLARE_INTERFACE(IDisplayProfileManager, "IDisplayProfileManager")
