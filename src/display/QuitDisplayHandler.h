#pragma once

#include <QObject>

class DisplayBranchData;
class IDisplayProfileManager;
class IDisplayUtility;

// Leaves the displays in a defined state when the application quits: keep-awake and the display-sleep
// assertion released, the display given the profile made and activated in this run, and every display the
// run changed otherwise given back what it had before (no profile when it had none). None of the three is
// owned.
class QuitDisplayHandler : public QObject
{
    Q_OBJECT

public:
    QuitDisplayHandler(DisplayBranchData* branchData, IDisplayProfileManager* profileManager,
                       IDisplayUtility* displayUtility);

    // The profile part of the quit, also run when a run ends without quitting (Home, a finished branch,
    // the tree replaced): true when the display has what it should keep.
    bool restoreDisplayProfile();

public slots:
    void aboutToQuit();

private:
    DisplayBranchData* mBranchData;
    IDisplayProfileManager* mProfileManager;
    IDisplayUtility* mDisplayUtility;
};
