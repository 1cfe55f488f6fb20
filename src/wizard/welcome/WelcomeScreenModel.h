#pragma once

#include <QObject>
#include <QStringList>

class IDeviceProfileRecordManager;

// What the welcome dialog advises: which kinds of device have been profiled, which displays are due,
// and whether the dialog opens at start-up.
class WelcomeScreenModel : public QObject
{
    Q_OBJECT

public:
    // Results of checkProfileStatus().
    enum ProfileStatus : unsigned char
    {
        NothingProfiled = 0,
        PrintersProfiled = 1,
        DisplaysProfiled = 2,
        DisplaysAndPrintersProfiled = 3
    };

    explicit WelcomeScreenModel(IDeviceProfileRecordManager& recordManager);

    // The stored switch; false when it was never stored.
    bool shouldShowPage();
    void setShowWelcomeScreen(bool show);
    QStringList getDisplayWithExpiredProfilesNames();
    unsigned char checkProfileStatus();

private:
    IDeviceProfileRecordManager& recordManager;
};
