// The colorimeter's correction matrices: generic types, list look-ups and the matrix chosen per display.
#include "CalibrationMatrix.h"
#include "CalibrationMatrixList.h"
#include "CalibrationMatrixType.h"
#include "DeviceMatrixSelector.h"
#include "InstrumentTestSupport.h"
#include "MatrixXMLParser.h"
#include "Utilities.h"

#include "VarnholtDevice.h"

#include <QFile>
#include <QtTest>

namespace {

// Builds a list in which each matrix's type string is the number that toEnumValue gives for its
// key. For example, {"Generic Type 12", "Generic Type 1"} gives the types "12" and "1" at indexes
// 0 and 1.
CalibrationMatrixList listOfKeys(const QStringList& keys)
{
    CalibrationMatrixList list;
    for (const QString& key : keys) {
        CalibrationMatrix matrix(QString::number(CalibrationMatrix::toEnumValue(key)),
                                 QStringLiteral("Generic"));
        matrix.setInternalKeyName(key);
        list.addMatrix(matrix);
    }
    return list;
}

// Carries only the stored matrix key that each selector row passes to getSelectMatrix.
struct StoredRecord
{
    QString calibrationMatrix;
};

} // namespace

class tst_CalibrationMatrices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void toEnumValue_data();
    void toEnumValue();
    void genericKeyTakesTheProgramsName_data();
    void genericKeyTakesTheProgramsName();
    void otherKeyKeepsTheInstrumentsName();
    void constructorDerivesNothing();
    void measureModes_data();
    void measureModes();
    void typeTable();

    void lookups_data();
    void lookups();
    void lookupsOnEmptyList();

    void selectorPrefersTheStoredMatrix_data();
    void selectorPrefersTheStoredMatrix();
};

void tst_CalibrationMatrices::initTestCase()
{
    InstrumentTest::setUpApplication();
}

void tst_CalibrationMatrices::toEnumValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    // Only the exact form "Generic Type N", with N from 1 to 22, maps to N.
    QTest::newRow("first") << "Generic Type 1" << 1;
    QTest::newRow("third") << "Generic Type 3" << 3;
    QTest::newRow("last") << "Generic Type 22" << 22;
    // Case, surrounding blanks, numbers outside 1 to 22, other vendors' keys and the empty string
    // all give 0.
    QTest::newRow("lower case") << "generic type 3" << 0;
    QTest::newRow("trailing blank") << "Generic Type 3 " << 0;
    QTest::newRow("leading blank") << " Generic Type 3" << 0;
    QTest::newRow("23") << "Generic Type 23" << 0;
    QTest::newRow("0") << "Generic Type 0" << 0;
    QTest::newRow("vendor key") << "Vendor OLED 2" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_CalibrationMatrices::toEnumValue()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QCOMPARE(static_cast<int>(CalibrationMatrix::toEnumValue(key)), value);
}

void tst_CalibrationMatrices::genericKeyTakesTheProgramsName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("displayName");
    QTest::newRow("plasma") << "Generic Type 17"
                            << "Plasma";
    QTest::newRow("white LED") << "Generic Type 9"
                               << "White LED";
    QTest::newRow("RGBW wheel, no closing parenthesis") << "Generic Type 20"
                                                        << "Projector (RGBW Filter Wheel";
    QTest::newRow("projector") << "Generic Type 22"
                               << "Projector";
}

void tst_CalibrationMatrices::genericKeyTakesTheProgramsName()
{
    QFETCH(QString, key);
    QFETCH(QString, displayName);
    // The type, source and name passed to the constructor come first; setInternalKeyName then
    // replaces only the key, the enum value and the display name.
    CalibrationMatrix matrix(QStringLiteral("17"), QStringLiteral("Generic"), QStringLiteral("Factory"),
                             QStringLiteral("instrument's own name"));
    matrix.setInternalKeyName(key);
    QCOMPARE(matrix.internalKey, key);
    QCOMPARE(static_cast<int>(matrix.matrixType), static_cast<int>(CalibrationMatrix::toEnumValue(key)));
    // For a generic key the program's name replaces the instrument's: "Generic Type 9" gives
    // matrixType 9 and "White LED", while the type stays "17".
    QCOMPARE(matrix.displayName, displayName);
    QCOMPARE(matrix.type, QStringLiteral("17"));
    QCOMPARE(matrix.calibrationSource, QStringLiteral("Factory"));
}

void tst_CalibrationMatrices::otherKeyKeepsTheInstrumentsName()
{
    CalibrationMatrix matrix(QStringLiteral("40"), QStringLiteral("Custom"), QStringLiteral("User"),
                             QStringLiteral("Studio OLED"));
    matrix.setInternalKeyName(QStringLiteral("User Matrix 4"));
    // A key that is not generic gives matrixType 0 and keeps the name passed to the constructor.
    QCOMPARE(static_cast<int>(matrix.matrixType), 0);
    QCOMPARE(matrix.displayName, QStringLiteral("Studio OLED"));
    QCOMPARE(matrix.internalKey, QStringLiteral("User Matrix 4"));
}

void tst_CalibrationMatrices::constructorDerivesNothing()
{
    const CalibrationMatrix matrix(QStringLiteral("3"), QStringLiteral("Generic"), QStringLiteral("Factory"),
                                   QStringLiteral("Shown"), QStringLiteral("Generic Type 3"));
    // A key given to the constructor is stored as it is: matrixType stays 0 and the display name
    // is not replaced, unlike with setInternalKeyName.
    QCOMPARE(matrix.internalKey, QStringLiteral("Generic Type 3"));
    QCOMPARE(static_cast<int>(matrix.matrixType), 0);
    QCOMPARE(matrix.displayName, QStringLiteral("Shown"));
    // It travels in a QVariant.
    const QVariant variant = QVariant::fromValue(matrix);
    // The type name in the QVariant shows that CalibrationMatrix is registered with the meta-type
    // system.
    QCOMPARE(QString::fromLatin1(variant.typeName()), QStringLiteral("CalibrationMatrix"));
    QCOMPARE(variant.value<CalibrationMatrix>().displayName, QStringLiteral("Shown"));
}

void tst_CalibrationMatrices::measureModes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("mode");
    // Type 17 maps to "Burst" and 2 to "CRT"; every other type tried, including 0, maps to "LCD".
    QTest::newRow("plasma") << 17 << "Burst";
    QTest::newRow("CRT") << 2 << "CRT";
    QTest::newRow("CCFL") << 3 << "LCD";
    QTest::newRow("projector") << 22 << "LCD";
    QTest::newRow("none") << 0 << "LCD";
}

void tst_CalibrationMatrices::measureModes()
{
    QFETCH(int, type);
    QFETCH(QString, mode);
    const __ZqString* value =
        CalibrationMatrix::deviceMeasurementMode(static_cast<CalibrationMatrixEnum>(type));
    QCOMPARE(QString::fromUtf8(ZqStringGetCString(value)), mode);
}

void tst_CalibrationMatrices::typeTable()
{
    const QMap<CalibrationMatrixEnum, QString> table = CalibrationMatrixType::getCalibrationMatrixType();
    // The table holds 22 entries, from CALIBRATION_MATRIX_CUSTOM up to
    // CALIBRATION_MATRIX_PROJECTOR in key order.
    QCOMPARE(table.size(), 22);
    QCOMPARE(table.firstKey(), CALIBRATION_MATRIX_CUSTOM);
    QCOMPARE(table.lastKey(), CALIBRATION_MATRIX_PROJECTOR);
    QCOMPARE(table.value(CALIBRATION_MATRIX_CCFL), QStringLiteral("CCFL"));
    // The free function must build the same map as the table.
    QCOMPARE(buildCaliMatrixTypesStrings(), table);
}

void tst_CalibrationMatrices::lookups_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byName");
    QTest::addColumn<int>("byType");

    const QStringList twelveThenOne{"Generic Type 12", "Generic Type 1"};
    // An exact match wins over an earlier key that merely contains the text.
    QTest::newRow("exact key after a containing one") << twelveThenOne << "generic type 1" << 1 << -1;
    // No key equals "type 1", so the first key that contains it, index 0, is returned.
    QTest::newRow("contains when nothing is exact") << twelveThenOne << "type 1" << 0 << -1;
    // By type, "1" equals index 1's type. By name it is already contained in index 0's "Generic
    // Type 12".
    QTest::newRow("type number exact") << twelveThenOne << "1" << 0 << 1;
    // "2" is contained in the type "12", so the type look-up also falls back to containment.
    QTest::newRow("type number contained") << QStringList{"Generic Type 12"} << "2" << 0 << 0;
    // Empty text is contained in every key and type, so both look-ups return the first index.
    QTest::newRow("empty text is in every key") << twelveThenOne << "" << 0 << 0;
    QTest::newRow("absent") << twelveThenOne << "Generic Type 9" << -1 << -1;
}

void tst_CalibrationMatrices::lookups()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QFETCH(int, byName);
    QFETCH(int, byType);
    const CalibrationMatrixList list = listOfKeys(keys);
    QCOMPARE(list.findIndexFromName(text), byName);
    QCOMPARE(list.findIndexFromType(text), byType);
    // containCalibrationWithName answers true exactly when the name look-up finds an index.
    QCOMPARE(list.containCalibrationWithName(text), byName != -1);
}

void tst_CalibrationMatrices::lookupsOnEmptyList()
{
    const CalibrationMatrixList list;
    // On an empty list even empty text gives -1, because there is no first key to contain it.
    QCOMPARE(list.findIndexFromName(QString()), -1);
    QCOMPARE(list.findIndexFromType(QStringLiteral("3")), -1);
    QVERIFY(!list.containCalibrationWithName(QStringLiteral("Generic Type 3")));
}

void tst_CalibrationMatrices::selectorPrefersTheStoredMatrix_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("displayKey");
    QTest::addColumn<QString>("expected");
    // A stored matrix is returned as it is, whatever the display's key.
    QTest::newRow("stored wins") << "Generic Type 12"
                                 << "LAB-0001"
                                 << "Generic Type 12";
    // The display key matches without regard to case: "lab-0001" finds the entry "LAB-0001" with
    // type 9 and gives "Generic Type 9".
    QTest::newRow("empty falls back to the list") << ""
                                                  << "lab-0001"
                                                  << "Generic Type 9";
    // A single blank is not empty, so it is returned instead of a look-up.
    QTest::newRow("a blank counts as set") << " "
                                           << "LAB-0001"
                                           << " ";
    // A display that is not in the list gets "Generic Type 3".
    QTest::newRow("unlisted display") << ""
                                      << "OTHER-7"
                                      << "Generic Type 3";
}

void tst_CalibrationMatrices::selectorPrefersTheStoredMatrix()
{
    QFETCH(QString, stored);
    QFETCH(QString, displayKey);
    QFETCH(QString, expected);

    const QString folder = Utilities::getInstance()->getAppDataFolder();
    // The display list is rewritten in the application data folder before any parser is built from
    // it, and truncation drops what an earlier row wrote.
    QFile list(folder + QLatin1String(MatrixXMLParser::DISPLAY_TECH_TYPES_NAME));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("<DisplayList><Display Key=\"LAB-0001\" Type=\"9\"/></DisplayList>");
    list.close();

    MatrixXMLParser parser(*Utilities::getInstance(), nullptr);
    // This selector uses the parser built just above, which has read the list written for this
    // row.
    const DeviceMatrixSelector selector(&parser);
    QCOMPARE(selector.getSelectMatrix(StoredRecord{stored}, displayKey), expected);

    // The program's selector reads the process-wide list, which outlives it.
    MatrixXMLParser* shared = MatrixXMLParser::getInstance();
    QCOMPARE(MatrixXMLParser::getInstance(), shared);
    {
        // A selector built without a parser is expected to match the shared instance's look-up, or
        // to return the stored key when one is given.
        const DeviceMatrixSelector programs;
        QCOMPARE(programs.selectMatrix(stored, displayKey),
                 stored.isEmpty() ? shared->getMatrixCalForDisplayEdid(displayKey) : stored);
    }
    // Destroying the selector leaves the process-wide parser in place.
    QCOMPARE(MatrixXMLParser::getInstance(), shared);
}

QTEST_MAIN(tst_CalibrationMatrices)
#include "tst_CalibrationMatrices.moc"
