#pragma once

#include <QString>

// What the user's display ran before calibration changed its profile, and the profile a run made, kept for
// the whole program run rather than for one page tree: every tree's profile manager shares one keeper, so
// a replaced tree, Home, a restarted photo menu and quit all know the user's original.
// GUI thread only.
class DisplayProfileKeeper
{
public:
    QString originalProfile() const { return mOriginal; }
    void setOriginalProfile(const QString& path) { mOriginal = path; }
    bool hasOriginalProfile() const { return !mOriginal.isEmpty(); }

    QString newProfile() const { return mNew; }
    // Only names the run's profile (the before/after page switches to it); the user's original still
    // comes back at the end unless the profile is also activated.
    void setNewProfile(const QString& path);
    bool hasNewProfile() const { return !mNew.isEmpty(); }

    // The save page tells the run that its new profile is installed and active on the display: from now
    // on the display keeps it, and the user's original is no longer put back.
    void markNewProfileActivated(const QString& path);
    bool isNewProfileActivated() const { return mNewActivated; }

    // The run is over and the display has what it should keep: the next run starts from what is active.
    void forgetRun();

private:
    QString mOriginal;
    QString mNew;
    bool mNewActivated = false;
};
