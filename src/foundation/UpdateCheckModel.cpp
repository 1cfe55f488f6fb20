/*
 * Runs update checks through one AutoUpdater. When a check finishes, it is logged and its time
 * recorded in BrondoSettings.
 */
#include "UpdateCheckModel.h"

#include "BrondoSettings.h"
#include "Logger.h"

UpdateCheckModel::UpdateCheckModel(IUtilities* utilities, QWidget* window)
    : mUtilities(utilities), mWindow(window)
{
    connect(&mUpdater, &AutoUpdater::sgUpdateFinished, this, &UpdateCheckModel::onAmbrelUpdateFinished);
}

void UpdateCheckModel::beginAreUpdatesAvailableCheck(bool userInitiated)
{
    // With a null window, initialisation is never tried, so no check runs.
    if (!mInitialised && mWindow) {
        mInitResult = mUpdater.init(mWindow);
        mInitialised = true;
    }
    if (mInitialised && mInitResult == 0)
        mUpdater.checkForUpdate(userInitiated);
}

void UpdateCheckModel::onAmbrelUpdateFinished()
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->message(QStringLiteral("Completed check for online application updates."));
    BrondoSettings::getInstance()->setLastCheckUpdate();
}
