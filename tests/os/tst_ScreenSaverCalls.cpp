// Keep-awake and display-sleep calls against a private session bus with a stand-in screen-saver service.
#include "FakeScreenSaver.h"
#include "PowerAssertion.h"
#include "PrivateSessionBus.h"
#include "UserActivity.h"

#include <QDBusConnection>
#include <QThread>
#include <QtTest>

// The service object is exported on a second connection to the private bus, so the code under test
// reaches it through the bus. With an empty bus address, initTestCase skips every test.
class tst_ScreenSaverCalls : public QObject
{
    Q_OBJECT

public:
    explicit tst_ScreenSaverCalls(const QString& busAddress) : mBusAddress(busAddress) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void noServiceIsReported();
    void simulateReachesTheService();
    void assertionsStillWork();

private:
    QString mBusAddress;
    // Runs the service's slots, so the service can answer while the test thread is blocked inside
    // a call.
    QThread mServiceThread;
    // Owned here and deleted in cleanupTestCase, but only after the thread has stopped. It stays
    // null when the tests are skipped.
    FakeScreenSaver* mService = nullptr;
    // Starts as an unconnected default and is replaced in initTestCase by the connection named
    // "service".
    QDBusConnection mServiceBus{QString()};
};

void tst_ScreenSaverCalls::initTestCase()
{
    if (mBusAddress.isEmpty())
        QSKIP("dbus-daemon is not available");
    // The service answers from its own thread, so blocking calls of the code under test get their answers.
    mServiceBus = QDBusConnection::connectToBus(mBusAddress, QStringLiteral("service"));
    QVERIFY(mServiceBus.isConnected());
    mService = new FakeScreenSaver;
    // Moved before the thread starts, so every event for the object is handled in that thread.
    mService->moveToThread(&mServiceThread);
    mServiceThread.start();
    QVERIFY(mServiceBus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), mService,
                                       QDBusConnection::ExportAllSlots));
}

void tst_ScreenSaverCalls::cleanupTestCase()
{
    mServiceThread.quit();
    mServiceThread.wait();
    delete mService;
}

void tst_ScreenSaverCalls::init()
{
    // The service is null when initTestCase skipped before making it. Clearing it lets each test
    // compare only its own calls.
    if (mService)
        mService->clear();
}

void tst_ScreenSaverCalls::noServiceIsReported()
{
    // The service name is not taken yet: the call is not sent.
    QCOMPARE(UserActivity::simulate(), PowerAssertion::NoService);
    QVERIFY(mServiceBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    // Registering the name after the check, then waiting 100 ms with no call arriving, shows that
    // the first call was never sent rather than just late. qWaitFor returns false on timeout.
    QVERIFY(!QTest::qWaitFor([this] { return !mService->calls().isEmpty(); }, 100));
}

// Relies on the name registered in noServiceIsReported. QtTest runs that test first because slots
// run in declaration order.
void tst_ScreenSaverCalls::simulateReachesTheService()
{
    QCOMPARE(UserActivity::simulate(), PowerAssertion::Success);
    QCOMPARE(UserActivity::simulate(), PowerAssertion::Success);
    QTRY_COMPARE(mService->calls(), QStringList({QStringLiteral("SimulateUserActivity"),
                                                 QStringLiteral("SimulateUserActivity")}));
}

void tst_ScreenSaverCalls::assertionsStillWork()
{
    quint32 id = 0;
    QCOMPARE(PowerAssertion::create(QStringLiteral("TandrelStudio"),
                                    QStringLiteral("NoDisplaySleepAssertion"), &id),
             PowerAssertion::Success);
    // 7 is the id the service hands out. Release sends it back, as the recorded "UnInhibit 7"
    // shows.
    QCOMPARE(id, 7u);
    QCOMPARE(PowerAssertion::release(id), PowerAssertion::Success);
    QCOMPARE(mService->calls(), QStringList({QStringLiteral("Inhibit TandrelStudio NoDisplaySleepAssertion"),
                                             QStringLiteral("UnInhibit 7")}));
}

int main(int argc, char** argv)
{
    int status = 0;
    PrivateSessionBus bus;
    // Set before QCoreApplication and the test exist, so the session bus the code under test opens
    // is the private one. The variable is left unset when no private bus was started.
    if (!bus.address().isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    {
        // Scoped so the application and the test object are gone before the bus object is
        // destroyed.
        QCoreApplication app(argc, argv);
        tst_ScreenSaverCalls test(bus.address());
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_ScreenSaverCalls.moc"
