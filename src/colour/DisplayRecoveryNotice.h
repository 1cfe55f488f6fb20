#pragma once

#include <QString>
#include <QStringList>

// What the start-up recovery found of an interrupted calibration whose record could not be read, whose
// originals could not all be put back, or what colord keeps of one, kept for the photo menu, which tells the
// user once. GUI thread only.
class DisplayRecoveryNotice
{
public:
    struct Notice
    {
        bool found = false;
        // The names of the displays that ran the linear profile and have no profile now.
        QStringList displaysWithoutProfile;
        // A folder in the record's place (its path), which keeps any display from being calibrated; ""
        // when there is none.
        QString folderInRecordsPlace;
        // The names of the displays whose original, which only their profile atom held, the X server did
        // not take back; they have no profile now. The record was read.
        QStringList originalsNotPutBack;
        // The names of the displays for which colord, at several starts, did not take the linear profile
        // off or did not take their profile back, with the linear profile's file name; only when the
        // record was read.
        QStringList displaysLeftInColord;
        QString linearProfileName;
        // The names of the displays whose own profile colord, at several starts, did not take back though
        // it no longer keeps the linear profile for them, with the file names of those profiles.
        QStringList displaysNotGivenBackInColord;
        QStringList profilesNotGivenBack;
    };

    DisplayRecoveryNotice() = delete;

    static void post(const Notice& notice);
    // The notice posted, forgotten once taken; `found` is false when there is none.
    static Notice take();
};
