// The translation files beside the executable are found by locale name.
#include "ApplicationTranslator.h"

#include <QTranslator>
#include <QtTest>

class TestApplicationTranslator : public QObject
{
    Q_OBJECT

private slots:
    void loadsByLocale_data();
    void loadsByLocale();
};

// Both a language-and-country name and a bare language name are expected to find a translation
// file; a locale with no file must make the loader return false.
void TestApplicationTranslator::loadsByLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("language and country") << "de_DE" << true;
    QTest::newRow("language only") << "de" << true;
    QTest::newRow("missing language") << "xx_YY" << false;
}

void TestApplicationTranslator::loadsByLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, loaded);
    QTranslator translator;
    QCOMPARE(loadApplicationTranslator(translator, locale), loaded);
    // The German check runs only for rows that loaded: "Display %1" in the QObject context must
    // come back as "Bildschirm %1".
    if (loaded)
        QCOMPARE(translator.translate("QObject", "Display %1"), QStringLiteral("Bildschirm %1"));
}

QTEST_GUILESS_MAIN(TestApplicationTranslator)
#include "tst_ApplicationTranslator.moc"
