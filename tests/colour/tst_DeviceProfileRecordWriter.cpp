// The record writer's groups and value forms over the main and the family-wide settings stores.
#include "DeviceProfileRecordWriter.h"
#include "IniSettingsFormat.h"
#include "ShortWrite.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtTest>

namespace {

// Set in the child that writes under the file-size limit: the parent's configuration folder.
constexpr char CHILD_CONFIG[] = "TANDREL_RECORD_WRITER_CHILD_CONFIG";

// Reads the whole file, or returns an empty array when the file cannot be opened, so a missing
// file compares equal to an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every test function starts from empty stores because init clears both before each one. The
// short-write test also runs a second time, as a child process of this same binary.
class tst_DeviceProfileRecordWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void beginGroupEntersMissingGroups();
    void switchesAndNativeBooleans();
    void readsSwitchesLikeTheVariant_data();
    void readsSwitchesLikeTheVariant();
    void dateTimesAreIsoText();
    void familyWideWriteLandsAtTheTop();
    void removeTakesWholeGroups();
    void missingKeysReadAsDefaults();
    void shortWriteLeavesTheStoreWhole_data();
    void shortWriteLeavesTheStoreWhole();
};

// The organization and application names decide where a default QSettings keeps its data, and
// these tests read that as the writer's main store.
void tst_DeviceProfileRecordWriter::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
}

// Clearing both stores before each test keeps one test's values out of the next. The second store
// has the same organization with application name Tandrel, and familyWideWriteLandsAtTheTop reads
// it as the family-wide store.
void tst_DeviceProfileRecordWriter::init()
{
    QSettings().clear();
    QSettings(QStringLiteral("Varnholt"), QStringLiteral("Tandrel")).clear();
}

// beginGroup reports whether the group already existed. It is false here on a fresh store, and
// true below once a key has been written under it; isListEmpty turns false at the same time.
void tst_DeviceProfileRecordWriter::beginGroupEntersMissingGroups()
{
    DeviceProfileRecordWriter writer;
    QVERIFY(writer.isListEmpty());
    QVERIFY(!writer.beginGroup(QStringLiteral("Devices")));
    writer.setValue(QStringLiteral("Key"), QStringLiteral("in Devices"));
    writer.endGroup();
    QCOMPARE(QSettings().value(QStringLiteral("Devices/Key")).toString(), QStringLiteral("in Devices"));
    QVERIFY(writer.beginGroup(QStringLiteral("Devices")));
    writer.endGroup();
    QCOMPARE(writer.getChildGroups(), QStringList{QStringLiteral("Devices")});
    QVERIFY(!writer.isListEmpty());
}

// A bool passed to setValue is stored as the text 1 or 0, while setBoolValue stores Qt's native
// true; getBoolValue reads both forms.
void tst_DeviceProfileRecordWriter::switchesAndNativeBooleans()
{
    DeviceProfileRecordWriter writer;
    writer.setValue(QStringLiteral("Switch"), true);
    writer.setBoolValue(QStringLiteral("Native"), true);
    writer.setValue(QStringLiteral("Off"), false);
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("Switch")).toString(), QStringLiteral("1"));
    QCOMPARE(settings.value(QStringLiteral("Native")).toString(), QStringLiteral("true"));
    QCOMPARE(settings.value(QStringLiteral("Off")).toString(), QStringLiteral("0"));
    QVERIFY(writer.getBoolValue(QStringLiteral("Switch")));
    QVERIFY(writer.getBoolValue(QStringLiteral("Native")));
    QVERIFY(!writer.getBoolValue(QStringLiteral("Off")));
}

// The rows follow QVariant's string-to-bool rule. Empty text, 0 and false in any letter case read
// as false, and any other text, such as yes, reads as true.
void tst_DeviceProfileRecordWriter::readsSwitchesLikeTheVariant_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("yes") << "yes" << true;
}

void tst_DeviceProfileRecordWriter::readsSwitchesLikeTheVariant()
{
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    DeviceProfileRecordWriter writer;
    writer.setValue(QStringLiteral("Key"), stored);
    QCOMPARE(writer.getBoolValue(QStringLiteral("Key")), expected);
}

// Time stamps are written as ISO text to the second, so the 450 ms are lost and the read-back
// equals created minus 450 ms. Text in another form, such as 15.3.2010, reads back as a null
// QDateTime.
void tst_DeviceProfileRecordWriter::dateTimesAreIsoText()
{
    DeviceProfileRecordWriter writer;
    const QDateTime created(QDate(2010, 3, 15), QTime(14, 5, 9, 450));
    writer.setValue(QStringLiteral("Created"), created);
    QCOMPARE(QSettings().value(QStringLiteral("Created")).toString(), QStringLiteral("2010-03-15T14:05:09"));
    QCOMPARE(writer.getDateTimeValue(QStringLiteral("Created")), created.addMSecs(-450));
    writer.setValue(QStringLiteral("Garbage"), QStringLiteral("15.3.2010"));
    QVERIFY(writer.getDateTimeValue(QStringLiteral("Garbage")).isNull());
}

void tst_DeviceProfileRecordWriter::familyWideWriteLandsAtTheTop()
{
    DeviceProfileRecordWriter writer;
    writer.beginGroup(QStringLiteral("Devices"));
    writer.beginGroup(QStringLiteral("Printers"));
    // The third argument true sends the value to the family-wide store at its top level and
    // ignores the open Devices/Printers groups; allKeys below shows that no group prefix was
    // added.
    writer.setValue(QStringLiteral("PrintProfile"), QStringLiteral("Office_Matte.icc"), true);
    // Without the flag, the value goes to the main store under the open groups and ends up as
    // Devices/Printers/Local.
    writer.setValue(QStringLiteral("Local"), 3);
    writer.endGroup();
    writer.endGroup();
    QSettings family(QStringLiteral("Varnholt"), QStringLiteral("Tandrel"));
    QCOMPARE(family.value(QStringLiteral("PrintProfile")).toString(), QStringLiteral("Office_Matte.icc"));
    QCOMPARE(family.allKeys(), QStringList{QStringLiteral("PrintProfile")});
    // The main store and the writer's place are untouched.
    QVERIFY(!QSettings().contains(QStringLiteral("PrintProfile")));
    QCOMPARE(QSettings().value(QStringLiteral("Devices/Printers/Local")).toInt(), 3);
}

void tst_DeviceProfileRecordWriter::removeTakesWholeGroups()
{
    DeviceProfileRecordWriter writer;
    writer.beginGroup(QStringLiteral("Printer"));
    writer.beginGroup(QStringLiteral("Matte"));
    writer.setValue(QStringLiteral("ProfileFilename"), QStringLiteral("a.icc"));
    writer.endGroup();
    writer.setValue(QStringLiteral("Keep"), 1);
    // Removing by a group name inside Printer drops the Matte subgroup with all of its keys, while
    // Keep, a key beside it in the same group, stays.
    writer.remove(QStringLiteral("Matte"));
    QVERIFY(writer.getChildGroups().isEmpty());
    QVERIFY(writer.isKeyPresent(QStringLiteral("Keep")));
    writer.endGroup();
}

// Missing keys give each type's empty value, and text that is not a number reads as int 0 rather
// than failing.
void tst_DeviceProfileRecordWriter::missingKeysReadAsDefaults()
{
    DeviceProfileRecordWriter writer;
    QVERIFY(!writer.isKeyPresent(QStringLiteral("None")));
    QCOMPARE(writer.getStringValue(QStringLiteral("None")), QString());
    QCOMPARE(writer.getIntValue(QStringLiteral("None")), 0);
    QCOMPARE(writer.getDoubleValue(QStringLiteral("None")), 0.0);
    QVERIFY(!writer.getBoolValue(QStringLiteral("None")));
    QVERIFY(writer.getDateTimeValue(QStringLiteral("None")).isNull());
    writer.setValue(QStringLiteral("Text"), QStringLiteral("abc"));
    QCOMPARE(writer.getIntValue(QStringLiteral("Text")), 0);
}

void tst_DeviceProfileRecordWriter::shortWriteLeavesTheStoreWhole_data()
{
    // familyWide picks which file is cut short: the family-wide store or the writer's own store.
    QTest::addColumn<bool>("familyWide");
    // Shared with the sibling applications, whose groups were lost.
    QTest::newRow("Tandrel.conf") << true;
    QTest::newRow("own store") << false;
}

// A nearly full disk cut Qt's own write short and it said nothing.
void tst_DeviceProfileRecordWriter::shortWriteLeavesTheStoreWhole()
{
    QFETCH(bool, familyWide);
    if (qEnvironmentVariableIsSet(CHILD_CONFIG)) {
        const QString root = qEnvironmentVariable(CHILD_CONFIG);
        // Pointing XDG_CONFIG_HOME, and the user-scope path of the native format and both
        // IniSettingsFormat formats, at the parent's folder makes the child open the very files
        // the parent seeded.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root));
        for (const QSettings::Format format :
             {QSettings::NativeFormat, IniSettingsFormat::format(), IniSettingsFormat::strictFormat()})
            QSettings::setPath(format, QSettings::UserScope, root);
        // The writer must report the failed save as this warning, and the child's test fails if
        // the warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("could not be written \\(File too large\\)")));
        DeviceProfileRecordWriter writer;
        if (familyWide)
            writer.setValue(QStringLiteral("PrintProfile"), QStringLiteral("New.icc"), true);
        else
            writer.setValue(QStringLiteral("PrintProfile"), QStringLiteral("New.icc"));
        // The child checks nothing more; the parent judges the outcome by the child's exit code
        // and the file contents.
        return;
    }
    // In the parent, file is either the family-wide store's file or the main store's own file.
    const QString file = familyWide ? DeviceProfileRecordWriter::familyStoreFile() : QSettings().fileName();
    {
        // The inner scope destroys this QSettings so it flushes to disk before the bytes are
        // taken.
        QSettings store(file, QSettings::IniFormat);
        store.setValue(QStringLiteral("PrintProfile"), QStringLiteral("Old.icc"));
        // The 900 sibling keys push the file past 8192 bytes, more than the 4096 handed to the
        // child run, so a rewrite cannot fit.
        for (int key = 0; key < 900; ++key)
            store.setValue(QStringLiteral("Sibling/Key%1").arg(key), QStringLiteral("kept"));
    }
    const QByteArray before = contents(file);
    QVERIFY(before.size() > 8192);
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // A result of 0 means the child run passed, including its expected warning.
    QCOMPARE(ShortWrite::runThisTest(CHILD_CONFIG, root, 4096), 0);
    // The store must keep its old bytes, Old.icc and every sibling key. No other file whose name
    // begins with the store's name may remain in its folder.
    QCOMPARE(contents(file), before);
    QCOMPARE(QFileInfo(file).dir().entryList({QFileInfo(file).fileName() + QLatin1Char('*')},
                                             QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(file).fileName()});
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_DeviceProfileRecordWriter)

#include "tst_DeviceProfileRecordWriter.moc"
