// The settings text we write is the one Qt writes, and we read it as Qt does: sibling applications read
// and write the same files with Qt's own INI reader and writer.
#include "IniSettingsFormat.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

class tst_IniSettingsFormat : public QObject
{
    Q_OBJECT

private slots:
    void writesAndReadsAsQtDoes_data();
    void writesAndReadsAsQtDoes();
    void keepsTheOrderOfTheFile();
    void judgesLinesAsQtDoes_data();
    void judgesLinesAsQtDoes();
};

namespace {

// A file that cannot be opened reads as an empty array, so it compares equal to an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the open succeeds and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Each row goes through Qt's INI writer next to two fixed keys. The rows cover quoting and
// escaping cases, an "@" prefix, raw bytes, numbers, lists, Qt geometry types, an invalid variant,
// nested groups and a non-ASCII key.
void tst_IniSettingsFormat::writesAndReadsAsQtDoes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("plain") << "ProfileName" << QVariant(QStringLiteral("Screen.icc"));
    QTest::newRow("spaces at the ends") << "Note" << QVariant(QStringLiteral(" a b "));
    QTest::newRow("comma, semicolon, equals") << "Note" << QVariant(QStringLiteral("a,b;c=d"));
    QTest::newRow("quote and backslash") << "Note" << QVariant(QStringLiteral("27\" \\ screen"));
    QTest::newRow("line end and tab") << "Note" << QVariant(QStringLiteral("a\nb\tc\r"));
    QTest::newRow("not ASCII") << "Note" << QVariant(QStringLiteral("\u00c9cran \u2013 27\u2033"));
    QTest::newRow("control then digit") << "Note"
                                        << QVariant(QStringLiteral("\x01"
                                                                   "2f"));
    // A QString holding a NUL character, then "1", checks that the escape of a control character
    // is not read together with the digit after it.
    QTest::newRow("null character") << "Note" << QVariant(QString(QChar(0)) + QStringLiteral("1"));
    QTest::newRow("leading @") << "Note" << QVariant(QStringLiteral("@home"));
    QTest::newRow("bytes") << "Geometry"
                           << QVariant(QByteArray("\x00\xff\x01"
                                                  "a1\"\\,",
                                                  9));
    QTest::newRow("integer") << "Count" << QVariant(42);
    QTest::newRow("double") << "Ratio" << QVariant(40.0);
    QTest::newRow("fraction") << "Ratio" << QVariant(0.1);
    QTest::newRow("boolean") << "Enabled" << QVariant(true);
    QTest::newRow("list") << "Names" << QVariant(QStringList{"a", "b c", "", "d,e"});
    QTest::newRow("empty list") << "Names" << QVariant(QStringList());
    QTest::newRow("one-item list") << "Names" << QVariant(QStringList{"only"});
    QTest::newRow("variant list") << "Mixed" << QVariant(QVariantList{1, QStringLiteral("@x"), QSize(2, 3)});
    QTest::newRow("rectangle") << "Window" << QVariant(QRect(-1, 2, 300, 400));
    QTest::newRow("size") << "Window" << QVariant(QSize(300, 400));
    QTest::newRow("point") << "Window" << QVariant(QPoint(-5, 6));
    QTest::newRow("date and time") << "When"
                                   << QVariant(QDateTime(QDate(2026, 12, 15), QTime(7, 0), Qt::UTC));
    QTest::newRow("colour") << "Colour" << QVariant(QColor(10, 20, 30));
    // An invalid QVariant checks the text Qt writes for "no value" and that parse turns it back
    // into an invalid variant.
    QTest::newRow("invalid") << "Nothing" << QVariant();
    QTest::newRow("in a group") << "Display0/ProfileName" << QVariant(QStringLiteral("a"));
    QTest::newRow("nested groups") << "Devices/Printers/Lab Printer/Paper"
                                   << QVariant(QStringLiteral("Glossy"));
    // Top-level keys are also written under a [General] section, so a group with that name must
    // stay separate from them.
    QTest::newRow("group named General") << "General/x" << QVariant(1);
    QTest::newRow("key not ASCII") << "\u041a\u043b\u044e\u0447 %" << QVariant(QStringLiteral("v"));
}

void tst_IniSettingsFormat::writesAndReadsAsQtDoes()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString qtFile = folder.filePath(QStringLiteral("qt.conf"));
    {
        QSettings qt(qtFile, QSettings::IniFormat);
        qt.setValue(QStringLiteral("Before"), QStringLiteral("b"));
        qt.setValue(key, value);
        qt.setValue(QStringLiteral("Zed/After"), QStringLiteral("z"));
    }
    const QByteArray written = contents(qtFile);
    // SettingsMap is a QMap sorted by key, and serialize must turn the same three entries into
    // exactly the bytes Qt wrote.
    QSettings::SettingsMap values{{QStringLiteral("Before"), QStringLiteral("b")},
                                  {key, value},
                                  {QStringLiteral("Zed/After"), QStringLiteral("z")}};
    QCOMPARE(IniSettingsFormat::serialize(values), written);

    // Read back as Qt reads it (from a file of another name: Qt keeps what it wrote to the first).
    const IniSettingsFormat::Parsed parsed = IniSettingsFormat::parse(written);
    QVERIFY(parsed.wellFormed);
    const QString copy = folder.filePath(QStringLiteral("copy.conf"));
    QVERIFY(QFile::copy(qtFile, copy));
    QSettings qt(copy, QSettings::IniFormat);
    // The key lists are compared in order, so parse must give the same keys in the same sorted
    // order that allKeys gives.
    QCOMPARE(parsed.values.keys(), qt.allKeys());
    for (const QString& name : qt.allKeys())
        QCOMPARE(parsed.values.value(name), qt.value(name));
}

void tst_IniSettingsFormat::keepsTheOrderOfTheFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // As a sibling left it, not in the order Qt writes.
    const QByteArray sibling("[Zeta]\nb=1\na=\"x, y\"\n\n[General]\nz=1\n\n[Alpha]\ny=2\nx=1\n");
    const QStringList files{folder.filePath(QStringLiteral("qt.conf")),
                            folder.filePath(QStringLiteral("ours.conf"))};
    for (const QString& path : files) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sibling);
    }
    for (int i = 0; i < files.size(); ++i) {
        // The first file uses Qt's INI format and the second uses ours, with identical edits: two
        // existing keys change, and a new group and a new top-level key are added.
        QSettings settings(files.at(i), i == 0 ? QSettings::IniFormat : IniSettingsFormat::format());
        settings.setValue(QStringLiteral("Zeta/c"), 3);
        settings.setValue(QStringLiteral("Alpha/y"), 4);
        settings.setValue(QStringLiteral("New/k"), 5);
        settings.setValue(QStringLiteral("a"), 6);
        settings.sync();
        // sync writes now, and NoError shows the write succeeded before the bytes are compared.
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    // Whatever order Qt keeps for the sections and keys already in the file, and wherever it
    // places the new ones, our writer must produce the same bytes.
    QCOMPARE(contents(files.at(1)), contents(files.at(0)));
}

void tst_IniSettingsFormat::judgesLinesAsQtDoes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("formatError");
    // True marks lines Qt calls a format error: a "#" comment at any indent, a line without "=", a
    // key cut short by ";" and a header without its closing bracket.
    QTest::newRow("hash comment") << QByteArray("# written by hand") << true;
    QTest::newRow("indented hash comment") << QByteArray("   # written by hand") << true;
    QTest::newRow("hash alone") << QByteArray("#") << true;
    QTest::newRow("hash comment, Windows line end") << QByteArray("# written by hand\r") << true;
    QTest::newRow("line without equals") << QByteArray("PrintProfile") << true;
    QTest::newRow("key cut by a comment") << QByteArray("PrintProfile;=Old") << true;
    QTest::newRow("header without bracket") << QByteArray("[Sibling") << true;
    // False marks lines Qt accepts: ";" comments, "#" inside a key, a comment after a value,
    // spaces around "=", a quoted ";" and empty or blank lines.
    QTest::newRow("semicolon comment") << QByteArray("; written by hand") << false;
    QTest::newRow("indented semicolon comment") << QByteArray("  ; written by hand") << false;
    QTest::newRow("hash in a key") << QByteArray("#key=value") << false;
    QTest::newRow("comment after a value") << QByteArray("key=value ; note") << false;
    QTest::newRow("spaces around equals") << QByteArray("key = spaced value") << false;
    QTest::newRow("quoted semicolon") << QByteArray("key=\"a; b\"") << false;
    QTest::newRow("empty line") << QByteArray("") << false;
    QTest::newRow("blank line") << QByteArray(" \t ") << false;
}

// A line Qt's own reader calls a format error is one to us too: a shared store holding it is never written.
void tst_IniSettingsFormat::judgesLinesAsQtDoes()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, formatError);
    // The line sits between two sections, so a misjudged line would also show up in the key of the
    // section after it.
    const QByteArray text = "[General]\nBefore=1\n" + line + "\n[Sibling]\nAfter=2\n";
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString qtFile = folder.filePath(QStringLiteral("qt.conf"));
    const QString ourFile = folder.filePath(QStringLiteral("ours.conf"));
    QVERIFY(write(qtFile, text));
    QVERIFY(write(ourFile, text));

    // Qt's reader tells a format error once it has read the whole file.
    QSettings qt(qtFile, QSettings::IniFormat);
    static_cast<void>(qt.allKeys());
    QCOMPARE(qt.status() == QSettings::FormatError, formatError);
    // wellFormed from parse must be exactly the opposite of Qt reporting an error.
    QCOMPARE(IniSettingsFormat::parse(text).wellFormed, qt.status() == QSettings::NoError);

    // The strict format must give the same status as Qt for the same bytes.
    QSettings strict(ourFile, IniSettingsFormat::strictFormat());
    static_cast<void>(strict.allKeys());
    QCOMPARE(strict.status(), qt.status());
    // For an accepted line, the key in the next section must still read as Qt reads it, showing
    // the line did not swallow the section header.
    if (!formatError)
        QCOMPARE(strict.value(QStringLiteral("Sibling/After")), qt.value(QStringLiteral("Sibling/After")));
}

QTEST_MAIN(tst_IniSettingsFormat)
#include "tst_IniSettingsFormat.moc"
