/*
 * Tests OculaneQString, a string type that also hands out cached UTF-8, wide and ZqUniString forms
 * of its text. The tests cover construction from each form, with null pointers giving empty text.
 * They check the conversions for ASCII, empty and non-ASCII text. They check that a cached form
 * keeps the text it was made from until it is asked for again, and that assignment, including
 * self-assignment, replaces the caches. Case-insensitive equality and case-insensitive suffix
 * matching are also checked.
 */
#include "OculaneQString.h"
#include "ZqHandles.h"

#include <QTest>

#include <string>

namespace {

QString textOf(const ZqUniString* string)
{
    // Reads the text back through the library's UTF-8 form, so a comparison checks the library
    // object rather than the Qt string.
    return QString::fromUtf8(ZqUniStringToUtf8(string, nullptr));
}

} // namespace

class tst_OculaneQString : public QObject
{
    Q_OBJECT

private slots:
    void constructorsTakeTheText();
    void conversionsGiveEveryForm_data();
    void conversionsGiveEveryForm();
    void cachesKeepTheirTextUntilRemade();
    void assignmentReplacesTheCaches();
    void iequal_data();
    void iequal();
    void ext_data();
    void ext();
};

void tst_OculaneQString::constructorsTakeTheText()
{
    // Accented Latin, a dash, CJK and an emoji outside the BMP make every encoding path handle
    // multi-unit characters.
    const QString text = QString::fromUtf8("Écran – 日本語 😀");
    const std::wstring wide = text.toStdWString();

    QVERIFY(OculaneQString().isEmpty());
    QCOMPARE(OculaneQString(text), text);
    QCOMPARE(OculaneQString(wide.c_str()), text);
    // The casts choose the wchar_t and ZqUniString constructors for a null pointer; both must give
    // empty text.
    QVERIFY(OculaneQString(static_cast<const wchar_t*>(nullptr)).isEmpty());

    UniStringPtr string = makeUniString(text.toUtf8().constData());
    QCOMPARE(OculaneQString(string.get()), text);
    QVERIFY(OculaneQString(static_cast<ZqUniString*>(nullptr)).isEmpty());

    OculaneQString original(text);
    const OculaneQString copy(original);
    QCOMPARE(copy, text);
}

void tst_OculaneQString::conversionsGiveEveryForm_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QStringLiteral("Tandrel.icc");
    QTest::newRow("empty") << QString();
    QTest::newRow("non-ascii") << QString::fromUtf8("Écran – 日本語 😀");
}

void tst_OculaneQString::conversionsGiveEveryForm()
{
    QFETCH(QString, text);
    OculaneQString value(text);

    QCOMPARE(QByteArray(static_cast<const char*>(value)), text.toUtf8());
    QCOMPARE(std::wstring(static_cast<const wchar_t*>(value)), text.toStdWString());

    // The implicit conversion yields the cached object, which value keeps, so it is not wrapped in
    // an owning handle.
    ZqUniString* cached = value;
    QVERIFY(cached);
    QCOMPARE(textOf(cached), text);

    // zqCreate gives a new object that the caller owns, distinct from the cached one.
    UniStringPtr created(value.zqCreate());
    QVERIFY(created && created.get() != value.updateZqUniString());
    QCOMPARE(textOf(created.get()), text);
}

// A cache shows the text of its making; asking again makes it anew from the current text.
void tst_OculaneQString::cachesKeepTheirTextUntilRemade()
{
    OculaneQString value(QStringLiteral("before"));
    const char* utf8 = value;
    const wchar_t* wide = value;
    ZqUniString* string = value.updateZqUniString();

    // The pointers taken above must still show the old text after the string changes.
    value.append(QStringLiteral(" and after"));
    QCOMPARE(QByteArray(utf8), QByteArray("before"));
    QCOMPARE(std::wstring(wide), std::wstring(L"before"));
    QCOMPARE(textOf(string), QStringLiteral("before"));

    // Asking again rebuilds each form from the current text.
    QCOMPARE(QByteArray(static_cast<const char*>(value)), QByteArray("before and after"));
    QCOMPARE(std::wstring(static_cast<const wchar_t*>(value)), std::wstring(L"before and after"));
    QCOMPARE(textOf(value.updateZqUniString()), QStringLiteral("before and after"));
}

void tst_OculaneQString::assignmentReplacesTheCaches()
{
    OculaneQString value(QStringLiteral("old"));
    // Fills both caches first, so the assignments below have caches to replace.
    static_cast<void>(static_cast<const char*>(value));
    static_cast<void>(static_cast<const wchar_t*>(value));

    value = QString::fromUtf8("日本語");
    QCOMPARE(value, QString::fromUtf8("日本語"));
    QCOMPARE(textOf(value), QString::fromUtf8("日本語"));

    const OculaneQString other(QStringLiteral("other"));
    value = other;
    QCOMPARE(value, QStringLiteral("other"));
    // Self-assignment must keep both the text and the library form.
    value = value;
    QCOMPARE(textOf(value), QStringLiteral("other"));

    UniStringPtr string = makeUniString("😀 profile");
    value.assign(string.get());
    QCOMPARE(value, QString::fromUtf8("😀 profile"));
    // Assigning a null ZqUniString empties the value.
    value = static_cast<ZqUniString*>(nullptr);
    QVERIFY(value.isEmpty());
}

void tst_OculaneQString::iequal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same") << QStringLiteral("Display") << QStringLiteral("Display") << true;
    QTest::newRow("case") << QStringLiteral("Display") << QStringLiteral("dISPLAY") << true;
    QTest::newRow("non-ascii case") << QString::fromUtf8("écran") << QString::fromUtf8("ÉCRAN") << true;
    // A prefix with a different length is not equal.
    QTest::newRow("prefix") << QStringLiteral("Display") << QStringLiteral("Disp") << false;
}

void tst_OculaneQString::iequal()
{
    QFETCH(QString, text);
    QFETCH(QString, other);
    QFETCH(bool, equal);
    QCOMPARE(OculaneQString(text).iequal(other), equal);
}

void tst_OculaneQString::ext_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("matches");

    QTest::newRow("capital extension") << QStringLiteral("printer.icc") << QStringLiteral(".ICC") << true;
    // A suffix without the dot also matches, in either case.
    QTest::newRow("capital name") << QStringLiteral("PRINTER.ICM") << QStringLiteral("icm") << true;
    QTest::newRow("other extension") << QStringLiteral("printer.icc") << QStringLiteral(".icm") << false;
    // A suffix longer than the name must not match.
    QTest::newRow("longer than name") << QStringLiteral("icc") << QStringLiteral(".icc") << false;
}

void tst_OculaneQString::ext()
{
    QFETCH(QString, fileName);
    QFETCH(QString, suffix);
    QFETCH(bool, matches);
    QCOMPARE(OculaneQString(fileName).ext(suffix), matches);
}

QTEST_MAIN(tst_OculaneQString)
#include "tst_OculaneQString.moc"
