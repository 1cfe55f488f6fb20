// Files the program writes are replaced whole or not at all: a full disk (every write refused, as
// "/dev/full" does) or a folder that may not be written leaves the old file exactly as it was, no
// temporary file behind, and a failure that says which file and why.
#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_AtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void replacesWholeOrNotAtAll_data();
    void replacesWholeOrNotAtAll();
    void failureIsKeptForTheCallerOnce();
    void writerThatFailsLeavesTheFile();
};

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_AtomicFile::cleanup()
{
    AtomicFile::redirectWritesForTesting(QString());
}

void tst_AtomicFile::replacesWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("failure");
    QTest::newRow("written") << "none" << 249 << int(AtomicFile::Failure::None);
    // Smaller than the file buffer: the refusal shows only when the buffer is flushed.
    QTest::newRow("full disk, small file") << "full" << 249 << int(AtomicFile::Failure::DiskFull);
    QTest::newRow("full disk, large file") << "full" << 200000 << int(AtomicFile::Failure::DiskFull);
    // The kernel's own folders take no new files, whoever asks.
    QTest::newRow("folder not writable") << "sysfs" << 249 << int(AtomicFile::Failure::FolderNotWritable);
}

void tst_AtomicFile::replacesWholeOrNotAtAll()
{
    QFETCH(QString, condition);
    QFETCH(int, size);
    QFETCH(int, failure);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString path = folder.filePath(QStringLiteral("KodakOP.ini"));
    const QByteArray before("[Kodak OP]\nCurrentStyle=Mine\n");
    if (condition == QLatin1String("sysfs")) {
        path = QStringLiteral("/sys/kernel/TandrelAtomicFileTest.ini");
        QVERIFY(!QFile::exists(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }
    if (condition == QLatin1String("full"))
        AtomicFile::redirectWritesForTesting(QStringLiteral("/dev/full"));

    const QByteArray after(size, 'x');
    const AtomicFile::Result result = AtomicFile::write(path, after);
    QCOMPARE(int(result.failure), failure);
    QCOMPARE(result.ok(), failure == int(AtomicFile::Failure::None));
    QCOMPARE(result.path, path);
    if (condition == QLatin1String("sysfs")) {
        QVERIFY(!QFile::exists(path));
    } else {
        QCOMPARE(contents(path), result.ok() ? after : before);
        // Nothing half-written stays beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KodakOP.ini"});
    }
    if (!result.ok()) {
        QVERIFY2(result.reason.contains(path), qPrintable(result.reason));
        if (condition == QLatin1String("full"))
            QVERIFY2(result.reason.contains(QStringLiteral("No space left on device")),
                     qPrintable(result.reason));
    }
}

void tst_AtomicFile::failureIsKeptForTheCallerOnce()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("profile.icc"));
    AtomicFile::redirectWritesForTesting(QStringLiteral("/dev/full"));
    QVERIFY(!AtomicFile::write(path, QByteArray("abc")).ok());
    AtomicFile::redirectWritesForTesting(QString());
    // The same file named another way.
    const AtomicFile::Result taken =
        AtomicFile::takeFailure(folder.path() + QStringLiteral("/./profile.icc"));
    QCOMPARE(taken.failure, AtomicFile::Failure::DiskFull);
    QVERIFY(AtomicFile::takeFailure(path).ok());

    // A later success forgets an earlier failure.
    AtomicFile::redirectWritesForTesting(QStringLiteral("/dev/full"));
    QVERIFY(!AtomicFile::write(path, QByteArray("abc")).ok());
    AtomicFile::redirectWritesForTesting(QString());
    QVERIFY(AtomicFile::write(path, QByteArray("abc")).ok());
    QVERIFY(AtomicFile::takeFailure(path).ok());
    QCOMPARE(contents(path), QByteArray("abc"));
}

void tst_AtomicFile::writerThatFailsLeavesTheFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.png"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const AtomicFile::Result result = AtomicFile::write(path, [](QIODevice& device) {
        device.write("partial");
        return false;
    });
    QVERIFY(!result.ok());
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"chart.png"});
}

QTEST_MAIN(tst_AtomicFile)
#include "tst_AtomicFile.moc"
