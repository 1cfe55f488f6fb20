/*
 * Checks the ZqNameValueMapUtil helpers that copy between a QMap of strings and a ZqNameValueMap.
 * Covered are a round trip in both directions, single-pair adds that replace by name, and merging
 * into a QMap that already has entries. The tests also check the false return and the error text
 * when the map handle is null.
 */
#include "ZqHandles.h"
#include "ZqNameValueMapUtil.h"

#include <QTest>

using StringMap = QMap<QString, QString>;

class tst_ZqNameValueMapUtil : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void addsSinglePairs();
    void intoExistingQMapReplacesEqualKeys();
    void nullMapFails();
};

void tst_ZqNameValueMapUtil::roundTrip_data()
{
    // QMap keeps its keys sorted, so the round trip is compared as a whole map and does not depend
    // on the native map's insertion order.
    QTest::addColumn<StringMap>("pairs");

    QTest::newRow("empty") << StringMap();
    QTest::newRow("dictionary tags") << StringMap{
        {QStringLiteral("CreatorApp"), QStringLiteral("Tandrel")},
        {QStringLiteral("MeasuredAmbient"), QStringLiteral("120.5")}};
    // QString equality treats a null string and an empty one alike, so the Empty row passes
    // whether its value comes back null or empty.
    QTest::newRow("non-ascii and empty value") << StringMap{
        {QString::fromUtf8("Écran"), QString::fromUtf8("日本語 😀")}, {QStringLiteral("Empty"), QString()}};
}

void tst_ZqNameValueMapUtil::roundTrip()
{
    QFETCH(StringMap, pairs);

    NameValueMapPtr map(ZqNameValueMapCreate(nullptr));
    QString error;
    QVERIFY(ZqNameValueMapUtil::convertQMapToZqNameValueMap(map.get(), pairs, error));
    QVERIFY(error.isEmpty());
    // Each QMap entry must become exactly one native entry.
    QCOMPARE(ZqNameValueMapGetCount(map.get(), nullptr), pairs.size());

    StringMap back;
    QVERIFY(ZqNameValueMapUtil::convertZqNameValueMapToQMap(map.get(), back, error));
    QVERIFY(error.isEmpty());
    QCOMPARE(back, pairs);
}

void tst_ZqNameValueMapUtil::addsSinglePairs()
{
    NameValueMapPtr map(ZqNameValueMapCreate(nullptr));
    QVERIFY(ZqNameValueMapUtil::addQStringValueToCustomAttributes(map.get(), QStringLiteral("Gamma"),
                                                                  QStringLiteral("2.2")));
    // The second add under Gamma replaces 2.2, so the copy back holds one pair, Gamma with 1.8.
    QVERIFY(ZqNameValueMapUtil::addQStringValueToCustomAttributes(map.get(), QStringLiteral("Gamma"),
                                                                  QStringLiteral("1.8")));
    QVERIFY(!ZqNameValueMapUtil::addQStringValueToCustomAttributes(nullptr, QStringLiteral("Gamma"),
                                                                   QStringLiteral("2.2")));

    StringMap out;
    QString error;
    QVERIFY(ZqNameValueMapUtil::convertZqNameValueMapToQMap(map.get(), out, error));
    QCOMPARE(out, StringMap({{QStringLiteral("Gamma"), QStringLiteral("1.8")}}));
}

// Keys already in the QMap are replaced, other keys stay.
void tst_ZqNameValueMapUtil::intoExistingQMapReplacesEqualKeys()
{
    NameValueMapPtr map(ZqNameValueMapCreate(nullptr));
    QVERIFY(ZqNameValueMapUtil::addQStringValueToCustomAttributes(map.get(), QStringLiteral("A"),
                                                                  QStringLiteral("new")));
    StringMap out{{QStringLiteral("A"), QStringLiteral("old")},
                  {QStringLiteral("B"), QStringLiteral("kept")}};
    QString error;
    QVERIFY(ZqNameValueMapUtil::convertZqNameValueMapToQMap(map.get(), out, error));
    QCOMPARE(out, StringMap({{QStringLiteral("A"), QStringLiteral("new")},
                             {QStringLiteral("B"), QStringLiteral("kept")}}));
}

void tst_ZqNameValueMapUtil::nullMapFails()
{
    StringMap out;
    QString error;
    QVERIFY(!ZqNameValueMapUtil::convertZqNameValueMapToQMap(nullptr, out, error));
    QCOMPARE(error, QStringLiteral("Error converting ZqnameValueMap to QMap."));
    // The failed copy adds nothing to out.
    QVERIFY(out.isEmpty());

    error.clear();
    const StringMap in{{QStringLiteral("MeasuredAmbient"), QStringLiteral("1")},
                       {QStringLiteral("CreatorApp"), QStringLiteral("Tandrel")}};
    QVERIFY(!ZqNameValueMapUtil::convertQMapToZqNameValueMap(nullptr, in, error));
    // QMap iterates in sorted key order, so CreatorApp comes before MeasuredAmbient and is the
    // first key tried; the error names only that key.
    QCOMPARE(error, QStringLiteral("Error converting QMap entry to ZqnameValueMap entry. key: CreatorApp"));

    // Nothing to add: nothing can fail.
    error.clear();
    // With an empty QMap the null map is never touched, so the call succeeds.
    QVERIFY(ZqNameValueMapUtil::convertQMapToZqNameValueMap(nullptr, StringMap(), error));
    QVERIFY(error.isEmpty());
}

QTEST_MAIN(tst_ZqNameValueMapUtil)
#include "tst_ZqNameValueMapUtil.moc"
