#pragma once

#include <QObject>

class DisplayBranchData;
class IDisplayProfileManager;
class IDisplayUtility;

// Leaves the display in a defined state when the application quits: keep-awake and the display-sleep
// assertion released, and the display given the profile made in this run, else the one it had before the
// run changed it. None of the three is owned.
class QuitDisplayHandler : public QObject
{
    Q_OBJECT

public:
    QuitDisplayHandler(DisplayBranchData* branchData, IDisplayProfileManager* profileManager,
                       IDisplayUtility* displayUtility);

public slots:
    void aboutToQuit();

private:
    DisplayBranchData* mBranchData;
    IDisplayProfileManager* mProfileManager;
    IDisplayUtility* mDisplayUtility;
};
