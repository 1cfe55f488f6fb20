/*
 * Checks that text sent through the QtUnicodeUtil helpers comes back unchanged. Each of two
 * C-string makers and two library-string makers is fed ASCII, empty and non-ASCII text. The
 * results are compared byte for byte with the UTF-8 encoding and then converted back. A null
 * library string must give an empty but non-null QString and no C string.
 */
#include "QtUnicodeUtil.h"
#include "ZqHandles.h"

#include <QTest>

#include <cstring>
#include <memory>

class tst_QtUnicodeUtil : public QObject
{
    Q_OBJECT

private slots:
    void roundTrips_data();
    void roundTrips();
    void nullStringGivesEmptyText();
};

void tst_QtUnicodeUtil::roundTrips_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QStringLiteral("Generic RGB Profile.icc");
    // A null QString; each maker must still return a non-null copy, of length 0.
    QTest::newRow("empty") << QString();
    // Includes a character outside the Basic Multilingual Plane, which takes four UTF-8 bytes but
    // two QString units, so a length counted in characters would not match.
    QTest::newRow("non-ascii") << QString::fromUtf8("Écran – 日本語 😀");
}

// The C string holds every UTF-8 byte (not one byte per QString character), and the text survives
// the library string both ways.
void tst_QtUnicodeUtil::roundTrips()
{
    QFETCH(QString, text);
    const QByteArray utf8 = text.toUtf8();

    for (auto create : {&QtUnicodeUtil::createUnicodeString, &QtUnicodeUtil::createUTF8String}) {
        // unique_ptr<char[]> frees the copy with delete[].
        std::unique_ptr<char[]> copy(create(text));
        QVERIFY(copy);
        // The length is compared with the UTF-8 byte count, so a copy cut short at the first
        // multi-byte character fails here.
        QCOMPARE(std::strlen(copy.get()), static_cast<std::size_t>(utf8.size()));
        QCOMPARE(QByteArray(copy.get()), utf8);
        QCOMPARE(QtUnicodeUtil::fromUnicode(copy.get()), text);
    }

    for (auto create : {&QtUnicodeUtil::createUnicodeStringRef, &QtUnicodeUtil::createUniStringRef}) {
        UniStringPtr string(create(text));
        QVERIFY(string);
        QCOMPARE(QtUnicodeUtil::fromUnicodeStringRef(string.get()), text);
        QCOMPARE(QByteArray(ZqUniStringToUtf8(string.get(), nullptr)), utf8);
        CStringPtr passedThrough(QtUnicodeUtil::createCStringFromUniStringRef(string.get()));
        QCOMPARE(QByteArray(passedThrough.get()), utf8);
    }
}

void tst_QtUnicodeUtil::nullStringGivesEmptyText()
{
    const QString text = QtUnicodeUtil::fromUnicodeStringRef(nullptr);
    QVERIFY(text.isEmpty());
    // The result is empty but not null.
    QVERIFY(!text.isNull());
    QVERIFY(!QtUnicodeUtil::createCStringFromUniStringRef(nullptr));
}

QTEST_MAIN(tst_QtUnicodeUtil)
#include "tst_QtUnicodeUtil.moc"
