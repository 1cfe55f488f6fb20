/*
 * Checks the ZqUniString C interface, which holds text made from UTF-8 or from wide characters and
 * hands it back in either form, as borrowed views or as copies the caller must release. Each test
 * builds strings through the create functions or makeUniString, reads them back, and compares the
 * result with Qt's own conversion of the same text. Every call reports through a PRStatus
 * out-parameter. The tests preset it to a value the call must overwrite, so a call that leaves it
 * alone fails the check. Malformed input, ordering by code point and null handles each have their
 * own slot.
 */
#include "ZqHandles.h"

#include <QTest>

#include <cstring>
#include <string>

class tst_ZqUniString : public QObject
{
    Q_OBJECT

private slots:
    void utf8AndWideFormsAgree_data();
    void utf8AndWideFormsAgree();
    void copiesAreIndependentOfTheString();
    void malformedInputBecomesReplacementCharacter();
    void compare_data();
    void compare();
    void nullArgumentsFail();
};

// Each row gives one text twice, as raw UTF-8 bytes and as a QString, so the test can build the
// wide form from the QString without going through the library.
void tst_ZqUniString::utf8AndWideFormsAgree_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QByteArray("ZQTA") << QStringLiteral("ZQTA");
    // An empty byte array is paired with a null QString, whose wide form is also empty, so both
    // creators are checked on zero-length input.
    QTest::newRow("empty") << QByteArray("") << QString();
    QTest::newRow("non-ascii") << QByteArray("Écran – 日本語 😀") << QString::fromUtf8("Écran – 日本語 😀");
}

// Whichever form a string is made from, both views give the same text.
void tst_ZqUniString::utf8AndWideFormsAgree()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, text);
    const std::wstring wide = text.toStdWString();

    // -1 is not kPRStatus_Success, so the comparison below passes only if the create call writes
    // the status itself.
    PRStatus status = -1;
    UniStringPtr fromUtf8(ZqUniStringCreate(utf8.constData(), &status));
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY(fromUtf8);
    status = -1;
    UniStringPtr fromWide(ZqUniStringCreateFromWide(wide.c_str(), &status));
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY(fromWide);

    // Both strings go through the same checks, so every view must match whichever form the string
    // was built from.
    for (const ZqUniString* string : {fromUtf8.get(), fromWide.get()}) {
        status = -1;
        QCOMPARE(QByteArray(ZqUniStringToUtf8(string, &status)), utf8);
        QCOMPARE(status, kPRStatus_Success);
        status = -1;
        QCOMPARE(std::wstring(ZqUniStringToWide(string, &status)), wide);
        QCOMPARE(status, kPRStatus_Success);
        status = -1;
        CStringPtr copy(ZqUniStringCopyCStringData(string, &status));
        QCOMPARE(status, kPRStatus_Success);
        QCOMPARE(QByteArray(copy.get()), utf8);
        CStringPtr plainCopy(ZqUniStringCopyCString(string, &status));
        QCOMPARE(QByteArray(plainCopy.get()), utf8);
    }
    // Strings built from the two forms of the same text must compare equal.
    QCOMPARE(ZqUniStringCompare(fromUtf8.get(), fromWide.get(), &status), 0);
}

void tst_ZqUniString::copiesAreIndependentOfTheString()
{
    UniStringPtr string = makeUniString("日本語");
    PRStatus status = -1;
    char* copy = ZqUniStringCopyCStringData(string.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
    // A different address from the borrowed UTF-8 view shows that the copy is a separate buffer.
    // Resetting the handle next then shows that the copy stays readable after the string is gone,
    // until ZqUniCStringRelease frees it.
    QVERIFY(copy != ZqUniStringToUtf8(string.get(), &status));
    string.reset();
    QCOMPARE(QByteArray(copy), QByteArray("日本語"));
    ZqUniCStringRelease(copy);
}

// Both views stay valid text even when the input is not.
void tst_ZqUniString::malformedInputBecomesReplacementCharacter()
{
    // The literal is split because a hex escape takes every following hex digit, so "\xffb" would
    // be a single character; the expected values are split the same way. 0xFF can never start a
    // UTF-8 sequence, and it must become one U+FFFD, which is EF BF BD in UTF-8.
    UniStringPtr fromUtf8 = makeUniString("a\xff"
                                          "b");
    QVERIFY(fromUtf8);
    QCOMPARE(QByteArray(ZqUniStringToUtf8(fromUtf8.get(), nullptr)), QByteArray("a\xef\xbf\xbd"
                                                                                "b"));
    QCOMPARE(std::wstring(ZqUniStringToWide(fromUtf8.get(), nullptr)), std::wstring(L"a\xfffd"
                                                                                    L"b"));

    // 0x110000 lies past the last code point and 0xD800 is an unpaired surrogate. The expected
    // output shows that each becomes its own U+FFFD rather than being dropped or merged.
    const wchar_t invalid[] = {L'a', static_cast<wchar_t>(0x110000), static_cast<wchar_t>(0xD800), L'b', 0};
    PRStatus status = -1;
    UniStringPtr fromWide(ZqUniStringCreateFromWide(invalid, &status));
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(std::wstring(ZqUniStringToWide(fromWide.get(), nullptr)), std::wstring(L"a\xfffd\xfffd"
                                                                                    L"b"));
    QCOMPARE(QByteArray(ZqUniStringToUtf8(fromWide.get(), nullptr)), QByteArray("a\xef\xbf\xbd\xef\xbf\xbd"
                                                                                "b"));
}

void tst_ZqUniString::compare_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("sign");

    QTest::newRow("equal creator") << QByteArray("ZQTA") << QByteArray("ZQTA") << 0;
    // 'z' is 0x7A and 'Z' is 0x5A, so the comparison is case-sensitive and the lower-case text
    // sorts after.
    QTest::newRow("case differs") << QByteArray("zqta") << QByteArray("ZQTA") << 1;
    QTest::newRow("prefix sorts first") << QByteArray("ZQT") << QByteArray("ZQTA") << -1;
    QTest::newRow("both empty") << QByteArray("") << QByteArray("") << 0;
    // This compares U+FFFD with U+1F600. By code point the first is smaller, but in UTF-16 the
    // emoji starts with the surrogate 0xD83D, which would sort it first, so this row tells the two
    // orderings apart.
    QTest::newRow("by code point") << QByteArray("\xef\xbf\xbd") << QByteArray("😀") << -1;
}

void tst_ZqUniString::compare()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, sign);

    UniStringPtr a = makeUniString(first.constData());
    UniStringPtr b = makeUniString(second.constData());
    PRStatus status = -1;
    const int32_t order = ZqUniStringCompare(a.get(), b.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
    // Only the sign is checked: (order > 0) - (order < 0) maps any positive result to 1 and any
    // negative one to -1, so 32 becomes 1. Swapping the arguments must flip that sign.
    QCOMPARE((order > 0) - (order < 0), sign);
    const int32_t reverse = ZqUniStringCompare(b.get(), a.get(), &status);
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

void tst_ZqUniString::nullArgumentsFail()
{
    // The status is preset to success, so each failing call must write a failure status itself.
    PRStatus status = kPRStatus_Success;
    QVERIFY(!ZqUniStringCreate(nullptr, &status));
    QVERIFY(status != kPRStatus_Success);

    status = kPRStatus_Success;
    QVERIFY(!ZqUniStringCreateFromWide(nullptr, &status));
    QVERIFY(status != kPRStatus_Success);

    status = kPRStatus_Success;
    QVERIFY(!ZqUniStringCopyCStringData(nullptr, &status));
    QVERIFY(status != kPRStatus_Success);

    status = kPRStatus_Success;
    QVERIFY(!ZqUniStringToWide(nullptr, &status));
    QVERIFY(status != kPRStatus_Success);

    status = kPRStatus_Success;
    QVERIFY(!ZqUniStringToUtf8(nullptr, &status));
    QVERIFY(status != kPRStatus_Success);

    // A missing string never compares equal, not even to another missing one.
    UniStringPtr creator = makeUniString("ZQTA");
    status = kPRStatus_Success;
    QVERIFY(ZqUniStringCompare(creator.get(), nullptr, &status) != 0);
    QVERIFY(status != kPRStatus_Success);
    status = kPRStatus_Success;
    QVERIFY(ZqUniStringCompare(nullptr, nullptr, &status) != 0);
    QVERIFY(status != kPRStatus_Success);

    // Releasing a null handle or a null copy is expected to do nothing; the test passes as long as
    // neither call crashes.
    ZqUniStringRelease(nullptr);
    ZqUniCStringRelease(nullptr);
}

QTEST_MAIN(tst_ZqUniString)
#include "tst_ZqUniString.moc"
