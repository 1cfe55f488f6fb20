#pragma once

#include <QObject>

class DisplayBranchData;
class IDisplayProfileManager;
class IDisplayUtility;

// Leaves the display in a defined state when the application quits: keep-awake and the display-sleep
// assertion released, and the display given the profile made and activated in this run, else the one it
// had before the run changed it. None of the three is owned.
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
