// Presence checks against a local HTTP server.
#include "NetworkLaunchManager.h"
#include "NetworkLaunchManagerSignalConnector.h"
#include "TestHttpServer.h"

#include <QtTest>

Q_DECLARE_METATYPE(TestHttpServer::Response)

// Collects the answers a question gets.
class AnswerSink : public QObject
{
    Q_OBJECT

public:
    // Answers in arrival order; a list longer than one means a question was answered twice.
    QList<bool> answers;

public slots:
    void onAnswer(bool present) { answers.append(present); }
};

class tst_NetworkLaunchManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersOnce_data();
    void answersOnce();
    void redirectLoopIsCut();
    void redirectOutOfTheWebIsNotFollowed();
    void serverClosed();
    void noCredentialsAreGiven();
    void terminateLeavesNoLateAnswer();

private:
    // Asks for path and waits for the first answer, then a little longer for a second one.
    QList<bool> ask(const QString& url);

    TestHttpServer mServer;
};

void tst_NetworkLaunchManager::initTestCase()
{
    QVERIFY(mServer.start());

    TestHttpServer::Response video;
    video.contentType = "video/mp4";
    video.body = QByteArray(200 * 1024, 'v');
    mServer.setResponse("/video.mp4", video);

    TestHttpServer::Response empty;
    mServer.setResponse("/empty.mp4", empty);

    TestHttpServer::Response failing;
    failing.status = 500;
    failing.body = "server error page";
    mServer.setResponse("/failing.mp4", failing);

    // Only this redirect is given an explicit 301; the others rely on the server's default status.
    mServer.setRedirect("/moved.mp4", "/video.mp4", 301);
    mServer.setRedirect("/twice.mp4", "/moved.mp4");
    mServer.setRedirect("/moved-missing.mp4", "/nowhere.mp4");
    // A redirect to itself never ends unless the manager counts the hops it follows.
    mServer.setRedirect("/loop.mp4", "/loop.mp4");
    // The target uses another scheme than the web address that led to it.
    mServer.setRedirect("/to-file.mp4", "file:///etc/hostname");
}

QList<bool> tst_NetworkLaunchManager::ask(const QString& url)
{
    AnswerSink sink;
    // The manager answers by calling onAnswer(bool) on sink by name, so the SLOT text must match
    // the slot exactly or no answer ever arrives.
    NetworkLaunchManager::getInstance()->isFilePresent(url, &sink, SLOT(onAnswer(bool)));
    // With no answer after 20 seconds the empty list is returned, and it fails the caller's
    // comparison against a one-element list.
    if (!QTest::qWaitFor([&] { return !sink.answers.isEmpty(); }, 20000))
        return sink.answers;
    // The reply may still deliver data and its end: none of it may answer again.
    static_cast<void>(QTest::qWaitFor([&] { return sink.answers.size() > 1; }, 100));
    return sink.answers;
}

void tst_NetworkLaunchManager::answersOnce_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("present");
    // Presence follows the status, not the body: the empty file counts as present, and a 500 that
    // carries an error page counts as missing.
    QTest::newRow("present, with data") << "/video.mp4" << true;
    QTest::newRow("present, empty") << "/empty.mp4" << true;
    QTest::newRow("missing, with an error page") << "/missing.mp4" << false;
    QTest::newRow("server error") << "/failing.mp4" << false;
    QTest::newRow("redirect to a file") << "/moved.mp4" << true;
    QTest::newRow("two redirects") << "/twice.mp4" << true;
    QTest::newRow("redirect to nothing") << "/moved-missing.mp4" << false;
}

void tst_NetworkLaunchManager::answersOnce()
{
    QFETCH(QString, path);
    QFETCH(bool, present);
    QCOMPARE(ask(mServer.url(path)), QList<bool>({present}));
}

void tst_NetworkLaunchManager::redirectLoopIsCut()
{
    // The server's tally spans all tests, so only the difference taken across this one question is
    // counted.
    const int before = mServer.requestCount("/loop.mp4");
    QCOMPARE(ask(mServer.url(QStringLiteral("/loop.mp4"))), QList<bool>({false}));
    const int asked = mServer.requestCount("/loop.mp4") - before;
    // If MAX_REDIRECTS were 5, the first request plus five follow-ups make at least 6 requests,
    // and the bound of 12 allows each hop at most two requests while still proving the chain
    // stops.
    QVERIFY(asked >= NetworkLaunchManager::MAX_REDIRECTS + 1);
    QVERIFY(asked <= 2 * (NetworkLaunchManager::MAX_REDIRECTS + 1));
}

void tst_NetworkLaunchManager::redirectOutOfTheWebIsNotFollowed()
{
    QCOMPARE(ask(mServer.url(QStringLiteral("/to-file.mp4"))), QList<bool>({false}));
}

void tst_NetworkLaunchManager::serverClosed()
{
    // The server is started and stopped at once, so its address has nothing listening and the
    // connection is refused.
    TestHttpServer closed;
    QVERIFY(closed.start());
    const QString url = closed.url(QStringLiteral("/video.mp4"));
    closed.stop();
    QCOMPARE(ask(url), QList<bool>({false}));

    TestHttpServer::Response dropped;
    // drop makes the server close the connection without any reply.
    dropped.drop = true;
    mServer.setResponse("/dropped.mp4", dropped);
    QCOMPARE(ask(mServer.url(QStringLiteral("/dropped.mp4"))), QList<bool>({false}));
    // An address that does not parse also gets one false answer rather than silence.
    QCOMPARE(ask(QStringLiteral("not a web address")), QList<bool>({false}));
}

void tst_NetworkLaunchManager::noCredentialsAreGiven()
{
    TestHttpServer::Response locked;
    locked.status = 401;
    // The 401 carries a Basic challenge, and the single false answer shows that the challenge is
    // not met with a login.
    locked.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"videos\"")));
    mServer.setResponse("/locked.mp4", locked);
    QCOMPARE(ask(mServer.url(QStringLiteral("/locked.mp4"))), QList<bool>({false}));
}

void tst_NetworkLaunchManager::terminateLeavesNoLateAnswer()
{
    TestHttpServer::Response hanging;
    hanging.hang = true;
    mServer.setResponse("/hanging.mp4", hanging);

    AnswerSink sink;
    NetworkLaunchManager::getInstance()->isFilePresent(mServer.url(QStringLiteral("/hanging.mp4")), &sink,
                                                       SLOT(onAnswer(bool)));
    // Waiting until the server has seen the request means terminate has a live connection to
    // abort.
    QTRY_COMPARE(mServer.requestCount("/hanging.mp4"), 1);
    NetworkLaunchManager::getInstance()->terminateActiveConnections();
    // The request is aborted, and the dropped question stays silent.
    QTRY_COMPARE(mServer.openConnections(), 0);
    // A false result from qWaitFor means 200 ms passed and the dropped question gave no answer.
    QVERIFY(!QTest::qWaitFor([&] { return !sink.answers.isEmpty(); }, 200));

    // The new access object answers.
    QCOMPARE(ask(mServer.url(QStringLiteral("/video.mp4"))), QList<bool>({true}));
}

QTEST_MAIN(tst_NetworkLaunchManager)
#include "tst_NetworkLaunchManager.moc"
