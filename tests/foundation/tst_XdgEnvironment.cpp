// The environment rules applied before start-up reads any folder.
#include "XdgEnvironment.h"

#include <QtTest>

#include <pwd.h>
#include <unistd.h>

// Each test function sets process environment variables, calls XdgEnvironment::sanitize, then
// checks what is left. QtTest runs init and cleanup around every test function and around every
// data row, so no row sees a variable changed by an earlier one.
class tst_XdgEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void relativeFoldersAreDropped_data();
    void relativeFoldersAreDropped();
    void relativeListEntriesAreRemoved();
    void missingHomeComesFromTheAccount_data();
    void missingHomeComesFromTheAccount();

private:
    // Snapshot taken in init; cleanup reads from it only the eight names it lists.
    QProcessEnvironment mSaved;
};

void tst_XdgEnvironment::init()
{
    // Taken fresh before each row, so it holds whatever the previous cleanup put back.
    mSaved = QProcessEnvironment::systemEnvironment();
}

void tst_XdgEnvironment::cleanup()
{
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        const QString key = QString::fromLatin1(name);
        // A name that was absent before the row is unset again, not restored as an empty but set
        // variable, which the tests would treat differently.
        if (mSaved.contains(key))
            qputenv(name, mSaved.value(key).toLocal8Bit());
        else
            qunsetenv(name);
    }
}

void tst_XdgEnvironment::relativeFoldersAreDropped_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("kept");
    QTest::newRow("relative config") << QByteArray("XDG_CONFIG_HOME") << QByteArray("conf") << false;
    QTest::newRow("dot data") << QByteArray("XDG_DATA_HOME") << QByteArray("./data") << false;
    // An empty value counts as not absolute, so it must be removed rather than kept as set but
    // empty.
    QTest::newRow("empty state") << QByteArray("XDG_STATE_HOME") << QByteArray("") << false;
    // A leading tilde is not expanded, so ~/cache is relative and is dropped.
    QTest::newRow("relative cache") << QByteArray("XDG_CACHE_HOME") << QByteArray("~/cache") << false;
    QTest::newRow("relative runtime") << QByteArray("XDG_RUNTIME_DIR") << QByteArray("run") << false;
    QTest::newRow("absolute config") << QByteArray("XDG_CONFIG_HOME") << QByteArray("/tmp/conf") << true;
}

void tst_XdgEnvironment::relativeFoldersAreDropped()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(bool, kept);
    qputenv(name.constData(), value);
    XdgEnvironment::sanitize();
    // Checking "is set" rather than the value means a sanitize that only blanked a rejected
    // variable would fail these rows.
    QCOMPARE(qEnvironmentVariableIsSet(name.constData()), kept);
    if (kept)
        QCOMPARE(qgetenv(name.constData()), value);
}

void tst_XdgEnvironment::relativeListEntriesAreRemoved()
{
    // The entries are share, an empty one between the two colons, /usr/local/share and /usr/share.
    // The relative and empty ones go, and the two absolute ones keep their order, joined by one
    // colon.
    qputenv("XDG_DATA_DIRS", "share:/usr/local/share::/usr/share");
    qputenv("XDG_CONFIG_DIRS", "etc:xdg");
    XdgEnvironment::sanitize();
    QCOMPARE(qgetenv("XDG_DATA_DIRS"), QByteArray("/usr/local/share:/usr/share"));
    // Every entry of etc:xdg is relative, so with nothing left the variable is unset, not left
    // empty.
    QVERIFY(!qEnvironmentVariableIsSet("XDG_CONFIG_DIRS"));
}

void tst_XdgEnvironment::missingHomeComesFromTheAccount_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("unset") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray("");
    QTest::newRow("relative") << true << QByteArray("home");
}

void tst_XdgEnvironment::missingHomeComesFromTheAccount()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    // The expected HOME is the password-database entry for the real user id, and the comparison
    // below requires sanitize to produce exactly that.
    const struct passwd* account = ::getpwuid(::getuid());
    // Without an absolute home in that entry there is no value to compare against, so the row is
    // skipped.
    if (!account || !account->pw_dir || account->pw_dir[0] != '/')
        QSKIP("this account has no home in the password database");
    if (set)
        qputenv("HOME", value);
    else
        qunsetenv("HOME");
    XdgEnvironment::sanitize();
    QCOMPARE(qgetenv("HOME"), QByteArray(account->pw_dir));
    // HOME may end up as the root folder only when the account's own home is the root folder.
    QVERIFY(qgetenv("HOME") != "/" || QByteArray(account->pw_dir) == "/");
}

QTEST_GUILESS_MAIN(tst_XdgEnvironment)
#include "tst_XdgEnvironment.moc"
