/*
 * Checks an appcast for a newer release. checkForUpdates hands the URL to the owned fetcher, and
 * its sgFetchedUpdate signal brings the result to onFetcherFetchedUpdate. That slot compares
 * versions, asks the user and opens the package address through launchBrowserWithUrl. The fetcher
 * is deleted with the updater.
 */
#include "WinUpdater.h"

#include "AppModel.h"
#include "AppUpdate.h"
#include "AppVersion.h"
#include "Logger.h"
#include "UpdateFetcher.h"
#include "UrlOpener.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QUrl>

WinUpdater::WinUpdater(const QString& appcastUrl) : mAppcastUrl(appcastUrl), mFetcher(new UpdateFetcher) {}

WinUpdater::~WinUpdater()
{
    delete mFetcher;
}

void WinUpdater::log(int line, const QString& text)
{
    // Every note, including a found update, is written at error level, tagged with this file's
    // path and the caller's line.
    Logger::getInstance(AppModel::getLoggerName())->error(QStringLiteral(__FILE__ ":%1").arg(line), text);
}

void WinUpdater::checkForUpdates()
{
    // Qt::UniqueConnection keeps repeated checks from connecting the slot twice, which would show
    // each answer twice.
    connect(mFetcher, &UpdateFetcher::sgFetchedUpdate, this, &WinUpdater::onFetcherFetchedUpdate,
            Qt::UniqueConnection);
    mFetcher->fetchUpdates(mAppcastUrl);
}

void WinUpdater::onFetcherFetchedUpdate(AppUpdate* fetchedUpdate)
{
    // A null update shows the user no message at all.
    if (fetchedUpdate == nullptr)
        return;
    const AppVersion available = fetchedUpdate->getVersion();
    log(__LINE__,
        QStringLiteral("Update Found: %1, %2").arg(fetchedUpdate->getName(), available.toQString()));

    const AppVersion running(QCoreApplication::applicationVersion());
    const QString applicationName = Utilities::getInstance()->getApplicationName();
    // Only a running version that compares lower than the available one asks to download; an equal
    // or newer one falls through to the no-updates box.
    if (running.compare(available) < 0) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            nullptr, tr("Update Available"),
            tr("%1 %2 is now available--you have %3. Would you like to download it now?")
                .arg(applicationName, available.toQString(), running.toQString()),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            log(__LINE__, QStringLiteral("Fetching update file: ") + fetchedUpdate->getPackage());
            launchBrowserWithUrl(fetchedUpdate->getPackage());
        }
        return;
    }
    QMessageBox::information(nullptr, tr("Check for Updates"),
                             tr("There are no new updates for %1.").arg(applicationName), QMessageBox::Ok);
}

void WinUpdater::launchBrowserWithUrl(const QString& url)
{
    // The address comes from the appcast: only web pages are opened.
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // A string that fails strict parsing, has no host, or has another scheme such as file or ftp
    // is dropped without a message.
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    UrlOpener::open(address);
}
