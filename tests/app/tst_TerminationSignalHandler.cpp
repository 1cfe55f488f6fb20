// A termination signal ends the program within a few seconds even while its GUI thread is held by a call
// that does not return: here Qt's print support asking a print server that takes the connection and never
// answers. The held program runs as a child: this executable started again with CHILD_VARIABLE set.
#include "../printer/support/SilentServer.h"
#include "TerminationSignalHandler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const char CHILD_VARIABLE[] = "TANDREL_TERMINATION_CHILD";
const QByteArray HELD_LINE = "held";
// Room past the grace time for the watchdog's wake-up, the exit and this process noticing it. Under
// `stress-ng --cpu 16` on 8 cores (load about 60) the end came at most 0.3 s late; 3 s is ten times that,
// and a watchdog a few seconds late still fails.
const qint64 END_MARGIN_MS = 3000;

// The child: the handler in place as at start-up, then the GUI thread held by the print server.
int runHeldChild(int argc, char** argv)
{
    TerminationSignalHandler::install();
    QApplication application(argc, argv);
    TerminationSignalHandler handler;
    QTimer::singleShot(0, [] {
        std::fprintf(stdout, "%s\n", HELD_LINE.constData());
        std::fflush(stdout);
        // Asks the print server for its queues on the GUI thread, and waits for its answer.
        const QStringList names = QPrinterInfo::availablePrinterNames();
        std::fprintf(stdout, "answered %d\n", int(names.size()));
    });
    return QApplication::exec();
}

} // namespace

class tst_TerminationSignalHandler : public QObject
{
    Q_OBJECT

private slots:
    void endsWhileTheGuiThreadIsHeld_data();
    void endsWhileTheGuiThreadIsHeld();
};

void tst_TerminationSignalHandler::endsWhileTheGuiThreadIsHeld_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_TerminationSignalHandler::endsWhileTheGuiThreadIsHeld()
{
    QFETCH(int, signalNumber);
    SilentServer silent;
    QVERIFY(silent.port() > 0);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(CHILD_VARIABLE), QStringLiteral("1"));
    environment.insert(QStringLiteral("CUPS_SERVER"), silent.address());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath());
    QVERIFY(child.waitForStarted(10000));
    QByteArray output;
    QTRY_VERIFY2_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains(HELD_LINE),
                              output.constData(), 30000);
    // The child's GUI thread now waits on the server.
    QVERIFY(silent.waitForClient(20000));
    QCOMPARE(child.state(), QProcess::Running);

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
    // Waits past the latest allowed end, so that a late end is told apart from none.
    const bool ended = child.waitForFinished(TerminationSignalHandler::GRACE_MS + 10000);
    const qint64 endedAfterMs = sinceSignal.elapsed();
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    QVERIFY2(ended, "the program went on after the termination signal");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Only the watchdog ends the program: the held GUI thread never runs the quit.
    QCOMPARE(child.exitCode(), 128 + signalNumber);
    qInfo("ended %lld ms after the signal", endedAfterMs);
    const QByteArray when = QByteArray::number(endedAfterMs) + " ms after the signal";
    // The shut-down gets the whole grace time, counted by the watchdog from a point after the signal.
    QVERIFY2(endedAfterMs >= TerminationSignalHandler::GRACE_MS,
             ("ended before the grace time, " + when).constData());
    QVERIFY2(endedAfterMs <= TerminationSignalHandler::GRACE_MS + END_MARGIN_MS,
             ("ended late, " + when).constData());
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(CHILD_VARIABLE))
        return runHeldChild(argc, argv);
    QApplication application(argc, argv);
    tst_TerminationSignalHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TerminationSignalHandler.moc"
