#include "QuitDisplayHandler.h"

#include "DisplayBranchData.h"
#include "IDisplayProfileManager.h"
#include "IDisplayUtility.h"
#include "Utilities.h"

#include <QCoreApplication>

QuitDisplayHandler::QuitDisplayHandler(DisplayBranchData* branchData, IDisplayProfileManager* profileManager,
                                       IDisplayUtility* displayUtility)
    : mBranchData(branchData), mProfileManager(profileManager), mDisplayUtility(displayUtility)
{
    // The profile manager puts back each display's own; the utility is kept with the handler's parts.
    Q_UNUSED(mDisplayUtility)
}

void QuitDisplayHandler::aboutToQuit()
{
    Utilities::getInstance()->activateScreenSaver();
    // The application object holds the display-sleep assertion; it lives above this layer, so it is
    // reached through its meta-object. An application without the assertion has nothing to release.
    if (QObject* application = QCoreApplication::instance()) {
        if (application->metaObject()->indexOfMethod("enableSleep()") >= 0)
            QMetaObject::invokeMethod(application, "enableSleep", Qt::DirectConnection);
    }

    restoreDisplayProfile();
}

bool QuitDisplayHandler::restoreDisplayProfile()
{
    if (!mBranchData || !mProfileManager)
        return true;
    bool restored = true;
    // Every screen first; colord and the record once all have theirs.
    mProfileManager->beginPutBack();
    // Only a profile that was really activated replaces the user's own; a stored name alone does not.
    if (mProfileManager->isNewProfileActivated())
        restored = mProfileManager->restoreNewProfile(mBranchData->monitorIndex(), mBranchData->newLut);
    // Every other display the run changed gets what the keeper holds for it: the original, the rescued copy
    // of a file the run overwrote, or no profile when it had none.
    restored = mProfileManager->restoreOriginalProfiles() && restored;
    mProfileManager->endPutBack();
    return restored;
}
