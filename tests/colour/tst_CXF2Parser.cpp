/*
 * Tests the CXF2 colour parser with a sample document from the test data folder, read both from a
 * path and from memory. It checks the Lab values of the first palette. It checks that bad or
 * hostile documents throw an Exception pointer and leave a reason line in the display log. It also
 * checks that error codes map to fixed texts. initTestCase must run first: it checks that the
 * sample is readable and creates the display logger whose file the failure tests read.
 */
#include "CXF2Parser.h"
#include "ColourTestSupport.h"
#include "Exception.h"
#include "LogFileNames.h"
#include "Logger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Empty when the sample cannot be opened, which initTestCase rejects before any test uses it.
QByteArray sample()
{
    QFile file(QStringLiteral(TANDREL_TEST_DATA_DIR "/palettes.cxf2"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files in the temp folder whose names start with "patches"; listed before and after parsing to
// show none is left behind.
QStringList temporaryPatchFiles()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("patches*")}, QDir::Files);
}

// Runs the parse and reports whether it threw, deleting what was thrown.
bool throws(CXF2Parser& parser, const QByteArray& data)
{
    // The parser throws by pointer, so the caught object is deleted here; any other exception type
    // passes on to the caller.
    try {
        parser.extractLabValue(data.constData(), int(data.size()));
    } catch (Exception* exception) {
        delete exception;
        return true;
    }
    return false;
}

} // namespace

class tst_CXF2Parser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstSetOfFirstPaletteWithLabAnywhere();
    void inMemoryDocumentLeavesNoFileBehind();
    void missingFileThrows();
    void fifoIsRefusedBeforeOpening();
    void badDocumentsThrowWithALine_data();
    void badDocumentsThrowWithALine();
    void documentWithoutPaletteIsEmpty();
    void errorTexts();
};

void tst_CXF2Parser::initTestCase()
{
    QVERIFY(!sample().isEmpty());
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

void tst_CXF2Parser::firstSetOfFirstPaletteWithLabAnywhere()
{
    CXF2Parser parser;
    const QList<PatchMeasurementData> colors =
        parser.extractLabValue(QStringLiteral(TANDREL_TEST_DATA_DIR "/palettes.cxf2"));
    // The values come from the sample file; pinning the second colour's X at -1.0 and its empty
    // spectral data means a parser that filled them in would fail.
    QCOMPARE(colors.size(), 2);
    QCOMPARE(colors[0].L, 50.5);
    QCOMPARE(colors[0].a, -20.25);
    QCOMPARE(colors[0].b, 30.0);
    QCOMPARE(colors[1].L, 70.0);
    QCOMPARE(colors[1].b, -12.5);
    QCOMPARE(colors[1].X, -1.0);
    QVERIFY(colors[1].spectralData.isEmpty());
}

// The in-memory form once wrote a fixed "/tmp/patches.txt" and left it when the parse threw.
void tst_CXF2Parser::inMemoryDocumentLeavesNoFileBehind()
{
    const QStringList before = temporaryPatchFiles();
    CXF2Parser parser;
    const QByteArray data = sample();
    QCOMPARE(parser.extractLabValue(data.constData(), int(data.size())).size(), 2);
    // A cut-off document must throw on the same parser that just parsed the whole sample, and
    // neither parse may leave a patches file in the temp folder or at the fixed path.
    QVERIFY(throws(parser, QByteArray("<CXF><Palette>")));
    QCOMPARE(temporaryPatchFiles(), before);
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/patches.txt")));
}

void tst_CXF2Parser::missingFileThrows()
{
    CXF2Parser parser;
    bool thrown = false;
    try {
        parser.extractLabValue(QStringLiteral("/nonexistent/palette.cxf2"));
    } catch (Exception* exception) {
        delete exception;
        thrown = true;
    }
    QVERIFY(thrown);
    // The log file is read whole, so this shows only that a "No file" line was written during the
    // run, not that this call wrote it.
    QVERIFY(logText(QString::fromLatin1(DISPLAY_LOGGER)).contains(QStringLiteral("No file")));
}

void tst_CXF2Parser::fifoIsRefusedBeforeOpening()
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("palette.cxf"));
    // Opening a FIFO for reading blocks until a writer appears, so the parser has to refuse it by
    // its file type or this test would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CXF2Parser parser;
    bool thrown = false;
    try {
        parser.extractLabValue(fifo);
    } catch (Exception* exception) {
        delete exception;
        thrown = true;
    }
    QVERIFY(thrown);
}

void tst_CXF2Parser::badDocumentsThrowWithALine_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QByteArray good = sample();
    // Each row pairs an input with the reason text expected in the log; both the empty input and
    // the half sample end early.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("Unexpected EOM");
    QTest::newRow("truncated") << good.left(good.size() / 2) << QStringLiteral("Unexpected EOM");
    QTest::newRow("not xml") << QByteArray("colours") << QStringLiteral("Not well formed");
    QTest::newRow("other root") << QByteArray("<Palette/>") << QStringLiteral("Element not found");
    // Each &b; expands to five &a;, which is 50 characters; the parser must reject the DTD rather
    // than expand it.
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                      "\"&a;&a;&a;&a;&a;\">]>"
                      "<CXF><Palette><ColorSet><Color><ColorValues><ColorCIELab><L>&b;</L></ColorCIELab>"
                      "</ColorValues></Color></ColorSet></Palette></CXF>")
        << QStringLiteral("Bad DTD");
    // 200000 Palette elements opened and never closed; the item limit must stop the parse.
    QTest::newRow("deep nesting") << QByteArray("<CXF>") + QByteArray("<Palette>").repeated(200000) + "</CXF>"
                                  << QStringLiteral("Too many items");
    QTest::newRow("Lab not a number")
        << QByteArray(good).replace("<L>50.5</L>", "<L>x</L>") << QStringLiteral("Bad value format");
    // "nan" and "inf" read as numbers, but name no colour.
    QTest::newRow("Lab not a number (nan)")
        << QByteArray(good).replace("<L>50.5</L>", "<L>nan</L>") << QStringLiteral("Bad value format");
    QTest::newRow("Lab infinite") << QByteArray(good).replace("<B>30</B>", "<B>inf</B>")
                                  << QStringLiteral("Bad value format");
    QTest::newRow("Lab minus infinite")
        << QByteArray(good).replace("<B>30</B>", "<B>-inf</B>") << QStringLiteral("Bad value format");
    QTest::newRow("Lab without B") << QByteArray(good).replace("<B>30</B>", "")
                                   << QStringLiteral("Mandatory element missing");
    // Sixteen MiB of spaces before the root push the document past the length limit and leave its
    // content otherwise unchanged.
    QTest::newRow("over 16 MiB") << QByteArray(good).replace("<CXF",
                                                             QByteArray(16 * 1024 * 1024, ' ') + "<CXF")
                                 << QStringLiteral("Length to long");
}

void tst_CXF2Parser::badDocumentsThrowWithALine()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    CXF2Parser parser;
    QVERIFY(throws(parser, data));
    QVERIFY2(logText(QString::fromLatin1(DISPLAY_LOGGER)).contains(reason), qPrintable(reason));
}

void tst_CXF2Parser::documentWithoutPaletteIsEmpty()
{
    CXF2Parser parser;
    const QByteArray data("<CXF><FileInformation/></CXF>");
    // A document without a palette, or with a palette that has no set, gives an empty list instead
    // of an exception.
    QVERIFY(parser.extractLabValue(data.constData(), int(data.size())).isEmpty());
    const QByteArray noSet("<CXF><Palette/></CXF>");
    QVERIFY(parser.extractLabValue(noSet.constData(), int(noSet.size())).isEmpty());
}

void tst_CXF2Parser::errorTexts()
{
    // Code 0 maps to an empty text; codes above 46 and negative codes share one fallback text.
    QCOMPARE(CXF2Parser::convertElmxErrorToString(0), QString());
    QCOMPARE(CXF2Parser::convertElmxErrorToString(1), QStringLiteral("No file"));
    QCOMPARE(CXF2Parser::convertElmxErrorToString(19), QStringLiteral("Length to long"));
    QCOMPARE(CXF2Parser::convertElmxErrorToString(46), QStringLiteral("Last error"));
    QCOMPARE(CXF2Parser::convertElmxErrorToString(47),
             QStringLiteral("Unknown Error check CXF library for more information."));
    QCOMPARE(CXF2Parser::convertElmxErrorToString(-3),
             QStringLiteral("Unknown Error check CXF library for more information."));
}

QTEST_MAIN(tst_CXF2Parser)
#include "tst_CXF2Parser.moc"
