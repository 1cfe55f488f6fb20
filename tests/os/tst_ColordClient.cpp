// Telling colord which profile a monitor uses, against a stand-in colord on a private bus.
#include "FakeColord.h"
#include "MinimalIcc.h"
#include "PrivateSessionBus.h"

#include "ColordClient.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// Runs ColordClient against the fake service over a private bus. The slots run in declaration
// order and rely on it. absentServiceIsReported is the one that claims the service name.
// unknownMonitorIsReported expects that no profile has been made default yet.
class tst_ColordClient : public QObject
{
    Q_OBJECT

public:
    // An empty address means no daemon could be started; initTestCase then skips every slot.
    explicit tst_ColordClient(const QString& busAddress) : mBusAddress(busAddress) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void absentServiceIsReported();
    void unknownMonitorIsReported();
    void makeDefaultRegistersTheFileOnce();
    void removeProfilesTakesOnlyThePickedOff();
    void noBusIsReported();

private:
    QString mBusAddress;
    QThread mServiceThread;
    FakeColord mState;
    FakeColorManager* mManager = nullptr;
    FakeColorDevice* mDevice = nullptr;
    FakeColorProfile* mProfile = nullptr;
    // QDBusConnection has no default constructor, so these start as handles with no connection and
    // are replaced in initTestCase.
    QDBusConnection mServiceBus{QString()};
    QDBusConnection mClientBus{QString()};
    QTemporaryDir mScratch;
    QString mProfilePath;
};

void tst_ColordClient::initTestCase()
{
    if (mBusAddress.isEmpty())
        QSKIP("dbus-daemon is not available");
    // Registered so that the string map passed to CreateProfile can be marshalled.
    qDBusRegisterMetaType<ColordProperties>();
    // Separate named connections make the service and the client two peers on the bus, as they
    // would be with a real colord.
    mServiceBus = QDBusConnection::connectToBus(mBusAddress, QStringLiteral("service"));
    mClientBus = QDBusConnection::connectToBus(mBusAddress, QStringLiteral("client"));
    QVERIFY(mServiceBus.isConnected());
    mManager = new FakeColorManager(mState);
    mDevice = new FakeColorDevice(mState);
    mProfile = new FakeColorProfile(mState);
    // The service answers from its own thread, so the client's blocking calls get their answers.
    for (QObject* object : std::initializer_list<QObject*>{mManager, mDevice, mProfile})
        object->moveToThread(&mServiceThread);
    mServiceThread.start();
    // The manager sits at the path the client calls, while the device and the profile sit at the
    // paths the fake returns. The service name is not claimed here.
    QVERIFY(mServiceBus.registerObject(QString::fromLatin1(ColordClient::PATH), mManager,
                                       QDBusConnection::ExportAllSlots));
    QVERIFY(
        mServiceBus.registerObject(QString::fromLatin1(FakeColord::DevicePath), mDevice,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    QVERIFY(mServiceBus.registerObject(QString::fromLatin1(FakeColord::ProfilePath), mProfile,
                                       QDBusConnection::ExportAllProperties));

    // The file holds minimalIcc() with its default marker, which makeDefaultRegistersTheFileOnce
    // hashes again to predict the profile id.
    mProfilePath = mScratch.filePath(QStringLiteral("Lab LCD.icc"));
    QFile file(mProfilePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(minimalIcc());
}

void tst_ColordClient::cleanupTestCase()
{
    // The thread is stopped first, so no slot can still be running on the objects when they are
    // deleted.
    mServiceThread.quit();
    mServiceThread.wait();
    delete mManager;
    delete mDevice;
    delete mProfile;
}

void tst_ColordClient::absentServiceIsReported()
{
    ColordClient colord(mClientBus);
    QString path;
    QCOMPARE(colord.defaultProfile(QStringLiteral("DP-1"), path), ColordClient::NoService);
    QCOMPARE(colord.makeDefault(QStringLiteral("DP-1"), mProfilePath), ColordClient::NoService);
    // No call reached the fake, because the service name had not been claimed yet.
    QVERIFY(mState.calls().isEmpty());
    // Nothing on this bus could start it either.
    QVERIFY(!colord.isInstalled());
    // Claiming the name here is what lets every later slot find the service.
    QVERIFY(mServiceBus.registerService(QString::fromLatin1(ColordClient::SERVICE)));
    QVERIFY(colord.isInstalled());
}

void tst_ColordClient::unknownMonitorIsReported()
{
    ColordClient colord(mClientBus);
    QCOMPARE(colord.makeDefault(QStringLiteral("HDMI-9"), mProfilePath), ColordClient::NoDevice);
    QString path;
    // No profile has been made default yet, so the device's Profiles list is empty.
    QCOMPARE(colord.defaultProfile(QStringLiteral("DP-1"), path), ColordClient::NoProfile);
    QVERIFY(path.isEmpty());
}

void tst_ColordClient::makeDefaultRegistersTheFileOnce()
{
    ColordClient colord(mClientBus);
    // The expected id is "icc-" followed by the MD5 of the file's bytes in hex.
    const QString id =
        QStringLiteral("icc-") +
        QString::fromLatin1(QCryptographicHash::hash(minimalIcc(), QCryptographicHash::Md5).toHex());
    const QString profile = QString::fromLatin1(FakeColord::ProfilePath);

    const int before = int(mState.calls().size());
    QCOMPARE(colord.makeDefault(QStringLiteral("DP-1"), mProfilePath), ColordClient::Success);
    // Only the calls made by this makeDefault are compared, and in order.
    QCOMPARE(mState.calls().mid(before),
             QStringList({QStringLiteral("FindDeviceByProperty XRANDR_name DP-1"),
                          QStringLiteral("FindProfileByFilename ") + mProfilePath,
                          QStringLiteral("CreateProfile %1 temp %2").arg(id, mProfilePath),
                          QStringLiteral("AddProfile hard ") + profile,
                          QStringLiteral("MakeProfileDefault ") + profile}));
    QString path;
    QCOMPARE(colord.defaultProfile(QStringLiteral("DP-1"), path), ColordClient::Success);
    QCOMPARE(path, mProfilePath);

    // colord knows the file now: it is not created again.
    const int second = int(mState.calls().size());
    // FindProfileByFilename now matches the stored name, so no CreateProfile should follow.
    QCOMPARE(colord.makeDefault(QStringLiteral("DP-1"), mProfilePath), ColordClient::Success);
    for (const QString& call : mState.calls().mid(second))
        QVERIFY2(!call.startsWith(QLatin1String("CreateProfile")), qPrintable(call));
}

void tst_ColordClient::removeProfilesTakesOnlyThePickedOff()
{
    ColordClient colord(mClientBus);
    QCOMPARE(colord.makeDefault(QStringLiteral("DP-1"), mProfilePath), ColordClient::Success);
    const int before = int(mState.calls().size());
    // A predicate that rejects every file must leave the device untouched, so the default must
    // still be there afterwards.
    QCOMPARE(colord.removeProfiles(QStringLiteral("DP-1"), [](const QString&) { return false; }),
             ColordClient::Success);
    for (const QString& call : mState.calls().mid(before))
        QVERIFY2(!call.startsWith(QLatin1String("RemoveProfile")), qPrintable(call));
    QString path;
    QCOMPARE(colord.defaultProfile(QStringLiteral("DP-1"), path), ColordClient::Success);

    const QString picked = mProfilePath;
    // The predicate is handed file names. Matching the registered path removes that profile and
    // empties the list, so the next defaultProfile gives NoProfile.
    QCOMPARE(colord.removeProfiles(QStringLiteral("DP-1"),
                                   [&picked](const QString& file) { return file == picked; }),
             ColordClient::Success);
    QVERIFY(mState.calls().contains(QStringLiteral("RemoveProfile ") +
                                    QString::fromLatin1(FakeColord::ProfilePath)));
    QCOMPARE(colord.defaultProfile(QStringLiteral("DP-1"), path), ColordClient::NoProfile);
    // An unknown monitor gives NoDevice even with a predicate that accepts every file.
    QCOMPARE(colord.removeProfiles(QStringLiteral("HDMI-9"), [](const QString&) { return true; }),
             ColordClient::NoDevice);
}

void tst_ColordClient::noBusIsReported()
{
    // A connection name that was never connected gives NoBus rather than NoService.
    ColordClient colord{QDBusConnection(QStringLiteral("never-connected"))};
    QString path;
    QCOMPARE(colord.defaultProfile(QStringLiteral("DP-1"), path), ColordClient::NoBus);
}

int main(int argc, char** argv)
{
    // The bus is started before the application. As a local, it is stopped after the test run
    // returns, when its destructor kills the daemon.
    PrivateSessionBus bus;
    QCoreApplication app(argc, argv);
    tst_ColordClient test(bus.address());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ColordClient.moc"
