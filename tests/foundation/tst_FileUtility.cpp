/*
 * Checks the FileUtility singleton: the folders it derives from the home folder and from
 * XDG_DATA_HOME and XDG_STATE_HOME, the cleaning of file names, the probe of whether a folder
 * takes new files, and the reading of the first path from a drop event. Data-driven tests pair
 * each input with its expected output through QFETCH. Tests that change an environment variable
 * put the saved value back right after the call under test and before any QCOMPARE, so a failed
 * comparison, which returns at once, cannot leave the variable changed for later tests.
 */
#include "FileUtility.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class tst_FileUtility : public QObject
{
    Q_OBJECT

private slots:
    void applicationDataPath();
    void loggerPath_data();
    void loggerPath();
    void logFolderIsEmptyWhenItCannotBeMade();
    void userPicturesPath();
    void legalFileName_data();
    void legalFileName();
    void canWriteToFolder();
    void canWriteToFolderReadOnly_data();
    void canWriteToFolderReadOnly();
    void canWriteToFolderLeavesUserFileAlone();
    void droppedFileName_data();
    void droppedFileName();
    void droppedNothing();

private:
    // One temporary folder for the whole test object, made when the object is built; the logger
    // tests place their state paths inside it, so they never point XDG_STATE_HOME at a real user
    // folder.
    QTemporaryDir mScratch;
};

void tst_FileUtility::applicationDataPath()
{
    FileUtility* utility = FileUtility::getInstance();
    // Two calls give the same pointer, so every test here works on one shared instance.
    QCOMPARE(utility, FileUtility::getInstance());
    // The data folder of the XDG rules: $XDG_DATA_HOME when set to an absolute path.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // With XDG_DATA_HOME set to "/data" this is "/data/"; when it is unset or relative, such as
    // "rel", it is the home folder plus "/.local/share/". The three getters nest, each ending in
    // "/".
    const QString common =
        (QDir::isAbsolutePath(dataHome) ? dataHome : QDir::homePath() + QStringLiteral("/.local/share")) +
        QStringLiteral("/");
    QCOMPARE(utility->getCommonAppDataPath(), common);
    QCOMPARE(utility->getVarnholtDataPath(), common + QStringLiteral("Varnholt/"));
    QCOMPARE(utility->getApplicationDataPath(), common + QStringLiteral("Varnholt/TandrelStudio/"));
}

void tst_FileUtility::loggerPath_data()
{
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("expected");
    const QString scratch = mScratch.path();
    // The state folder sits inside the scratch folder, and the expected log path adds
    // Varnholt/Logs/ with a trailing slash.
    QTest::newRow("XDG_STATE_HOME") << scratch.toUtf8() + "/state" << scratch + "/state/Varnholt/Logs/";
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/state/Varnholt/Logs/";
    // A relative value gives the same result as an unset one.
    QTest::newRow("relative is ignored")
        << QByteArray("relative/state") << QDir::homePath() + "/.local/state/Varnholt/Logs/";
}

void tst_FileUtility::loggerPath()
{
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // A null QByteArray from the table means "unset". An empty but non-null value would instead
    // set the variable to an empty string.
    if (stateHome.isNull()) {
        qunsetenv("XDG_STATE_HOME");
    } else {
        qputenv("XDG_STATE_HOME", stateHome);
    }
    const QString path = FileUtility::getInstance()->getLoggerPath();
    // The instance getter and the static getLogFolder must agree on the same string.
    const QString folder = FileUtility::getLogFolder();
    qputenv("XDG_STATE_HOME", saved);

    QCOMPARE(path, expected);
    QCOMPARE(folder, expected);
    // The folder must exist afterwards, so getting the path also makes the folder.
    QVERIFY(QDir(expected).exists());
}

void tst_FileUtility::logFolderIsEmptyWhenItCannotBeMade()
{
    // A plain file where the state folder should be: nothing below it can be made.
    const QString blocker = mScratch.filePath(QStringLiteral("blocker"));
    // A plain file named blocker stands where the state folder would go, so any mkpath below it
    // fails because one part of the path is not a folder.
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", blocker.toUtf8());
    const QString folder = FileUtility::getLogFolder();
    qputenv("XDG_STATE_HOME", saved);
    // An empty string is how getLogFolder reports that the folder could not be made.
    QCOMPARE(folder, QString());
}

void tst_FileUtility::userPicturesPath()
{
    FileUtility* utility = FileUtility::getInstance();
    const QString pictures = QDir::homePath() + QStringLiteral("/Pictures");
    QDir(pictures).removeRecursively();
    // Without a Pictures folder under home, the getter falls back to the canonical home folder.
    // Once that folder exists, it returns the canonical path of the Pictures folder.
    QCOMPARE(utility->getUserPicturesPath(), QDir(QDir::homePath()).canonicalPath());
    QVERIFY(QDir().mkpath(pictures));
    QCOMPARE(utility->getUserPicturesPath(), QDir(pictures).canonicalPath());
}

void tst_FileUtility::legalFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Each of < > : " / | ? * becomes one underscore. Spaces, parentheses, dots and non-ASCII
    // letters stay as they are.
    QTest::newRow("colon and question mark") << "Print: Glossy?"
                                             << "Print_ Glossy_";
    QTest::newRow("every illegal character") << "a<b>c:d\"e/f|g?h*i"
                                             << "a_b_c_d_e_f_g_h_i";
    QTest::newRow("legal stays") << "Display 1 (sRGB) - 2024.icc"
                                 << "Display 1 (sRGB) - 2024.icc";
    QTest::newRow("non-ASCII stays") << "Écran №2"
                                     << "Écran №2";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_FileUtility::legalFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(FileUtility::getInstance()->legalFileName(name), expected);
    // The argument itself must hold the cleaned name afterwards, so legalFileName rewrites its
    // parameter in place as well as returning it.
    QCOMPARE(name, expected);
}

void tst_FileUtility::canWriteToFolder()
{
    FileUtility* utility = FileUtility::getInstance();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(utility->canWriteToFolder(folder.path()));
    // The probe must leave the folder empty, with no hidden file either.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());

    // A folder that does not exist gives false, so the probe does not make it.
    QVERIFY(!utility->canWriteToFolder(folder.filePath(QStringLiteral("missing"))));
}

void tst_FileUtility::canWriteToFolderReadOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("path under a file") << "under a file";
    QTest::newRow("kernel folder") << "kernel";
}

// Also as root, who ignores folder permissions: a path below a file and a folder of the kernel's
// file system take no new file from anyone.
void tst_FileUtility::canWriteToFolderReadOnly()
{
    QFETCH(QString, kind);
    FileUtility* utility = FileUtility::getInstance();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString path;
    if (kind == QLatin1String("read-only")) {
        path = folder.filePath(QStringLiteral("readonly"));
        QVERIFY(QDir().mkdir(path));
        // Owner read and execute only. Without write permission an unprivileged user cannot add a
        // file here.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        if (QFileInfo(path).isWritable()) {
            // Privileged: the folder of a running process in /proc is read-only for everyone.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            path = QStringLiteral("/proc/self");
        }
    } else if (kind == QLatin1String("under a file")) {
        QFile file(folder.filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A path whose parent is a plain file can never be a folder, whatever the user's rights.
        path = file.fileName() + QStringLiteral("/sub");
    } else {
        path = QStringLiteral("/proc/self");
    }
    const bool writable = utility->canWriteToFolder(path);
    // Only when the probed path is still the temporary one is write permission restored, and this
    // happens before QVERIFY, whose failure would return before cleanup.
    if (path.startsWith(folder.path())) {
        QFile::setPermissions(folder.filePath(QStringLiteral("readonly")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QVERIFY(!writable);
}

void tst_FileUtility::canWriteToFolderLeavesUserFileAlone()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString userFile = folder.filePath(QStringLiteral("fhgufy.txt"));
    QFile file(userFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the user's own notes\n");
    file.close();

    // Whatever name the probe uses, an existing file must keep its bytes and remain the only entry
    // in the folder.
    QVERIFY(FileUtility::getInstance()->canWriteToFolder(folder.path()));

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the user's own notes\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("fhgufy.txt")});
}

void tst_FileUtility::droppedFileName_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("expected");
    QTest::newRow("local file") << QList<QUrl>{QUrl::fromLocalFile("/home/user/target.txt")}
                                << "/home/user/target.txt";
    QTest::newRow("upper-case scheme")
        << QList<QUrl>{QUrl("FILE:///home/user/target.txt")} << "/home/user/target.txt";
    QTest::newRow("first of several")
        << QList<QUrl>{QUrl::fromLocalFile("/a/first.cxf"), QUrl::fromLocalFile("/b/second.cxf")}
        << "/a/first.cxf";
    // "%25", "%20" and "%3F" must come back decoded, giving "/tmp/100% done?.txt".
    QTest::newRow("percent-encoded") << QList<QUrl>{QUrl("file:///tmp/100%25%20done%3F.txt")}
                                     << "/tmp/100% done?.txt";
    QTest::newRow("space and non-ASCII")
        << QList<QUrl>{QUrl::fromLocalFile("/tmp/Mes profils/écran.icc")} << "/tmp/Mes profils/écran.icc";
    // A URL that is not a local file comes back as its full URL string, not as a path.
    QTest::newRow("not a file") << QList<QUrl>{QUrl("https://example.org/a.txt")}
                                << "https://example.org/a.txt";
    // Only the first URL is read: when it is empty the result is empty, and the valid second URL
    // is ignored.
    QTest::newRow("first empty") << QList<QUrl>{QUrl(), QUrl::fromLocalFile("/a/b")} << "";
}

void tst_FileUtility::droppedFileName()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, expected);
    QMimeData data;
    data.setUrls(urls);
    // The event carries the QMimeData by pointer, so data must outlive the call.
    QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(FileUtility::getInstance()->takeFirstNameFromDroppedFileEvent(&event), expected);
}

void tst_FileUtility::droppedNothing()
{
    QMimeData data;
    // Text that looks like a file URL but is set as plain text is not a URL list, so nothing is
    // taken from it.
    data.setText(QStringLiteral("file:///not/a/url/list"));
    QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(FileUtility::getInstance()->takeFirstNameFromDroppedFileEvent(&event), QString());
}

QTEST_MAIN(tst_FileUtility)
#include "tst_FileUtility.moc"
