// The update check over the update framework, against a local HTTP server.
#include "AmbrelUpdater.h"
#include "AutoUpdater.h"
#include "BrondoSettings.h"
#include "LogFile.h"
#include "LogFileNames.h"
#include "TestHttpServer.h"
#include "UpdateCheckModel.h"
#include "Utilities.h"

#include <QSettings>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

class tst_UpdateCheckModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void appcastAddress();
    void modelWithoutWindowDoesNothing();
    void initialisationFailureIsLoggedOnceAndStopsChecks();
    void initialisedOnceForStartupAndMenuChecks();
    void completionIsLoggedAndStored();

private:
    void setUpdateUrl(const QString& url);

    TestHttpServer mServer;
    // The window handed to the model; with a null window the model does nothing.
    QWidget mWindow;
};

void tst_UpdateCheckModel::initTestCase()
{
    // These names decide where QSettings keeps its values, so every QSettings() in this file reads
    // and writes the same store.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    QVERIFY(mServer.start());
    TestHttpServer::Response appcast;
    appcast.contentType = "application/rss+xml";
    // The running version itself: nothing new.
    appcast.body =
        "<rss version=\"2.0\" xmlns:ambrel=\"https://www.varnholt.com/xml-namespaces/ambrel\"><channel>"
        "<item><title>Current</title><link>https://example.org/</link>"
        "<enclosure url=\"https://example.org/p\" ambrel:version=\"" +
        Utilities::getInstance()->getApplicationVersion().toQString().toLatin1() +
        "\"/></item></channel></rss>";
    // Tests that point the update URL at /appcast.xml get this up-to-date feed.
    mServer.setResponse("/appcast.xml", appcast);
    // The opener opens nothing and reports failure, so no check can launch a browser.
    AmbrelUpdater::setUrlOpener([](const QUrl&) { return false; });
}

void tst_UpdateCheckModel::cleanup()
{
    // A dialog left open by a user check is closed, and the setting is cleared so the next test
    // starts from the default address.
    if (AmbrelUpdater::instance()->dialog())
        AmbrelUpdater::instance()->dialog()->close();
    setUpdateUrl(QString());
}

void tst_UpdateCheckModel::setUpdateUrl(const QString& url)
{
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_KEY_UPDATE_URL), url);
}

void tst_UpdateCheckModel::appcastAddress()
{
    setUpdateUrl(QString());
    // An empty setting falls back to DEFAULT_APPCAST_URL.
    QCOMPARE(AutoUpdater::appcastAddress(), QByteArray(AutoUpdater::DEFAULT_APPCAST_URL));
    QVERIFY(AutoUpdater::appcastAddress().startsWith("https://"));
    QVERIFY(AutoUpdater::appcastAddress().endsWith(
        "/Downloads/AutoUpdate/TandrelStudio/TandrelStudio_mac_appcast.xml"));
    // Passed as written, whatever scheme or host it names.
    setUpdateUrl(QStringLiteral("gopher://caf\u00e9.example/feed"));
    // The é comes back as the single Latin-1 byte 0xE9, so the setting is converted to Latin-1,
    // not to UTF-8 or percent-encoding.
    QCOMPARE(AutoUpdater::appcastAddress(), QByteArray("gopher://caf\xe9.example/feed"));
}

void tst_UpdateCheckModel::modelWithoutWindowDoesNothing()
{
    setUpdateUrl(mServer.url(QStringLiteral("/appcast.xml")));
    UpdateCheckModel model(Utilities::getInstance(), nullptr);
    QSignalSpy started(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckStarted);
    // The model's window is null, so even a user-requested check emits no sgCheckStarted and
    // leaves the updater uninitialised.
    model.beginAreUpdatesAvailableCheck(true);
    QCOMPARE(started.size(), 0);
    QVERIFY(!AmbrelUpdater::instance()->isInitialized());
}

void tst_UpdateCheckModel::initialisationFailureIsLoggedOnceAndStopsChecks()
{
    setUpdateUrl(QStringLiteral("ftp://downloads.example.org/appcast.xml"));
    UpdateCheckModel model(Utilities::getInstance(), &mWindow);
    QSignalSpy started(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckStarted);
    // The ftp address fails at initialisation, and the later checks in this test return without
    // trying again.
    model.beginAreUpdatesAvailableCheck(false);
    // A good address later in the run changes nothing: the failure stands.
    setUpdateUrl(mServer.url(QStringLiteral("/appcast.xml")));
    model.beginAreUpdatesAvailableCheck(true);
    model.beginAreUpdatesAvailableCheck(false);
    QCOMPARE(started.size(), 0);
    // Even after the good address is set, no request reaches the local server.
    QCOMPARE(mServer.totalRequests(), 0);
    // The failure line carries the numeric code kAmbrelBadAppcastAddress and appears once for
    // three checks, with a single ERROR line from AutoUpdater.cpp.
    QCOMPARE(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER),
                                QStringLiteral("Auto-update library initialization failure = %1.")
                                    .arg(int(kAmbrelBadAppcastAddress)))
                 .size(),
             1);
    QVERIFY(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER), QStringLiteral("ERROR  AutoUpdater.cpp:"))
                .size() == 1);
}

void tst_UpdateCheckModel::initialisedOnceForStartupAndMenuChecks()
{
    const QString address = mServer.url(QStringLiteral("/appcast.xml"));
    setUpdateUrl(address);
    UpdateCheckModel model(Utilities::getInstance(), &mWindow);
    QSignalSpy started(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckStarted);
    QSignalSpy finished(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckFinished);

    // false marks a startup check: it ends UpToDate and opens no dialog.
    model.beginAreUpdatesAvailableCheck(false);
    QVERIFY(finished.wait(20000));
    QCOMPARE(AmbrelUpdater::instance()->appcastUrl().toString(), address);
    // sgCheckFinished's first argument holds the result code.
    QCOMPARE(finished.last().first().toInt(), int(AmbrelUpdater::UpToDate));
    QVERIFY(!AmbrelUpdater::instance()->dialog());

    // The menu check does not initialise again: a changed setting is not read.
    setUpdateUrl(QStringLiteral("https://elsewhere.example.org/appcast.xml"));
    model.beginAreUpdatesAvailableCheck(true);
    QVERIFY(finished.wait(20000));
    QCOMPARE(AmbrelUpdater::instance()->appcastUrl().toString(), address);
    // sgCheckStarted carries whether the user asked: false for the startup check and true for the
    // menu check. Each check fetched the feed once, two requests in all.
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.at(0).first().toBool(), false);
    QCOMPARE(started.at(1).first().toBool(), true);
    QCOMPARE(mServer.requestCount("/appcast.xml"), 2);
    // The user asked: "up to date" is shown.
    QVERIFY(AmbrelUpdater::instance()->dialog());
    QCOMPARE(AmbrelUpdater::instance()->dialog()->kind(), AmbrelUpdateDialog::UpToDate);
    // One "is up to date" line per check.
    QCOMPARE(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER), QStringLiteral("is up to date")).size(),
             2);
}

void tst_UpdateCheckModel::completionIsLoggedAndStored()
{
    UpdateCheckModel model(Utilities::getInstance(), &mWindow);
    // The stored date is removed first, so lastCheckUpdate succeeds only if onAmbrelUpdateFinished
    // writes it.
    QSettings().remove(QString::fromLatin1(BrondoSettings::SETTINGS_LAST_CHECK_UPDATE));
    model.onAmbrelUpdateFinished();
    QCOMPARE(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER),
                                QStringLiteral("Completed check for online application updates."))
                 .size(),
             1);
    QDateTime date;
    QVERIFY(BrondoSettings::getInstance()->lastCheckUpdate(date));
    // Only the date part is compared with today.
    QCOMPARE(date.date(), QDate::currentDate());
}

QTEST_MAIN(tst_UpdateCheckModel)
#include "tst_UpdateCheckModel.moc"
