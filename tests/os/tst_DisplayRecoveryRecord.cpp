// The display recovery record: two monitors of one model told apart by their connectors (older records
// without connectors still read), originals only a profile atom held read back whole up to the record's
// bound and refused beyond it, and what is in the record's place but cannot be read reported and set aside
// (a file larger than any record without being read).
#include "DisplayRecoveryRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

namespace {

// One model twice: the same EDID, on two connectors.
QList<DisplayEntry> twins(const QString& first, const QString& second)
{
    // Ten fixed header bytes followed by 118 bytes of 0x01 make 128 bytes; both displays share
    // this block, so their keys are equal and only outputName tells them apart.
    const QByteArray edid = QByteArray::fromHex("00ffffffffffff0010ac") + QByteArray(118, '\x01');
    QList<DisplayEntry> displays;
    for (const QString& connector : {first, second}) {
        DisplayEntry display;
        // The index is the position in the list, 0 for the first connector and 1 for the second.
        display.index = int(displays.size());
        display.outputName = connector;
        display.edid = edid;
        displays << display;
    }
    return displays;
}

} // namespace

class tst_DisplayRecoveryRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void twoMonitorsOfOneModelAreToldApart();
    void anOlderRecordWithoutConnectorsStillReads();
    void whatColordWaitsForReadsBack();
    void originalBytesReadBackWhole_data();
    void originalBytesReadBackWhole();
    void whatCannotBeReadIsSetAside_data();
    void whatCannotBeReadIsSetAside();
    void aFileLargerThanAnyRecordIsSetAsideUnread_data();
    void aFileLargerThanAnyRecordIsSetAsideUnread();
    void originalsBeyondTheBoundAreNotWritten_data();
    void originalsBeyondTheBoundAreNotWritten();
    void aFolderStaysAndCannotBeWritten();
};

// Runs before every test. A folder left at the record's path is removed first because write cannot
// replace it. Writing an empty list then leaves a readable record with no entries. Finally every
// "DisplayRecovery.json.*" file that an earlier test set aside is deleted; QDir::System is in the
// filter so that a FIFO moved aside is listed and removed too.
void tst_DisplayRecoveryRecord::init()
{
    const QString record = DisplayRecoveryRecord::storeFile();
    if (QFileInfo(record).isDir())
        QVERIFY(QDir(record).removeRecursively());
    QVERIFY(DisplayRecoveryRecord::write({}));
    const QStringList aside = QFileInfo(record).dir().entryList({QStringLiteral("DisplayRecovery.json.*")},
                                                                QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : aside)
        QVERIFY(QFile::remove(QFileInfo(record).dir().filePath(name)));
}

// Both made linear in one run: each entry finds its own monitor again, also when the screens come back in
// the other order.
void tst_DisplayRecoveryRecord::twoMonitorsOfOneModelAreToldApart()
{
    const QList<DisplayEntry> before = twins(QStringLiteral("DP-1"), QStringLiteral("DP-2"));
    // The keys are equal, so the key alone cannot say which recorded entry belongs to which
    // monitor.
    QCOMPARE(before.at(0).key(), before.at(1).key());
    QVERIFY(DisplayRecoveryRecord::write(
        {DisplayRecoveryRecord::entryFor(before.at(0), QStringLiteral("/profiles/Left.icc")),
         DisplayRecoveryRecord::entryFor(before.at(1), QStringLiteral("/profiles/Right.icc"))}));

    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 2);
    // displayFor returns the position of the matching display in the given list, or -1 when none
    // matches.
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(0), before), 0);
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(1), before), 1);

    const QList<DisplayEntry> swapped = twins(QStringLiteral("DP-2"), QStringLiteral("DP-1"));
    // After the swap DP-1 sits at index 1, and the entry written for DP-1 follows it there, so the
    // connector decides between displays with equal keys.
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(0), swapped), 1);
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(1), swapped), 0);

    // One of them alone, on another connector: it is still that model's entry.
    const QList<DisplayEntry> alone = twins(QStringLiteral("HDMI-1"), QString()).mid(0, 1);
    // Neither entry's connector matches HDMI-1, yet the entry is still mapped to the only display
    // with its key; an empty list gives -1.
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(1), alone), 0);
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(0), {}), -1);
}

void tst_DisplayRecoveryRecord::anOlderRecordWithoutConnectorsStillReads()
{
    const QList<DisplayEntry> displays = twins(QStringLiteral("DP-1"), QStringLiteral("DP-2"));
    QFile file(DisplayRecoveryRecord::storeFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written by hand in the older layout: key, index and profile path, with no connector field.
    file.write(
        QStringLiteral("{\"displays\": [{\"key\": \"%1\", \"index\": 1, \"profile\": \"/p/Old.icc\"}]}")
            .arg(displays.at(0).key())
            .toUtf8());
    file.close();
    // load returns the entries together with the damaged flag and the problem text; read, used
    // elsewhere, gives the entries alone.
    const DisplayRecoveryRecord::Contents contents = DisplayRecoveryRecord::load();
    QVERIFY(!contents.damaged);
    QCOMPARE(contents.entries.size(), 1);
    QCOMPARE(contents.entries.first().originalProfile, QStringLiteral("/p/Old.icc"));
    QVERIFY(contents.entries.first().connector.isEmpty());
    // With equal keys and no stored connector, the stored index 1 picks the second of the twins.
    QCOMPARE(DisplayRecoveryRecord::displayFor(contents.entries.first(), displays), 1);
}

// A colord entry keeps how many starts colord refused and what it had then; one an older program wrote has
// neither.
void tst_DisplayRecoveryRecord::whatColordWaitsForReadsBack()
{
    // colordEntry marks the entry as waiting for colord; the attempt count and the profile colord
    // had are filled in afterwards, as a later start would.
    DisplayRecoveryRecord::Entry waiting = DisplayRecoveryRecord::colordEntry(
        QStringLiteral("Lab LCD"), 0, QStringLiteral("DP-1"), QStringLiteral("/p/Own.icc"));
    waiting.colordAttempts = 2;
    waiting.colordLeft = QStringLiteral("/p/Varnholt_LinearProfile.icc");
    // Nothing beyond the colordEntry call is set here, not even a profile path, so this entry
    // stands for one written without the colord fields; it reads back with 0 attempts and an empty
    // colordLeft.
    DisplayRecoveryRecord::Entry older =
        DisplayRecoveryRecord::colordEntry(QStringLiteral("Lab LCD 2"), 1, QStringLiteral("DP-2"), QString());
    QVERIFY(DisplayRecoveryRecord::write({waiting, older}));
    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 2);
    QVERIFY(record.at(0).colordWaits);
    QCOMPARE(record.at(0).colordAttempts, 2);
    QCOMPARE(record.at(0).colordLeft, waiting.colordLeft);
    QVERIFY(record.at(1).colordWaits);
    QCOMPARE(record.at(1).colordAttempts, 0);
    QVERIFY(record.at(1).colordLeft.isEmpty());
}

void tst_DisplayRecoveryRecord::originalBytesReadBackWhole_data()
{
    QTest::addColumn<int>("displays");
    QTest::addColumn<int>("size");
    // Base64 makes each original about a third larger in the record: two 16 MB originals,
    // 32,000,000 bytes, take about 42.7 million characters, and that must still read back.
    QTest::newRow("18 KB") << 1 << 18 * 1024;
    QTest::newRow("a display profile of 416,648 bytes") << 1 << 416648;
    QTest::newRow("four displays of 416,648 bytes each") << 4 << 416648;
    QTest::newRow("a 16 MB original") << 1 << 16 * 1000 * 1000;
    QTest::newRow("two displays of 16 MB each") << 2 << 16 * 1000 * 1000;
}

// Whatever the writer writes, the reader reads: the bytes of each display's original come back as they
// were.
void tst_DisplayRecoveryRecord::originalBytesReadBackWhole()
{
    QFETCH(int, displays);
    QFETCH(int, size);
    QList<DisplayRecoveryRecord::Entry> written;
    for (int display = 0; display < displays; ++display) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + display) & 0xFF);
        // The aggregate holds the key "edid-N", the index, an empty profile path, the connector
        // "DP-N" and the original bytes.
        written << DisplayRecoveryRecord::Entry{QStringLiteral("edid-%1").arg(display), display, QString(),
                                                QStringLiteral("DP-%1").arg(display), bytes};
    }
    QVERIFY(DisplayRecoveryRecord::write(written));
    const DisplayRecoveryRecord::Contents contents = DisplayRecoveryRecord::load();
    // If load marks the record damaged, its problem text is shown as the failure message.
    QVERIFY2(!contents.damaged, qPrintable(contents.problem));
    QCOMPARE(contents.entries.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        QCOMPARE(contents.entries.at(i).displayKey, written.at(i).displayKey);
        QVERIFY(contents.entries.at(i).originalData == written.at(i).originalData);
    }
}

void tst_DisplayRecoveryRecord::whatCannotBeReadIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    // "cut" drops the last 8 bytes so the JSON ends early; "other" is valid JSON but an array with
    // no list of displays; "empty" is a zero-length file, which counts as damaged, unlike a
    // missing one.
    QTest::newRow("cut short") << QStringLiteral("cut");
    QTest::newRow("empty") << QStringLiteral("empty");
    QTest::newRow("no list of displays") << QStringLiteral("other");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
    QTest::newRow("too large") << QStringLiteral("large");
    QTest::newRow("profile data not base64") << QStringLiteral("base64");
}

void tst_DisplayRecoveryRecord::whatCannotBeReadIsSetAside()
{
    QFETCH(QString, kind);
    const QList<DisplayEntry> displays = twins(QStringLiteral("DP-1"), QStringLiteral("DP-2"));
    // The only original here is the given bytes, with no profile path, so the record must carry
    // those bytes for the row to have something to spoil.
    QVERIFY(DisplayRecoveryRecord::write({DisplayRecoveryRecord::entryFor(
        displays.at(0), QString(), QByteArrayLiteral("acsp bytes only the atom held"))}));
    const QString record = DisplayRecoveryRecord::storeFile();
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // The record is removed first because mkfifo fails on a path that already exists.
    QVERIFY(QFile::remove(record));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    } else {
        const QByteArray encoded = QByteArrayLiteral("acsp bytes only the atom held").toBase64();
        // This proves the encoded bytes are present, so the base64 row really replaces them rather
        // than leaving the record intact.
        QVERIFY(whole.contains(encoded));
        // "base64" swaps the encoded bytes for characters outside the base64 alphabet; "large"
        // keeps the whole valid record and only grows it; any other kind writes nothing.
        QByteArray damaged = kind == QLatin1String("cut")     ? whole.left(whole.size() - 8)
                             : kind == QLatin1String("other") ? QByteArray("[1, 2]")
                             : kind == QLatin1String("base64")
                                 ? QByteArray(whole).replace(encoded, "not*base64!")
                             : kind == QLatin1String("large") ? whole
                                                              : QByteArray();
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(damaged), damaged.size());
        // Larger than any record written, without filling the disk: the rest is a hole.
        if (kind == QLatin1String("large"))
            QVERIFY(file.resize(DisplayRecoveryRecord::MaximumSize + 1));
        // The "large" file is MaximumSize + 1 bytes: the valid record followed by zeros.
        file.close();
    }

    const DisplayRecoveryRecord::Contents contents = DisplayRecoveryRecord::load();
    QVERIFY(contents.damaged);
    QVERIFY(contents.entries.isEmpty());
    QVERIFY2(contents.problem.contains(record), qPrintable(contents.problem));
    // setAside renames the bad file to the record's path plus ".damaged-" and a suffix; with
    // nothing left at the path, the next load is no longer damaged.
    const QString aside = DisplayRecoveryRecord::setAside();
    QVERIFY(aside.startsWith(record + QStringLiteral(".damaged-")));
    QVERIFY(!QFileInfo::exists(record));
    QVERIFY(QFileInfo(aside).exists());
    QVERIFY(!DisplayRecoveryRecord::load().damaged);
}

void tst_DisplayRecoveryRecord::aFileLargerThanAnyRecordIsSetAsideUnread_data()
{
    QTest::addColumn<qint64>("size");
    // 64 MiB is 67,108,864 bytes and 355 MB is 355,000,000 bytes, both above MaximumSize.
    QTest::newRow("64 MiB") << qint64(64) * 1024 * 1024;
    QTest::newRow("355 MB") << qint64(355) * 1000 * 1000;
}

// A record that begins well but is far larger than what any display's original needs: refused on its size
// alone, never read into memory, and moved aside as a damaged one is.
void tst_DisplayRecoveryRecord::aFileLargerThanAnyRecordIsSetAsideUnread()
{
    QFETCH(qint64, size);
    const QList<DisplayEntry> displays = twins(QStringLiteral("DP-1"), QStringLiteral("DP-2"));
    QVERIFY(DisplayRecoveryRecord::write({DisplayRecoveryRecord::entryFor(displays.at(0), QString())}));
    const QString record = DisplayRecoveryRecord::storeFile();
    {
        // The rest is a hole: no disk is filled.
        QFile file(record);
        // ReadWrite keeps the valid start of the record, and the enclosing braces close the file
        // before load runs.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(size));
    }

    const DisplayRecoveryRecord::Contents contents = DisplayRecoveryRecord::load();
    QVERIFY(contents.damaged);
    QVERIFY(contents.entries.isEmpty());
    // The problem text names the path and the bound: "<path> is larger than <MaximumSize> bytes
    // and was not read."
    QVERIFY2(contents.problem.contains(QStringLiteral("%1 is larger than %2 bytes and was not read.")
                                           .arg(record, QString::number(DisplayRecoveryRecord::MaximumSize))),
             qPrintable(contents.problem));
    const QString aside = DisplayRecoveryRecord::setAside();
    QVERIFY(aside.startsWith(record + QStringLiteral(".damaged-")));
    // The file set aside keeps its full size, so it was moved whole rather than rewritten.
    QCOMPARE(QFileInfo(aside).size(), size);
    QVERIFY(!QFileInfo::exists(record));
}

void tst_DisplayRecoveryRecord::originalsBeyondTheBoundAreNotWritten_data()
{
    QTest::addColumn<int>("displays");
    QTest::addColumn<int>("size");
    // 40 MiB is 41,943,040 bytes, about 55.9 million in base64; three 12 MiB originals are
    // 37,748,736 bytes, about 50.3 million, which is more than the 42.7 million that reads back
    // whole above.
    QTest::newRow("one original of 40 MiB") << 1 << 40 * 1024 * 1024;
    QTest::newRow("three displays of 12 MiB each") << 3 << 12 * 1024 * 1024;
}

// What the reader would refuse is never written: the record that was there stays, and the reason names the
// file.
void tst_DisplayRecoveryRecord::originalsBeyondTheBoundAreNotWritten()
{
    QFETCH(int, displays);
    QFETCH(int, size);
    const QList<DisplayEntry> twoOfAKind = twins(QStringLiteral("DP-1"), QStringLiteral("DP-2"));
    QVERIFY(DisplayRecoveryRecord::write(
        {DisplayRecoveryRecord::entryFor(twoOfAKind.at(0), QStringLiteral("/profiles/Left.icc"))}));
    const QString record = DisplayRecoveryRecord::storeFile();
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes of the existing one-entry record are kept so they can be compared once the failed
    // write returns.
    const QByteArray before = file.readAll();
    file.close();

    QList<DisplayRecoveryRecord::Entry> entries;
    for (int display = 0; display < displays; ++display)
        entries << DisplayRecoveryRecord::Entry{QStringLiteral("edid-%1").arg(display), display, QString(),
                                                QStringLiteral("DP-%1").arg(display), QByteArray(size, 'a')};
    QString reason;
    // Starting from None, the check below proves write reported a failure kind instead of leaving
    // the value untouched.
    AtomicFile::Failure failure = AtomicFile::Failure::None;
    QVERIFY(!DisplayRecoveryRecord::write(entries, &reason, &failure));
    QVERIFY2(reason.contains(record), qPrintable(reason));
    QVERIFY(failure != AtomicFile::Failure::None);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old record is unchanged byte for byte, and read still returns its single entry.
    QCOMPARE(file.readAll(), before);
    QCOMPARE(DisplayRecoveryRecord::read().size(), 1);
}

// With a folder at the record's path, load reports damage, setAside moves nothing and returns an
// empty path, and write fails with a reason naming the path while the folder stays; the next init
// removes it.
void tst_DisplayRecoveryRecord::aFolderStaysAndCannotBeWritten()
{
    const QString record = DisplayRecoveryRecord::storeFile();
    QVERIFY(QDir().mkpath(record));
    QVERIFY(DisplayRecoveryRecord::load().damaged);
    QVERIFY(DisplayRecoveryRecord::setAside().isEmpty());
    QString reason;
    const QList<DisplayEntry> displays = twins(QStringLiteral("DP-1"), QStringLiteral("DP-2"));
    QVERIFY(
        !DisplayRecoveryRecord::write({DisplayRecoveryRecord::entryFor(displays.at(0), QString())}, &reason));
    QVERIFY2(reason.contains(record), qPrintable(reason));
    QVERIFY(QFileInfo(record).isDir());
}

// No GUI application is created; these tests touch only files.
QTEST_GUILESS_MAIN(tst_DisplayRecoveryRecord)

#include "tst_DisplayRecoveryRecord.moc"
