/*
 * Tests the appcast parser and its version comparison. parse takes raw RSS bytes and an optional
 * error string, and keeps each item that carries a version. newest() then returns the highest
 * version by numeric comparison, not the last in document order. Broken or non-RSS input makes
 * parse return false, sets the error text and leaves no items. Small documents are built in memory
 * by two helpers, and one test reads an example file from the test data directory.
 */
#include "AmbrelAppcast.h"
#include "AmbrelVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

class tst_AmbrelAppcast : public QObject
{
    Q_OBJECT

private slots:
    void compareVersions_data();
    void compareVersions();
    void documentedExample();
    void newestIsHighestNotLast();
    void unusableItemsAreLeftOut_data();
    void unusableItemsAreLeftOut();
    void brokenDocuments_data();
    void brokenDocuments();
    void externalEntityIsNotRead();
};

// Wraps items in an RSS 2.0 channel that declares the ambrel namespace, so the prefixed version
// attribute is namespace-valid.
static QByteArray feed(const QByteArray& items)
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:ambrel=\"https://www.varnholt.com/xml-namespaces/ambrel\"><channel><title>Feed</title>" +
           items + "</channel></rss>";
}

// One item whose version sits in the enclosure's ambrel:version attribute; extra is inserted
// before the enclosure.
static QByteArray item(const QByteArray& version, const QByteArray& link = "https://example.org/get",
                       const QByteArray& extra = QByteArray())
{
    return "<item><title>V " + version + "</title><link>" + link + "</link>" + extra +
           "<enclosure url=\"https://example.org/p.tar.gz\" length=\"10\" ambrel:version=\"" + version +
           "\"/></item>";
}

void tst_AmbrelAppcast::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    // Parts are compared as numbers. The third parts, 3 < 10, decide, so the result is -1 even
    // though "3" sorts after "10" as text.
    QTest::newRow("numeric, not textual") << "1.2.3.4"
                                          << "1.2.10.0" << -1;
    QTest::newRow("equal") << "2.0.0.0"
                           << "2.0.0.0" << 0;
    QTest::newRow("missing parts are 0") << "1.2"
                                         << "1.2.0.0" << 0;
    QTest::newRow("revision decides") << "1.0.0.2"
                                      << "1.0.0.1" << 1;
    // "2b" reads as 0, so both sides compare as 1.0.3.
    QTest::newRow("letters read 0") << "1.2b.3"
                                    << "1.0.3" << 0;
    // Only four parts count, so the fifth, 9, is dropped.
    QTest::newRow("fifth part ignored") << "2.0.1.7.9"
                                        << "2.0.1.7" << 0;
    QTest::newRow("major first") << "10.0"
                                 << "9.9.9.9" << 1;
}

void tst_AmbrelAppcast::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(AmbrelVersion::compare(a, b), expected);
    // Swapping the arguments must flip the sign of the result.
    QCOMPARE(AmbrelVersion::compare(b, a), -expected);
}

void tst_AmbrelAppcast::documentedExample()
{
    QFile file(QStringLiteral(TANDREL_TEST_DATA_DIR "/appcast-example.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    AmbrelAppcast appcast;
    QString error;
    // If parsing fails, the error text is printed with the failure.
    QVERIFY2(appcast.parse(file.readAll(), &error), qPrintable(error));
    QCOMPARE(appcast.items().size(), 2);
    const AmbrelAppcastItem* newest = appcast.newest();
    QVERIFY(newest);
    QCOMPARE(newest->version, QStringLiteral("1.1.0.12"));
    QCOMPARE(newest->shortVersionString, QStringLiteral("1.1.0"));
    QCOMPARE(newest->title, QStringLiteral("Tandrel Studio 1.1.0"));
    QCOMPARE(newest->downloadPage,
             QUrl(QStringLiteral("https://www.varnholt.com/software/tandrelstudio/download")));
    QCOMPARE(newest->releaseNotes,
             QUrl(QStringLiteral("https://www.varnholt.com/software/tandrelstudio/notes-1.1.0.html")));
    QCOMPARE(newest->length, qint64(48213344));
}

void tst_AmbrelAppcast::newestIsHighestNotLast()
{
    AmbrelAppcast appcast;
    QVERIFY(appcast.parse(feed(item("1.0.0.5") + item("3.0") + item("2.9.9.9")), nullptr));
    QCOMPARE(appcast.items().size(), 3);
    QCOMPARE(appcast.newest()->version, QStringLiteral("3.0"));
    // Without a short version the version is shown.
    QCOMPARE(appcast.newest()->shortVersionString, QStringLiteral("3.0"));
}

void tst_AmbrelAppcast::unusableItemsAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("usable");
    // An item without a version is dropped, which leaves none.
    QTest::newRow("no version") << QByteArray("<item><link>https://example.org/</link>"
                                              "<enclosure url=\"https://example.org/p\"/></item>")
                                << 0;
    // Each of these rows keeps its one item despite the link, since only the version decides
    // whether an item counts.
    QTest::newRow("script link") << item("9.0", "javascript:alert(1)") << 1;
    QTest::newRow("file link") << item("9.0", "file:///etc/passwd") << 1;
    QTest::newRow("relative link") << item("9.0", "/download") << 1;
    QTest::newRow("fine") << item("9.0") << 1;
}

void tst_AmbrelAppcast::unusableItemsAreLeftOut()
{
    QFETCH(QByteArray, items);
    QFETCH(int, usable);
    AmbrelAppcast appcast;
    QVERIFY(appcast.parse(feed(items), nullptr));
    QCOMPARE(appcast.items().size(), usable);
    // A link that is no web address falls back to the enclosure, which is one here.
    for (const AmbrelAppcastItem& entry : appcast.items())
        QVERIFY(entry.downloadPage.scheme().startsWith(QLatin1String("http")));
}

void tst_AmbrelAppcast::brokenDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    // Cut to its first 120 bytes, so the document is incomplete.
    QTest::newRow("truncated") << feed(item("2.0")).left(120);
    QTest::newRow("mismatched tags") << QByteArray("<rss><channel><item></channel></rss>");
    // Well-formed XML that is not RSS fails too.
    QTest::newRow("not RSS") << QByteArray("<html><body>hello</body></html>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("version=2.0");
}

void tst_AmbrelAppcast::brokenDocuments()
{
    QFETCH(QByteArray, document);
    AmbrelAppcast appcast;
    QString error;
    // Every failing row must also give an error text, keep no items and have no newest.
    QVERIFY(!appcast.parse(document, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(appcast.items().isEmpty());
    QVERIFY(appcast.newest() == nullptr);
}

void tst_AmbrelAppcast::externalEntityIsNotRead()
{
    QFile secret(QStringLiteral(TANDREL_TEST_DATA_DIR "/appcast-example.xml"));
    // The DOCTYPE declares an external entity pointing at the example appcast on disk and uses it
    // in the title. The example's title text must not appear in any parsed title.
    const QByteArray document =
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file://" +
        QFileInfo(secret).absoluteFilePath().toUtf8() +
        "\">]><rss version=\"2.0\" xmlns:ambrel=\"https://www.varnholt.com/xml-namespaces/ambrel\">"
        "<channel><item><title>T&x;</title><link>https://example.org/</link>"
        "<enclosure url=\"https://example.org/p\" ambrel:version=\"2.0\"/></item></channel></rss>";
    AmbrelAppcast appcast;
    // The parse result is deliberately not checked: both rejecting the document and parsing it
    // without reading the entity pass.
    appcast.parse(document, nullptr);
    for (const AmbrelAppcastItem& entry : appcast.items())
        QVERIFY(!entry.title.contains(QLatin1String("Tandrel Studio")));
}

// No widgets are used, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(tst_AmbrelAppcast)
#include "tst_AmbrelAppcast.moc"
