// The program as a user starts it: two at once, a termination signal at once, odd XDG folders and a lab
// file that is not a file. Each case runs the real executable in a home of its own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include <csignal>
#include <sys/stat.h>

class tst_StartUp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoStartedTogetherLeaveOneRunning();
    void secondSessionOnTheSameHomeEnds_data();
    void secondSessionOnTheSameHomeEnds();
    void terminationDuringStartUpShutsDownNormally();
    void relativeXdgFoldersAreIgnored();
    void refusedLabFileIsLogged();
    void unreadableSettingsAreKeptAside();
    void showsMainWindowAndEndsCleanly();
    void quitRequestEndsAStartUpBox_data();
    void quitRequestEndsAStartUpBox();

private:
    QProcess* launch(const QProcessEnvironment& environment, const QString& folder = QString(),
                     bool readErrors = false);
    QProcessEnvironment environment() const;
    QString settingsFile() const;
    QString log() const;
    // Sends SIGTERM and expects the normal shut-down.
    void terminate(QProcess* process);

    std::unique_ptr<QTemporaryDir> mHome;
    std::vector<std::unique_ptr<QProcess>> mProcesses;
};

void tst_StartUp::init()
{
    mHome = std::make_unique<QTemporaryDir>();
    QVERIFY(mHome->isValid());
    QVERIFY(QDir().mkpath(mHome->filePath(QStringLiteral("runtime"))));
    QVERIFY(QFile::setPermissions(mHome->filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // No network in tests: the update check at start-up is switched off before the program first runs.
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile store(settingsFile());
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write("[General]\ncheckUpdatesAtStartup=false\n");
}

QString tst_StartUp::settingsFile() const
{
    return mHome->filePath(QStringLiteral(".config/Varnholt/TandrelStudio.conf"));
}

void tst_StartUp::cleanup()
{
    for (auto& process : mProcesses) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    mProcesses.clear();
    mHome.reset();
}

QProcessEnvironment tst_StartUp::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = mHome->path();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("TANDREL_LAB"));
    return environment;
}

QProcess* tst_StartUp::launch(const QProcessEnvironment& environment, const QString& folder, bool readErrors)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(folder.isEmpty() ? mHome->path() : folder);
    process->setProcessChannelMode(readErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(QStringLiteral(TANDREL_RUNTIME_DIR "/TandrelStudio"), {});
    mProcesses.push_back(std::move(process));
    return mProcesses.back().get();
}

QString tst_StartUp::log() const
{
    QFile file(mHome->filePath(QStringLiteral(".local/state/Varnholt/Logs/DisplayLogger.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void tst_StartUp::terminate(QProcess* process)
{
    QCOMPARE(process->state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(process->processId()), SIGTERM), 0);
    QVERIFY(process->waitForFinished(20000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    QVERIFY(log().contains(QStringLiteral("Exiting with code 0")));
}

// Both see two processes; the per-user lock lets exactly one of them go on.
void tst_StartUp::twoStartedTogetherLeaveOneRunning()
{
    for (int round = 0; round < 3; ++round) {
        QProcess* first = launch(environment());
        QProcess* second = launch(environment());
        QVERIFY(first->waitForStarted(10000));
        QVERIFY(second->waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(
            first->state() == QProcess::NotRunning || second->state() == QProcess::NotRunning, 20000);
        QProcess* ended = first->state() == QProcess::NotRunning ? first : second;
        QProcess* running = ended == first ? second : first;
        QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Main window shown")), 20000);
        terminate(running);
        mProcesses.clear();
    }
}

void tst_StartUp::secondSessionOnTheSameHomeEnds_data()
{
    QTest::addColumn<bool>("secondHasRuntime");
    QTest::newRow("another runtime folder") << true;
    QTest::newRow("no runtime folder") << false;
}

// Another login of the same user (another runtime folder, or none) finds the running instance and
// leaves its log alone.
void tst_StartUp::secondSessionOnTheSameHomeEnds()
{
    QFETCH(bool, secondHasRuntime);
    QProcess* first = launch(environment());
    QVERIFY(first->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Main window shown")), 20000);
    const QString firstLog = log();

    QProcessEnvironment other = environment();
    if (secondHasRuntime) {
        const QString runtime = mHome->filePath(QStringLiteral("other-runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        other.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    } else {
        other.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    QProcess* second = launch(other);
    QVERIFY(second->waitForStarted(10000));
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(log().startsWith(firstLog));
    terminate(first);
}

// The handler must be in place before start-up opens anything: a SIGTERM then still runs the shut-down.
void tst_StartUp::terminationDuringStartUpShutsDownNormally()
{
    QProcess* process = launch(environment());
    QVERIFY(process->waitForStarted(10000));
    const QString status = QStringLiteral("/proc/%1/status").arg(process->processId());
    const auto catchesTermination = [&status]() -> bool {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("SigCgt:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        }
        return false;
    };
    QElapsedTimer elapsed;
    elapsed.start();
    while (!catchesTermination() && process->state() == QProcess::Running && elapsed.elapsed() < 20000)
        QThread::usleep(200);
    QVERIFY(catchesTermination());
    // Caught before the logs were opened, that is before the settings, the windows and the lab.
    QVERIFY(log().isEmpty());
    QCOMPARE(::kill(pid_t(process->processId()), SIGTERM), 0);
    QVERIFY(process->waitForFinished(20000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    QVERIFY(log().contains(QStringLiteral("Exiting with code 0")));
}

void tst_StartUp::relativeXdgFoldersAreIgnored()
{
    QTemporaryDir current;
    QVERIFY(current.isValid());
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("relative/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("relative/state"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("relative/data"));
    QProcess* process = launch(environment, current.path());
    QVERIFY(process->waitForStarted(10000));
    // The program adds its defaults to the settings made in the home.
    const auto written = [this] {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("settleTime");
    };
    QTRY_VERIFY_WITH_TIMEOUT(written(), 20000);
    terminate(process);
    QVERIFY(!QFileInfo::exists(current.filePath(QStringLiteral("relative"))));
}

void tst_StartUp::refusedLabFileIsLogged()
{
    const QString fifo = mHome->filePath(QStringLiteral("lab.fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("TANDREL_LAB"), fifo);
    QProcess* process = launch(environment);
    QVERIFY(process->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Virtual lab file not used: %1").arg(fifo)),
                             20000);
    terminate(process);
}

// One stray quote makes Qt drop every key after it; the user's file is kept before defaults go in.
void tst_StartUp::unreadableSettingsAreKeptAside()
{
    const QString folder = mHome->filePath(QStringLiteral(".config/Varnholt"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray contents =
        "[General]\ncheckUpdatesAtStartup=false\nsettleTime=250\n\"\nDeltaEDisplay=7\nmyOwnKey=kept\n";
    QFile store(folder + QStringLiteral("/TandrelStudio.conf"));
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write(contents);
    store.close();
    QProcess* process = launch(environment());
    QVERIFY(process->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("started")), 20000);
    terminate(process);
    const QStringList kept = QDir(folder).entryList({QStringLiteral("TandrelStudio.conf.unreadable-*")});
    QCOMPARE(kept.size(), 1);
    QFile aside(QDir(folder).filePath(kept.first()));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), contents);
    QVERIFY(log().contains(QStringLiteral("could not be read; it was kept as %1").arg(aside.fileName())));
}

// The real program builds its main window and shows it; a termination signal then takes it all down
// (the sanitized build reports any leak or bad release through the exit code).
void tst_StartUp::showsMainWindowAndEndsCleanly()
{
    QProcess* process = launch(environment());
    QVERIFY(process->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Main window shown")), 20000);
    terminate(process);
    QVERIFY(!log().contains(QStringLiteral("not initialized")));
    const QString text = log();
    QVERIFY(text.indexOf(QStringLiteral("started")) < text.indexOf(QStringLiteral("Main window shown")));
    QVERIFY(text.indexOf(QStringLiteral("Main window shown")) <
            text.indexOf(QStringLiteral("Exiting with code 0")));
}

void tst_StartUp::quitRequestEndsAStartUpBox_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// The log folder cannot be made (its parent is a file): start-up says so in a box, whose own loop runs
// before the application's. A quit request must still end the program, and the error is on stderr.
void tst_StartUp::quitRequestEndsAStartUpBox()
{
    QFETCH(int, signalNumber);
    const QString blocked = mHome->filePath(QStringLiteral("state-is-a-file"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), blocked);
    QProcess* process = launch(environment, QString(), true);
    QVERIFY(process->waitForStarted(10000));
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += process->readAllStandardError()).contains("Failed to create logger at"), 20000);
    QCOMPARE(process->state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(process->processId()), signalNumber), 0);
    QVERIFY(process->waitForFinished(20000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    errors += process->readAllStandardError();
    QVERIFY(errors.contains("Termination signal received; quitting."));
}

QTEST_GUILESS_MAIN(tst_StartUp)
#include "tst_StartUp.moc"
