// The Corel settings writer on a Corel folder in the test's home: Painter and CorelDRAW files edited in
// their own formats (compared with golden files), each application found or reported missing, and files
// that cannot be read, or lack the style, left exactly as they were.
#include "AtomicFile.h"
#include "CorelDovrelater.h"
#include "LogFile.h"
#include "Logger.h"
#include "ReadOnlyFolder.h"
#include "ShortWrite.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The log file shared by every writer made here; nothing in this file clears it, so each test
// counts matching lines before the run and expects that count plus one, never an absolute number,
// except in the child below.
const QString LOG = QStringLiteral("DisplayLogger.txt");
// Set in the child that writes under the file-size limit: the parent's data folder.
constexpr char CHILD_DATA[] = "TANDREL_COREL_CHILD_DATA";
// Byte limit handed to ShortWrite for the child's writes; the padding in
// fullDiskLeavesEveryFileAsItWas makes both settings files larger than this once written.
constexpr qint64 LIMIT = 4096;
// The name the writer stores in the style's printer-profile keys, and the value the Painter checks
// compare against byte for byte; the spaces and underscore show that it is written as it stands.
const QString PROFILE_NAME = QStringLiteral("Lab Printer_Glossy.icc");
const QString PROFILE_PATH = QStringLiteral("/profiles/Lab Printer_Glossy.icc");

// Reads a golden file from the test data's corel folder; a golden that cannot be opened comes back
// empty, so a missing golden shows up as a failed comparison rather than as an error.
QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(TANDREL_TEST_DATA_DIR "/corel/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the bytes at the path, or an empty array when the path is missing, is a folder or cannot
// be read, so comparing against a non-empty expectation fails in each of those cases.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes at the path after creating its parent folders, and is true only if the whole
// array was written, so a short write counts as failure.
bool put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds UTF-16 bytes by hand, one 16-bit unit per QChar, so a test controls byte order and mark
// exactly; for example "A" little-endian with mark gives FF FE 41 00, big-endian FE FF 00 41, and
// without mark just 41 00.
QByteArray utf16(const QString& text, bool bigEndian = false, bool mark = true)
{
    QByteArray bytes;
    if (mark)
        bytes += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        // Splits the code unit into its two bytes; a character outside the basic plane is already
        // two QChars in the QString and so comes out as two surrogate units.
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

} // namespace

// Each test starts with no Corel folder at all, because init and cleanup both remove it, and
// builds only the files its case needs before running the writer.
class tst_CorelDovrelater : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noCorelFolder();
    void corelFolderWithoutApplications();
    void everyApplicationEditedAsGolden();
    void painterXFilesFromTheListing();
    void painterXWithoutSettingsFile();
    void arrowStates_data();
    void arrowStates();
    void firstKeyOfTheStyleDecides();
    void painterFileWithoutStyle_data();
    void painterFileWithoutStyle();
    void unreadableColourFileIsLeftAlone_data();
    void unreadableColourFileIsLeftAlone();
    void missingSectionChangesNothing();
    void workspaceWithoutStyle_data();
    void workspaceWithoutStyle();
    void byteOrderIsKept_data();
    void byteOrderIsKept();
    void markAndLineEndsAreKept_data();
    void markAndLineEndsAreKept();
    void fullDiskLeavesEveryFileAsItWas();
    void readOnlyFolderIsToldApartByApplication();
    void hostileFilesAreNotRead_data();
    void hostileFilesAreNotRead();

private:
    // The Corel folder path ends with a slash, as init checks, so relative paths are appended
    // without a separator.
    QString corel(const QString& relative = QString()) const { return mCorel + relative; }
    QString drawBase() const { return corel(QStringLiteral("CorelDRAW Graphics Suite X4/")); }
    QString colourIni() const { return drawBase() + QStringLiteral("User Config/Color.ini"); }
    // Puts a golden CorelDRAW workspace file into the named workspace folder, where the writer
    // looks for the style that the colour file's edit uses.
    void workspace(const QString& name, const QString& fileName);
    // Runs the whole update with a fresh writer logging to LOG and returns whether the writer
    // reported success.
    bool run();
    // Counts the lines in LOG that contain the text.
    int errorsContaining(const QString& text) const { return int(logLinesContaining(LOG, text).size()); }

    // The Corel folder the writer itself reports, set in init and removed before and after each
    // test.
    QString mCorel;
};

namespace {

// Puts what the row names at the path: a link to the zero device, a FIFO, or a file far beyond any
// settings file (sparse, so it costs no disk).
bool makeHostile(const QString& kind, const QString& path)
{
    // Any kind other than the two named ones falls through to the large file at the end.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("zero device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0600) == 0;
    QFile file(path);
    // Writes a real section header and then extends the file to 64 MiB (64 << 20 = 67108864
    // bytes), far past any size the writer accepts.
    return file.open(QIODevice::WriteOnly) && file.write("[Kodak OP]\n") > 0 && file.resize(64 << 20);
}

} // namespace

// Asks a writer with no logger where the Corel folder is; the two checks end init before
// removeRecursively if that path is not a Corel folder inside the generic data location.
void tst_CorelDovrelater::init()
{
    CorelDovrelater writer(nullptr);
    mCorel = writer.getCorelFolderPath();
    QVERIFY(mCorel.endsWith(QStringLiteral("/Corel/")));
    QVERIFY(mCorel.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    QDir(mCorel).removeRecursively();
}

// Removes the folder again so no test sees files left by the one before it.
void tst_CorelDovrelater::cleanup()
{
    QDir(mCorel).removeRecursively();
}

void tst_CorelDovrelater::workspace(const QString& name, const QString& fileName)
{
    QVERIFY(put(drawBase() + QStringLiteral("User Workspace/CorelDRAW/") + name +
                    QStringLiteral("/CorelDraw.ini"),
                golden(fileName)));
}

// Same call as the application path: the profile name and the profile path, with the writer's
// result returned.
bool tst_CorelDovrelater::run()
{
    CorelDovrelater writer(Logger::getInstance(LOG));
    return writer.updateCorelINIFiles(PROFILE_NAME, PROFILE_PATH);
}

// With no Corel folder the writer fails, logs the not-installed line once, adds no other line
// mentioning Corel, and does not create the folder.
void tst_CorelDovrelater::noCorelFolder()
{
    const int before = errorsContaining(QStringLiteral("Corel"));
    QVERIFY(!run());
    QCOMPARE(errorsContaining(QStringLiteral("Failed to find Corel folder => Corel is not installed.")), 1);
    QCOMPARE(errorsContaining(QStringLiteral("Corel")), before + 1);
    QVERIFY(!QFileInfo::exists(mCorel));
}

// An empty Corel folder: each of the three applications is reported missing exactly once and the
// writer creates nothing inside the folder.
void tst_CorelDovrelater::corelFolderWithoutApplications()
{
    QVERIFY(QDir().mkpath(mCorel));
    const int painter9 = errorsContaining(QStringLiteral("Painter 9 is not installed."));
    const int painterX = errorsContaining(QStringLiteral("Painter X is not installed."));
    const int drawX4 = errorsContaining(QStringLiteral("Draw X4 is not installed."));
    QVERIFY(!run());
    QCOMPARE(errorsContaining(QStringLiteral("Painter 9 is not installed.")), painter9 + 1);
    QCOMPARE(errorsContaining(QStringLiteral("Painter X is not installed.")), painterX + 1);
    QCOMPARE(errorsContaining(QStringLiteral("Draw X4 is not installed.")), drawX4 + 1);
    QCOMPARE(QDir(mCorel).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Both Painter versions start from the same golden and must end as the same golden, so the two are
// edited the same way.
void tst_CorelDovrelater::everyApplicationEditedAsGolden()
{
    QVERIFY(
        put(corel(QStringLiteral("Painter 9/KodakOP.ini")), golden(QStringLiteral("KodakOP-before.ini"))));
    QVERIFY(put(corel(QStringLiteral("Painter X/10.0/KodakOP.ini")),
                golden(QStringLiteral("KodakOP-before.ini"))));
    QVERIFY(put(colourIni(), golden(QStringLiteral("Color-before.ini"))));
    workspace(QStringLiteral("Default"), QStringLiteral("CorelDraw-style1.ini"));
    workspace(QStringLiteral("Proofing"), QStringLiteral("CorelDraw-style2.ini"));
    // The workspace file was written from this golden, so comparing against it shows the run left
    // it byte for byte.
    const QByteArray workspaceBefore = golden(QStringLiteral("CorelDraw-style1.ini"));

    QVERIFY(run());
    QCOMPARE(contents(corel(QStringLiteral("Painter 9/KodakOP.ini"))),
             golden(QStringLiteral("KodakOP-after.ini")));
    QCOMPARE(contents(corel(QStringLiteral("Painter X/10.0/KodakOP.ini"))),
             golden(QStringLiteral("KodakOP-after.ini")));
    // Both workspaces' styles are edited in the one colour file, in UTF-16 with CR LF.
    QCOMPARE(contents(colourIni()), golden(QStringLiteral("Color-after.ini")));
    // Workspace files are only read.
    QCOMPARE(contents(drawBase() + QStringLiteral("User Workspace/CorelDRAW/Default/CorelDraw.ini")),
             workspaceBefore);
    // The Painter file still reads as settings.
    QSettings painter(corel(QStringLiteral("Painter 9/KodakOP.ini")), QSettings::IniFormat);
    // Reading back with QSettings checks that the golden edit is still valid INI, with the profile
    // under "Style 2" and the rendering intent 2.
    QCOMPARE(painter.value(QStringLiteral("Style 2/CompPrinterProf")).toString(), PROFILE_NAME);
    QCOMPARE(painter.value(QStringLiteral("Style 2/RGBRenderIntent")).toInt(), 2);
}

// Three Painter files at different depths all get the same edit, which the run must report as a
// success.
void tst_CorelDovrelater::painterXFilesFromTheListing()
{
    // The listing holds "." and "..": files directly in "Painter X" and in the Corel folder count too.
    for (const QString& path :
         {corel(QStringLiteral("Painter X/KodakOP.ini")), corel(QStringLiteral("KodakOP.ini")),
          corel(QStringLiteral("Painter X/11.0/KodakOP.ini"))})
        QVERIFY(put(path, golden(QStringLiteral("KodakOP-before.ini"))));
    QVERIFY(run());
    for (const QString& path :
         {corel(QStringLiteral("Painter X/KodakOP.ini")), corel(QStringLiteral("KodakOP.ini")),
          corel(QStringLiteral("Painter X/11.0/KodakOP.ini"))})
        QCOMPARE(contents(path), golden(QStringLiteral("KodakOP-after.ini")));
}

// A Painter X folder with a version folder but no settings file: the Painter X check fails without
// logging anything that mentions Painter X.
void tst_CorelDovrelater::painterXWithoutSettingsFile()
{
    QVERIFY(QDir().mkpath(corel(QStringLiteral("Painter X/10.0"))));
    const int before = errorsContaining(QStringLiteral("Painter X"));
    CorelDovrelater writer(Logger::getInstance(LOG));
    QVERIFY(!writer.checkAndUpdatePainter10(mCorel, PROFILE_NAME));
    QCOMPARE(errorsContaining(QStringLiteral("Painter X")), before);
}

// Worked rows: "FFFFF" has its fourth character set to "T", giving "FFFTF"; "FFF" gains a fourth
// "T"; "FF" is kept as it was; a missing key is added with an empty value.
void tst_CorelDovrelater::arrowStates_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("written");
    QTest::newRow("five characters") << QStringLiteral("ArrowStates=FFFFF\n") << QStringLiteral("FFFTF");
    QTest::newRow("three characters") << QStringLiteral("ArrowStates=FFF\n") << QStringLiteral("FFFT");
    QTest::newRow("two characters") << QStringLiteral("ArrowStates=FF\n") << QStringLiteral("FF");
    QTest::newRow("missing") << QString() << QString();
}

// The style is the section whose Name matches CurrentStyle, here "Mine Style", and that section
// gets the profile and the ArrowStates value from the row.
void tst_CorelDovrelater::arrowStates()
{
    QFETCH(QString, line);
    QFETCH(QString, written);
    const QString path = corel(QStringLiteral("Painter 9/KodakOP.ini"));
    QVERIFY(put(
        path, (QStringLiteral("[Kodak OP]\nCurrentStyle=Mine\n[Mine Style]\nName=Mine\n") + line).toUtf8()));
    CorelDovrelater writer(Logger::getInstance(LOG));
    QVERIFY(writer.updateKodakOPIniFile(path, PROFILE_NAME));
    QSettings painter(path, QSettings::IniFormat);
    // The key must exist after the edit even in the row where it was missing before.
    QVERIFY(painter.contains(QStringLiteral("Mine Style/ArrowStates")));
    QCOMPARE(painter.value(QStringLiteral("Mine Style/ArrowStates")).toString(), written);
    QCOMPARE(painter.value(QStringLiteral("Mine Style/CompPrinterProf")).toString(), PROFILE_NAME);
}

// Two sections both hold "Shared", B under Name and A under Title; A comes second in the file, yet
// only A gets the profile and B is left without the key.
void tst_CorelDovrelater::firstKeyOfTheStyleDecides()
{
    const QString path = corel(QStringLiteral("Painter 9/KodakOP.ini"));
    QVERIFY(put(path, QByteArray("[Kodak OP]\nCurrentStyle=Shared\n[B]\nName=Shared\n[A]\nTitle=Shared\n")));
    CorelDovrelater writer(Logger::getInstance(LOG));
    QVERIFY(writer.updateKodakOPIniFile(path, PROFILE_NAME));
    QSettings painter(path, QSettings::IniFormat);
    QCOMPARE(painter.value(QStringLiteral("A/CompPrinterProf")).toString(), PROFILE_NAME);
    QVERIFY(!painter.contains(QStringLiteral("B/CompPrinterProf")));
}

// Three files the Painter edit cannot use: no CurrentStyle key, a CurrentStyle that no section
// names, and a value whose bytes are not valid UTF-8; each row has its own log line.
void tst_CorelDovrelater::painterFileWithoutStyle_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::newRow("no current style") << QByteArray("[Kodak OP]\nVersion=9\n[S]\nName=x\n")
                                      << QStringLiteral("Corel Painter 9 Kodak OP/CurrentStyle is empty.");
    QTest::newRow("style named nowhere")
        << QByteArray("[Kodak OP]\nCurrentStyle=Gone\n[S]\nName=x\n")
        << QStringLiteral("Corel Painter 9 Kodak OP/CurrentStyle key value not found.");
    QTest::newRow("not UTF-8") << QByteArray("[Kodak OP]\nCurrentStyle=\xff\xfe\n")
                               << QStringLiteral("Failed to read Corel Painter settings");
}

// Painter 9 is the only application present, so its failure makes the whole run fail; the file's
// bytes must come back unchanged.
void tst_CorelDovrelater::painterFileWithoutStyle()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    const QString path = corel(QStringLiteral("Painter 9/KodakOP.ini"));
    QVERIFY(put(path, file));
    const int before = errorsContaining(error);
    QVERIFY(!run());
    QCOMPARE(errorsContaining(error), before + 1);
    QCOMPARE(contents(path), file);
}

// Ways the colour file can be unusable while the workspace file is sound.
void tst_CorelDovrelater::unreadableColourFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in its place") << QStringLiteral("folder");
    QTest::newRow("odd byte count") << QStringLiteral("odd");
    QTest::newRow("broken UTF-16") << QStringLiteral("surrogate");
    QTest::newRow("no read permission") << QStringLiteral("permission");
    QTest::newRow("missing") << QStringLiteral("missing");
}

// The workspace file is always sound here, so any failure comes from the colour file alone.
void tst_CorelDovrelater::unreadableColourFileIsLeftAlone()
{
    QFETCH(QString, kind);
    workspace(QStringLiteral("Default"), QStringLiteral("CorelDraw-style1.ini"));
    QVERIFY(QDir().mkpath(drawBase() + QStringLiteral("User Config")));
    QByteArray bytes = golden(QStringLiteral("Color-before.ini"));
    if (kind == QLatin1String("folder")) {
        // A folder created at the file's own path.
        QVERIFY(QDir().mkpath(colourIni()));
    } else if (kind == QLatin1String("odd")) {
        // Dropping one byte leaves an odd byte count, which cannot be whole UTF-16 units.
        bytes.chop(1);
        QVERIFY(put(colourIni(), bytes));
    } else if (kind == QLatin1String("surrogate")) {
        bytes += QByteArray("\x00\xDC\x41\x00", 4); // a low surrogate alone
        QVERIFY(put(colourIni(), bytes));
    } else if (kind == QLatin1String("permission")) {
        QVERIFY(put(colourIni(), bytes));
        // Only write permission for the owner; if the file can still be opened for reading, the
        // process runs as root and the case cannot be tested.
        QFile::setPermissions(colourIni(), QFileDevice::WriteOwner);
        QFile probe(colourIni());
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission (root)");
    }
    // The only CorelDRAW colour file is unusable, so the run fails.
    QVERIFY(!run());
    if (kind == QLatin1String("missing")) {
        QVERIFY(!QFileInfo::exists(colourIni()));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QFileInfo(colourIni()).isDir());
    } else {
        // Read permission is given back first so that contents can read the bytes that must be
        // unchanged.
        QFile::setPermissions(colourIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(contents(colourIni()), bytes);
    }
    // Counting every file, hidden ones included, proves nothing was left beside the colour file:
    // none where it is missing or a folder, and only itself otherwise.
    QCOMPARE(QDir(drawBase() + QStringLiteral("User Config")).entryList(QDir::Files | QDir::Hidden).size(),
             kind == QLatin1String("missing") || kind == QLatin1String("folder") ? 0 : 1);
}

// The workspace asks for style 7 while the colour file holds only CMStyle1, so the run fails and
// the colour file must stay as it was.
void tst_CorelDovrelater::missingSectionChangesNothing()
{
    QVERIFY(put(drawBase() + QStringLiteral("User Workspace/CorelDRAW/Other/CorelDraw.ini"),
                utf16(QStringLiteral("[Color Management Settings]\r\nCurrentStyle=7\r\n"))));
    // LF line ends and no byte-order mark: a rewrite would show.
    const QByteArray before = utf16(QStringLiteral("CMStyle1\nCompPrnProfileFileName=x\n"), false, false);
    QVERIFY(put(colourIni(), before));
    QVERIFY(!run());
    QCOMPARE(contents(colourIni()), before);
}

// Workspace files with no usable CurrentStyle: no group, the group on the last line, an empty line
// ending the group before any key, and the key without a value; each logs the same group error.
void tst_CorelDovrelater::workspaceWithoutStyle_data()
{
    QTest::addColumn<QString>("workspaceText");
    QTest::newRow("no group") << QStringLiteral("[Workspace]\r\nName=A\r\n");
    QTest::newRow("group last") << QStringLiteral("[Workspace]\r\n[Color Management Settings]\r\n");
    QTest::newRow("empty line after the group")
        << QStringLiteral("[Color Management Settings]\r\n\r\nX=1\r\n");
    QTest::newRow("no equals sign") << QStringLiteral("[Color Management Settings]\r\nCurrentStyle\r\n");
}

// The workspace is written with the default little-endian mark; the golden colour file must be
// untouched after the failure.
void tst_CorelDovrelater::workspaceWithoutStyle()
{
    QFETCH(QString, workspaceText);
    QVERIFY(
        put(drawBase() + QStringLiteral("User Workspace/CorelDRAW/A/CorelDraw.ini"), utf16(workspaceText)));
    QVERIFY(put(colourIni(), golden(QStringLiteral("Color-before.ini"))));
    const QString error = QStringLiteral("Failed to find Corel Draw X4 - Color Management Settings group.");
    const int before = errorsContaining(error);
    QVERIFY(!run());
    QCOMPARE(errorsContaining(error), before + 1);
    QCOMPARE(contents(colourIni()), golden(QStringLiteral("Color-before.ini")));
}

// Three encodings of the same colour file; the edit must write back the same byte order and the
// same mark, or lack of one.
void tst_CorelDovrelater::byteOrderIsKept_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("mark");
    QTest::newRow("little-endian with mark") << false << true;
    QTest::newRow("big-endian with mark") << true << true;
    QTest::newRow("no mark") << false << false;
}

// The style-1 workspace selects CMStyle1, so only its RenderingIntent changes from 0 to 2 and
// CMStyle2's stays at 0.
void tst_CorelDovrelater::byteOrderIsKept()
{
    QFETCH(bool, bigEndian);
    QFETCH(bool, mark);
    workspace(QStringLiteral("Default"), QStringLiteral("CorelDraw-style1.ini"));
    QVERIFY(put(colourIni(),
                utf16(QStringLiteral("CMStyle1\r\nRenderingIntent=0\r\nCMStyle2\r\nRenderingIntent=0\r\n"),
                      bigEndian, mark)));
    QVERIFY(run());
    QCOMPARE(contents(colourIni()),
             utf16(QStringLiteral("CMStyle1\r\nRenderingIntent=2\r\nCMStyle2\r\nRenderingIntent=0\r\n"),
                   bigEndian, mark));
}

// Worked rows: keys the style lacks are added after its last line, with an empty ArrowStates; an
// existing ArrowStates is edited in place; a last line without an ending gains an LF before the
// new keys; the UTF-8 mark and the CR LF endings of the first row are kept.
void tst_CorelDovrelater::markAndLineEndsAreKept_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QString painter = QStringLiteral("Painter 9/KodakOP.ini");
    QTest::newRow("Painter, UTF-8 mark and CR LF")
        << painter << QByteArray("\xEF\xBB\xBF[Kodak OP]\r\nCurrentStyle=Mine\r\n[Mine]\r\nName=Mine\r\n")
        << QByteArray("\xEF\xBB\xBF[Kodak OP]\r\nCurrentStyle=Mine\r\n[Mine]\r\nName=Mine\r\n"
                      "CompPrinterProf=Lab Printer_Glossy.icc\r\nRGBRenderIntent=2\r\nArrowStates=\r\n");
    QTest::newRow("Painter, mixed ends")
        << painter << QByteArray("[Kodak OP]\nCurrentStyle=Mine\r\n[Mine]\nArrowStates=FFFF\nName=Mine\n")
        << QByteArray("[Kodak OP]\nCurrentStyle=Mine\r\n[Mine]\nArrowStates=FFFT\nName=Mine\n"
                      "CompPrinterProf=Lab Printer_Glossy.icc\r\nRGBRenderIntent=2\r\n");
    QTest::newRow("Painter, no end on the last line")
        << painter << QByteArray("[Kodak OP]\nCurrentStyle=Mine\n[Mine]\nName=Mine")
        << QByteArray("[Kodak OP]\nCurrentStyle=Mine\n[Mine]\nName=Mine\n"
                      "CompPrinterProf=Lab Printer_Glossy.icc\nRGBRenderIntent=2\nArrowStates=\n");
    QTest::newRow("CorelDRAW colours, LF")
        << QStringLiteral("CorelDRAW Graphics Suite X4/User Config/Color.ini")
        << utf16(QStringLiteral("CMStyle1\nRenderingIntent=0\nCMStyle2\n"))
        << utf16(QStringLiteral("CMStyle1\nRenderingIntent=2\nCMStyle2\n"));
}

// The style-1 workspace is put in every row so the CorelDRAW part of the run can succeed too.
void tst_CorelDovrelater::markAndLineEndsAreKept()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    workspace(QStringLiteral("Default"), QStringLiteral("CorelDraw-style1.ini"));
    QVERIFY(put(corel(file), before));
    QVERIFY(run());
    QCOMPARE(contents(corel(file)), after);
}

void tst_CorelDovrelater::fullDiskLeavesEveryFileAsItWas()
{
    // In the child, whose writes are cut short past the limit, as on a nearly full disk.
    if (qEnvironmentVariableIsSet(CHILD_DATA)) {
        // Points the generic data location at the parent's folder so this writer edits the files
        // the parent prepared.
        qputenv("XDG_DATA_HOME", qgetenv(CHILD_DATA));
        CorelDovrelater writer(Logger::getInstance(LOG));
        QVERIFY(!writer.updateCorelINIFiles(PROFILE_NAME, PROFILE_PATH));
        // Both applications' writes fail, in the order Painter 9 then colour file, each as a full
        // disk, with one log line for each.
        const QList<AtomicFile::Result> failures = writer.writeFailures();
        QCOMPARE(failures.size(), 2);
        QVERIFY(failures.at(0).path.endsWith(QStringLiteral("/Painter 9/KodakOP.ini")));
        QVERIFY(failures.at(1).path.endsWith(QStringLiteral("/User Config/Color.ini")));
        for (const AtomicFile::Result& failure : failures)
            QCOMPARE(failure.failure, AtomicFile::Failure::DiskFull);
        QCOMPARE(errorsContaining(QStringLiteral("File too large")), 2);
        return;
    }
    // Larger than the limit once written, each in its own encoding; the log stays below it.
    QByteArray painterBefore = golden(QStringLiteral("KodakOP-before.ini")) + "[Padding]\n";
    QString colourPadding = QStringLiteral("[Padding]\r\n");
    for (int line = 0; line < 300; ++line) {
        painterBefore += QByteArray("Line") + QByteArray::number(line) + "=kept as it was\n";
        colourPadding += QStringLiteral("Line%1=kept as it was\r\n").arg(line);
    }
    // No mark on the padding, since it follows the golden file's start rather than beginning a
    // file.
    const QByteArray colourBefore =
        golden(QStringLiteral("Color-before.ini")) + utf16(colourPadding, false, false);
    const QString painter = corel(QStringLiteral("Painter 9/KodakOP.ini"));
    QVERIFY(put(painter, painterBefore));
    QVERIFY(put(colourIni(), colourBefore));
    workspace(QStringLiteral("Default"), QStringLiteral("CorelDraw-style1.ini"));

    // Runs this test again in a child with CHILD_DATA set and the byte limit; exit code 0 means
    // every check in the child passed.
    QCOMPARE(ShortWrite::runThisTest(
                 CHILD_DATA, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), LIMIT),
             0);
    // After the child's failed writes both files must hold exactly their bytes from before.
    QCOMPARE(contents(painter), painterBefore);
    QCOMPARE(contents(colourIni()), colourBefore);
    // Nothing half-written beside them.
    QCOMPARE(QDir(corel(QStringLiteral("Painter 9"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"KodakOP.ini"});
    QCOMPARE(QDir(drawBase() + QStringLiteral("User Config")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Color.ini"});
}

// Each row names the file to spoil, how to spoil it, and the part of the log line expected; only
// the Painter file is tried at 64 MiB.
void tst_CorelDovrelater::hostileFilesAreNotRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");
    const QString notRegular = QStringLiteral("is not a regular file and was not read.");
    const QString tooLarge = QStringLiteral("bytes and was not read.");
    const QString painter = QStringLiteral("Painter X/10.0/KodakOP.ini");
    const QString colour = QStringLiteral("CorelDRAW Graphics Suite X4/User Config/Color.ini");
    const QString workspaceFile =
        QStringLiteral("CorelDRAW Graphics Suite X4/User Workspace/CorelDRAW/Default/CorelDraw.ini");
    QTest::newRow("Painter file is the zero device") << painter << "zero device" << notRegular;
    QTest::newRow("Painter file is a FIFO") << painter << "fifo" << notRegular;
    QTest::newRow("Painter file too large") << painter << "huge" << tooLarge;
    QTest::newRow("colour file is the zero device") << colour << "zero device" << notRegular;
    QTest::newRow("colour file is a FIFO") << colour << "fifo" << notRegular;
    QTest::newRow("workspace file is a FIFO") << workspaceFile << "fifo" << notRegular;
    QTest::newRow("workspace file is the zero device") << workspaceFile << "zero device" << notRegular;
}

// For the colour and workspace rows the other file of the pair is sound, so the spoiled file alone
// decides the outcome.
void tst_CorelDovrelater::hostileFilesAreNotRead()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    // The other CorelDRAW file of the pair is sound: only the hostile one stops the edit.
    const bool workspaceRow = file.endsWith(QLatin1String("CorelDraw.ini"));
    if (file.endsWith(QLatin1String("Color.ini")))
        workspace(QStringLiteral("Default"), QStringLiteral("CorelDraw-style1.ini"));
    if (workspaceRow)
        QVERIFY(put(colourIni(), golden(QStringLiteral("Color-before.ini"))));
    QVERIFY(makeHostile(kind, corel(file)));
    // Taken before the run so that the kind and size of the path can be compared afterwards.
    const QFileInfo before(corel(file));
    const int lines = errorsContaining(logged);

    // Returns (a FIFO no longer holds the reader), changes nothing and says why in the log.
    QVERIFY(!run());
    // Exactly one new log line saying why the file was not read.
    QCOMPARE(errorsContaining(logged), lines + 1);
    const QFileInfo after(corel(file));
    // The link to the zero device is still a link, the FIFO still not a regular file, and the
    // large file keeps its 64 MiB.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
    // A spoiled workspace file must also keep the sound colour file from being written.
    if (workspaceRow)
        QCOMPARE(contents(colourIni()), golden(QStringLiteral("Color-before.ini")));
}

// One application's folder takes no files, another's does: the one is changed, the other is left as it was,
// and the writer tells which application is which.
void tst_CorelDovrelater::readOnlyFolderIsToldApartByApplication()
{
    // A sound Painter X file and a sound CorelDRAW pair, so any difference in outcome comes only
    // from the read-only folder.
    const QString painter = corel(QStringLiteral("Painter X/10.0/KodakOP.ini"));
    QVERIFY(put(painter, golden(QStringLiteral("KodakOP-before.ini"))));
    QVERIFY(put(colourIni(), golden(QStringLiteral("Color-before.ini"))));
    workspace(QStringLiteral("Default"), QStringLiteral("CorelDraw-style1.ini"));
    const QByteArray colourBefore = contents(colourIni());

    // The writer outlives the block so that its lists of updated and failed applications can be
    // checked after the ReadOnlyFolder object is gone.
    CorelDovrelater writer(Logger::getInstance(LOG));
    {
        ReadOnlyFolder userConfig(drawBase() + QStringLiteral("User Config"));
        // holds() false means the folder still takes writes, so the case cannot be tested here.
        if (!userConfig.holds())
            QSKIP("this system lets the test write into a read-only folder");
        // The run reports success although CorelDRAW failed, since Painter X was updated.
        QVERIFY(writer.updateCorelINIFiles(PROFILE_NAME, PROFILE_PATH));
    }
    // Painter X is listed as updated and CorelDRAW as failed, with one write failure naming the
    // colour file and a folder that does not take writes.
    QCOMPARE(writer.updatedApplications(), QStringList{QStringLiteral("Corel Painter X")});
    QCOMPARE(writer.failedApplications(), QStringList{QStringLiteral("CorelDRAW Graphics Suite X4")});
    QCOMPARE(writer.writeFailures().size(), 1);
    QCOMPARE(writer.writeFailures().first().path, colourIni());
    QCOMPARE(writer.writeFailures().first().failure, AtomicFile::Failure::FolderNotWritable);
    // Painter X got the full golden edit while the colour file and its folder kept their bytes and
    // held no other file.
    QCOMPARE(contents(painter), golden(QStringLiteral("KodakOP-after.ini")));
    QCOMPARE(contents(colourIni()), colourBefore);
    QCOMPARE(QDir(drawBase() + QStringLiteral("User Config")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Color.ini")});
}

// Runs every private slot in declaration order, with init before and cleanup after each test and
// once per row for the data-driven tests.
QTEST_MAIN(tst_CorelDovrelater)
#include "tst_CorelDovrelater.moc"
