// Update checks against a local HTTP server: versions, failures and what the user is shown.
#include "Ambrel.h"
#include "AmbrelUpdater.h"
#include "TestHttpServer.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Registering the response type lets it serve as a data column in failures_data and be read back
// with QFETCH.
Q_DECLARE_METATYPE(TestHttpServer::Response)

class tst_AmbrelCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt runs slots in declaration order, so this first test runs before any AmbrelInitialize
    // call; initTestCase makes none.
    void checkBeforeInitialisationDoesNothing();
    void initialisation_data();
    void initialisation();
    void versions_data();
    void versions();
    void newVersionOpensOnlyTheDownloadPage();
    void failures_data();
    void failures();
    void unreachableHost();
    void followsAFewRedirects();
    void redirectContentTypeJoinedBeforeTheFinalOne();
    void secondCheckJoinsTheRunningOne();
    void appcastTextIsNotMarkup();

private:
    // Runs one check of the appcast at path and waits for its end; the outcome, or -1.
    int check(const QByteArray& path, bool userInitiated);
    void serveAppcast(const QByteArray& path, const QByteArray& version,
                      const QByteArray& contentType = "application/rss+xml");

    // Started once in initTestCase and shared by all tests; each test sets the responses for its
    // own paths.
    TestHttpServer mServer;
    // Host log lines, prefixed "E " for errors and "I " otherwise; cleared before each test.
    QStringList mLog;
    // URLs handed to the URL opener, which records them and opens nothing.
    QList<QUrl> mOpened;
};

// Builds a one-item appcast with a download link, a release-notes link and an enclosure. The
// version doubles as the short version string.
static QByteArray appcast(const QByteArray& version, const QByteArray& title = "Tandrel Studio")
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:ambrel=\"https://www.varnholt.com/xml-namespaces/ambrel\"><channel><item><title>" +
           title +
           "</title><link>https://example.org/download</link>"
           "<ambrel:releaseNotesLink>https://example.org/notes</ambrel:releaseNotesLink>"
           "<enclosure url=\"https://example.org/p.tar.gz\" length=\"10\" ambrel:version=\"" +
           version + "\" ambrel:shortVersionString=\"" + version + "\"/></item></channel></rss>";
}

void tst_AmbrelCheck::initTestCase()
{
    QVERIFY(mServer.start());
    AmbrelHost host;
    host.name = QStringLiteral("Tandrel Studio");
    // Every appcast is compared with this installed version; displayVersion is what the dialog
    // quotes as the user's version.
    host.version = QStringLiteral("1.4.2.7");
    host.displayVersion = QStringLiteral("1.4.2");
    host.log = [this](bool isError, const QString& line) { mLog.append((isError ? "E " : "I ") + line); };
    AmbrelSetHost(host);
    // Returning true reports each URL as opened while the test only records it.
    AmbrelUpdater::setUrlOpener([this](const QUrl& url) {
        mOpened.append(url);
        return true;
    });
}

void tst_AmbrelCheck::init()
{
    mLog.clear();
    mOpened.clear();
}

// A dialog left open would be seen by the next test, so it is closed here. QTRY waits because the
// updater's pointer to it may not clear at once.
void tst_AmbrelCheck::cleanup()
{
    if (AmbrelUpdater::instance()->dialog())
        AmbrelUpdater::instance()->dialog()->close();
    QTRY_VERIFY(!AmbrelUpdater::instance()->dialog());
}

void tst_AmbrelCheck::serveAppcast(const QByteArray& path, const QByteArray& version,
                                   const QByteArray& contentType)
{
    TestHttpServer::Response response;
    response.contentType = contentType;
    response.body = appcast(version);
    // The response replaces any earlier one for the same path, so the versions rows can reuse
    // /appcast.xml.
    mServer.setResponse(path, response);
}

int tst_AmbrelCheck::check(const QByteArray& path, bool userInitiated)
{
    const QByteArray address = mServer.url(QString::fromLatin1(path)).toLatin1();
    // The record names its own size first, and the remaining fields are zero. Initialising on
    // every call points the updater at this path.
    const AmbrelInitRecord record{sizeof(AmbrelInitRecord), address.constData(), 0, 0, 0};
    if (AmbrelInitialize(&record) != kAmbrelSuccess)
        return -1;
    // The spy exists before the check starts, so a finish signalled straight away is still caught.
    QSignalSpy finished(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckFinished);
    AmbrelCheckForUpdates(userInitiated);
    // A 20 second timeout or a second finish both count as no outcome.
    if (!finished.wait(20000) || finished.size() != 1)
        return -1;
    // The outcome is the first argument of the first finished signal.
    return finished.first().first().toInt();
}

void tst_AmbrelCheck::checkBeforeInitialisationDoesNothing()
{
    QSignalSpy started(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckStarted);
    AmbrelCheckForUpdates(true);
    QCOMPARE(started.size(), 0);
    QVERIFY(!AmbrelUpdater::instance()->isChecking());
    QVERIFY(!AmbrelUpdater::instance()->dialog());
    // Not even a request reaches the server.
    QCOMPARE(mServer.totalRequests(), 0);
}

void tst_AmbrelCheck::initialisation_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("expected");
    QTest::newRow("https") << QByteArray("https://downloads.example.org/appcast.xml") << int(kAmbrelSuccess);
    // Plain http is accepted as well as https; nothing in this test contacts this port.
    QTest::newRow("http") << QByteArray("http://127.0.0.1:1/appcast.xml") << int(kAmbrelSuccess);
    // An empty address is reported as missing, not as malformed.
    QTest::newRow("empty") << QByteArray("") << int(kAmbrelNoAppcastAddress);
    // Other schemes, a missing host and a bare file name are all rejected as bad addresses.
    QTest::newRow("ftp") << QByteArray("ftp://example.org/appcast.xml") << int(kAmbrelBadAppcastAddress);
    QTest::newRow("file") << QByteArray("file:///etc/passwd") << int(kAmbrelBadAppcastAddress);
    QTest::newRow("no host") << QByteArray("https:///appcast.xml") << int(kAmbrelBadAppcastAddress);
    QTest::newRow("not an address") << QByteArray("appcast.xml") << int(kAmbrelBadAppcastAddress);
}

void tst_AmbrelCheck::initialisation()
{
    QFETCH(QByteArray, address);
    QFETCH(int, expected);
    const AmbrelInitRecord record{sizeof(AmbrelInitRecord), address.constData(), 0, 0, 0};
    QCOMPARE(AmbrelInitialize(&record), expected);
    // On success the stored address encodes back to exactly the bytes given.
    if (expected == kAmbrelSuccess)
        QCOMPARE(AmbrelUpdater::instance()->appcastUrl().toEncoded(), address);

    // A null record, a size field unlike the record's own size, and a null address pointer each
    // give their own result. The null pointer reads as a missing address, like the empty one.
    QCOMPARE(AmbrelInitialize(nullptr), int(kAmbrelNoRecord));
    AmbrelInitRecord wrongSize = record;
    wrongSize.size = 20 + 1;
    QCOMPARE(AmbrelInitialize(&wrongSize), int(kAmbrelWrongRecordSize));
    const AmbrelInitRecord noText{sizeof(AmbrelInitRecord), nullptr, 0, 0, 0};
    QCOMPARE(AmbrelInitialize(&noText), int(kAmbrelNoAppcastAddress));
}

void tst_AmbrelCheck::versions_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("userInitiated");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("dialogKind"); // -1: no dialog

    // Each row's version is compared with the host's 1.4.2.7. A newer version shows the update
    // dialog even for a silent check, while an equal or older one shows a dialog only when the
    // user asked.
    QTest::newRow("newer, silent") << QByteArray("1.4.3.0") << false << int(AmbrelUpdater::UpdateAvailable)
                                   << int(AmbrelUpdateDialog::UpdateAvailable);
    QTest::newRow("newer revision, asked")
        << QByteArray("1.4.2.8") << true << int(AmbrelUpdater::UpdateAvailable)
        << int(AmbrelUpdateDialog::UpdateAvailable);
    QTest::newRow("same, silent") << QByteArray("1.4.2.7") << false << int(AmbrelUpdater::UpToDate) << -1;
    QTest::newRow("same, asked") << QByteArray("1.4.2.7") << true << int(AmbrelUpdater::UpToDate)
                                 << int(AmbrelUpdateDialog::UpToDate);
    QTest::newRow("older, silent") << QByteArray("1.4.1.99") << false << int(AmbrelUpdater::UpToDate) << -1;
    QTest::newRow("numeric, not textual")
        << QByteArray("1.4.10") << false << int(AmbrelUpdater::UpdateAvailable)
        << int(AmbrelUpdateDialog::UpdateAvailable);
    QTest::newRow("older, asked") << QByteArray("1.3.99.99") << true << int(AmbrelUpdater::UpToDate)
                                  << int(AmbrelUpdateDialog::UpToDate);
}

void tst_AmbrelCheck::versions()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, userInitiated);
    QFETCH(int, outcome);
    QFETCH(int, dialogKind);
    serveAppcast("/appcast.xml", version);
    QCOMPARE(check("/appcast.xml", userInitiated), outcome);
    AmbrelUpdateDialog* dialog = AmbrelUpdater::instance()->dialog();
    if (dialogKind < 0) {
        QVERIFY(!dialog);
    } else {
        QVERIFY(dialog);
        QCOMPARE(int(dialog->kind()), dialogKind);
        QVERIFY(dialog->isVisible());
    }
    // Every outcome here logs exactly one information line.
    QCOMPARE(mLog.size(), 1);
    QVERIFY(mLog.first().startsWith(QLatin1String("I Update check: ")));
    // Nothing is opened until the user acts in the dialog.
    QVERIFY(mOpened.isEmpty());
}

void tst_AmbrelCheck::newVersionOpensOnlyTheDownloadPage()
{
    serveAppcast("/new.xml", "2.0.0.1");
    QCOMPARE(check("/new.xml", false), int(AmbrelUpdater::UpdateAvailable));
    // The request count so far is saved to detect any fetch after the download button is clicked.
    const int requests = mServer.totalRequests();
    AmbrelUpdateDialog* dialog = AmbrelUpdater::instance()->dialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->heading(), QStringLiteral("A new version of Tandrel Studio is available!"));
    QVERIFY(dialog->text().contains(QLatin1String("2.0.0.1")));
    // The dialog quotes the host's displayVersion, 1.4.2, not the full 1.4.2.7.
    QVERIFY(dialog->text().contains(QLatin1String("you have 1.4.2")));

    QVERIFY(dialog->releaseNotesLabel());
    // The label's link signal is fired with an unrelated address; the opener must receive the
    // appcast's release-notes address instead.
    emit dialog->releaseNotesLabel()->linkActivated(QStringLiteral("https://evil.example.org/"));
    QCOMPARE(mOpened, QList<QUrl>({QUrl(QStringLiteral("https://example.org/notes"))}));

    QVERIFY(dialog->downloadButton());
    // The download button opens the item's link, not the enclosure's package address, and the
    // dialog then goes away.
    dialog->downloadButton()->click();
    QCOMPARE(mOpened.size(), 2);
    QCOMPARE(mOpened.last(), QUrl(QStringLiteral("https://example.org/download")));
    QTRY_VERIFY(!AmbrelUpdater::instance()->dialog());
    // Opening the page is all: nothing further is fetched.
    QVERIFY(!QTest::qWaitFor([&] { return mServer.totalRequests() != requests; }, 200));
}

void tst_AmbrelCheck::failures_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<TestHttpServer::Response>("response");
    QTest::addColumn<QString>("logged");

    TestHttpServer::Response broken;
    broken.contentType = "application/rss+xml";
    // Cut to 150 bytes, so the XML is incomplete.
    broken.body = appcast("9.0").left(150);
    QTest::newRow("malformed XML") << QByteArray("/broken.xml") << broken << "not valid";

    TestHttpServer::Response html;
    html.contentType = "text/html";
    html.body = appcast("9.0");
    // A valid body under an HTML content type is still refused.
    QTest::newRow("wrong content type") << QByteArray("/html.xml") << html << "content type \"text/html\"";

    TestHttpServer::Response missing;
    missing.status = 404;
    missing.contentType = "application/rss+xml";
    missing.body = appcast("9.0");
    // A 404 fails even though its body would parse.
    QTest::newRow("HTTP 404") << QByteArray("/missing.xml") << missing << "HTTP status 404";

    TestHttpServer::Response empty;
    empty.contentType = "application/rss+xml";
    empty.body = "<rss version=\"2.0\"><channel><title>x</title></channel></rss>";
    // A well-formed feed whose channel holds no item.
    QTest::newRow("no version") << QByteArray("/empty.xml") << empty << "lists no version";

    TestHttpServer::Response huge;
    huge.contentType = "application/rss+xml";
    // MAX_APPCAST_BYTES spaces follow the valid appcast, so the body exceeds the limit by the
    // appcast's own length.
    huge.body = appcast("9.0") + QByteArray(int(AmbrelUpdater::MAX_APPCAST_BYTES), ' ');
    QTest::newRow("too large") << QByteArray("/huge.xml") << huge << "larger than 1048576 bytes";

    TestHttpServer::Response dropped;
    // The server closes the connection without answering.
    dropped.drop = true;
    QTest::newRow("connection closed") << QByteArray("/dropped.xml") << dropped << "Update check failed: ";

    TestHttpServer::Response loop;
    loop.status = 302;
    // The 302 points back at the same path, so following it never ends on its own.
    loop.headers.append(qMakePair(QByteArray("Location"), QByteArray("/loop.xml")));
    QTest::newRow("redirect loop") << QByteArray("/loop.xml") << loop << "Update check failed: ";
}

void tst_AmbrelCheck::failures()
{
    QFETCH(QByteArray, path);
    QFETCH(TestHttpServer::Response, response);
    QFETCH(QString, logged);
    mServer.setResponse(path, response);

    // Each case runs as a silent check first, then as the user's check, against the same response.
    for (const bool userInitiated : {false, true}) {
        mLog.clear();
        // Requests are counted from this point, so the first round's requests do not count against
        // the second.
        const int requestsBefore = mServer.requestCount(path);
        QCOMPARE(check(path, userInitiated), int(AmbrelUpdater::Failed));
        // A redirect loop is cut after a few steps (Qt may resend a request once on a closed connection).
        QVERIFY(mServer.requestCount(path) - requestsBefore <= 2 * (AmbrelUpdater::MAX_REDIRECTS + 1));
        QCOMPARE(mLog.size(), 1);
        QVERIFY2(mLog.first().startsWith(QLatin1String("E Update check failed: ")), qPrintable(mLog.first()));
        QVERIFY2(mLog.first().contains(logged), qPrintable(mLog.first()));
        AmbrelUpdateDialog* dialog = AmbrelUpdater::instance()->dialog();
        // A failure is shown only for a user-initiated check, with no download button; a silent
        // check only logs it.
        if (userInitiated) {
            QVERIFY(dialog);
            QCOMPARE(dialog->kind(), AmbrelUpdateDialog::Failure);
            QCOMPARE(dialog->heading(), QStringLiteral("Update Error!"));
            QVERIFY(!dialog->downloadButton());
        } else {
            QVERIFY(!dialog);
        }
        // After a failure the updater is no longer checking.
        QVERIFY(!AmbrelUpdater::instance()->isChecking());
    }
    QVERIFY(mOpened.isEmpty());
}

void tst_AmbrelCheck::unreachableHost()
{
    // Starting and then stopping a second server yields an address with nothing listening.
    TestHttpServer closed;
    QVERIFY(closed.start());
    const QByteArray address = closed.url(QStringLiteral("/appcast.xml")).toLatin1();
    closed.stop();
    const AmbrelInitRecord record{sizeof(AmbrelInitRecord), address.constData(), 0, 0, 0};
    QCOMPARE(AmbrelInitialize(&record), int(kAmbrelSuccess));
    QSignalSpy finished(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckFinished);
    AmbrelCheckForUpdates(true);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toInt(), int(AmbrelUpdater::Failed));
    QCOMPARE(mLog.size(), 1);
    // The single log line names the refusal.
    QVERIFY(mLog.first().contains(QLatin1String("refused")));
    // The check was user-initiated, so the failure dialog appears.
    QVERIFY(AmbrelUpdater::instance()->dialog());
}

void tst_AmbrelCheck::followsAFewRedirects()
{
    serveAppcast("/final.xml", "7.0");
    // Two hops: /r1 answers 301 and /r2 the server's default redirect status, ending at the
    // appcast.
    mServer.setRedirect("/r1", "/r2", 301);
    mServer.setRedirect("/r2", "/final.xml");
    QCOMPARE(check("/r1", false), int(AmbrelUpdater::UpdateAvailable));
    // The final address is fetched only once.
    QCOMPARE(mServer.requestCount("/final.xml"), 1);
}

void tst_AmbrelCheck::redirectContentTypeJoinedBeforeTheFinalOne()
{
    // After a redirect the reply may list the redirect's content type before the final answer's.
    serveAppcast("/joined.xml", "7.0", "text/plain, application/rss+xml");
    QCOMPARE(check("/joined.xml", false), int(AmbrelUpdater::UpdateAvailable));
    // The same header in the other order fails; the test expects the last listed type to be the
    // one judged.
    serveAppcast("/joined-wrong.xml", "7.0", "application/rss+xml, text/plain");
    QCOMPARE(check("/joined-wrong.xml", false), int(AmbrelUpdater::Failed));
}

void tst_AmbrelCheck::secondCheckJoinsTheRunningOne()
{
    TestHttpServer::Response slow;
    // The server holds this request without answering, which keeps the first check running.
    slow.hang = true;
    mServer.setResponse("/slow.xml", slow);
    const QByteArray address = mServer.url(QStringLiteral("/slow.xml")).toLatin1();
    const AmbrelInitRecord record{sizeof(AmbrelInitRecord), address.constData(), 0, 0, 0};
    QCOMPARE(AmbrelInitialize(&record), int(kAmbrelSuccess));
    QSignalSpy started(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckStarted);
    QSignalSpy finished(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckFinished);
    AmbrelCheckForUpdates(false);
    // Waits until the request arrives, so the check is in flight before the second call.
    QTRY_COMPARE(mServer.requestCount("/slow.xml"), 1);
    // A user check during a silent one starts nothing new, so started stays at 1.
    AmbrelCheckForUpdates(true);
    QCOMPARE(started.size(), 1);
    // The silent check became the user's: its failure is shown.
    mServer.stop();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(AmbrelUpdater::instance()->dialog());
    QCOMPARE(AmbrelUpdater::instance()->dialog()->kind(), AmbrelUpdateDialog::Failure);
    // The shared server is started again for the tests that follow.
    QVERIFY(mServer.start());
}

void tst_AmbrelCheck::appcastTextIsNotMarkup()
{
    TestHttpServer::Response response;
    // A text/xml type with a charset parameter is accepted as an appcast.
    response.contentType = "text/xml; charset=utf-8";
    // The version carries escaped markup, which parsing turns into literal tags in the text.
    response.body = appcast("8.0&lt;b&gt;bold&lt;/b&gt;");
    mServer.setResponse("/markup.xml", response);
    QCOMPARE(check("/markup.xml", true), int(AmbrelUpdater::UpdateAvailable));
    AmbrelUpdateDialog* dialog = AmbrelUpdater::instance()->dialog();
    QVERIFY(dialog);
    // The tags appear as ordinary characters in the dialog's text.
    QVERIFY(dialog->text().contains(QLatin1String("<b>bold</b>")));
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        // Any label showing that text must use plain text format, so the tags are not rendered.
        if (label->text() == dialog->text())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
}

// QTEST_MAIN provides the GUI application that the dialogs need.
QTEST_MAIN(tst_AmbrelCheck)
#include "tst_AmbrelCheck.moc"
