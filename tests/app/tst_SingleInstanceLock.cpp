// The lock that picks one of several instances started together, where its place cannot hold a lock:
// a folder at the path, another user's file. One instance must still run, and say why. Sessions on one
// home meet at the same lock whatever runtime folder each was given.
#include "FileUtility.h"
#include "SingleInstanceLock.h"

#include <QDir>
#include <QFile>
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
    QVERIFY(first->homePath().startsWith(FileUtility::getStateHome() + QLatin1Char('/')));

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

QTEST_GUILESS_MAIN(tst_SingleInstanceLock)
#include "tst_SingleInstanceLock.moc"
