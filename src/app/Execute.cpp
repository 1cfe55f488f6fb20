#include "Execute.h"

#include "AppModel.h"
#include "ApplicationGraph.h"
#include "ApplicationTranslator.h"
#include "CrossLibraryLinker.h"
#include "GaldraStyle.h"
#include "IniSettingsFormat.h"
#include "Logger.h"
#include "PathHandler.h"
#include "PowerAwareApplication.h"
#include "SingleInstanceLock.h"
#include "TerminationSignalHandler.h"
#include "Utilities.h"
#include "XdgEnvironment.h"

#include <QDebug>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace {

const char* const ORGANIZATION_NAME = "Varnholt";
const char* const ORGANIZATION_DOMAIN = "varnholt.com";
const char* const APPLICATION_NAME = "TandrelStudio";

} // namespace

int execute(int argc, char** argv)
{
    // A termination signal from the first moment on ends the run through the normal shut-down.
    TerminationSignalHandler::install();
    // Relative XDG folders and a missing HOME would scatter settings and logs; fixed before anything reads
    // them.
    XdgEnvironment::sanitize();

    // Step 1: application object, resource, shared registries, image folder.
    auto application = std::make_unique<PowerAwareApplication>(argc, argv);
    TerminationSignalHandler terminationHandler;
    qInitResources_calibration();
    CrossLibraryLinker linker;
    CrossLibraryLinker::initialize();
    PathHandler::setPath("IMAGES", QCoreApplication::applicationDirPath() + "/Images");

    // Step 2: these names scope the settings store, so nothing opens settings before this.
    QCoreApplication::setOrganizationName(QString::fromLatin1(ORGANIZATION_NAME));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationName(QString::fromLatin1(APPLICATION_NAME));
    // Every settings file is written through the checked format, QSettings() included.
    IniSettingsFormat::format();

    // Single-instance guard, decided before any log file is opened: a second instance must not truncate the
    // running instance's logs. It skips the event loop and ends at once with exit code 0. Of instances
    // started together, the one holding the per-user lock runs.
    SingleInstanceLock instanceLock(QString::fromLatin1(APPLICATION_NAME));
    const bool locked = instanceLock.tryLock();
    // Said on stderr now (the logs are not open yet) and in the log once it is.
    QStringList lockProblems = instanceLock.problems();
    const bool othersRunning =
        Utilities::getInstance()->numInstancesOfProcessRunning(QString::fromLatin1(APPLICATION_NAME)) >= 2;
    if (!instanceLock.usable()) {
        // Two instances on one home would rewrite each other's files: without a lock, one that is not
        // alone does not run.
        lockProblems << (othersRunning
                             ? QStringLiteral("No instance lock could be made and another instance "
                                              "is running; this one ends.")
                             : QStringLiteral("No instance lock could be made; running without one."));
    }
    for (const QString& problem : std::as_const(lockProblems))
        qWarning("%s", qUtf8Printable(problem));
    if (!instanceLock.usable() && othersRunning)
        return 1;
    if (!locked && othersRunning)
        return 0;

    // Step 3: the skinned application style; the application owns it from here on.
    QApplication::setStyle(new GaldraStyle);
    AppModel::setStyleFactory([] { return new GaldraStyle; });

    // Step 4: translator for the system locale.
    auto translator = std::make_unique<QTranslator>();
    if (!loadApplicationTranslator(*translator, QLocale::system().name()))
        qDebug() << QStringLiteral("Localization file unable to load.");
    QCoreApplication::installTranslator(translator.get());

    // Steps 5 to 11: the whole object graph, ending with the main window on screen.
    auto graph = std::make_unique<ApplicationGraph>();
    for (const QString& problem : std::as_const(lockProblems))
        Logger::getInstance(DISPLAY_LOGGER)->message(problem);

    // Step 12: keep the display awake while the program runs.
    application->disableSleep();

    // A termination signal during start-up (a modal box was open) ends the run here.
    const int exitCode = TerminationSignalHandler::quitRequested() ? 0 : QApplication::exec();

    // Shut-down.
    application->enableSleep();
    Logger::getInstance(DISPLAY_LOGGER)->message(QStringLiteral("Exiting with code %1").arg(exitCode));
    graph.reset();
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
    application.reset();
    return exitCode;
}
