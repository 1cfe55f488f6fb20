/*
 * Checks ProcessTable's lookup of a process's executable name and its count of running processes
 * by exact executable file name. Each test copies the system's sleep program under a fixed probe
 * name into folders of a scratch directory, starts the copies with a 60-second argument and keeps
 * their QProcess objects in mProcesses. After every test function, cleanup kills and reaps them,
 * so the next test's count starts from zero. The cases cover copies in different folders,
 * near-miss names, a killed process, a deleted executable and, only when run as root, a copy
 * started under another account.
 */
#include "ProcessTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>
#include <vector>

// Runs copies of `sleep` under a name of the test's choosing.
class tst_ProcessTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void countsItself();
    void countsCopiesInDifferentFolders();
    void nameMatchesExactly_data();
    void nameMatchesExactly();
    void endedProcessIsNotCounted();
    void removedExecutableStillCounts();
    void otherUsersProcessesAreNotCounted();

private:
    QString copySleep(const QString& folder, const QString& name);
    QProcess* run(const QString& program);

    QString mSleep;
    // In the system's temporary folder, not the test's own (inside its 0700 home): another account runs
    // a program from here.
    QTemporaryDir mScratch{QStringLiteral("/tmp/tandrel-processtable-XXXXXX")};
    // Owns every started process, so cleanup can kill and reap them after each test.
    std::vector<std::unique_ptr<QProcess>> mProcesses;
};

// A name unlikely to match any other running program, so counts see only this test's copies.
static const char PROBE_NAME[] = "TandrelProbeSleeper";

void tst_ProcessTable::initTestCase()
{
    mSleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (mSleep.isEmpty())
        QSKIP("no sleep program");
    QVERIFY(mScratch.isValid());
}

// Runs after every test function, so no sleeper survives into the next test's count.
void tst_ProcessTable::cleanup()
{
    for (auto& process : mProcesses) {
        process->kill();
        process->waitForFinished();
    }
    mProcesses.clear();
}

QString tst_ProcessTable::copySleep(const QString& folder, const QString& name)
{
    const QString dir = mScratch.filePath(folder);
    QDir().mkpath(dir);
    const QString target = dir + QLatin1Char('/') + name;
    // Removes a copy left by an earlier test, because QFile::copy does not overwrite an existing
    // file.
    QFile::remove(target);
    if (!QFile::copy(mSleep, target))
        return QString();
    // The copy must keep execute permission for its owner, or the process could not start.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
    return target;
}

// Starts the program with the argument 60, so it outlives the test. It returns nullptr when the
// start fails within 5 seconds; the QProcess is then destroyed with its unique_ptr.
QProcess* tst_ProcessTable::run(const QString& program)
{
    auto process = std::make_unique<QProcess>();
    process->start(program, {QStringLiteral("60")});
    if (!process->waitForStarted(5000))
        return nullptr;
    mProcesses.push_back(std::move(process));
    return mProcesses.back().get();
}

void tst_ProcessTable::countsItself()
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCOMPARE(ProcessTable::executableName(QCoreApplication::applicationPid()), self);
    // Expects exactly one process with the test binary's own name: this one.
    QCOMPARE(ProcessTable::countByExecutableName(self), 1);
}

void tst_ProcessTable::countsCopiesInDifferentFolders()
{
    const QString name = QString::fromLatin1(PROBE_NAME);
    // Zero at first depends on cleanup having killed every earlier probe.
    QCOMPARE(ProcessTable::countByExecutableName(name), 0);
    QVERIFY(run(copySleep(QStringLiteral("one"), name)));
    QCOMPARE(ProcessTable::countByExecutableName(name), 1);
    QVERIFY(run(copySleep(QStringLiteral("two"), name)));
    QCOMPARE(ProcessTable::countByExecutableName(name), 2);
}

void tst_ProcessTable::nameMatchesExactly_data()
{
    QTest::addColumn<QString>("asked");
    QTest::newRow("other case") << QString::fromLatin1(PROBE_NAME).toLower();
    // The first seven characters of the probe name, a prefix that must not match.
    QTest::newRow("prefix") << QString::fromLatin1(PROBE_NAME).left(7);
    QTest::newRow("longer") << QString::fromLatin1(PROBE_NAME) + QLatin1Char('2');
    // The name is compared without any folder part, so a name with a folder never matches.
    QTest::newRow("with folder") << QStringLiteral("one/") + QString::fromLatin1(PROBE_NAME);
    QTest::newRow("empty") << QString();
}

void tst_ProcessTable::nameMatchesExactly()
{
    QFETCH(QString, asked);
    QVERIFY(run(copySleep(QStringLiteral("one"), QString::fromLatin1(PROBE_NAME))));
    QCOMPARE(ProcessTable::countByExecutableName(asked), 0);
}

void tst_ProcessTable::endedProcessIsNotCounted()
{
    const QString name = QString::fromLatin1(PROBE_NAME);
    QProcess* process = run(copySleep(QStringLiteral("one"), name));
    QVERIFY(process);
    QCOMPARE(ProcessTable::countByExecutableName(name), 1);
    process->kill();
    // The process is reaped before counting, so it is gone from the table.
    QVERIFY(process->waitForFinished(5000));
    QCOMPARE(ProcessTable::countByExecutableName(name), 0);
}

void tst_ProcessTable::removedExecutableStillCounts()
{
    const QString name = QString::fromLatin1(PROBE_NAME);
    const QString program = copySleep(QStringLiteral("gone"), name);
    QVERIFY(run(program));
    // Deleting the copy leaves the running process in place, and it is still counted by its name.
    QVERIFY(QFile::remove(program));
    QCOMPARE(ProcessTable::countByExecutableName(name), 1);
}

// Another account's program of the same name must not count as this user's instance.
void tst_ProcessTable::otherUsersProcessesAreNotCounted()
{
    // Only root can switch the child to another account, so other users skip this test.
    if (::getuid() != 0)
        QSKIP("starting a process as another user needs root");
    const QString program = copySleep(QStringLiteral("others"), QString::fromLatin1(PROBE_NAME));
    QVERIFY(!program.isEmpty());
    // The other account must be able to enter the scratch folder and its subfolder, and to read
    // and run the copy, or its start fails.
    for (const QString& path : {mScratch.path(), mScratch.filePath(QStringLiteral("others"))})
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOther | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOther | QFile::ReadOther));
    auto process = std::make_unique<QProcess>();
    process->setChildProcessModifier([] {
        // The account "nobody".
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(127);
    });
    process->start(program, {QStringLiteral("60")});
    QVERIFY(process->waitForStarted(5000));
    // Retries until the child reads as the probe, so the count below runs after the child has
    // started the probe program.
    QTRY_COMPARE(ProcessTable::executableName(process->processId()), QString::fromLatin1(PROBE_NAME));
    mProcesses.push_back(std::move(process));
    // The probe running under the other account is not counted.
    QCOMPARE(ProcessTable::countByExecutableName(QString::fromLatin1(PROBE_NAME)), 0);
    QVERIFY(run(program));
    // A copy started by this user counts once, next to the other account's process.
    QTRY_COMPARE(ProcessTable::countByExecutableName(QString::fromLatin1(PROBE_NAME)), 1);
}

QTEST_GUILESS_MAIN(tst_ProcessTable)
#include "tst_ProcessTable.moc"
