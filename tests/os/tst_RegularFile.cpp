// Files the program reads but did not write: only regular files, never more than a bound, and a refusal
// that says why. A FIFO must not block the reader and a character device must not run memory away.
#include "ActiveDisplayProfiles.h"
#include "RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

class tst_RegularFile : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void readsUpToTheBound();
    void displayProfileStoreThatIsNotAFile_data();
    void displayProfileStoreThatIsNotAFile();
};

namespace {

// Makes what the row names at the path; false when the system cannot.
bool makeNode(const QString& kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0600) == 0;
    // A node of its own (the zero device's numbers), never a link to the system's: a writer that
    // followed it would replace whatever it points at.
    if (kind == QLatin1String("char device"))
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    return false;
}

} // namespace

void tst_RegularFile::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("outcome");
    QTest::newRow("fifo") << "fifo" << int(RegularFile::Outcome::NotRegular);
    QTest::newRow("char device") << "char device" << int(RegularFile::Outcome::NotRegular);
    QTest::newRow("folder") << "folder" << int(RegularFile::Outcome::NotRegular);
}

void tst_RegularFile::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(int, outcome);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("TandrelStudio.conf"));
    if (!makeNode(kind, path))
        QSKIP("cannot make that kind of file here");
    QElapsedTimer elapsed;
    elapsed.start();
    const RegularFile::Result result = RegularFile::read(path, 1024 * 1024);
    QCOMPARE(int(result.outcome), outcome);
    QVERIFY(result.data.isEmpty());
    QVERIFY(result.refusal.contains(path));
    QVERIFY(result.refusal.contains(QStringLiteral("not a regular file")));
    QVERIFY(!RegularFile::isAbsentOrRegular(path));
    // Refused at once, not after a blocked open or a long read.
    QVERIFY(elapsed.elapsed() < 5000);
}

void tst_RegularFile::readsUpToTheBound()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("skin.cfg"));
    QVERIFY(RegularFile::isAbsentOrRegular(path));
    const RegularFile::Result missing = RegularFile::read(path, 10);
    QCOMPARE(missing.outcome, RegularFile::Outcome::Missing);
    QVERIFY(missing.refusal.isEmpty());

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40000, 'x'));
    file.close();
    const RegularFile::Result whole = RegularFile::read(path, 40000);
    QVERIFY(whole.ok());
    QCOMPARE(whole.data, QByteArray(40000, 'x'));
    const RegularFile::Result tooLarge = RegularFile::read(path, 39999);
    QCOMPARE(tooLarge.outcome, RegularFile::Outcome::TooLarge);
    QVERIFY(tooLarge.data.isEmpty());
    QVERIFY(tooLarge.refusal.contains(QStringLiteral("larger than 39999 bytes")));
}

void tst_RegularFile::displayProfileStoreThatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("char device") << "char device";
}

// The store of the profiles the program activated: a FIFO froze the GUI, /dev/zero ran memory away.
void tst_RegularFile::displayProfileStoreThatIsNotAFile()
{
    QFETCH(QString, kind);
    const QString store = ActiveDisplayProfiles::storeFile();
    QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
    QFile::remove(store);
    if (!makeNode(kind, store))
        QSKIP("cannot make that kind of file here");
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("%1 is not a regular file and was not read.").arg(store)));
    QCOMPARE(ActiveDisplayProfiles::profile(QStringLiteral("Display 1")), QString());
    // Remembering replaces the node with a real store.
    QTemporaryDir folder;
    const QString profile = folder.filePath(QStringLiteral("Mine.icc"));
    QFile icc(profile);
    QVERIFY(icc.open(QIODevice::WriteOnly));
    icc.write("icc");
    icc.close();
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("%1 is not a regular file and was not read.").arg(store)));
    QVERIFY(ActiveDisplayProfiles::remember(QStringLiteral("Display 1"), profile));
    QVERIFY(QFileInfo(store).isFile() && !QFileInfo(store).isSymLink());
    QCOMPARE(ActiveDisplayProfiles::profile(QStringLiteral("Display 1")), profile);
    QVERIFY(QFile::remove(store));
}

QTEST_GUILESS_MAIN(tst_RegularFile)
#include "tst_RegularFile.moc"
