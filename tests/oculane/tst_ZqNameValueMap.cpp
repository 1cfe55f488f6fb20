/*
 * Exercises the ZqNameValueMap C API through its owning wrappers: adding pairs, listing names in
 * map order, looking up values, and the status each call reports. The helpers add and pairsOf wrap
 * the add call and the walk from names to values, so each test can compare plain string lists.
 * Calls with null or bad arguments are checked one at a time.
 */
#include "ZqHandles.h"

#include <QStringList>
#include <QTest>

namespace {

QString textOf(const ZqUniString* string)
{
    return QString::fromUtf8(ZqUniStringToUtf8(string, nullptr));
}

// A failing QCOMPARE here marks the test failed but returns only from add; the calling test goes
// on.
void add(ZqNameValueMap* map, const char* name, const char* value)
{
    UniStringPtr nameString = makeUniString(name);
    UniStringPtr valueString = makeUniString(value);
    PRStatus status = -1;
    ZqNameValueMapAddValue(map, nameString.get(), valueString.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
}

// Names in map order, each paired with its value.
QStringList pairsOf(ZqNameValueMap* map)
{
    PRStatus status = -1;
    int32_t count = -1;
    // The names array belongs to the caller and must go back through ZqNameValueMapReleaseNames
    // with the same count. On failure a single marker entry is returned, so the test's QCOMPARE
    // shows the failure instead of reading a null array.
    ZqUniString** names = ZqNameValueMapGetNames(map, &count, &status);
    QStringList pairs;
    if (status != kPRStatus_Success || !names) {
        pairs << QStringLiteral("<names failed>");
        return pairs;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Each value is wrapped in UniStringPtr so it is released; a failed lookup shows as "?".
        UniStringPtr value(ZqNameValueMapGetValue(map, names[i], &status));
        pairs << textOf(names[i]) + QLatin1Char('=') +
                     (status == kPRStatus_Success ? textOf(value.get()) : QStringLiteral("?"));
    }
    ZqNameValueMapReleaseNames(names, count);
    return pairs;
}

} // namespace

class tst_ZqNameValueMap : public QObject
{
    Q_OBJECT

private slots:
    void keepsInsertionOrderAndReplacesValues();
    void emptyMapGivesNoNames();
    void missingNameIsNotFound();
    void badArgumentsFail();
};

void tst_ZqNameValueMap::keepsInsertionOrderAndReplacesValues()
{
    PRStatus status = -1;
    NameValueMapPtr map(ZqNameValueMapCreate(&status));
    QCOMPARE(status, kPRStatus_Success);

    add(map.get(), "MeasuredAmbient", "120");
    add(map.get(), "CreatorApp", "Tandrel");
    add(map.get(), "Écran", "日本語 😀");
    // Re-adding MeasuredAmbient replaces 120 with 95.5 but keeps its first position, so the count
    // is 3, not 4.
    add(map.get(), "MeasuredAmbient", "95.5");

    QCOMPARE(ZqNameValueMapGetCount(map.get(), &status), 3);
    QCOMPARE(pairsOf(map.get()),
             QStringList({QStringLiteral("MeasuredAmbient=95.5"), QStringLiteral("CreatorApp=Tandrel"),
                          QString::fromUtf8("Écran=日本語 😀")}));
}

void tst_ZqNameValueMap::emptyMapGivesNoNames()
{
    NameValueMapPtr map(ZqNameValueMapCreate(nullptr));
    PRStatus status = -1;
    int32_t count = -1;
    ZqUniString** names = ZqNameValueMapGetNames(map.get(), &count, &status);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(count, 0);
    ZqNameValueMapReleaseNames(names, count);
}

void tst_ZqNameValueMap::missingNameIsNotFound()
{
    NameValueMapPtr map(ZqNameValueMapCreate(nullptr));
    add(map.get(), "CreatorApp", "Tandrel");
    // Lookup uses the exact name: the lower-case spelling of CreatorApp is not found, and the
    // preset Success becomes NotFound.
    UniStringPtr name = makeUniString("creatorapp");
    PRStatus status = kPRStatus_Success;
    QVERIFY(!ZqNameValueMapGetValue(map.get(), name.get(), &status));
    QCOMPARE(status, kPRStatus_NotFound);
}

void tst_ZqNameValueMap::badArgumentsFail()
{
    NameValueMapPtr map(ZqNameValueMapCreate(nullptr));
    UniStringPtr text = makeUniString("x");
    PRStatus status = kPRStatus_Success;

    // The status is reset to Success before each call, so any failure seen belongs to that call
    // alone.
    ZqNameValueMapAddValue(nullptr, text.get(), text.get(), &status);
    QVERIFY(status != kPRStatus_Success);
    status = kPRStatus_Success;
    ZqNameValueMapAddValue(map.get(), nullptr, text.get(), &status);
    QVERIFY(status != kPRStatus_Success);
    status = kPRStatus_Success;
    ZqNameValueMapAddValue(map.get(), text.get(), nullptr, &status);
    QVERIFY(status != kPRStatus_Success);
    // None of the three rejected adds stored an entry.
    QCOMPARE(ZqNameValueMapGetCount(map.get(), nullptr), 0);

    status = kPRStatus_Success;
    int32_t count = -1;
    QVERIFY(!ZqNameValueMapGetNames(nullptr, &count, &status));
    QVERIFY(status != kPRStatus_Success);
    // Even with a null map the count is set to 0, so a caller looping over it does nothing.
    QCOMPARE(count, 0);
    status = kPRStatus_Success;
    QVERIFY(!ZqNameValueMapGetNames(map.get(), nullptr, &status));
    QVERIFY(status != kPRStatus_Success);

    status = kPRStatus_Success;
    QVERIFY(!ZqNameValueMapGetValue(nullptr, text.get(), &status));
    QVERIFY(status != kPRStatus_Success);
    status = kPRStatus_Success;
    QVERIFY(!ZqNameValueMapGetValue(map.get(), nullptr, &status));
    QVERIFY(status != kPRStatus_Success);

    status = kPRStatus_Success;
    ZqNameValueMapGetCount(nullptr, &status);
    QVERIFY(status != kPRStatus_Success);

    // Both release calls must accept null without crashing.
    ZqNameValueMapRelease(nullptr);
    ZqNameValueMapReleaseNames(nullptr, 3);
}

QTEST_MAIN(tst_ZqNameValueMap)
#include "tst_ZqNameValueMap.moc"
