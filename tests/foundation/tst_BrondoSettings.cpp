/*
 * Tests BrondoSettings over the user's QSettings store: defaults written on first start, reading
 * stored values of several types, gamma parsing and rewriting, the one-time target-luminosity
 * reset, the text form of the last update check, and how the store is checked and kept whole on
 * start and on write. init clears the store before each case and row, and each case builds a
 * FreshBrondoSettings so construction meets that empty store. The store cases put a FIFO in the
 * file's place or rerun a test in a child under a file-size limit, and remove what they leave
 * behind.
 */
#include <QtTest>

#include <QRegularExpression>
#include <QSettings>

#include "BrondoSettings.h"
#include "IniSettingsFormat.h"
#include "SettingsStoreCheck.h"
#include "ShortWrite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// The singleton lives for the process; each case builds its own service over the cleared store.
class FreshBrondoSettings : public BrondoSettings
{
public:
    // Constructing one runs BrondoSettings' own construction, which fills an empty store with
    // START_UP_DEFAULTS, as firstStartWritesDefaults shows.
    FreshBrondoSettings() = default;
};

// The keys a first start writes, with their defaults.
const QList<QPair<QString, QVariant>> START_UP_DEFAULTS{
    {"DeltaEBetweenPatches", 111},
    {"DeltaEVerificationPrint", 3},
    {"DeltaEVerificationDisplay", 1},
    {"DeltaEDisplay", 2},
    {"DeltaEProjectorAlignment", 3},
    {"MinProjectorWhitePointLigthness", 60},
    {"ShowWelcomeScreenOnStartUp", true},
    {"PerformDDCChecking", true},
    {"BuildVersion2PrinterProfile", false},
    {"EnableTargetLuminosity", false},
    {"TargetLuminosityReset", false},
    {"BuildVersion2DisplayProfile", false},
    {"settleTime", 100},
    {"contrastRatioForProjector", 40.0},
    {"checkUpdatesAtStartup", true},
};

// Set in the child that writes under the file-size limit: the parent's configuration folder.
constexpr char CHILD_CONFIG[] = "TANDREL_SETTINGS_CHILD_CONFIG";

// The child's settings are the parent's.
void useConfigFolder(const QString& root)
{
    // XDG_CONFIG_HOME and the user-scope paths of both the native and the ini format point at
    // root, so whichever format the store is opened with resolves to the parent's file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root));
    for (const QSettings::Format format : {QSettings::NativeFormat, IniSettingsFormat::format()})
        QSettings::setPath(format, QSettings::UserScope, root);
}

QByteArray contents(const QString& path)
{
    // A file that cannot be opened reads as an empty array, so a missing store compares as empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList sortedKeys()
{
    // Sorted so that comparisons do not depend on the order allKeys returns.
    QStringList keys = QSettings().allKeys();
    keys.sort();
    return keys;
}
} // namespace

class TestBrondoSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstStartWritesDefaults();
    void secondStartChangesNothing();
    void singletonCreatesOnceAndInitialises();
    void readOnlyKeysDefaults();
    void switchesReadIntegersAndBooleans();
    void setValueStoresInteger();
    void readGamma_data();
    void readGamma();
    void configureDefaultGamma_data();
    void configureDefaultGamma();
    void setGamma_data();
    void setGamma();
    void targetLuminosityResetsOnce();
    void lastCheckUpdate_data();
    void lastCheckUpdate();
    void setLastCheckUpdateWritesToday();
    void storeCheckedBeforeReading_data();
    void storeCheckedBeforeReading();
    void storeThatIsNotAFileIsMovedAside();
    void shortWriteLeavesTheStoreWhole();
    void fifoSwappedInIsNotWritten();
};

void TestBrondoSettings::initTestCase()
{
    // These names select the file a default QSettings opens, which storeCheckedBeforeReading looks
    // up by name.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
}

void TestBrondoSettings::init()
{
    // Runs before every case and data row; clear only empties the store, so the FIFO cases still
    // remove their own leftovers.
    QSettings().clear();
}

void TestBrondoSettings::firstStartWritesDefaults()
{
    FreshBrondoSettings settings;

    // The store must hold exactly the default keys, none more and none missing.
    QStringList expectedKeys;
    for (const auto& entry : START_UP_DEFAULTS)
        expectedKeys << entry.first;
    expectedKeys.sort();
    QCOMPARE(sortedKeys(), expectedKeys);

    QSettings store;
    // Gamma is not written on first start, yet getGamma answers GAMMA_22 while it is absent.
    QVERIFY(!store.contains("Gamma"));
    for (const auto& [key, value] : START_UP_DEFAULTS) {
        QCOMPARE(store.value(key), value);
    }
    QCOMPARE(settings.getGamma(), GAMMA_22);
}

void TestBrondoSettings::secondStartChangesNothing()
{
    {
        // The first service ends with this scope, so its defaults are in the store before they are
        // edited.
        FreshBrondoSettings first;
    }
    QSettings store;
    // A text where a number belongs and changed values let the second start show that it
    // overwrites nothing.
    store.setValue("DeltaEDisplay", QStringLiteral("not a number"));
    store.setValue("settleTime", 250);
    store.setValue("checkUpdatesAtStartup", false);
    store.setValue("Gamma", QStringLiteral("Gamma_18"));
    const QStringList keysBefore = sortedKeys();

    FreshBrondoSettings second;
    // An explicit initSettings after construction must add no key and change no value either.
    second.initSettings();

    QCOMPARE(sortedKeys(), keysBefore);
    QCOMPARE(store.value("DeltaEDisplay"), QVariant(QStringLiteral("not a number")));
    // The unreadable DeltaEDisplay reads as 0 while the stored text stays as it was.
    QCOMPARE(second.getDisplayDelta(), 0);
    QCOMPARE(second.getSettleTime(), 250);
    QVERIFY(!second.checkUpdatesAtStartup());
    QCOMPARE(second.getGamma(), GAMMA_18);
}

void TestBrondoSettings::singletonCreatesOnceAndInitialises()
{
    // The singleton is made by the first getInstance in the process and later calls return the
    // same pointer. This case must be the first caller: only then does creation write the defaults
    // into the store init just cleared, which the key count checks.
    BrondoSettings* instance = BrondoSettings::getInstance();
    QVERIFY(instance);
    QCOMPARE(BrondoSettings::getInstance(), instance);
    QCOMPARE(sortedKeys().size(), START_UP_DEFAULTS.size());
    QCOMPARE(instance->getMaxDeltaEBetweenPatches(), 111);
}

void TestBrondoSettings::readOnlyKeysDefaults()
{
    FreshBrondoSettings settings;
    // Keys outside the start-up defaults are absent, so each getter returns its own fallback:
    // false for most switches, true for isUsingBrondoDevice, empty text for the addresses, 5.0 for
    // the puck delta.
    QVERIFY(!settings.isNoDeviceIgnored());
    QVERIFY(!settings.isNoKELM2Connected());
    QVERIFY(!settings.isKELM2DemoMode());
    QVERIFY(!settings.isDataGenerationSkipped());
    QVERIFY(!settings.isCmykPrinterProfilingAllowed());
    QVERIFY(!settings.isProjectorProfilingAllowed());
    QVERIFY(!settings.isPhotoEnabled());
    QVERIFY(settings.isUsingBrondoDevice());
    QVERIFY(!settings.isCalibrationMatrixDownloaded());
    QCOMPARE(settings.getHostValue(), QString());
    QCOMPARE(settings.getUpdateURL(), QString());
    QCOMPARE(settings.getCalibrationMatrixURL(), QString());
    QCOMPARE(settings.getDeltaForPuckOffScreen(), 5.0);
    QCOMPARE(settings.getMaxDeltaEVerificationPrint(), 3);
    QCOMPARE(settings.getMaxDeltaEVerificationDisplay(), 1);
    QCOMPARE(settings.getProjectorAlignmentMaxDeltaE(), 3);
    QCOMPARE(settings.getProjectorWhitePointLightness(), 60);
    QCOMPARE(settings.getContrastRatio(), 40.0);
    QCOMPARE(settings.getSettleTime(), 100);

    QSettings store;
    // Values written after construction through another QSettings are seen, so these getters
    // answer from the store as it is at the call.
    store.setValue("updateURL", QStringLiteral("https://example.test/appcast.xml"));
    store.setValue("DeltaForTestPuckOnScreen", 2.5);
    QCOMPARE(settings.getUpdateURL(), QStringLiteral("https://example.test/appcast.xml"));
    QCOMPARE(settings.getDeltaForPuckOffScreen(), 2.5);
}

void TestBrondoSettings::switchesReadIntegersAndBooleans()
{
    FreshBrondoSettings settings;
    QSettings store;
    // Switches may be stored as integers; 0 and 1 read as false and true, and a stored bool works
    // as well.
    store.setValue("UseBrondoDevice", 0);
    store.setValue("IgnoreNoDevice", 1);
    store.setValue("TandrelStudio", true);
    QVERIFY(!settings.isUsingBrondoDevice());
    QVERIFY(settings.isNoDeviceIgnored());
    QVERIFY(settings.isPhotoEnabled());

    // These setters store a real boolean, unlike setValue in the next case, and setting the
    // printer-profile switch leaves the display-profile one off.
    settings.setVersion2PrinterProfile(true);
    settings.setCalibrationMatrixDownloaded(true);
    QCOMPARE(store.value("BuildVersion2PrinterProfile"), QVariant(true));
    QVERIFY(settings.isVersion2PrinterProfile());
    QVERIFY(settings.isCalibrationMatrixDownloaded());
    QVERIFY(!settings.isVersion2DisplayProfile());
}

void TestBrondoSettings::setValueStoresInteger()
{
    FreshBrondoSettings settings;
    // setValue turns a bool into the integer 1 or 0; the stored type is checked, not only the
    // value.
    settings.setValue(QStringLiteral("SomeSwitch"), true);
    settings.setValue(QStringLiteral("OtherSwitch"), false);

    const QVariant stored = QSettings().value("SomeSwitch");
    QCOMPARE(stored.typeId(), int(QMetaType::Int));
    QCOMPARE(stored.toInt(), 1);
    QCOMPARE(QSettings().value("OtherSwitch"), QVariant(0));
    QVERIFY(settings.getValue(QStringLiteral("SomeSwitch"), false));
    QVERIFY(!settings.getValue(QStringLiteral("OtherSwitch"), true));
    // getValue returns the given default when the key is absent.
    QVERIFY(settings.getValue(QStringLiteral("Missing"), true));
}

void TestBrondoSettings::readGamma_data()
{
    // expected is the eGamma number: 1 for 1.8, 2 for 2.0, 3 for 2.2 and 4 for sRGB, as the name
    // rows and setGamma_data show.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");

    QTest::newRow("missing") << QVariant() << 3;
    QTest::newRow("number 1.8") << QVariant(1.8) << 1;
    QTest::newRow("number 2.2") << QVariant(2.2) << 3;
    // A numeric or textual 2.0 falls back to 3, the default; only the name "Gamma_20" gives 2.
    QTest::newRow("number 2.0") << QVariant(2.0) << 3;
    QTest::newRow("text 1.8") << QVariant("1.8") << 1;
    QTest::newRow("text 2.2") << QVariant("2.2") << 3;
    QTest::newRow("text 2.0") << QVariant("2.0") << 3;
    QTest::newRow("Gamma_18") << QVariant("Gamma_18") << 1;
    QTest::newRow("Gamma_20") << QVariant("Gamma_20") << 2;
    QTest::newRow("Gamma_22") << QVariant("Gamma_22") << 3;
    QTest::newRow("Gamma_sRGB") << QVariant("Gamma_sRGB") << 4;
    // Name matching is case-sensitive: "gamma_20" and "GAMMA_SRGB" fall back to 3, as does the
    // empty text.
    QTest::newRow("lower case") << QVariant("gamma_20") << 3;
    QTest::newRow("upper case") << QVariant("GAMMA_SRGB") << 3;
    QTest::newRow("empty") << QVariant("") << 3;
}

void TestBrondoSettings::readGamma()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);

    FreshBrondoSettings settings;
    // An invalid QVariant marks the "missing" row: nothing is written and the key stays absent.
    if (stored.isValid())
        QSettings().setValue("Gamma", stored);
    QCOMPARE(int(settings.getGamma()), expected);
}

void TestBrondoSettings::configureDefaultGamma_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QVariant>("storedAfter");

    // configureDefaultGamma rewrites a stored sRGB or 2.0 setting to "Gamma_22" and returns 3; 1.8
    // and 2.2 are kept in the form they were stored, a number staying a number, and an absent key
    // is not created.
    QTest::newRow("sRGB rewritten") << QVariant("Gamma_sRGB") << 3 << QVariant("Gamma_22");
    QTest::newRow("2.0 rewritten") << QVariant("Gamma_20") << 3 << QVariant("Gamma_22");
    QTest::newRow("1.8 kept") << QVariant("Gamma_18") << 1 << QVariant("Gamma_18");
    QTest::newRow("number 1.8 kept") << QVariant(1.8) << 1 << QVariant(1.8);
    QTest::newRow("2.2 kept") << QVariant("Gamma_22") << 3 << QVariant("Gamma_22");
    QTest::newRow("missing stays missing") << QVariant() << 3 << QVariant();
}

void TestBrondoSettings::configureDefaultGamma()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    QFETCH(QVariant, storedAfter);

    FreshBrondoSettings settings;
    if (stored.isValid())
        QSettings().setValue("Gamma", stored);
    QCOMPARE(int(settings.configureDefaultGamma()), expected);
    QCOMPARE(QSettings().value("Gamma"), storedAfter);
}

void TestBrondoSettings::setGamma_data()
{
    QTest::addColumn<int>("gamma");
    QTest::addColumn<QString>("storedAfter");

    QTest::newRow("1.8") << 1 << "Gamma_18";
    QTest::newRow("2.0") << 2 << "Gamma_20";
    QTest::newRow("2.2") << 3 << "Gamma_22";
    QTest::newRow("sRGB") << 4 << "Gamma_sRGB";
    QTest::newRow("0 writes nothing") << 0 << "Gamma_18";
    QTest::newRow("5 writes nothing") << 5 << "Gamma_18";
}

void TestBrondoSettings::setGamma()
{
    QFETCH(int, gamma);
    QFETCH(QString, storedAfter);

    FreshBrondoSettings settings;
    // The store is seeded with "Gamma_18" so a value setGamma refuses shows as that seed left in
    // place; only 1 to 4 are written, each as its name.
    QSettings().setValue("Gamma", QStringLiteral("Gamma_18"));
    settings.setGamma(eGamma(gamma));
    QCOMPARE(QSettings().value("Gamma"), QVariant(storedAfter));
}

void TestBrondoSettings::targetLuminosityResetsOnce()
{
    FreshBrondoSettings settings;
    QSettings store;
    // With the reset flag false, the first isTargetLuminosityEnabled answers false although the
    // switch is stored true, and sets the flag true.
    store.setValue("TargetLuminosityReset", false);
    store.setValue("EnableTargetLuminosity", true);

    QVERIFY(!settings.isTargetLuminosityEnabled());
    QCOMPARE(store.value("TargetLuminosityReset"), QVariant(true));
    QVERIFY(settings.isTargetLuminosityReset());

    settings.setTargetLuminosity(true);
    // The second call, with the flag already set, must not reset the switch again.
    QVERIFY(settings.isTargetLuminosityEnabled());
    QVERIFY(settings.isTargetLuminosityEnabled());
}

void TestBrondoSettings::lastCheckUpdate_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QDate>("expected"); // null: no date

    // The text holds three single-blank-separated pieces of the form word=number, read by position
    // as year, month and day, so the words are ignored and leading zeros accepted. Two or four
    // pieces, a double blank, a piece without "=", a non-number or an impossible calendar day give
    // no date.
    QTest::newRow("valid") << QVariant("year=2011 month=3 day=7") << QDate(2011, 3, 7);
    QTest::newRow("leading zeros") << QVariant("year=2011 month=03 day=07") << QDate(2011, 3, 7);
    QTest::newRow("other words by position") << QVariant("a=2011 b=12 c=31") << QDate(2011, 12, 31);
    QTest::newRow("30 February") << QVariant("year=2011 month=2 day=30") << QDate();
    QTest::newRow("two parts") << QVariant("year=2011 month=3") << QDate();
    QTest::newRow("four parts") << QVariant("year=2011 month=3 day=7 x=1") << QDate();
    QTest::newRow("double blank") << QVariant("year=2011  month=3 day=7") << QDate();
    QTest::newRow("no equals") << QVariant("2011 3 7") << QDate();
    QTest::newRow("not a number") << QVariant("year=2011 month=March day=7") << QDate();
    QTest::newRow("empty") << QVariant("") << QDate();
    QTest::newRow("missing") << QVariant() << QDate();
}

void TestBrondoSettings::lastCheckUpdate()
{
    QFETCH(QVariant, stored);
    QFETCH(QDate, expected);

    FreshBrondoSettings settings;
    if (stored.isValid())
        QSettings().setValue("lastCheckUpdate", stored);

    // The argument is seeded with a fixed date and time: on success only the date is replaced and
    // the time of day kept, on failure it is left as it was and false comes back.
    const QDateTime before(QDate(2000, 1, 1), QTime(13, 45, 10));
    QDateTime date = before;
    QCOMPARE(settings.lastCheckUpdate(date), expected.isValid());
    if (expected.isValid())
        QCOMPARE(date, QDateTime(expected, QTime(13, 45, 10)));
    else
        QCOMPARE(date, before);
}

void TestBrondoSettings::setLastCheckUpdateWritesToday()
{
    FreshBrondoSettings settings;
    // Today is sampled before and after the write, so the case holds if midnight passes between
    // the two.
    const QDate before = QDate::currentDate();
    settings.setLastCheckUpdate();
    const QDate after = QDate::currentDate();

    const QString text = QSettings().value("lastCheckUpdate").toString();
    const auto written = [](const QDate& day) {
        return QStringLiteral("year=%1 month=%2 day=%3").arg(day.year()).arg(day.month()).arg(day.day());
    };
    QVERIFY2(text == written(before) || text == written(after), qPrintable(text));
    // The written numbers carry no leading zeros and no extra blanks.
    QVERIFY(QRegularExpression(QStringLiteral("^year=[1-9]\\d* month=[1-9]\\d? day=[1-9]\\d?$"))
                .match(text)
                .hasMatch());

    QDateTime read;
    // What the service writes it must read back as today.
    QVERIFY(settings.lastCheckUpdate(read));
    QVERIFY(read.date() == before || read.date() == after);
}

void TestBrondoSettings::storeCheckedBeforeReading_data()
{
    // keptAside is true when the raw text would make Qt's reader lose keys that follow, so the
    // service is expected to move the file aside before reading it.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("keptAside");
    // Qt's reader takes everything after the open quote as one value, later sections included.
    QTest::newRow("unterminated quote")
        << QByteArray("[General]\nNote=\"abc\nDeltaEDisplay=7\n[Other]\nmyOwnKey=kept\n") << true;
    QTest::newRow("section header not closed")
        << QByteArray("[General\nDeltaEDisplay=7\n[Other]\nmyOwnKey=kept\n") << true;
    QTest::newRow("lone quote line") << QByteArray("[General]\nsettleTime=250\n\"\nmyOwnKey=kept\n") << true;
    QTest::newRow("quote inside a group header")
        << QByteArray("[General]\nDeltaEDisplay=7\n[Oth\"er]\nx=1\n[Later]\nmyOwnKey=kept\n") << true;
    // Escaped quotes inside a quoted value and a quoted continued line read as intended, so such a
    // store is used in place.
    QTest::newRow("quotes escaped inside a value")
        << QByteArray("[General]\nNote=\"a \\\"b\\\" c\"\nmyOwnKey=kept\n[Other]\nx=1\n") << false;
    QTest::newRow("continued line") << QByteArray("[General]\nNote=\"a \\\nb\"\nmyOwnKey=kept\n") << false;
    // Qt's reader takes an escaped quote as text: the quote after it opens a value that swallows the group.
    QTest::newRow("escaped quote before a group")
        << QByteArray("[General]\nNote=27\\\" screen\"\n[Other]\nmyOwnKey=kept\n") << true;
    // The line end is escaped: the group header becomes part of the value.
    QTest::newRow("backslash at the end of a line")
        << QByteArray("[General]\nPath=C:\\\n[Other]\nmyOwnKey=kept\n") << true;
    // Brackets inside quotes do not start a group, so this store is kept too.
    QTest::newRow("quoted bracket") << QByteArray("[General]\nNote=\"[Other]\"\nmyOwnKey=kept\n") << false;
    // Qt's reader knows only ";" comments.
    QTest::newRow("hash comment") << QByteArray("# mine\n[General]\nDeltaEDisplay=7\nmyOwnKey=kept\n")
                                  << true;
}

void TestBrondoSettings::storeCheckedBeforeReading()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, keptAside);
    const QString file = QSettings().fileName();
    // The checker must look at the same file QSettings opens.
    QCOMPARE(SettingsStoreCheck::defaultStoreFile(), file);
    QDir folder = QFileInfo(file).dir();
    // Aside copies from earlier rows or runs are removed, so the count below sees only this row's.
    for (const QString& old : folder.entryList({QStringLiteral("TandrelStudio.conf.unreadable-*")}))
        QVERIFY(folder.remove(old));
    {
        // The file is closed at the end of this scope, before the service reads it.
        QFile store(file);
        QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write(contents);
    }
    // looksWellFormed on the raw bytes must agree with the table before the service is built.
    QCOMPARE(SettingsStoreCheck::looksWellFormed(contents), !keptAside);
    FreshBrondoSettings settings;
    // A store judged malformed leaves exactly one copy, named after the store with ".unreadable-"
    // and a suffix appended.
    const QStringList kept = folder.entryList({QStringLiteral("TandrelStudio.conf.unreadable-*")});
    QCOMPARE(kept.size(), keptAside ? 1 : 0);
    if (keptAside) {
        // The copy was made before the defaults were written: the user's keys are all in it.
        QFile aside(folder.filePath(kept.first()));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), contents);
    } else {
        // A well-formed store is read as written, so the user's own key is still there after the
        // defaults go in.
        QCOMPARE(QSettings().value(QStringLiteral("myOwnKey")).toString(), QStringLiteral("kept"));
    }
}

// A FIFO in place of the store held start-up in Qt's read; it goes aside and a fresh store is written.
void TestBrondoSettings::storeThatIsNotAFileIsMovedAside()
{
    const QString file = QSettings().fileName();
    QDir folder = QFileInfo(file).dir();
    for (const QString& old : folder.entryList({QStringLiteral("TandrelStudio.conf.unreadable-*")}))
        QVERIFY(folder.remove(old));
    QFile::remove(file);
    // mkfifo puts a named pipe where the store file was; opening it to read waits for a writer
    // that never comes.
    QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    QElapsedTimer elapsed;
    elapsed.start();
    {
        FreshBrondoSettings settings;
        QCOMPARE(settings.checkUpdatesAtStartup(), true);
    }
    // Start-up with the FIFO in place must finish within ten seconds.
    QVERIFY(elapsed.elapsed() < 10000);
    const QStringList kept =
        folder.entryList({QStringLiteral("TandrelStudio.conf.unreadable-*")}, QDir::System | QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFileInfo aside(folder.filePath(kept.first()));
    QVERIFY(!aside.isFile());
    // The store is a regular file again, filled with defaults such as DeltaEDisplay 2.
    QVERIFY(QFileInfo(file).isFile());
    QCOMPARE(QSettings().value(QStringLiteral("DeltaEDisplay")).toInt(), 2);
    // The aside FIFO is removed so later cases find the folder clean.
    QVERIFY(folder.remove(kept.first()));
}

// A nearly full disk cut Qt's own write short and it said nothing: the store lost most of its groups.
void TestBrondoSettings::shortWriteLeavesTheStoreWhole()
{
    // The same test function runs twice: in the parent, and again in a child process that
    // ShortWrite starts with CHILD_CONFIG set. The child uses the parent's configuration folder,
    // expects the store write to fail with "File too large" as a warning, and returns.
    if (qEnvironmentVariableIsSet(CHILD_CONFIG)) {
        useConfigFolder(qEnvironmentVariable(CHILD_CONFIG));
        FreshBrondoSettings settings;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("TandrelStudio\\.conf could not be written "
                                                               "\\(File too large\\)")));
        // A changed setting gives the service something to write, and that write runs into the
        // file-size limit.
        settings.setCheckUpdatesAtStartup(false);
        return;
    }
    {
        FreshBrondoSettings settings;
        QSettings store;
        // Three hundred groups make the store larger than 8192 bytes, twice the 4096-byte limit
        // handed to the child, so any full rewrite is cut short.
        for (int group = 0; group < 300; ++group)
            store.setValue(QStringLiteral("Display%1/ProfileName").arg(group), QStringLiteral("Screen.icc"));
    }
    const QString file = QSettings().fileName();
    const QByteArray before = contents(file);
    QVERIFY(before.size() > 8192);
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QCOMPARE(ShortWrite::runThisTest(CHILD_CONFIG, root, 4096), 0);
    // After the failed write the store must hold exactly its former bytes, and the folder no other
    // file, hidden or not.
    QCOMPARE(contents(file), before);
    QCOMPARE(QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(file).fileName()});
}

// A FIFO put in the store's place while the program ran held the exit for ever in Qt's read before the write.
void TestBrondoSettings::fifoSwappedInIsNotWritten()
{
    const QString file = QSettings().fileName();
    bool released = false;
    {
        // The service is built while the store is a regular file; only then is the file replaced
        // by a FIFO.
        auto settings = std::make_unique<FreshBrondoSettings>();
        QVERIFY(QFile::remove(file));
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        // A reader held in the FIFO is let go after a while, so that a failure ends.
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        // Every 20 seconds until finished, the watchdog opens the FIFO for writing without
        // blocking; that open succeeds only while some reader has the FIFO open, so it both frees
        // a held reader and records it in released.
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> lock(mutex);
            while (!done.wait_for(lock, std::chrono::seconds(20), [&] { return finished; })) {
                const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    released = true;
                    ::close(fd);
                }
            }
        });
        // Two changes leave writes pending for the service's teardown.
        settings->setCheckUpdatesAtStartup(false);
        settings->setGamma(GAMMA_18);
        // Qt writes what is pending when the store goes.
        settings.reset();
        {
            // finished is set under the mutex so the watchdog's wait sees it; notify_one wakes it
            // before its 20 seconds run out.
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        done.notify_one();
        // join also makes the watchdog's write to released visible here.
        watchdog.join();
    }
    // No reader was ever held in the FIFO, and the FIFO still stands: the service wrote nothing
    // over it.
    QVERIFY(!released);
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!QFileInfo(file).isFile());
    // The FIFO is removed so later cases get a regular store.
    QVERIFY(QFile::remove(file));
}

QTEST_MAIN(TestBrondoSettings)
#include "tst_BrondoSettings.moc"
