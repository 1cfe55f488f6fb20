/*
 * Feeds byte buffers to SkinConfig::read and paths to SkinConfig::readFile, then compares the
 * global palette, each component's palette and each component's encroachment with those of a
 * default-constructed SkinConfig. Cases split into lines that must change exactly one colour group
 * set or inset and lines that must change nothing, checked through verifyUntouched. The rows pin
 * down the parser's rules: keywords and component names in any case, tokens split by spaces, CR
 * read like LF, over-long lines cut at MaxLineLength, a line ending at a NUL, and files that are
 * not regular refused with a log entry.
 */
#include "FileUtility.h"
#include "LogFileNames.h"
#include "SkinConfig.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The "skin.cfg" reader: every line either sets what it names or changes nothing.
class TestSkinConfig : public QObject
{
    Q_OBJECT

private:
    // Wraps the bytes in a read-only QBuffer so the parser runs without touching the file system;
    // the filled config is returned by value.
    static SkinConfig read(const QByteArray& bytes)
    {
        SkinConfig config;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        config.read(buffer);
        return config;
    }

    // Compares only the colour of every role in the Active, Inactive and Disabled groups, so two
    // palettes with equal colours count as the same.
    static bool samePalette(const QPalette& a, const QPalette& b)
    {
        for (int group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                if (a.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)) !=
                    b.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)))
                    return false;
            }
        }
        return true;
    }

    // A fresh default SkinConfig is the reference, and every component from 0 to ComponentCount −
    // 1 must keep its default palette and an encroachment of 0. A failed QVERIFY here returns only
    // from this helper, but the failure is still recorded for the calling test.
    static void verifyUntouched(const SkinConfig& config)
    {
        const SkinConfig defaults;
        QVERIFY(samePalette(config.globalPalette(), defaults.globalPalette()));
        for (int component = 0; component < SkinCatalog::ComponentCount; ++component) {
            QVERIFY(samePalette(config.componentPalette(component), defaults.componentPalette(component)));
            QCOMPARE(config.encroachment(component), 0);
        }
    }

private slots:
    void globalColourLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("role");
        // Which groups change: bit 0 Active, bit 1 Inactive, bit 2 Disabled.
        QTest::addColumn<int>("groups");
        QTest::addColumn<QColor>("colour");

        // A group prefix narrows the change: normal- means Active only (1), no prefix means all
        // three groups (7), and disabled in either Disabled_ or disabled/ form means 4.
        // normalhighlight shows the prefix needs no separator. Tokens after the third number are
        // ignored, and a word where a number belongs reads as 0, so red 128 255 gives (0, 128,
        // 255).
        QTest::newRow("normal-window: active only") << QByteArray("palette normal-window 40 40 40\n")
                                                    << int(QPalette::Window) << 1 << QColor(40, 40, 40);
        QTest::newRow("no group: every group")
            << QByteArray("palette window 40 40 40\n") << int(QPalette::Window) << 7 << QColor(40, 40, 40);
        QTest::newRow("Disabled_ButtonText") << QByteArray("palette Disabled_ButtonText 1 2 3\n")
                                             << int(QPalette::ButtonText) << 4 << QColor(1, 2, 3);
        QTest::newRow("disabled/text")
            << QByteArray("palette disabled/text 9 8 7\n") << int(QPalette::Text) << 4 << QColor(9, 8, 7);
        QTest::newRow("normalhighlight, no separator") << QByteArray("palette normalhighlight 0 0 255\n")
                                                       << int(QPalette::Highlight) << 1 << QColor(0, 0, 255);
        QTest::newRow("keyword in capitals, carriage return")
            << QByteArray("PALETTE ToolTipText 10 20 30\r\n") << int(QPalette::ToolTipText) << 7
            << QColor(10, 20, 30);
        QTest::newRow("blanks around tokens, extra tokens")
            << QByteArray("   palette   linkvisited  11 22  33 extra words\n") << int(QPalette::LinkVisited)
            << 7 << QColor(11, 22, 33);
        QTest::newRow("a word for a number counts as 0")
            << QByteArray("palette base red 128 255\n") << int(QPalette::Base) << 7 << QColor(0, 128, 255);
        QTest::newRow("last line without line end") << QByteArray("palette alternatebase 5 6 7")
                                                    << int(QPalette::AlternateBase) << 7 << QColor(5, 6, 7);
    }

    void globalColourLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, role);
        QFETCH(int, groups);
        QFETCH(QColor, colour);

        const SkinConfig defaults;
        const SkinConfig config = read(line);
        const QPalette::ColorGroup order[3] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
        // Bit i of groups picks the group at order[i]: for groups 4 only i = 2 (Disabled) expects
        // the new colour, while Active and Inactive must keep the default for that role.
        for (int i = 0; i < 3; ++i) {
            const QColor expected = (groups & (1 << i))
                                        ? colour
                                        : defaults.globalPalette().color(order[i], QPalette::ColorRole(role));
            QCOMPARE(config.globalPalette().color(order[i], QPalette::ColorRole(role)), expected);
        }
        // A line without a component name must change only the global palette, never any
        // component's.
        for (int component = 0; component < SkinCatalog::ComponentCount; ++component)
            QVERIFY(samePalette(config.componentPalette(component), defaults.componentPalette(component)));
    }

    void linesWithoutEffect_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("blank lines") << QByteArray("\n   \n\r\n");
        QTest::newRow("unknown role") << QByteArray("palette tooltipbase 1 2 3\n");
        // Rows that change nothing: a colour needs three numbers, a component needs a known
        // keyword and a number, a tab does not separate tokens, values outside 0 to 255 reject the
        // whole line, and a line starting with # is skipped.
        QTest::newRow("global line, two numbers") << QByteArray("palette window 1 2\n");
        QTest::newRow("keyword alone") << QByteArray("palette\n");
        QTest::newRow("unknown component")
            << QByteArray("Slider encroachment 4\nSlider palette window 1 2 3\n");
        QTest::newRow("component word alone") << QByteArray("Button\n");
        QTest::newRow("inset without number") << QByteArray("Button encroachment\n");
        QTest::newRow("component colour, two numbers") << QByteArray("TabsSmall palette window 1 2\n");
        QTest::newRow("unknown keyword") << QByteArray("Button colour window 1 2 3\n");
        QTest::newRow("tab between tokens") << QByteArray("Button\tencroachment 4\npalette\twindow 1 2 3\n");
        QTest::newRow("number out of range") << QByteArray("palette window 256 0 0\npalette text -1 0 0\n");
        QTest::newRow("comment") << QByteArray("# palette window 1 2 3\n");
        static const char binary[] = "\x00\xff\xfe palette window 1 2 3\n\x89PNG\r\n\x1a\n";
        // sizeof − 1 drops only the literal's terminating NUL, and the length argument keeps the
        // leading NUL byte that QByteArray would otherwise stop at; that NUL ends the first line
        // before its palette text.
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1);
    }

    void linesWithoutEffect()
    {
        QFETCH(QByteArray, bytes);
        verifyUntouched(read(bytes));
    }

    void componentLines()
    {
        const SkinConfig defaults;
        // The Button line shows names and keywords in any case. TabsLarge is set to 7 and then 9.
        // FrameThin has a word for its inset and keeps 0. The TabsSmall colour must change only
        // that component's Active Window, leaving the global palette alone.
        const SkinConfig config = read("button ENCROACHMENT 4\n"
                                       "TabsSmall palette normal-window 1 2 3\n"
                                       "tabslarge Encroachment 7\r\n"
                                       "TabsLarge encroachment 9\n"
                                       "FrameThin encroachment many\n");
        QCOMPARE(config.encroachment(SkinCatalog::Button), 4);
        // Later lines override earlier ones.
        QCOMPARE(config.encroachment(SkinCatalog::TabsLarge), 9);
        QCOMPARE(config.encroachment(SkinCatalog::FrameThin), 0);
        QCOMPARE(config.componentPalette(SkinCatalog::TabsSmall).color(QPalette::Active, QPalette::Window),
                 QColor(1, 2, 3));
        QVERIFY(samePalette(config.globalPalette(), defaults.globalPalette()));
        QVERIFY(samePalette(config.componentPalette(SkinCatalog::TabsLarge),
                            defaults.componentPalette(SkinCatalog::TabsLarge)));
        // Indices outside 0 to ComponentCount − 1 read as 0 instead of touching any component.
        QCOMPARE(config.encroachment(-1), 0);
        QCOMPARE(config.encroachment(SkinCatalog::ComponentCount), 0);
    }

    void carriageReturnsReadAsLineFeeds()
    {
        const QByteArray lines(
            "palette window 10 20 30\nButton encroachment 5\nTabsSmall palette text 4 5 6\n");
        QByteArray crlf = lines;
        // Every LF becomes CRLF, so both buffers hold the same three lines with different endings
        // and must give identical results.
        crlf.replace("\n", "\r\n");
        const SkinConfig unix = read(lines);
        const SkinConfig dos = read(crlf);
        QVERIFY(samePalette(unix.globalPalette(), dos.globalPalette()));
        QVERIFY(samePalette(unix.componentPalette(SkinCatalog::TabsSmall),
                            dos.componentPalette(SkinCatalog::TabsSmall)));
        QCOMPARE(dos.encroachment(SkinCatalog::Button), 5);
    }

    void overLongLinesAreReadInPieces()
    {
        // A line longer than the reader takes at once is cut; the piece that holds a whole line still counts,
        // the rest of the long line is ignored, and the next line is read as usual.
        QByteArray bytes(SkinConfig::MaxLineLength, 'x');
        // The x run is exactly MaxLineLength bytes, so the Button text starts only beyond that
        // length and 5000 more bytes follow it before the line end; its inset of 6 must still be
        // read. The 100000-byte z run at the end has no line end at all.
        bytes += "Button encroachment 6 ";
        bytes += QByteArray(5000, 'y');
        bytes += "\npalette window 1 2 3\n";
        bytes += QByteArray(100000, 'z');
        const SkinConfig config = read(bytes);
        QCOMPARE(config.encroachment(SkinCatalog::Button), 6);
        QCOMPARE(config.globalPalette().color(QPalette::Active, QPalette::Window), QColor(1, 2, 3));
    }

    void textAfterANulIsIgnored()
    {
        // The explicit length 25 keeps the NUL and the " 7\n" after it: "Button encroachment 3" is
        // 21 bytes, then NUL, space, 7 and LF. The expected 3 shows the line ends at the NUL,
        // rather than reading 37 or 7.
        const SkinConfig config = read(QByteArray("Button encroachment 3\0 7\n", 25));
        QCOMPARE(config.encroachment(SkinCatalog::Button), 3);
    }

    void missingOrUnreadableFilesLeaveTheDefaults()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        SkinConfig config;
        // A file that does not exist makes readFile return false and leaves every default in
        // place.
        QVERIFY(!config.readFile(folder.filePath("skin.cfg")));
        verifyUntouched(config);

        // A folder of that name, and a file without read permission.
        QVERIFY(QDir(folder.path()).mkdir("dir.cfg"));
        config.readFile(folder.filePath("dir.cfg"));
        verifyUntouched(config);

        QFile locked(folder.filePath("locked.cfg"));
        QVERIFY(locked.open(QIODevice::WriteOnly));
        locked.write("palette window 1 2 3\n");
        locked.close();
        // Leaves only the owner's write permission; the check below skips the test when this
        // process can still open the file, as a privileged account can.
        QVERIFY(locked.setPermissions(QFileDevice::WriteOwner));
        if (QFile(locked.fileName()).open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
        QVERIFY(!config.readFile(locked.fileName()));
        verifyUntouched(config);
    }

    // A FIFO in place of the skin file held start-up in its open; it is refused at once, and said.
    void fifoIsRefusedWithoutBlocking()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("skin.cfg");
        // mkfifo returns 0 on success. Opening a FIFO for reading normally waits for a writer, so
        // readFile must return false without opening it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        SkinConfig config;
        QVERIFY(!config.readFile(path));
        verifyUntouched(config);
        // The refusal is written to the display log under the logger path from FileUtility, and
        // the message must name the full path.
        QFile log(FileUtility::getInstance()->getLoggerPath() + QLatin1String(DISPLAY_LOGGER));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll())
                    .contains(QStringLiteral("%1 is not a regular file and was not read.").arg(path)));
    }
};

QTEST_MAIN(TestSkinConfig)
#include "tst_SkinConfig.moc"
