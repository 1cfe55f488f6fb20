// The lock that picks one of several instances started together, where its place cannot hold a lock:
// a folder at the path, another user's file. One instance must still run, and say why. Sessions on one
// home meet at the same lock whatever runtime or state folder each was given, and a full disk does not
// keep them apart.
#include "SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

class tst_SingleInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void unfitPlaceIsPassedOver_data();
    void unfitPlaceIsPassedOver();
    void noPlaceAtAllStillRuns();
    void sessionsOnOneHomeMeet_data();
    void sessionsOnOneHomeMeet();
    void stateFolderThatTakesNoFilesKeepsOneInstance_data();
    void stateFolderThatTakesNoFilesKeepsOneInstance();
};

void tst_SingleInstanceLock::unfitPlaceIsPassedOver_data()
{
    QTest::addColumn<QString>("unfit");
    QTest::newRow("folder") << "folder";
    QTest::newRow("another user's file") << "foreign";
}

void tst_SingleInstanceLock::unfitPlaceIsPassedOver()
{
    QFETCH(QString, unfit);
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("runtime/TandrelStudio.lock"));
    const QString second = folder.filePath(QStringLiteral("cache/TandrelStudio.lock"));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("runtime"))));
    if (unfit == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(first));
    } else {
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (::chown(QFile::encodeName(first).constData(), 65534, 65534) != 0)
            QSKIP("cannot give a file to another user here");
    }
    SingleInstanceLock running({first, second});
    QVERIFY(running.tryLock());
    QVERIFY(running.usable());
    QCOMPARE(running.path(), second);
    QCOMPARE(running.problems().size(), 1);
    QVERIFY(running.problems().first().contains(first));
    // A second instance started beside it finds the same place taken and ends.
    SingleInstanceLock other({first, second});
    QVERIFY(!other.tryLock());
    QCOMPARE(other.path(), second);
}

void tst_SingleInstanceLock::noPlaceAtAllStillRuns()
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("a.lock"));
    QVERIFY(QDir().mkpath(first));
    // Its folder is a file: nothing can be made beneath it.
    const QString blocker = folder.filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString second = blocker + QStringLiteral("/b.lock");
    SingleInstanceLock lock({first, second});
    QVERIFY(lock.tryLock());
    QVERIFY(!lock.usable());
    QCOMPARE(lock.problems().size(), 2);
}

void tst_SingleInstanceLock::sessionsOnOneHomeMeet_data()
{
    QTest::addColumn<bool>("secondHasRuntime");
    QTest::newRow("another runtime folder") << true;
    QTest::newRow("no runtime folder") << false;
}

void tst_SingleInstanceLock::sessionsOnOneHomeMeet()
{
    QFETCH(bool, secondHasRuntime);
    const QString name = QStringLiteral("TandrelStudio");
    const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir otherRuntime;
    QVERIFY(
        QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    auto first = std::make_unique<SingleInstanceLock>(name);
    QVERIFY(first->tryLock());
    QVERIFY(first->usable());
    QVERIFY(first->homePath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')));

    // A second session of the same user on the same home, with a runtime folder of its own or none.
    if (secondHasRuntime)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(otherRuntime.path()));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    SingleInstanceLock second(name);
    auto later = std::make_unique<SingleInstanceLock>(name);
    qputenv("XDG_RUNTIME_DIR", ownRuntime);
    QVERIFY(second.path() != first->path());
    QVERIFY(!second.tryLock());
    QCOMPARE(second.path(), first->homePath());

    // Once the first has ended, a start from that session runs.
    first.reset();
    QVERIFY(later->tryLock());
    QVERIFY(later->usable());
}

void tst_SingleInstanceLock::stateFolderThatTakesNoFilesKeepsOneInstance_data()
{
    QTest::addColumn<bool>("sameStateFolder");
    QTest::newRow("one state folder, full") << true;
    QTest::newRow("a state folder for each start") << false;
}

// "Instance lock ... cannot be made" in a full state folder let two instances run on one home, each
// rewriting the other's files.
void tst_SingleInstanceLock::stateFolderThatTakesNoFilesKeepsOneInstance()
{
    QFETCH(bool, sameStateFolder);
    const QString name = QStringLiteral("TandrelStudio");
    const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray ownState = qgetenv("XDG_STATE_HOME");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A state folder below a file takes no files, whoever asks.
    const QString blocker = folder.filePath(QStringLiteral("full"));
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    const QString settingsFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                 QStringLiteral("/Varnholt/TandrelStudio.conf");
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile).absolutePath()));
    {
        QFile settings(settingsFile);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nfirst=1\n");
    }

    qputenv("XDG_STATE_HOME", QFile::encodeName(blocker + QStringLiteral("/state1")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath(QStringLiteral("runtime1"))));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("runtime1"))));
    auto first = std::make_unique<SingleInstanceLock>(name);
    const bool firstRuns = first->tryLock();

    if (!sameStateFolder)
        qputenv("XDG_STATE_HOME", QFile::encodeName(blocker + QStringLiteral("/state2")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath(QStringLiteral("runtime2"))));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("runtime2"))));
    SingleInstanceLock second(name);
    const bool secondRuns = second.tryLock();
    qputenv("XDG_RUNTIME_DIR", ownRuntime);
    qputenv("XDG_STATE_HOME", ownState);

    QVERIFY(firstRuns);
    QVERIFY(first->usable());
    // The second ends; what the first wrote stays as it was.
    QVERIFY(!secondRuns);
    QVERIFY(second.usable());
    QFile settings(settingsFile);
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), QByteArray("[General]\nfirst=1\n"));
}

QTEST_GUILESS_MAIN(tst_SingleInstanceLock)
#include "tst_SingleInstanceLock.moc"
