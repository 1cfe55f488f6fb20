// Files the program writes are replaced whole or not at all: a nearly full disk (a write cut short part-way,
// made real by a file-size limit in a child process) or a folder that may not be written leaves the old
// file exactly as it was, no temporary file behind, and a failure that says which file and why.
#include "AtomicFile.h"
#include "ShortWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class tst_AtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void replacesWholeOrNotAtAll_data();
    void replacesWholeOrNotAtAll();
    void failureIsKeptForTheCallerOnce();
    void writerThatFailsLeavesTheFile();
    void writerThatIgnoresShortWritesLeavesTheFile();
    void copyIsWholeOrNotAtAll_data();
    void copyIsWholeOrNotAtAll();
};

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Set in the child that writes under the file-size limit: the file it writes.
constexpr char CHILD_PATH[] = "TANDREL_ATOMIC_FILE_CHILD_PATH";
constexpr qint64 LIMIT = 100;

// This test function again, in a child whose writes are cut short past `limit` bytes.
bool runChild(const QString& path, qint64 limit = LIMIT)
{
    return ShortWrite::runThisTest(CHILD_PATH, path, limit) == 0;
}

// A writer that keeps its own offsets and reads no write's answer: a header, then records on fixed
// boundaries, each reached by a seek. Records are larger than the file's buffer, so they go to the disk
// at once; one cut short is told by nothing but the size on disk.
constexpr qint64 RecordAlignment = 32768;
constexpr int RecordSize = 20000;

bool writeAlignedRecords(QIODevice& device)
{
    device.write("REC1");
    for (int i = 1; i <= 3; ++i) {
        device.seek(i * RecordAlignment);
        device.write(QByteArray(RecordSize, char('a' + i)));
    }
    return true;
}

// In the child: the write fails as on a full disk, and says so.
void checkShortWrite(const AtomicFile::Result& result, const QString& path)
{
    QCOMPARE(result.failure, AtomicFile::Failure::DiskFull);
    QCOMPARE(result.path, path);
    QVERIFY2(result.reason.contains(path), qPrintable(result.reason));
    QVERIFY2(result.reason.contains(QStringLiteral("File too large")), qPrintable(result.reason));
    QCOMPARE(AtomicFile::takeFailure(path).failure, AtomicFile::Failure::DiskFull);
}

} // namespace

void tst_AtomicFile::replacesWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("failure");
    QTest::newRow("written") << "none" << 249 << int(AtomicFile::Failure::None);
    // Smaller than the file buffer: the short write shows only when the buffer is flushed.
    QTest::newRow("short write, small file") << "short" << 249 << int(AtomicFile::Failure::DiskFull);
    QTest::newRow("short write, large file") << "short" << 200000 << int(AtomicFile::Failure::DiskFull);
    // The kernel's own folders take no new files, whoever asks.
    QTest::newRow("folder not writable") << "sysfs" << 249 << int(AtomicFile::Failure::FolderNotWritable);
}

void tst_AtomicFile::replacesWholeOrNotAtAll()
{
    QFETCH(QString, condition);
    QFETCH(int, size);
    QFETCH(int, failure);
    const QByteArray after(size, 'x');
    if (qEnvironmentVariableIsSet(CHILD_PATH)) {
        const QString path = qEnvironmentVariable(CHILD_PATH);
        checkShortWrite(AtomicFile::write(path, after), path);
        return;
    }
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
    if (condition == QLatin1String("short")) {
        QVERIFY(runChild(path));
        QCOMPARE(contents(path), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KodakOP.ini"});
        return;
    }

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
    if (!result.ok())
        QVERIFY2(result.reason.contains(path), qPrintable(result.reason));
}

void tst_AtomicFile::failureIsKeptForTheCallerOnce()
{
    QTemporaryDir folder;
    // A name the folder cannot take: a file stands where the folder should be.
    const QString path = folder.filePath(QStringLiteral("icc/profile.icc"));
    QVERIFY(QFile(folder.filePath(QStringLiteral("icc"))).open(QIODevice::WriteOnly));
    QVERIFY(!AtomicFile::write(path, QByteArray("abc")).ok());
    // The same file named another way.
    const AtomicFile::Result taken =
        AtomicFile::takeFailure(folder.path() + QStringLiteral("/./icc/profile.icc"));
    QVERIFY(!taken.ok());
    QCOMPARE(taken.path, path);
    QVERIFY(AtomicFile::takeFailure(path).ok());

    // A later success forgets an earlier failure.
    QVERIFY(!AtomicFile::write(path, QByteArray("abc")).ok());
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("icc"))));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("icc")));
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

void tst_AtomicFile::writerThatIgnoresShortWritesLeavesTheFile()
{
    if (qEnvironmentVariableIsSet(CHILD_PATH)) {
        const QString path = qEnvironmentVariable(CHILD_PATH);
        checkShortWrite(AtomicFile::write(path, writeAlignedRecords), path);
        return;
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("records.bin"));
    const QByteArray before("the records written earlier");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }
    // The disk fills in the middle of the first record.
    QVERIFY(runChild(path, RecordAlignment + RecordSize / 2));
    QCOMPARE(contents(path), before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"records.bin"});
}

void tst_AtomicFile::copyIsWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("copied") << "none";
    QTest::newRow("short write") << "short";
    QTest::newRow("source missing") << "missing";
    QTest::newRow("source not a regular file") << "fifo";
}

void tst_AtomicFile::copyIsWholeOrNotAtAll()
{
    QFETCH(QString, condition);
    if (qEnvironmentVariableIsSet(CHILD_PATH)) {
        const QString path = qEnvironmentVariable(CHILD_PATH);
        checkShortWrite(AtomicFile::copy(path + QStringLiteral(".source"), path), path);
        return;
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("Rescued.icc"));
    const QString source = copy + QStringLiteral(".source");
    const QByteArray before("the copy made earlier");
    const QByteArray profile(20000, 'p');
    {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    if (condition == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    } else if (condition != QLatin1String("missing")) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(profile);
    }
    if (condition == QLatin1String("short")) {
        QVERIFY(runChild(copy));
        QCOMPARE(contents(copy), before);
        return;
    }
    // A FIFO without a writer would hold a plain copy for ever.
    const AtomicFile::Result result = AtomicFile::copy(source, copy);
    QCOMPARE(result.ok(), condition == QLatin1String("none"));
    QCOMPARE(contents(copy), result.ok() ? profile : before);
    if (!result.ok())
        QVERIFY2(result.reason.contains(source), qPrintable(result.reason));
}

QTEST_MAIN(tst_AtomicFile)
#include "tst_AtomicFile.moc"
