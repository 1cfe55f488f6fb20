#pragma once

// Puts right what a calibration run that ended without restoring left behind (the program killed or
// crashed, the power lost while a display ran the linear profile): every display the recovery record
// names gets back the profile it ran before, or no profile when it had none, and the main log says so.
// A record that cannot be read is set aside; every display still running the linear profile then gets no
// profile, and the photo menu tells the user (DisplayRecoveryNotice). Runs at start-up, before the photo
// menu shows. GUI thread only.
class DisplayRecovery
{
public:
    DisplayRecovery() = delete;

    // The number of displays put back. A display not connected now, or one that could not be put back, stays
    // in the record for a later start; so does what colord did not take: it did not answer, answered with an
    // error or does not list what it should, or did not know the monitor (then it is told as soon as it
    // announces the monitor, off the GUI thread). Where colord's default is no longer the linear profile by
    // then, that choice stays. A display colord still refuses after several starts is told of once
    // (DisplayRecoveryNotice).
    static int restoreLeftBehind();
};
