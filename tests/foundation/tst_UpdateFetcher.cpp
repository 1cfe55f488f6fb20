// The other platform's update check: the fetcher and WinUpdater against a local HTTP server.
#include "AppModel.h"
#include "AppUpdate.h"
#include "LogFile.h"
#include "ModalAnswer.h"
#include "TestHttpServer.h"
#include "UpdateFetcher.h"
#include "UrlOpener.h"
#include "WinUpdater.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

class tst_UpdateFetcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void lastItemGivesTheValues();
    void emitsOnceForAFeedInManyBlocks();
    void httpErrorIsLoggedWithoutSignal();
    void malformedFeedIsLoggedWithoutSignal();
    void truncatedFeedIsLoggedWithoutSignal();
    void transportErrorIsLoggedWithoutSignal();
    void newerVersionAsksAndOpensTheDownload();
    void declinedDownloadOpensNothing();
    void sameVersionSaysNoUpdates();
    void packageOutsideTheWebIsNotOpened();

private:
    // Fetches the feed at path; the signals the fetcher emitted.
    int fetch(UpdateFetcher& fetcher, const QByteArray& path, AppUpdate** update = nullptr);
    void serve(const QByteArray& path, const QByteArray& body, int status = 200);
    int trayLogLines(const QString& part) const
    {
        return int(logLinesContaining(AppModel::getLoggerName(), part).size());
    }

    TestHttpServer mServer;
    // URLs handed to the test's opener; init empties it before each test.
    QList<QUrl> mOpened;
};

static QByteArray feed(const QList<QByteArray>& versions, const QByteArray& package = "https://example.org/")
{
    QByteArray items;
    int n = 0;
    for (const QByteArray& version : versions) {
        ++n;
        items += "<item><title>Release " + QByteArray::number(n) + "</title><enclosure url=\"" + package +
                 "pkg" + QByteArray::number(n) + ".exe\" readableVersionString=\"" + version +
                 "\" length=\"" + QByteArray::number(1000 * n) + "\"/></item>";
    }
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Feed</title>" + items +
           "</channel></rss>";
}

void tst_UpdateFetcher::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    QVERIFY(mServer.start());
    // Opened URLs are recorded instead of launched, and true reports success to the caller.
    UrlOpener::setHandler([this](const QUrl& url) {
        mOpened.append(url);
        return true;
    });
}

void tst_UpdateFetcher::cleanupTestCase()
{
    // An empty Handler replaces the lambda that captured this before the test object goes away.
    UrlOpener::setHandler(UrlOpener::Handler());
}

void tst_UpdateFetcher::init()
{
    mOpened.clear();
}

void tst_UpdateFetcher::serve(const QByteArray& path, const QByteArray& body, int status)
{
    TestHttpServer::Response response;
    response.status = status;
    response.contentType = "application/rss+xml";
    response.body = body;
    mServer.setResponse(path, response);
}

// Returns -1 if the server never sees the request within 20 s. Otherwise it waits up to 2 s for a
// first emission and then 200 ms more, so a second emission would be counted.
int tst_UpdateFetcher::fetch(UpdateFetcher& fetcher, const QByteArray& path, AppUpdate** update)
{
    QSignalSpy fetched(&fetcher, &UpdateFetcher::sgFetchedUpdate);
    const int before = mServer.requestCount(path);
    fetcher.fetchUpdates(mServer.url(QString::fromLatin1(path)));
    // Wait for the request and its answer (or the end of the fetch), then for anything late.
    if (!QTest::qWaitFor([&] { return mServer.requestCount(path) > before; }, 20000))
        return -1;
    if (fetched.isEmpty())
        static_cast<void>(fetched.wait(2000));
    static_cast<void>(fetched.wait(200));
    if (update && !fetched.isEmpty())
        *update = fetched.first().first().value<AppUpdate*>();
    return int(fetched.size());
}

void tst_UpdateFetcher::lastItemGivesTheValues()
{
    serve("/two.xml", feed({"1.5.0.0", "2.0.1.7"}));
    UpdateFetcher fetcher;
    AppUpdate* update = nullptr;
    QCOMPARE(fetch(fetcher, "/two.xml", &update), 1);
    QVERIFY(update);
    QCOMPARE(update->getPackage(), QStringLiteral("https://example.org/pkg2.exe"));
    QCOMPARE(update->getVersion().toQString(), QStringLiteral("2.0.1.7"));
    QCOMPARE(update->getPackageSize(), 2000L);
    // The feed's title comes before the first item's and stays in front of the name.
    QCOMPARE(update->getName(), QStringLiteral("Release 2"));
    QVERIFY(update->isPopulated());
    // The check address is logged once under the tray application's logger.
    QCOMPARE(
        trayLogLines(QStringLiteral("Checking for updates at: ") + mServer.url(QStringLiteral("/two.xml"))),
        1);
}

void tst_UpdateFetcher::emitsOnceForAFeedInManyBlocks()
{
    // Blanks between items make a feed of many blocks.
    QByteArray body = feed({"1.0", "1.1", "1.2"});
    // Three items, each followed by 40000 blanks, give a body of over 120000 bytes, and the
    // fetcher must still emit only once, after the whole feed.
    body.replace("</item>", "</item>" + QByteArray(40000, ' '));
    serve("/long.xml", body);
    UpdateFetcher fetcher;
    AppUpdate* update = nullptr;
    QCOMPARE(fetch(fetcher, "/long.xml", &update), 1);
    // The two-part version "1.2" reads back padded to four parts, 1.2.0.0.
    QCOMPARE(update->getVersion().toQString(), QStringLiteral("1.2.0.0"));
}

void tst_UpdateFetcher::httpErrorIsLoggedWithoutSignal()
{
    serve("/gone.xml", feed({"9.0"}), 404);
    UpdateFetcher fetcher;
    // A 404 still yields no signal and no dialog, though the body holds a valid feed; the status
    // code appears in the logged line.
    QCOMPARE(fetch(fetcher, "/gone.xml"), 0);
    QCOMPARE(trayLogLines(QStringLiteral("HTTP Error while fetching updates. Error: 404")), 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_UpdateFetcher::malformedFeedIsLoggedWithoutSignal()
{
    // The item is never closed. The count is taken relative to before because lines with the same
    // text pile up over the run.
    serve("/bad.xml", "<rss><channel><item></channel></rss>");
    const int before = trayLogLines(QStringLiteral("XML ERROR: "));
    UpdateFetcher fetcher;
    QCOMPARE(fetch(fetcher, "/bad.xml"), 0);
    QCOMPARE(trayLogLines(QStringLiteral("XML ERROR: ")), before + 1);
}

void tst_UpdateFetcher::truncatedFeedIsLoggedWithoutSignal()
{
    // The first 90 bytes end right after the text "Release 1", leaving the title, item, channel
    // and rss elements open.
    serve("/cut.xml", feed({"9.0"}).left(90));
    const int before = trayLogLines(QStringLiteral("XML ERROR: "));
    UpdateFetcher fetcher;
    QCOMPARE(fetch(fetcher, "/cut.xml"), 0);
    QCOMPARE(trayLogLines(QStringLiteral("XML ERROR: ")), before + 1);
}

void tst_UpdateFetcher::transportErrorIsLoggedWithoutSignal()
{
    TestHttpServer::Response dropped;
    dropped.drop = true;
    mServer.setResponse("/dropped.xml", dropped);
    const int before = trayLogLines(QStringLiteral("Received error during HTTP fetch."));
    UpdateFetcher fetcher;
    QCOMPARE(fetch(fetcher, "/dropped.xml"), 0);
    // A closed connection counts as a transport error: one more log line and no signal.
    QCOMPARE(trayLogLines(QStringLiteral("Received error during HTTP fetch.")), before + 1);
}

void tst_UpdateFetcher::newerVersionAsksAndOpensTheDownload()
{
    serve("/new.xml", feed({"3.0.0.1"}));
    // WinUpdater is given the feed address and runs the fetch and the dialogs itself.
    WinUpdater updater(mServer.url(QStringLiteral("/new.xml")));
    QString title;
    QString text;
    // The lambda receives the next modal widget, records the box's title and text, and answers
    // Yes.
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    updater.checkForUpdates();
    QTRY_COMPARE(mOpened.size(), 1);
    QCOMPARE(mOpened.first(), QUrl(QStringLiteral("https://example.org/pkg1.exe")));
    QCOMPARE(title, QStringLiteral("Update Available"));
    QCOMPARE(text,
             QStringLiteral("Tandrel Studio 3.0.0.1 is now available--you have 0.0.0.0. Would you like to "
                            "download it now?"));
    QCOMPARE(trayLogLines(QStringLiteral("Fetching update file: https://example.org/pkg1.exe")), 1);
}

void tst_UpdateFetcher::declinedDownloadOpensNothing()
{
    serve("/new.xml", feed({"3.0.0.1"}));
    WinUpdater updater(mServer.url(QStringLiteral("/new.xml")));
    bool asked = false;
    answerNextModal([&](QWidget* modal) {
        asked = true;
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click();
    });
    // Checking twice connects once: one question per check.
    updater.checkForUpdates();
    QTRY_VERIFY(asked);
    asked = false;
    answerNextModal([&](QWidget* modal) {
        asked = true;
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click();
    });
    updater.checkForUpdates();
    QTRY_VERIFY(asked);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // For 200 ms after the second No, nothing is opened and no further box appears, so each check
    // asks exactly once.
    QVERIFY(!QTest::qWaitFor([&] { return !mOpened.isEmpty() || QApplication::activeModalWidget(); }, 200));
}

void tst_UpdateFetcher::sameVersionSaysNoUpdates()
{
    serve("/same.xml", feed({"0.0.0.0"}));
    WinUpdater updater(mServer.url(QStringLiteral("/same.xml")));
    QString title;
    QString text;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    updater.checkForUpdates();
    QTRY_VERIFY(!title.isEmpty());
    QCOMPARE(title, QStringLiteral("Check for Updates"));
    QCOMPARE(text, QStringLiteral("There are no new updates for Tandrel Studio."));
    QVERIFY(mOpened.isEmpty());
}

void tst_UpdateFetcher::packageOutsideTheWebIsNotOpened()
{
    // The package is a file: URL. After Yes nothing reaches the opener, while the https package in
    // newerVersionAsksAndOpensTheDownload is opened.
    serve("/local.xml", feed({"4.0"}, "file:///tmp/"));
    WinUpdater updater(mServer.url(QStringLiteral("/local.xml")));
    bool asked = false;
    answerNextModal([&](QWidget* modal) {
        asked = true;
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click();
    });
    updater.checkForUpdates();
    QTRY_VERIFY(asked);
    QVERIFY(!QTest::qWaitFor([&] { return !mOpened.isEmpty(); }, 200));
}

QTEST_MAIN(tst_UpdateFetcher)
#include "tst_UpdateFetcher.moc"
