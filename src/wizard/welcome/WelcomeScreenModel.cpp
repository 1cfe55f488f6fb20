/*
 * Answers the welcome dialog's questions by passing each one to the profile record manager. It
 * also folds whether any display or printer profile names exist into one of four statuses.
 */
#include "WelcomeScreenModel.h"

#include "IDeviceProfileRecordManager.h"

WelcomeScreenModel::WelcomeScreenModel(IDeviceProfileRecordManager& recordManager)
    : recordManager(recordManager)
{
}

bool WelcomeScreenModel::shouldShowPage()
{
    return recordManager.getWelcomeScreenSettings();
}

void WelcomeScreenModel::setShowWelcomeScreen(bool show)
{
    recordManager.updateWelcomeScreenSettings(show);
}

QStringList WelcomeScreenModel::getDisplayWithExpiredProfilesNames()
{
    return recordManager.getDisplayWithExpiredProfilesNames();
}

// Only whether each name list is empty matters. Displays add 2 and printers add 1, so both give 3;
// for example, one display profile and no printer profile returns DisplaysProfiled.
unsigned char WelcomeScreenModel::checkProfileStatus()
{
    const bool displays = !recordManager.getDisplayProfileNames().isEmpty();
    const bool printers = !recordManager.getPrinterProfileNames().isEmpty();
    if (displays && printers)
        return DisplaysAndPrintersProfiled;
    if (displays)
        return DisplaysProfiled;
    if (printers)
        return PrintersProfiled;
    return NothingProfiled;
}
