/*
 * Checks how AppVersion turns dotted text into four integer parts (major, minor, build, revision),
 * how it prints them with and without the revision, how two versions compare, and that copying
 * gives an independent object without the QObject parent. parse_data and compare_data feed table
 * rows into parse and compare.
 */
#include <QtTest>

#include "AppVersion.h"

class TestAppVersion : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void compare_data();
    void compare();
    void copyIsIndependentAndHasNoParent();
};

void TestAppVersion::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("noRevision");

    QTest::newRow("four parts") << "3.1.4.15"
                                << "3.1.4.15"
                                << "3.1.4";
    QTest::newRow("two parts") << "6.2"
                               << "6.2.0.0"
                               << "6.2.0";
    QTest::newRow("empty piece") << "1..3"
                                 << "1.0.3.0"
                                 << "1.0.3";
    QTest::newRow("empty text") << ""
                                << "0.0.0.0"
                                << "0.0.0";
    QTest::newRow("fifth part ignored") << "2.0.1.7.9"
                                        << "2.0.1.7"
                                        << "2.0.1";
    QTest::newRow("letters in a part") << "1.2b.3"
                                       << "1.0.3.0"
                                       << "1.0.3";
    QTest::newRow("negative keeps sign") << "-1.2.-3.4"
                                         << "-1.2.-3.4"
                                         << "-1.2.-3";
    QTest::newRow("too large for int") << "99999999999.5"
                                       << "0.5.0.0"
                                       << "0.5.0";
}

void TestAppVersion::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, full);
    QFETCH(QString, noRevision);

    const AppVersion version(text);
    QCOMPARE(version.toQString(), full);
    QCOMPARE(version.toQStringNoRevision(), noRevision);
    // Reading the printed form back must give an equal version, so printing loses nothing that
    // parsing kept.
    QCOMPARE(AppVersion(full).compare(version), 0);
}

void TestAppVersion::compare_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("expected");

    QTest::newRow("numeric not textual") << "1.2.3.4"
                                         << "1.2.10.0" << -1;
    QTest::newRow("equal") << "2.0.0.0"
                           << "2.0.0.0" << 0;
    QTest::newRow("major decides") << "2.0.0.0"
                                   << "1.9.9.9" << 1;
    QTest::newRow("minor decides") << "1.1.0.0"
                                   << "1.2.0.0" << -1;
    QTest::newRow("revision decides") << "1.0.0.1"
                                      << "1.0.0.0" << 1;
    QTest::newRow("short text equals zeros") << "6.2"
                                             << "6.2.0.0" << 0;
    QTest::newRow("negative is older") << "-1.0.0.0"
                                       << "0.0.0.0" << -1;
}

void TestAppVersion::compare()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, expected);

    QCOMPARE(AppVersion(left).compare(AppVersion(right)), expected);
    // Swapping the operands must flip the sign, so each row also checks the opposite order.
    QCOMPARE(AppVersion(right).compare(AppVersion(left)), -expected);
}

void TestAppVersion::copyIsIndependentAndHasNoParent()
{
    QObject owner;
    AppVersion original(1, 2, 3, 4);
    original.setParent(&owner);

    // AppVersion is a QObject: copying takes the four parts but not the parent, so owner does not
    // delete the copy.
    AppVersion copy(original);
    QCOMPARE(copy.parent(), nullptr);
    QCOMPARE(copy.toQString(), QStringLiteral("1.2.3.4"));

    AppVersion assigned(9, 9, 9, 9);
    assigned = original;
    QCOMPARE(assigned.parent(), nullptr);
    QCOMPARE(assigned.compare(original), 0);

    AppVersion other(0, 0, 0, 0);
    other.copyFromAnotherInstance(original);
    QCOMPARE(other.getMajor(), 1);
    QCOMPARE(other.getMinor(), 2);
    QCOMPARE(other.getBuild(), 3);
    QCOMPARE(other.getRevision(), 4);

    original.setParent(nullptr);
    // Changing the original afterwards leaves the copy's parts as they were.
    original = AppVersion(5, 0, 0, 0);
    QCOMPARE(copy.toQString(), QStringLiteral("1.2.3.4"));
}

QTEST_MAIN(TestAppVersion)
#include "tst_AppVersion.moc"
