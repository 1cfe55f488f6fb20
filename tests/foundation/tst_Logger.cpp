/*
 * Checks the file logger that Logger::getInstance hands out per file name. Each test writes
 * through a logger, then reads the file back from the folder FileUtility reports and matches its
 * bytes against expected line shapes. A line is a bracketed time stamp with milliseconds, then
 * INFO or ERROR, and an error line keeps only the file name of its location. Other tests check
 * that one name always yields one object whose file is emptied once. They also check that
 * concurrent writers leave whole lines, and that a log folder that cannot be made warns on a
 * worker thread but shows one message box on the GUI thread.
 */
#include "FileUtility.h"
#include "Logger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {

// A regex fragment for the start of every line: two-digit, two-digit and four-digit date parts
// joined by dots, a time with milliseconds, all in brackets, then two spaces. It is concatenated
// with an escaped remainder, so its own special characters stay unescaped.
const QString TIME_STAMP = QStringLiteral(R"(\[\d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2}\.\d{3}\]  )");

// The folder path and the name are joined by plain concatenation, so the logger path has to end in
// a separator.
QString logPath(const QString& name)
{
    return FileUtility::getInstance()->getLoggerPath() + name;
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty file
// compare the same.
QByteArray readLog(const QString& name)
{
    QFile file(logPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Filled from whichever thread raises the warning, so every access goes through
// capturedWarningsMutex.
QStringList capturedWarnings;
QMutex capturedWarningsMutex;

// Installed as the message handler only while the worker-thread folder test runs. It keeps
// warnings and discards every other message type.
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg) {
        QMutexLocker locker(&capturedWarningsMutex);
        capturedWarnings.append(text);
    }
}

} // namespace

// QTest runs each private slot as a test function, and a slot ending in _data supplies the rows
// for its namesake.
class tst_Logger : public QObject
{
    Q_OBJECT

private slots:
    void constants();
    void lineFormat_data();
    void lineFormat();
    void debugWritesNothing();
    void sameObjectAndOneTruncationPerRun();
    void threadsWriteWholeLines();
    void firstRequestsFromManyThreads();
    void folderFailureOnWorkerThreadWarns();
    void folderFailureOnGuiThreadShowsBoxOnce();
};

// Pins the file names that the logger name macros expand to.
void tst_Logger::constants()
{
    QCOMPARE(QString(DISPLAY_LOGGER), QStringLiteral("DisplayLogger.txt"));
    QCOMPARE(QString(MEASURE_LOGGER_DIRECTORY), QStringLiteral("MeasuredPatchesLogger.txt"));
    QCOMPARE(QString(MISC_LOGGER_DIRECTORY), QStringLiteral("Misc.txt"));
}

// location is only used by ERROR rows. remainder is everything after the time stamp, including the
// single newline the logger appends.
void tst_Logger::lineFormat_data()
{
    QTest::addColumn<bool>("isError");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("remainder");
    QTest::newRow("info") << false << ""
                          << "Calibration started"
                          << "INFO  Calibration started\n";
    QTest::newRow("info UTF-8") << false << ""
                                << "Écran ΔE 2000 №1"
                                << "INFO  Écran ΔE 2000 №1\n";
    QTest::newRow("error full path") << true << "/home/dev/src/display/DisplayProfileWriter.cpp:265"
                                     << "Failed to save"
                                     << "ERROR  DisplayProfileWriter.cpp:265 : Failed to save\n";
    QTest::newRow("error bare location") << true << "Page.cpp:12"
                                         << "x"
                                         << "ERROR  Page.cpp:12 : x\n";
    // Placeholders in the text must come out unchanged, with no substitution applied.
    QTest::newRow("error text with placeholders") << true << "a/b.cpp:1"
                                                  << "%1 and %2"
                                                  << "ERROR  b.cpp:1 : %1 and %2\n";
    // A display name from outside cannot forge a line nor reach a terminal raw.
    QTest::newRow("newline in a name") << false << ""
                                       << "Display A\nINFO  forged\r"
                                       << "INFO  Display A\\nINFO  forged\\r\n";
    // A control character becomes a backslash, x and its hex code, so ESC (0x1b) is written as the
    // four characters \x1b.
    QTest::newRow("ESC in a name") << false << ""
                                   << "\x1b[31mRed\x07"
                                   << "INFO  \\x1b[31mRed\\x07\n";
    // A tab is kept as is, but U+2028 is escaped as \x2028, so the escape carries as many hex
    // digits as the code point needs.
    QTest::newRow("tab and line separator")
        << false << "" << QString::fromUtf8("a\tb\u2028c") << "INFO  a\tb\\x2028c\n";
}

// Each row writes to its own file, named after the data tag, so rows never see each other's
// output. The \A and \z anchors require the file to hold exactly one line.
void tst_Logger::lineFormat()
{
    QFETCH(bool, isError);
    QFETCH(QString, location);
    QFETCH(QString, text);
    QFETCH(QString, remainder);
    // Data tags contain spaces and non-ASCII characters, so these file names do too.
    const QString name = QStringLiteral("Format-%1.txt").arg(QTest::currentDataTag());
    Logger* logger = Logger::getInstance(name);
    if (isError) {
        logger->error(location, text);
    } else {
        logger->message(text);
    }
    // Reading right after the write checks that the line is already on disk rather than held in a
    // buffer.
    const QString content = QString::fromUtf8(readLog(name));
    // Escaping the remainder makes its backslashes, brackets and percent signs match literally.
    const QRegularExpression line(QStringLiteral("\\A") + TIME_STAMP + QRegularExpression::escape(remainder) +
                                  QStringLiteral("\\z"));
    QVERIFY2(line.match(content).hasMatch(), qPrintable(content));
}

// The check passes whether the file was never created or left empty, because readLog maps both to
// an empty array.
void tst_Logger::debugWritesNothing()
{
    Logger* logger = Logger::getInstance(QStringLiteral("Debug.txt"));
    logger->debug(QStringLiteral("a.cpp:1"), QStringLiteral("hidden"));
    QCOMPARE(readLog(QStringLiteral("Debug.txt")), QByteArray());
}

// The file is pre-filled with a line from an earlier run. The first getInstance for the name must
// empty it, and a later request must return the same object and append rather than truncate again.
void tst_Logger::sameObjectAndOneTruncationPerRun()
{
    const QString name = QStringLiteral("Truncation.txt");
    QFile file(logPath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("line of an earlier run\n");
    file.close();

    Logger* first = Logger::getInstance(name);
    QCOMPARE(readLog(name), QByteArray());
    first->message(QStringLiteral("one"));
    Logger* second = Logger::getInstance(name);
    QCOMPARE(second, first);
    second->message(QStringLiteral("two"));

    // Splitting "…one\n…two\n" on the newline yields three parts, the last one empty, which is why
    // the expected size is 3.
    const QList<QByteArray> lines = readLog(name).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).endsWith("]  INFO  one"));
    QVERIFY(lines.at(1).endsWith("]  INFO  two"));
    QVERIFY(lines.at(2).isEmpty());
    // A different name must give a different object.
    QVERIFY(Logger::getInstance(QStringLiteral("Other.txt")) != first);
}

// Eight threads each write 300 lines through one logger, alternating INFO and ERROR. The file must
// hold exactly 2400 well-formed lines with every thread/line pair once, so interleaved, lost or
// doubled writes fail.
void tst_Logger::threadsWriteWholeLines()
{
    const QString name = QStringLiteral("Threads.txt");
    Logger* logger = Logger::getInstance(name);
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 300;
    std::vector<QThread*> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.push_back(QThread::create([logger, t] {
            for (int i = 0; i < linesPerThread; ++i) {
                if (i % 2 == 0) {
                    logger->message(QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(40, 'x'));
                } else {
                    // The line number after the colon survives the path trimming, so the location
                    // can be cross-checked against the text.
                    logger->error(QStringLiteral("/src/Worker%1.cpp:%2").arg(t).arg(i),
                                  QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(40, 'y'));
                }
            }
        }));
    }
    for (QThread* thread : threads) {
        thread->start();
    }
    for (QThread* thread : threads) {
        QVERIFY(thread->wait());
        delete thread;
    }

    const QString content = QString::fromUtf8(readLog(name));
    QVERIFY(content.endsWith('\n'));
    // Dropping the final newline before splitting avoids an empty trailing entry.
    const QStringList lines = content.chopped(1).split('\n');
    QCOMPARE(lines.size(), threadCount * linesPerThread);
    // The backreferences \3 and \4 make an ERROR line repeat its location's worker and line number
    // in its text, so a line stitched together from two writes does not match.
    const QRegularExpression shape(
        QStringLiteral("\\A") + TIME_STAMP +
        QStringLiteral("(?:INFO  thread (\\d+) line (\\d+) x{40}|"
                       "ERROR  Worker(\\d+)\\.cpp:(\\d+) : thread \\3 line \\4 y{40})\\z"));
    QSet<QString> seen;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = shape.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        const QString key = match.captured(1).isEmpty() ? match.captured(3) + '/' + match.captured(4)
                                                        : match.captured(1) + '/' + match.captured(2);
        seen.insert(key);
    }
    // The set reaches 2400 only if no key repeats.
    QCOMPARE(seen.size(), threadCount * linesPerThread);
}

// Eight threads request the same 50 unused names in the same order, so the first request for each
// name is contested. All threads must get one object for Race-0.txt.
void tst_Logger::firstRequestsFromManyThreads()
{
    constexpr int threadCount = 8;
    std::vector<Logger*> results(threadCount, nullptr);
    std::vector<QThread*> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.push_back(QThread::create([&results, t] {
            for (int i = 0; i < 50; ++i) {
                Logger* logger = Logger::getInstance(QStringLiteral("Race-%1.txt").arg(i));
                logger->message(QStringLiteral("from %1").arg(t));
                if (i == 0) {
                    results[t] = logger;
                }
            }
        }));
    }
    for (QThread* thread : threads) {
        thread->start();
    }
    for (QThread* thread : threads) {
        QVERIFY(thread->wait());
        delete thread;
    }
    for (Logger* logger : results) {
        QCOMPARE(logger, Logger::getInstance(QStringLiteral("Race-0.txt")));
    }
    // Every thread's line survives: the file was truncated once, before any of them wrote.
    for (int i = 0; i < 50; ++i) {
        // Only the count of lines is checked, not their order across threads.
        QCOMPARE(readLog(QStringLiteral("Race-%1.txt").arg(i)).count('\n'), threadCount);
    }
}

// Pointing XDG_STATE_HOME at an ordinary file makes any folder below it impossible to create. The
// expected warning shows the log folder is built from that base plus fixed subfolders and a
// trailing slash.
void tst_Logger::folderFailureOnWorkerThreadWarns()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString blocker = scratch.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The previous value is put back after the worker finishes, so later tests use the normal
    // folder.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", blocker.toUtf8());

    capturedWarnings.clear();
    // The handler is swapped in before the thread starts and restored only after wait(), so the
    // worker's warning is captured.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    Logger* logger = nullptr;
    QThread* worker = QThread::create([&logger] {
        logger = Logger::getInstance(QStringLiteral("WorkerNoFolder.txt"));
        logger->message(QStringLiteral("dropped"));
        // A repeat request for the same name must not warn again, and the one-element list
        // expected below checks this.
        Logger::getInstance(QStringLiteral("WorkerNoFolder.txt"));
    });
    worker->start();
    const bool finished = worker->wait();
    delete worker;
    qInstallMessageHandler(previous);
    qputenv("XDG_STATE_HOME", saved);

    QVERIFY(finished);
    // getInstance still returns a logger when its folder cannot be made.
    QVERIFY(logger != nullptr);
    QCOMPARE(capturedWarnings,
             QStringList{
                 QStringLiteral("TandrelStudio Failed to create logger at %1/Varnholt/Logs/").arg(blocker)});
    // No widget may be created from the worker thread, so no message box appears there.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// On the GUI thread, the same failure shows a modal box that blocks inside getInstance. The 10 ms
// timer is served by the box's own event loop: it records the active modal box's title and text,
// then clicks OK.
void tst_Logger::folderFailureOnGuiThreadShowsBoxOnce()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString blocker = scratch.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", blocker.toUtf8());

    QStringList boxes;
    QTimer closer;
    closer.setInterval(10);
    // The timer stays active for both getInstance calls and the error call, so any second box
    // would also be recorded.
    connect(&closer, &QTimer::timeout, this, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle() + QStringLiteral(" | ") + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    // Returns only after the timer has closed the box.
    Logger* logger = Logger::getInstance(QStringLiteral("GuiNoFolder.txt"));
    logger->error(QStringLiteral("a.cpp:1"), QStringLiteral("dropped"));
    // The repeat request and the error call before it must not show a second box, which the
    // one-entry list below checks.
    QCOMPARE(Logger::getInstance(QStringLiteral("GuiNoFolder.txt")), logger);
    closer.stop();
    qputenv("XDG_STATE_HOME", saved);

    QCOMPARE(boxes, QStringList{QStringLiteral("Varnholt | TandrelStudio Failed to create logger at "
                                               "%1/Varnholt/Logs/")
                                    .arg(blocker)});
}

QTEST_MAIN(tst_Logger)
#include "tst_Logger.moc"
