/*
 * Tests the measurement log that MeasurementLogger::getInstance hands out per file name, reading
 * each file back from FileUtility::getLogFolder. Both error and message write a bracketed
 * Qt::TextDate stamp, the text, " : " and the full location. write ends its text with a line end,
 * while writeWithNoLineEnding does not, so several values can share one line. Further tests check
 * that embedded line breaks and control characters are escaped, that a name maps to one object
 * whose file is emptied on the first request, and that eight concurrent writers leave only whole
 * lines.
 */
#include "FileUtility.h"
#include "MeasurementLogger.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

#include <vector>

namespace {

// Qt::TextDate of a local date-time: "Wed Mar 6 14:05:09 2024".
const QString TEXT_DATE =
    QStringLiteral(R"(\[[A-Z][a-z]{2} [A-Z][a-z]{2} \d{1,2} \d{2}:\d{2}:\d{2} \d{4}\] )");

// The folder comes from the static getLogFolder, and a file that cannot be opened reads as empty.
QByteArray readLog(const QString& name)
{
    QFile file(FileUtility::getLogFolder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_MeasurementLogger : public QObject
{
    Q_OBJECT

private slots:
    void errorAndMessageLines_data();
    void errorAndMessageLines();
    void freeText();
    void outsideTextStaysOnItsLine();
    void sameObjectAndOneTruncationPerRun();
    void threadsWriteWholeLines();
};

void tst_MeasurementLogger::errorAndMessageLines_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("remainder");
    // The location is written as given, directories included, after the text. This is the reverse
    // of the Logger's order, which puts the location first and drops its path.
    QTest::newRow("full path") << "/home/dev/src/colour/ProfileSDKWrapper.cpp:265"
                               << "Profile failed"
                               << "Profile failed : /home/dev/src/colour/ProfileSDKWrapper.cpp:265\n";
    QTest::newRow("UTF-8 text") << "x.cpp:1"
                                << "ΔE 2000 trop grand"
                                << "ΔE 2000 trop grand : x.cpp:1\n";
    QTest::newRow("placeholders in text") << "x.cpp:2"
                                          << "%1 %2"
                                          << "%1 %2 : x.cpp:2\n";
}

// Each row uses two files, one for error and one for message, so each file holds exactly the one
// line that the anchored pattern demands. The same pattern is used for both, so the two calls must
// produce identical lines.
void tst_MeasurementLogger::errorAndMessageLines()
{
    QFETCH(QString, location);
    QFETCH(QString, text);
    QFETCH(QString, remainder);
    const QRegularExpression line(QStringLiteral("\\A") + TEXT_DATE + QRegularExpression::escape(remainder) +
                                  QStringLiteral("\\z"));

    const QString errorName = QStringLiteral("Error-%1.txt").arg(QTest::currentDataTag());
    MeasurementLogger::getInstance(errorName)->error(location, text);
    const QString errorContent = QString::fromUtf8(readLog(errorName));
    QVERIFY2(line.match(errorContent).hasMatch(), qPrintable(errorContent));

    const QString messageName = QStringLiteral("Message-%1.txt").arg(QTest::currentDataTag());
    // The MeasurementLogger pointer is used through IMeasurementLogger, so message is reached
    // through that interface.
    IMeasurementLogger* logger = MeasurementLogger::getInstance(messageName);
    logger->message(location, text);
    const QString messageContent = QString::fromUtf8(readLog(messageName));
    QVERIFY2(line.match(messageContent).hasMatch(), qPrintable(messageContent));
}

// Trace: "Patch 1" plus a newline, then two pieces with no line end that "L* 50 ä" continues and
// closes, then an empty write that gives a bare newline. The ä is stored as UTF-8, so the expected
// text goes through toUtf8.
void tst_MeasurementLogger::freeText()
{
    const QString name = QStringLiteral("FreeText.txt");
    IMeasurementLogger* logger = MeasurementLogger::getInstance(name);
    logger->write(QStringLiteral("Patch 1"));
    logger->writeWithNoLineEnding(QStringLiteral("0.1234   "));
    logger->writeWithNoLineEnding(QStringLiteral("5.678   "));
    logger->write(QStringLiteral("L* 50 ä"));
    logger->write(QString());
    QCOMPARE(readLog(name), QStringLiteral("Patch 1\n0.1234   5.678   L* 50 ä\n\n").toUtf8());
}

// A display name with a line break cannot forge a line of the measurement log; the program's own
// trailing line end stays.
void tst_MeasurementLogger::outsideTextStaysOnItsLine()
{
    const QString name = QStringLiteral("OutsideText.txt");
    IMeasurementLogger* logger = MeasurementLogger::getInstance(name);
    // The embedded newline is written as backslash and n, while the ESC of the next call becomes
    // \x1b. A newline at the very end of the DeltaE text is kept as a real one, and write adds its
    // own, so that entry ends in two real newlines.
    logger->write(QStringLiteral("Display Name: Lab\n[Mon] forged : x ---- Display ID: 1"));
    logger->writeWithNoLineEnding(QStringLiteral("\x1b[2J"));
    logger->write(QStringLiteral("DeltaE: 0.5\n"));
    QCOMPARE(readLog(name), QByteArray("Display Name: Lab\\n[Mon] forged : x ---- Display ID: 1\n"
                                       "\\x1b[2JDeltaE: 0.5\n\n"));
}

// The first getInstance empties the file left by an earlier run. The second returns the same
// pointer and appends, giving exactly "one\ntwo\n".
void tst_MeasurementLogger::sameObjectAndOneTruncationPerRun()
{
    const QString name = QStringLiteral("Truncation.txt");
    QFile file(FileUtility::getLogFolder() + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("line of an earlier run\n");
    file.close();

    MeasurementLogger* first = MeasurementLogger::getInstance(name);
    QCOMPARE(readLog(name), QByteArray());
    first->write(QStringLiteral("one"));
    MeasurementLogger* second = MeasurementLogger::getInstance(name);
    QCOMPARE(second, first);
    second->write(QStringLiteral("two"));
    QCOMPARE(readLog(name), QByteArray("one\ntwo\n"));
    QVERIFY(MeasurementLogger::getInstance(QStringLiteral("Other.txt")) != first);
}

// The name is requested for the first time inside the threads, so this test covers contested
// creation as well as whole-line writing. Lines from write carry no stamp, while error lines do.
void tst_MeasurementLogger::threadsWriteWholeLines()
{
    const QString name = QStringLiteral("Threads.txt");
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 300;
    std::vector<MeasurementLogger*> loggers(threadCount, nullptr);
    std::vector<QThread*> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.push_back(QThread::create([&loggers, &name, t] {
            // The first request of the name comes from all threads at once.
            MeasurementLogger* logger = MeasurementLogger::getInstance(name);
            loggers[t] = logger;
            for (int i = 0; i < linesPerThread; ++i) {
                if (i % 2 == 0) {
                    logger->write(QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(40, 'x'));
                } else {
                    // This location has no line number, so the pattern ties the file name back to
                    // the thread number that the text carries.
                    logger->error(QStringLiteral("/src/Worker%1.cpp").arg(t),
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
    // Every thread must have been handed the same object.
    for (MeasurementLogger* logger : loggers) {
        QCOMPARE(logger, MeasurementLogger::getInstance(name));
    }

    const QString content = QString::fromUtf8(readLog(name));
    QVERIFY(content.endsWith('\n'));
    const QStringList lines = content.chopped(1).split('\n');
    QCOMPARE(lines.size(), threadCount * linesPerThread);
    // x lines are bare text because write adds no stamp. y lines start with TEXT_DATE and end with
    // the location, whose worker number must equal group 3.
    const QRegularExpression shape(
        QStringLiteral("\\A(?:thread (\\d+) line (\\d+) x{40}|") + TEXT_DATE +
        QStringLiteral("thread (\\d+) line (\\d+) y{40} : /src/Worker\\3\\.cpp)\\z"));
    QSet<QString> seen;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = shape.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // write lines fill groups 1 and 2, and error lines fill groups 3 and 4. The "t/i" key is
        // unique per write, so 2400 distinct keys means no line was lost or doubled.
        const QString key = match.captured(1).isEmpty() ? match.captured(3) + '/' + match.captured(4)
                                                        : match.captured(1) + '/' + match.captured(2);
        seen.insert(key);
    }
    QCOMPARE(seen.size(), threadCount * linesPerThread);
}

QTEST_MAIN(tst_MeasurementLogger)
#include "tst_MeasurementLogger.moc"
