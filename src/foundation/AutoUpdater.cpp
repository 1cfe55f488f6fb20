/*
 * Connects the application to the update framework. init first registers the host (name, full and
 * short version, and a log sink) and then initializes the framework with the appcast address;
 * checkForUpdate just forwards. The two callbacks only return fixed answers.
 */
#include "AutoUpdater.h"

#include "Ambrel.h"
#include "BrondoSettings.h"
#include "Logger.h"
#include "Utilities.h"

namespace {

Logger* mainLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

} // namespace

AutoUpdater::AutoUpdater() = default;

// getUpdateURL already falls back when the key is absent, so the built-in address here applies
// only when the stored value is empty.
QByteArray AutoUpdater::appcastAddress()
{
    const QString configured = BrondoSettings::getInstance()->getUpdateURL();
    if (configured.isEmpty())
        return QByteArray(DEFAULT_APPCAST_URL);
    // toLatin1 replaces characters outside Latin-1, so such an address would not reach the
    // framework intact.
    return configured.toLatin1();
}

int AutoUpdater::init(QWidget* window)
{
    mWindow = window;

    // What the framework would read from the bundle: the running application's name and version.
    Utilities* utilities = Utilities::getInstance();
    const AppVersion version = utilities->getApplicationVersion();
    AmbrelHost host;
    host.name = utilities->getApplicationName();
    host.version = version.toQString();
    host.displayVersion = version.toQStringNoRevision();
    // Framework lines go to the display log: errors tagged with this file and line, the rest as
    // plain messages.
    host.log = [](bool isError, const QString& line) {
        if (isError)
            mainLog()->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__), line);
        else
            mainLog()->message(line);
    };
    AmbrelSetHost(host);

    // address owns the bytes behind record.appcastURL and lives until init returns, so the pointer
    // stays valid through AmbrelInitialize.
    const QByteArray address = appcastAddress();
    AmbrelInitRecord record;
    record.size = sizeof(AmbrelInitRecord);
    record.appcastURL = address.constData();
    record.reserved1 = 0;
    record.reserved2 = 0;
    record.reserved3 = 0;
    // A non-zero result is logged and still returned, leaving the decision to the caller.
    const int result = AmbrelInitialize(&record);
    if (result != 0)
        mainLog()->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                         QStringLiteral("Auto-update library initialization failure = %1.").arg(result));
    return result;
}

void AutoUpdater::checkForUpdate(bool userInitiated)
{
    AmbrelCheckForUpdates(userInitiated);
}

int AutoUpdater::ApplicationBusyCallback(void* context)
{
    Q_UNUSED(context);
    // Always reports 0.
    return 0;
}

void AutoUpdater::UpdateCheckFinishedCallback(void* context)
{
    Q_UNUSED(context);
}
