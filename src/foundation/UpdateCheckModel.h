#pragma once

#include "AutoUpdater.h"

#include <QObject>

class IUtilities;
class QWidget;

// The online update check as the main window sees it: the framework is initialised once, at the
// first check, and after a failed initialisation no check runs in this process.
class UpdateCheckModel : public QObject
{
    Q_OBJECT

public:
    UpdateCheckModel(IUtilities* utilities, QWidget* window);

    // userInitiated is true when the user chose "Check for Updates...".
    void beginAreUpdatesAvailableCheck(bool userInitiated);

public slots:
    void onAmbrelUpdateFinished();

signals:
    void sgUpdatesAvailableCheckComplete(bool wasCheckSuccessful, bool areUpdatesAvailable);

private:
    IUtilities* mUtilities = nullptr;
    AutoUpdater mUpdater;
    bool mInitialised = false;
    int mInitResult = 0;
    QWidget* mWindow = nullptr;
};
