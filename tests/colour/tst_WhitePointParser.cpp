/*
 * Tests getWhitepoint, which turns a white-point name, or a list holding one name or three
 * numbers, into an XYZ colour and throws std::runtime_error with separate messages for an unknown
 * name and a badly formed list. It also tests the lexical_cast helper's lenient parsing of
 * doubles.
 */
#include "WhitePointParser.h"

#include <QTest>

#include <cmath>
#include <stdexcept>

namespace {

// Returns the text of the runtime_error thrown for the definition, or an empty string if nothing
// was thrown.
QString messageOf(const std::vector<std::string>& definition)
{
    try {
        getWhitepoint(definition);
    } catch (const std::runtime_error& error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

} // namespace

class tst_WhitePointParser : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void unknownNamesThrow();
    void listForms();
    void lexicalCast();
};

void tst_WhitePointParser::names_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<double>("X");
    QTest::addColumn<double>("Z");
    QTest::newRow("Native") << QByteArray("Native") << 0.0 << 0.0;
    QTest::newRow("D50") << QByteArray("D50") << 0.9642 << 0.8249;
    QTest::newRow("D55") << QByteArray("D55") << 0.95682 << 0.92149;
    QTest::newRow("D65") << QByteArray("D65") << 0.95047 << 1.08883;
    // CIE daylight locus at exactly 7500 K (x 0.299045... y 0.314977...).
    QTest::newRow("D75") << QByteArray("D75") << 0.94942 << 1.22493;
    QTest::newRow("A") << QByteArray("A") << 1.09850 << 0.35585;
    QTest::newRow("F2") << QByteArray("F2") << 0.99186 << 0.67393;
}

void tst_WhitePointParser::names()
{
    QFETCH(QByteArray, name);
    QFETCH(double, X);
    QFETCH(double, Z);
    const qmx::XYZColor white = getWhitepoint(name.toStdString());
    // Values must agree within 0.0002; on failure, the message shows the value to five decimals.
    QVERIFY2(std::fabs(white.X - X) < 0.0002, qPrintable(QString::number(white.X, 'f', 5)));
    QVERIFY2(std::fabs(white.Z - Z) < 0.0002, qPrintable(QString::number(white.Z, 'f', 5)));
    // Named whites come back with Y of 1; Native comes back all zeros.
    QCOMPARE(white.Y, name == "Native" ? 0.0 : 1.0);
}

void tst_WhitePointParser::unknownNamesThrow()
{
    // Names must match exactly: lower case, an unknown D60, an empty name and a trailing space all
    // throw.
    for (const char* name : {"d65", "D60", "", "D65 "}) {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, getWhitepoint(std::string(name)));
    }
    QCOMPARE(messageOf({"d65"}), QStringLiteral("Unsupported whitepoint name"));
}

void tst_WhitePointParser::listForms()
{
    const qmx::XYZColor numbers = getWhitepoint(std::vector<std::string>{"0.9642", "1", "0.8249"});
    QCOMPARE(numbers.X, 0.9642);
    QCOMPARE(numbers.Y, 1.0);
    QCOMPARE(numbers.Z, 0.8249);
    QCOMPARE(getWhitepoint(std::vector<std::string>{"D65"}).Z, qmx::D65White.Z);
    // Two numbers and an empty list are both rejected with the definition message, not the name
    // message.
    QCOMPARE(messageOf({"0.9", "1"}),
             QStringLiteral("GammaCalibrationModule: illegal whitepoint definition"));
    QCOMPARE(messageOf({}), QStringLiteral("GammaCalibrationModule: illegal whitepoint definition"));
}

void tst_WhitePointParser::lexicalCast()
{
    // Leading spaces are skipped and trailing text is ignored; text with no number, including an
    // empty string, gives 0 instead of throwing.
    QCOMPARE(lexical_cast<double>("  2.5a"), 2.5);
    QCOMPARE(lexical_cast<double>("a"), 0.0);
    QCOMPARE(lexical_cast<double>(""), 0.0);
    QCOMPARE(lexical_cast<double>("-1e3"), -1000.0);
}

QTEST_MAIN(tst_WhitePointParser)
#include "tst_WhitePointParser.moc"
