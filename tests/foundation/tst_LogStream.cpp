/*
 * Exercises the logging classes: the MultiLogger registry, which ZQTW::TintworkLogger fills with
 * streams for ids 0 to 3; LogStream, which formats each line and hands it to every attached
 * observer; and ObserverThread, whose signals are relayed into a stream. The tests share the
 * registry singleton and rely on their declared order: the first test makes the registry, and
 * deleteStreamKeepsPointerUsable adds stream 2 back so queryStream again finds four streams.
 * RecordingObserver keeps every line and status code it receives, so the tests can compare them
 * exactly.
 */
#include "ILogMessageObserver.h"
#include "LogStream.h"
#include "MultiLogger.h"
#include "ObserverThread.h"
#include "TintworkLogger.h"

#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

// An observer that records in order what a stream delivers: formatted lines as bytes, and the
// codes passed to displayMessage.
class RecordingObserver : public ILogMessageObserver
{
public:
    void receiveMessage(const QByteArray& line) override { lines.append(line); }
    void receiveStatus(int code) override { codes.append(code); }

    QList<QByteArray> lines;
    QList<int> codes;
};

} // namespace

class tst_LogStream : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the registry is made by the first getStream.
    void firstGetStreamMakesRegistry();
    void unknownStream();
    void addStreamKeepsRegisteredId();
    void deleteStreamKeepsPointerUsable();
    void queryStream();
    void formatting_data();
    void formatting();
    void observerAttachedTwice();
    void nullObserver();
    void observerThread();
    void messagesOnObserverThreadAreReposted();
};

void tst_LogStream::firstGetStreamMakesRegistry()
{
    LogStream* stream = ZQTW::TintworkLogger::getStream(1);
    QVERIFY(stream != nullptr);
    QCOMPARE(stream->name(), QStringLiteral("Tintwork"));
    QCOMPARE(ZQTW::TintworkLogger::getStream(1), stream);
    QVERIFY(ZQTW::TintworkLogger::getInstance() != nullptr);
    // TintworkLogger's instance is the MultiLogger singleton, so streams reached through either
    // class are the same objects.
    QCOMPARE(static_cast<MultiLogger*>(ZQTW::TintworkLogger::getInstance()), MultiLogger::getInstance());
    for (int id = 0; id < 4; ++id) {
        QVERIFY(ZQTW::TintworkLogger::getStream(id) != nullptr);
    }
}

void tst_LogStream::unknownStream()
{
    // Only ids 0 to 3 are registered, so 4 and -1 give null.
    QCOMPARE(ZQTW::TintworkLogger::getStream(4), nullptr);
    QCOMPARE(ZQTW::TintworkLogger::getStream(-1), nullptr);
}

void tst_LogStream::addStreamKeepsRegisteredId()
{
    MultiLogger* registry = ZQTW::TintworkLogger::getInstance();
    LogStream* before = MultiLogger::getStream(3);
    // Adding a stream on a taken id fails and leaves the existing stream, name included,
    // untouched.
    QVERIFY(!registry->addStream(3, QStringLiteral("Other")));
    QCOMPARE(MultiLogger::getStream(3), before);
    QCOMPARE(before->name(), QStringLiteral("Tintwork"));
}

void tst_LogStream::deleteStreamKeepsPointerUsable()
{
    MultiLogger* registry = ZQTW::TintworkLogger::getInstance();
    LogStream* stream = ZQTW::TintworkLogger::getStream(2);
    QVERIFY(registry->deleteStream(2));
    // A second delete of the same id returns false.
    QVERIFY(!registry->deleteStream(2));
    QCOMPARE(ZQTW::TintworkLogger::getStream(2), nullptr);

    RecordingObserver observer;
    QVERIFY(stream->attach(&observer));
    // After deleteStream the registry no longer lists the stream, but the stream still delivers
    // lines to its observers.
    stream->message(QStringLiteral("still here"));
    QCOMPARE(observer.lines, QList<QByteArray>{"still here"});
    QVERIFY(stream->detach(&observer));
    // The registry let go of it: whoever took it out ends it.
    delete stream;

    // Adding id 2 back restores the registry that the later queryStream test expects.
    QVERIFY(registry->addStream(2, QStringLiteral("Tintwork")));
}

void tst_LogStream::queryStream()
{
    // The vector starts with one null entry. Afterwards it holds exactly four, so queryStream
    // replaces the contents instead of appending, and each index equals the stream id.
    std::vector<LogStream*> streams{nullptr};
    QVERIFY(ZQTW::TintworkLogger::getInstance()->queryStream(streams));
    QCOMPARE(streams.size(), std::size_t(4));
    for (int id = 0; id < 4; ++id) {
        QCOMPARE(streams[std::size_t(id)], MultiLogger::getStream(id));
    }
}

void tst_LogStream::formatting_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("message") << 0 << ""
                             << "Profile read" << QByteArray("Profile read");
    // Both error and debug give "ERROR ", then the location after its last "/", then " : " and the
    // text, so "/src/colour/CxfIO.cpp:88" becomes "CxfIO.cpp:88".
    QTest::newRow("error") << 1 << "/src/colour/CxfIO.cpp:88"
                           << "Bad document" << QByteArray("ERROR CxfIO.cpp:88 : Bad document");
    QTest::newRow("debug as error") << 2 << "/src/colour/CxfIO.cpp:90"
                                    << "Note" << QByteArray("ERROR CxfIO.cpp:90 : Note");
    // The text is encoded as Latin-1, one byte per character, not as UTF-8.
    QTest::newRow("Latin-1") << 0 << ""
                             << "Écran"
                             << QByteArray("\xc9"
                                           "cran");
}

void tst_LogStream::formatting()
{
    QFETCH(int, kind);
    QFETCH(QString, location);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    LogStream stream(QStringLiteral("Test"));
    RecordingObserver observer;
    QVERIFY(stream.attach(&observer));
    if (kind == 0) {
        stream.message(text);
    } else if (kind == 1) {
        stream.error(location, text);
    } else {
        stream.debug(location, text);
    }
    // displayMessage reaches observers through receiveStatus, never as a line.
    stream.displayMessage(7);
    QCOMPARE(observer.lines, QList<QByteArray>{expected});
    QCOMPARE(observer.codes, QList<int>{7});
}

void tst_LogStream::observerAttachedTwice()
{
    LogStream stream(QStringLiteral("Test"));
    // An error logged with no observer attached is not kept, so later observers never see it.
    stream.error(QStringLiteral("a.cpp:1"), QStringLiteral("no observer yet"));
    RecordingObserver twice;
    RecordingObserver once;
    QVERIFY(stream.attach(&twice));
    QVERIFY(stream.attach(&once));
    // Attaching the same observer again succeeds and adds a second entry, so that observer
    // receives each line and code twice.
    QVERIFY(stream.attach(&twice));
    stream.message(QStringLiteral("m"));
    stream.displayMessage(3);
    QCOMPARE(twice.lines, (QList<QByteArray>{"m", "m"}));
    QCOMPARE(twice.codes, (QList<int>{3, 3}));
    QCOMPARE(once.lines, QList<QByteArray>{"m"});

    // A single detach removes every entry for that observer: afterwards it receives nothing.
    QVERIFY(stream.detach(&twice));
    stream.message(QStringLiteral("n"));
    QCOMPARE(twice.lines.size(), 2);
    QCOMPARE(once.lines, (QList<QByteArray>{"m", "n"}));
    // Detaching an observer that is no longer attached still returns true.
    QVERIFY(stream.detach(&twice));
}

void tst_LogStream::nullObserver()
{
    LogStream stream(QStringLiteral("Test"));
    RecordingObserver observer;
    QVERIFY(stream.attach(&observer));
    // A null observer is refused, and the refusal is reported as an error line to the observers
    // already attached.
    QVERIFY(!stream.attach(static_cast<ILogMessageObserver*>(nullptr)));
    QCOMPARE(observer.lines.size(), 1);
    QVERIFY(observer.lines.first().startsWith("ERROR LogStream.cpp:"));
    QVERIFY(observer.lines.first().endsWith(" : Tried to attach NULL message observer."));
}

void tst_LogStream::observerThread()
{
    LogStream stream(QStringLiteral("Test"));
    RecordingObserver observer;
    QVERIFY(stream.attach(&observer));
    ObserverThread thread;

    // Detaching a thread that was never attached fails and logs an error line, which becomes the
    // first recorded line.
    QVERIFY(stream.detach(&thread) == false);
    QVERIFY(observer.lines.last().endsWith(" : Failed to detach observer thread."));
    QVERIFY(stream.attach(&thread));
    // Lines emitted by the thread object reach the stream's slots.
    emit thread.sgMessage(QStringLiteral("relayed"));
    // The int overload of sgMessage is relayed as a status code, not as a line.
    emit thread.sgMessage(5);
    emit thread.sgError(QStringLiteral("/x/y.cpp:3"), QStringLiteral("bad"));
    // mid(1) skips the detach error line recorded earlier.
    QCOMPARE(observer.lines.mid(1), (QList<QByteArray>{"relayed", "ERROR y.cpp:3 : bad"}));
    QCOMPARE(observer.codes, QList<int>{5});
    QVERIFY(stream.detach(&thread));
    emit thread.sgMessage(QStringLiteral("not relayed"));
    QCOMPARE(observer.lines.size(), 3);
    // Attaching a null thread makes Qt's connect print this warning. Declaring it here lets the
    // test expect the warning instead of failing on it.
    QTest::ignoreMessage(QtWarningMsg,
                         "QObject::connect(ObserverThread, LogStream): invalid nullptr parameter");
    QVERIFY(!stream.attach(static_cast<ObserverThread*>(nullptr)));
    QVERIFY(observer.lines.last().endsWith(" : Failed to attach observer thread."));
}

void tst_LogStream::messagesOnObserverThreadAreReposted()
{
    LogStream stream(QStringLiteral("Test"));
    RecordingObserver observer;
    QVERIFY(stream.attach(&observer));
    ObserverThread thread;
    QVERIFY(stream.attach(&thread));

    // On the observer thread the line is posted back, and reaches the observer on this thread.
    QObject::connect(
        &thread, &QThread::started, &thread,
        [&stream] {
            stream.message(QStringLiteral("from worker"));
            stream.displayMessage(9);
            // Stopping the thread's event loop lets run return, so wait finishes.
            QThread::currentThread()->quit();
        },
        Qt::DirectConnection);
    thread.start();
    QVERIFY(thread.wait());
    // The worker's line is posted to this thread's event loop, so nothing has arrived yet;
    // QTRY_COMPARE spins the loop until it does.
    QVERIFY(observer.lines.isEmpty());
    QTRY_COMPARE(observer.lines, QList<QByteArray>{"from worker"});
    QCOMPARE(observer.codes, QList<int>{9});
}

QTEST_MAIN(tst_LogStream)
#include "tst_LogStream.moc"
