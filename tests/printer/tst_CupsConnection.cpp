// A connection to the print server that libcups opens anew after an HTTP error: the watch that bounds its
// answers follows the new socket, and never shuts a number the connection no longer owns.
#include "CupsConnection.h"
#include "HangingCupsFront.h"
#include "PrivateCupsServer.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class tst_CupsConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reconnectedRequestIsBoundedAndOtherSocketsStayOpen();

private:
    std::unique_ptr<PrivateCupsServer> mServer;
};

void tst_CupsConnection::initTestCase()
{
    mServer = std::make_unique<PrivateCupsServer>();
    if (!mServer->start())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(mServer->error())));
}

// The raw queue has no driver file: asking for it gets "404 Not Found", and libcups reconnects for the next
// request on the same connection. That request's answer trickles: it is given up when the connection's time
// is spent, and a socket the test opened meanwhile under the number the first socket had stays open.
void tst_CupsConnection::reconnectedRequestIsBoundedAndOtherSocketsStayOpen()
{
    constexpr int limitMs = 2000;
    auto front = std::make_unique<HangingCupsFront>(mServer->socketPath(), std::numeric_limits<int>::max());
    front->setPace({}, 1, 1);
    front->setPace({0, 1, std::chrono::milliseconds(100)}, 2);
    QVERIFY(front->isListening());
    CupsServerEnvironment server(front->path());

    // A number below the connection's, free again before the reconnection takes the lowest free one.
    const int below = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(below >= 0);
    cupsconnection::Connection http = cupsconnection::connectToServer(limitMs);
    QVERIFY(http);
    const int first = httpGetFd(http.get());
    QVERIFY(first > below);
    QTemporaryFile ppd;
    QVERIFY(ppd.open());
    QCOMPARE(cupsGetFd(http.get(), "/printers/Raw_Queue.ppd", ppd.handle()), HTTP_STATUS_NOT_FOUND);
    ::close(below);

    QElapsedTimer clock;
    std::atomic<qint64> answered{-1};
    std::thread request([&http, &clock, &answered] {
        clock.start();
        ipp_t* listing = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        cupsconnection::Response response(cupsDoRequest(http.get(), listing, "/"));
        answered = clock.elapsed();
    });
    // However the test ends, the front goes first, so that a trickle still under way ends.
    auto stop = [&front, &request] {
        front.reset();
        if (request.joinable())
            request.join();
    };
    struct Guard
    {
        std::function<void()> stop;
        ~Guard() { stop(); }
    } guard{stop};

    QTRY_VERIFY_WITH_TIMEOUT(front->connections() >= 2, 5000);
    // The first socket's number is free again: the test's own socket takes it.
    int pair[2] = {-1, -1};
    QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0);
    const bool tookTheNumber = pair[0] == first;

    QTRY_VERIFY_WITH_TIMEOUT(answered >= 0, 3 * limitMs);
    QVERIFY2(answered < limitMs + 2000, qPrintable(QStringLiteral("%1 ms").arg(answered.load())));
    QVERIFY(cupsconnection::wentSilent(http));
    // Still open both ways.
    QCOMPARE(::send(pair[0], "x", 1, MSG_NOSIGNAL), ssize_t(1));
    pollfd readable{pair[1], POLLIN, 0};
    QCOMPARE(::poll(&readable, 1, 1000), 1);
    char byte = 0;
    QCOMPARE(::recv(pair[1], &byte, 1, 0), ssize_t(1));
    QCOMPARE(byte, 'x');
    if (!tookTheNumber)
        qInfo("the test's socket did not get the first socket's number %d", first);
    ::close(pair[0]);
    ::close(pair[1]);
}

QTEST_MAIN(tst_CupsConnection)
#include "tst_CupsConnection.moc"
