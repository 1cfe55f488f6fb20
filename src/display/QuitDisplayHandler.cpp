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
    // Only a profile that was really activated replaces the user's own; a stored name alone does not.
    if (mProfileManager->isNewProfileActivated())
        return mProfileManager->restoreNewProfile(mBranchData->monitorIndex(), mBranchData->newLut);
    if (mProfileManager->isOriginalProfileStored() && mDisplayUtility) {
        QString errorText;
        return mDisplayUtility->installProfileAndSetDisplayLuts(mBranchData->originalProfilePath,
                                                                mBranchData->monitorIndex(), true, errorText);
    }
    return true;
}
