// The lock that picks one of several instances started together, where its place cannot hold a lock:
// a folder at the path, another user's file. One instance must still run, and say why.
#include "SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class tst_SingleInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void unfitPlaceIsPassedOver_data();
    void unfitPlaceIsPassedOver();
    void noPlaceAtAllStillRuns();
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

QTEST_GUILESS_MAIN(tst_SingleInstanceLock)
#include "tst_SingleInstanceLock.moc"
