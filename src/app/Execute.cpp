#include "Execute.h"

#include "AppModel.h"
#include "ApplicationTranslator.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "CrossLibraryLinker.h"
#include "Customization.h"
#include "DisplayBranchData.h"
#include "GaldraStyle.h"
#include "Logger.h"
#include "MeasurementLogger.h"
#include "NetworkLaunchManager.h"
#include "PathHandler.h"
#include "PowerAwareApplication.h"
#include "PrinterBranchData.h"
#include "QtWrapper.h"
#include "SingleInstanceLock.h"
#include "TerminationSignalHandler.h"
#include "Utilities.h"
#include "VirtualInstrumentWindow.h"
#include "VirtualLab.h"
#include "WindowPositionModel.h"
#include "XdgEnvironment.h"
#include "ZqMeasurementSetWrapper.h"

#include <QDebug>
#include <QLocale>
#include <QMainWindow>
#include <QScreen>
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

    // Single-instance guard, decided before any log file is opened: a second instance must not truncate the
    // running instance's logs. It skips the event loop and ends at once with exit code 0. Of instances
    // started together, the one holding the per-user lock runs.
    SingleInstanceLock instanceLock(QString::fromLatin1(APPLICATION_NAME));
    const bool locked = instanceLock.tryLock();
    if (!locked &&
        Utilities::getInstance()->numInstancesOfProcessRunning(QString::fromLatin1(APPLICATION_NAME)) >= 2)
        return 0;

    // Step 3: the skinned application style; the application owns it from here on.
    QApplication::setStyle(new GaldraStyle);
    AppModel::setStyleFactory([] { return new GaldraStyle; });

    // Step 4: translator for the system locale.
    auto translator = std::make_unique<QTranslator>();
    if (!loadApplicationTranslator(*translator, QLocale::system().name()))
        qDebug() << QStringLiteral("Localization file unable to load.");
    QCoreApplication::installTranslator(translator.get());

    // Step 5: settings (writes the defaults of missing keys), the utilities, the branches' state and the
    // logs. The branch state lives until shut-down, after the windows that use it are gone.
    BrondoSettings* settings = BrondoSettings::getInstance();
    Utilities* utilities = Utilities::getInstance();
    auto displayBranchData = std::make_unique<DisplayBranchData>(settings, utilities);
    auto printerBranchData = std::make_unique<PrinterBranchData>();
    Logger::getInstance(DISPLAY_LOGGER)
        ->message(QStringLiteral("%1 %2 started")
                      .arg(QCoreApplication::applicationName(), QStringLiteral(TANDREL_VERSION)));
    MeasurementLogger::getInstance(MISC_LOGGER_DIRECTORY);
    // The instruments compute lux from spectra through the colour layer above them.
    ZqMeasurementSetWrapper::setColorTransformFactory([] { return new ColorTransform; });

    // Step 6: the window placement over the toolkit.
    auto qtWrapper = std::make_unique<QtWrapper>();
    auto windowPosition = std::make_unique<WindowPositionModel>(*qtWrapper);

    // Until the wizard exists, an empty main window carries the event loop.
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(Customization::instance()->applicationName);
    window->resize(1024, 720);
    window->show();
    window->raise();
    window->activateWindow();
    windowPosition->centerMainWindowOnPrincipalMonitor(*window);

    // No instrument driver exists on this platform: the virtual lab is the instrument, and its tool window
    // stands in for the physical device.
    auto lab = std::make_unique<VirtualLab>();
    if (!lab->description().refusal.isEmpty())
        Logger::getInstance(DISPLAY_LOGGER)
            ->message(QStringLiteral("Virtual lab file not used: %1").arg(lab->description().refusal));
    auto instrumentWindow = std::make_unique<VirtualInstrumentWindow>(*lab);
    instrumentWindow->show();

    // Step 12: keep the display awake while the program runs.
    application->disableSleep();

    const int exitCode = QApplication::exec();

    // Shut-down.
    application->enableSleep();
    NetworkLaunchManager::getInstance()->terminateActiveConnections();
    Logger::getInstance(DISPLAY_LOGGER)->message(QStringLiteral("Exiting with code %1").arg(exitCode));
    instrumentWindow.reset();
    window.reset();
    windowPosition.reset();
    qtWrapper.reset();
    displayBranchData.reset();
    lab.reset();
    printerBranchData.reset();
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
    application.reset();
    return exitCode;
}
