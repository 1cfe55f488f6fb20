// The display recovery record: two monitors of one model told apart by their connectors (older records
// without connectors still read), originals only a profile atom held read back whole, and what is in the
// record's place but cannot be read reported and set aside.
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
    const QByteArray edid = QByteArray::fromHex("00ffffffffffff0010ac") + QByteArray(118, '\x01');
    QList<DisplayEntry> displays;
    for (const QString& connector : {first, second}) {
        DisplayEntry display;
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
    void originalBytesReadBackWhole_data();
    void originalBytesReadBackWhole();
    void whatCannotBeReadIsSetAside_data();
    void whatCannotBeReadIsSetAside();
    void aFolderStaysAndCannotBeWritten();
};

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
    QCOMPARE(before.at(0).key(), before.at(1).key());
    QVERIFY(DisplayRecoveryRecord::write(
        {DisplayRecoveryRecord::entryFor(before.at(0), QStringLiteral("/profiles/Left.icc")),
         DisplayRecoveryRecord::entryFor(before.at(1), QStringLiteral("/profiles/Right.icc"))}));

    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 2);
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(0), before), 0);
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(1), before), 1);

    const QList<DisplayEntry> swapped = twins(QStringLiteral("DP-2"), QStringLiteral("DP-1"));
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(0), swapped), 1);
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(1), swapped), 0);

    // One of them alone, on another connector: it is still that model's entry.
    const QList<DisplayEntry> alone = twins(QStringLiteral("HDMI-1"), QString()).mid(0, 1);
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(1), alone), 0);
    QCOMPARE(DisplayRecoveryRecord::displayFor(record.at(0), {}), -1);
}

void tst_DisplayRecoveryRecord::anOlderRecordWithoutConnectorsStillReads()
{
    const QList<DisplayEntry> displays = twins(QStringLiteral("DP-1"), QStringLiteral("DP-2"));
    QFile file(DisplayRecoveryRecord::storeFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("{\"displays\": [{\"key\": \"%1\", \"index\": 1, \"profile\": \"/p/Old.icc\"}]}")
            .arg(displays.at(0).key())
            .toUtf8());
    file.close();
    const DisplayRecoveryRecord::Contents contents = DisplayRecoveryRecord::load();
    QVERIFY(!contents.damaged);
    QCOMPARE(contents.entries.size(), 1);
    QCOMPARE(contents.entries.first().originalProfile, QStringLiteral("/p/Old.icc"));
    QVERIFY(contents.entries.first().connector.isEmpty());
    QCOMPARE(DisplayRecoveryRecord::displayFor(contents.entries.first(), displays), 1);
}

void tst_DisplayRecoveryRecord::originalBytesReadBackWhole_data()
{
    QTest::addColumn<int>("displays");
    QTest::addColumn<int>("size");
    QTest::newRow("18 KB") << 1 << 18 * 1024;
    QTest::newRow("a display profile of 416,648 bytes") << 1 << 416648;
    QTest::newRow("four displays of 416,648 bytes each") << 4 << 416648;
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
        written << DisplayRecoveryRecord::Entry{QStringLiteral("edid-%1").arg(display), display, QString(),
                                                QStringLiteral("DP-%1").arg(display), bytes};
    }
    QVERIFY(DisplayRecoveryRecord::write(written));
    const DisplayRecoveryRecord::Contents contents = DisplayRecoveryRecord::load();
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
    QVERIFY(DisplayRecoveryRecord::write({DisplayRecoveryRecord::entryFor(
        displays.at(0), QString(), QByteArrayLiteral("acsp bytes only the atom held"))}));
    const QString record = DisplayRecoveryRecord::storeFile();
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    QVERIFY(QFile::remove(record));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    } else {
        const QByteArray encoded = QByteArrayLiteral("acsp bytes only the atom held").toBase64();
        QVERIFY(whole.contains(encoded));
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
        file.close();
    }

    const DisplayRecoveryRecord::Contents contents = DisplayRecoveryRecord::load();
    QVERIFY(contents.damaged);
    QVERIFY(contents.entries.isEmpty());
    QVERIFY2(contents.problem.contains(record), qPrintable(contents.problem));
    const QString aside = DisplayRecoveryRecord::setAside();
    QVERIFY(aside.startsWith(record + QStringLiteral(".damaged-")));
    QVERIFY(!QFileInfo::exists(record));
    QVERIFY(QFileInfo(aside).exists());
    QVERIFY(!DisplayRecoveryRecord::load().damaged);
}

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

QTEST_GUILESS_MAIN(tst_DisplayRecoveryRecord)

#include "tst_DisplayRecoveryRecord.moc"
