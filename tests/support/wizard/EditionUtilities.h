/*
 * Implements IUtilities by answering getAppFlavor with the edition given at construction, and
 * getOSVersion with osVersion when that is 0 or above. The other overrides pass each call straight
 * to Utilities::getInstance(). Code that asks these utilities for the flavor therefore takes that
 * edition's branches, while folders, versions, measurements, dialogs and sounds stay the
 * program's. Both fields are public, so a test can switch the edition or the system version
 * between steps without building a new object; each later call reads them again.
 */
#pragma once

#include "IUtilities.h"
#include "Utilities.h"

// The program's utilities answering as another edition would: pages that choose texts, pictures and
// buttons by the edition are shown as that edition shows them. Everything else is the program's own.
class EditionUtilities : public IUtilities
{
public:
    // Explicit, so a bare SolutionEnum never turns into utilities by an implicit conversion.
    explicit EditionUtilities(SolutionEnum flavor) : edition(flavor) {}

    // Read on every call, so assigning edition later changes the pages built afterwards, not those
    // already built.
    SolutionEnum getAppFlavor() override { return edition; }
    int getOSVersion() override
    {
        // Below 0 the real system is asked on each call; setting osVersion to 10 makes every later
        // call answer 10 without reaching Utilities.
        return osVersion < 0 ? Utilities::getInstance()->getOSVersion() : osVersion;
    }

    double calculateDeltaE(PatchMeasurementData const& first, PatchMeasurementData const& second) override
    {
        // The colour difference comes from the program's own formula, so measurements compared in
        // an edition test give the same numbers as in the program.
        return Utilities::getInstance()->calculateDeltaE(first, second);
    }
    double calculateDeltaEforCollection(QList<PatchMeasurementData> const& first,
                                        QList<PatchMeasurementData> const& second) override
    {
        // Collections are compared by the program's code too; the edition plays no part in
        // measurement results.
        return Utilities::getInstance()->calculateDeltaEforCollection(first, second);
    }
    QString removeInvalidCharacters(QString const& name) override
    {
        // Name cleaning is the program's, so a name typed on an edition's page is changed just as
        // in the program.
        return Utilities::getInstance()->removeInvalidCharacters(name);
    }
    QString removeInvalidCharactersAndTrim(QString const& name) override
    {
        return Utilities::getInstance()->removeInvalidCharactersAndTrim(name);
    }
    // Folder and profile paths are not edition-specific here: every edition reads and writes where
    // the program does.
    QString getAppDir(bool palette) override { return Utilities::getInstance()->getAppDir(palette); }
    QString getAppDataFolder() override { return Utilities::getInstance()->getAppDataFolder(); }
    QString getLogFolder() override { return Utilities::getInstance()->getLogFolder(); }
    QString getLABProfileNameFullPath() override
    {
        return Utilities::getInstance()->getLABProfileNameFullPath();
    }
    QString getApplicationName() override { return Utilities::getInstance()->getApplicationName(); }
    MeasurementDevice getDeviceSupported() override { return Utilities::getInstance()->getDeviceSupported(); }
    QString getLabProfilePath() override { return Utilities::getInstance()->getLabProfilePath(); }
    QString getCMYKProfilePath() override { return Utilities::getInstance()->getCMYKProfilePath(); }
    QString getRgbProfilePath() override { return Utilities::getInstance()->getRgbProfilePath(); }
    QString getAppLevelUrlAbbreviation() override
    {
        return Utilities::getInstance()->getAppLevelUrlAbbreviation();
    }
    // Version numbers and update or help addresses are the program's own, even where an edition's
    // page shows them.
    QString getVersionNumber() override { return Utilities::getInstance()->getVersionNumber(); }
    QString getPellanVersionNumber() override { return Utilities::getInstance()->getPellanVersionNumber(); }
    QString getUpdateUrl() override { return Utilities::getInstance()->getUpdateUrl(); }
    QString getHelpUrl() override { return Utilities::getInstance()->getHelpUrl(); }
    QString getHost() override { return Utilities::getInstance()->getHost(); }
    // Screen saver calls go through unchanged, so a test watching them sees the same calls in
    // every edition.
    void activateScreenSaver() override { Utilities::getInstance()->activateScreenSaver(); }
    void deactivateScreenSaver() override { Utilities::getInstance()->deactivateScreenSaver(); }
    AppVersion getApplicationVersion() override { return Utilities::getInstance()->getApplicationVersion(); }
    void showMessageBox(QString const& title, QString const& text, bool learnMore, QWidget* parent) override
    {
        // Message boxes are shown through the program's utilities, with the title and text the
        // edition's page chose.
        Utilities::getInstance()->showMessageBox(title, text, learnMore, parent);
    }
    void launchBrowserWithUrl(QString const& url) override
    {
        Utilities::getInstance()->launchBrowserWithUrl(url);
    }
    void playSound(SoundStatus status) override { Utilities::getInstance()->playSound(status); }
    bool isAeroEnable() override { return Utilities::getInstance()->isAeroEnable(); }
    void enableAero(bool enable) override { Utilities::getInstance()->enableAero(enable); }
    bool isWin7OrLater() override { return Utilities::getInstance()->isWin7OrLater(); }
    void saveAeroState() override { Utilities::getInstance()->saveAeroState(); }
    void restoreAeroState() override { Utilities::getInstance()->restoreAeroState(); }
    // Event processing runs the program's own loop, so timers and queued calls fire as they would
    // outside the test.
    void processAllEvents() override { Utilities::getInstance()->processAllEvents(); }
    void ensureTrayRunning() override { Utilities::getInstance()->ensureTrayRunning(); }

    // Set at construction; assignable at any time by a test.
    SolutionEnum edition;
    // The system version answered; below 0 answers the program's own.
    int osVersion = -1;
};
