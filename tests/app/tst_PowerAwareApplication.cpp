// The display-sleep assertion against a private session bus with a stand-in screen-saver service.
#include "PowerAwareApplication.h"
#include "PowerEvent.h"

#include "FakeScreenSaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <thread>
#include <vector>

// Runs inside the PowerAwareApplication built in main and receives the private bus address from
// it. An empty address means no daemon was started, and initTestCase then skips every test.
class TestPowerAwareApplication : public QObject
{
    Q_OBJECT

public:
    explicit TestPowerAwareApplication(const QString& busAddress) : mBusAddress(busAddress) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void assertionHeldUntilReleased();
    void releaseTwiceCallsOnce();
    void eventTypeIsStable();

private:
    QString mBusAddress;
    QThread mServiceThread;
    // Created in initTestCase and deleted in cleanupTestCase once its thread has stopped. It stays
    // null when the case is skipped, which init checks.
    FakeScreenSaver* mService = nullptr;
};

void TestPowerAwareApplication::initTestCase()
{
    if (mBusAddress.isEmpty())
        QSKIP("dbus-daemon is not available");
    // The service lives on its own thread so the application's blocking calls get their answers.
    QDBusConnection serviceBus = QDBusConnection::connectToBus(mBusAddress, QStringLiteral("service"));
    QVERIFY(serviceBus.isConnected());
    mService = new FakeScreenSaver;
    // Moved before the thread starts, so its exported slots run on that thread's event loop and
    // not on the one blocked by the application's call.
    mService->moveToThread(&mServiceThread);
    mServiceThread.start();
    QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), mService,
                                      QDBusConnection::ExportAllSlots));
    QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
}

void TestPowerAwareApplication::cleanupTestCase()
{
    // The thread is quit and joined before the delete, so no slot can still be running on the
    // service when it is freed.
    mServiceThread.quit();
    mServiceThread.wait();
    delete mService;
}

void TestPowerAwareApplication::init()
{
    // Each test starts from an empty call record.
    if (mService)
        mService->clear();
}

void TestPowerAwareApplication::assertionHeldUntilReleased()
{
    auto* app = static_cast<PowerAwareApplication*>(PowerAwareApplication::instance());
    QVERIFY(!app->isSleepDisabled());
    app->disableSleep();
    QVERIFY(app->isSleepDisabled());
    // main sets the application name before the tests run, so Inhibit carries that name along with
    // the reason text.
    QCOMPARE(
        mService->calls(),
        QStringList{
            QStringLiteral("Inhibit %1 NoDisplaySleepAssertion").arg(QCoreApplication::applicationName())});

    app->enableSleep();
    QVERIFY(!app->isSleepDisabled());
    QCOMPARE(mService->calls().size(), 2);
    // The release must hand back the cookie that the service gave out for the Inhibit.
    QCOMPARE(mService->calls().at(1), QStringLiteral("UnInhibit %1").arg(FakeScreenSaver::COOKIE));
}

void TestPowerAwareApplication::releaseTwiceCallsOnce()
{
    auto* app = static_cast<PowerAwareApplication*>(PowerAwareApplication::instance());
    app->disableSleep();
    app->enableSleep();
    app->enableSleep();
    // The second enableSleep finds nothing held and sends no call, so the record still holds only
    // the Inhibit and one UnInhibit.
    QCOMPARE(mService->calls().size(), 2);
}

void TestPowerAwareApplication::eventTypeIsStable()
{
    // Concurrent first calls agree on one number.
    std::vector<int> types(8, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < types.size(); ++i)
        threads.emplace_back([&types, i] { types[i] = PowerEvent::PowerEventType(); });
    for (std::thread& thread : threads)
        thread.join();
    for (int type : types)
        QCOMPARE(type, PowerEvent::PowerEventType());
    // The registered type lies in the user range. An event built with status 3 carries that same
    // type and keeps 3 as its status.
    QVERIFY(PowerEvent::PowerEventType() >= QEvent::User);
    PowerEvent event(3);
    QCOMPARE(int(event.type()), PowerEvent::PowerEventType());
    QCOMPARE(event.status(), 3);
}

// A private session bus for this test only, stopped when the test ends.
static QString startPrivateBus(QProcess& daemon)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty())
        return QString();
    daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
    // A daemon that fails to start, or prints nothing within five seconds, yields an empty
    // address. With --print-address=1 the first line on standard output is the bus address.
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
        return QString();
    return QString::fromUtf8(daemon.readLine()).trimmed();
}

int main(int argc, char** argv)
{
    QProcess daemon;
    const QString address = startPrivateBus(daemon);
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    int status = 0;
    {
        PowerAwareApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("TandrelStudio"));
        TestPowerAwareApplication test(address);
        status = QTest::qExec(&test, argc, argv);
    }
    daemon.kill();
    daemon.waitForFinished();
    return status;
}

#include "tst_PowerAwareApplication.moc"
