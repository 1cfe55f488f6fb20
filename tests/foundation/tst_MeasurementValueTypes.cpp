/*
 * Tests the value types used during measurement. PatchMeasurementData is checked for its per-group
 * availability tests, reset, equality and setMeasuredColor from a ZqColor. PatchInfo is checked
 * for its defaults, identity-based equality, copying and meta-type registration, which lets patch
 * lists cross threads through queued connections. The default ModelConfiguration is checked too,
 * as are the lookup tables that turn gamma, white point and laptop calibration status values into
 * text. A scalar of -1 marks a value as not measured, as the availability rows and the -1 entries
 * in the expected color values show.
 */
#include <QtTest>

#include <QThread>

#include "GammaMapper.h"
#include "Kelm2CalibrationStatusMapper.h"
#include "ModelConfiguration.h"
#include "PatchInfo.h"
#include "PatchMeasurementData.h"
#include "WhitePointMapper.h"
#include "ZqColor.h"

#include <memory>

namespace {
// Lets unique_ptr free a ZqColor through ZqColorRelease when the pointer goes out of scope.
struct ColorDeleter
{
    void operator()(ZqColor* color) const { ZqColorRelease(color); }
};
using ColorPtr = std::unique_ptr<ZqColor, ColorDeleter>;

// Builds a color in the given space from the coordinates, passing their count as int32_t. When the
// status is not success, an empty pointer is returned, and a non-null object is released by the
// deleter as the local goes out of scope.
ColorPtr makeColor(const QList<double>& coordinates, ZqColorSpace space)
{
    PRStatus status = -1;
    ColorPtr color(
        ZqColorCreate(coordinates.constData(), int32_t(coordinates.size()), space, nullptr, &status));
    return status == kPRStatus_Success ? std::move(color) : ColorPtr();
}

// Sets every scalar to a value other than -1 and gives three spectral samples, so every
// availability check returns true. Tests call it again for comparison instead of keeping a copy.
PatchMeasurementData fullReading()
{
    PatchMeasurementData data;
    data.L = 50.0;
    data.a = 1.0;
    data.b = -2.0;
    data.spectralData = {0.1, 0.2, 0.3};
    data.X = 20.0;
    data.Y = 21.0;
    data.Z = 22.0;
    data.lux = 300.0;
    data.Yxy_Y = 21.0;
    data.Yxy_x = 0.31;
    data.Yxy_y = 0.33;
    return data;
}
} // namespace

// Lives on a worker thread and takes patch lists through a queued connection made by type name.
class PatchReceiver : public QObject
{
    Q_OBJECT

public:
    QList<PatchInfo> received;
    // Set by the slot, so the test can show the slot ran on the worker thread and not on the
    // sender's.
    QThread* receivedOn = nullptr;

signals:
    void sgDone();

public slots:
    void onPatches(QList<PatchInfo> patches)
    {
        received = patches;
        receivedOn = QThread::currentThread();
        emit sgDone();
    }
};

// Exists only to emit the patch list signal, which needs a QObject with moc support.
class PatchSender : public QObject
{
    Q_OBJECT

signals:
    void sgPatches(QList<PatchInfo> patches);
};

class TestMeasurementValueTypes : public QObject
{
    Q_OBJECT

private slots:
    void newReadingHasNothingAvailable();
    void availability_data();
    void availability();
    void resetKeepsSpectrum();
    void equality_data();
    void equality();
    void setMeasuredColor_data();
    void setMeasuredColor();
    void setMeasuredColorFailureStoresNothing();

    void patchInfoDefaults();
    void patchInfoIdentity();
    void patchInfoCopiesAllFields();
    void metaTypesRegisteredOnce();
    void patchListCrossesThreads();

    void modelConfigurationDefaults();
    void gammaTexts_data();
    void gammaTexts();
    void whitePointTexts_data();
    void whitePointTexts();
    void laptopMessages();
    void enumMetaTypes();
};

// A default reading reports every group unavailable, including the empty spectrum.
void TestMeasurementValueTypes::newReadingHasNothingAvailable()
{
    const PatchMeasurementData data;
    QVERIFY(!data.isLabDataAvailable());
    QVERIFY(!data.isXYZDataAvailable());
    QVERIFY(!data.isLuxValueAvailable());
    QVERIFY(!data.isYxyValueAvailable());
    QVERIFY(!data.isSpectralDataAvailable());
}

void TestMeasurementValueTypes::availability_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("available"); // which test answers true

    QTest::newRow("Lab") << "L" << 0.0 << "Lab";
    // Setting only a leaves Lab unavailable, so Lab availability follows L. In the same way, Yxy
    // follows x and not Y.
    QTest::newRow("Lab a only does not count") << "a" << 5.0 << "";
    QTest::newRow("XYZ") << "X" << 0.0 << "XYZ";
    QTest::newRow("lux") << "lux" << 0.0 << "lux";
    QTest::newRow("Yxy by x") << "Yxy_x" << 0.31 << "Yxy";
    QTest::newRow("Yxy luminance alone does not count") << "Yxy_Y" << 80.0 << "";
    // -1 marks a value as not measured, while the 0.0 in the rows above still counts as measured.
    QTest::newRow("-1 is not available") << "L" << -1.0 << "";
}

void TestMeasurementValueTypes::availability()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, available);

    PatchMeasurementData data;
    // Maps a row's field name to the member that the row changes, so one test function covers all
    // rows.
    QHash<QString, double*> fields{{"L", &data.L},     {"a", &data.a},         {"X", &data.X},
                                   {"lux", &data.lux}, {"Yxy_x", &data.Yxy_x}, {"Yxy_Y", &data.Yxy_Y}};
    *fields.value(field) = value;

    QCOMPARE(data.isLabDataAvailable(), available == "Lab");
    QCOMPARE(data.isXYZDataAvailable(), available == "XYZ");
    QCOMPARE(data.isLuxValueAvailable(), available == "lux");
    QCOMPARE(data.isYxyValueAvailable(), available == "Yxy");
    QVERIFY(!data.isSpectralDataAvailable());
}

// reset returns every scalar to its default, making the reading equal to a new one, but keeps
// spectralData. Equality must therefore ignore the spectrum, or the comparison against a default
// object would fail.
void TestMeasurementValueTypes::resetKeepsSpectrum()
{
    PatchMeasurementData data = fullReading();
    data.reset();

    QCOMPARE(data, PatchMeasurementData());
    QVERIFY(!data.isLabDataAvailable());
    QVERIFY(!data.isXYZDataAvailable());
    QVERIFY(!data.isLuxValueAvailable());
    QVERIFY(!data.isYxyValueAvailable());
    QVERIFY(data.isSpectralDataAvailable());
    QCOMPARE(data.spectralData, QList<double>({0.1, 0.2, 0.3}));
}

void TestMeasurementValueTypes::equality_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("equal");

    // The first row changes nothing, and each named row sets one field to 99. The NaN row checks
    // that NaN in L makes the readings unequal, since NaN never compares equal.
    QTest::newRow("identical") << "" << 0.0 << true;
    for (const char* name : {"L", "a", "b", "X", "Y", "Z", "lux", "Yxy_Y", "Yxy_x", "Yxy_y"})
        QTest::newRow(name) << QString::fromLatin1(name) << 99.0 << false;
    QTest::newRow("NaN") << "L" << std::numeric_limits<double>::quiet_NaN() << false;
}

void TestMeasurementValueTypes::equality()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(bool, equal);

    const PatchMeasurementData left = fullReading();
    PatchMeasurementData right = fullReading();
    right.spectralData = {9.0}; // the spectrum is never compared
    QHash<QString, double*> fields{{"L", &right.L},        {"a", &right.a},         {"b", &right.b},
                                   {"X", &right.X},        {"Y", &right.Y},         {"Z", &right.Z},
                                   {"lux", &right.lux},    {"Yxy_Y", &right.Yxy_Y}, {"Yxy_x", &right.Yxy_x},
                                   {"Yxy_y", &right.Yxy_y}};
    if (!field.isEmpty())
        *fields.value(field) = value;

    // All three comparisons run, so == and != must agree and the result must not depend on which
    // side is on the left.
    QCOMPARE(left == right, equal);
    QCOMPARE(left != right, !equal);
    QCOMPARE(right == left, equal);
}

// Each color is applied to a reading with spectrum {7, 8} and lux 12. For example, an XYZ color
// fills only X, Y and Z, leaves the other six at -1 and keeps {7, 8}, while a spectral color
// replaces the spectrum and sets no scalar.
void TestMeasurementValueTypes::setMeasuredColor_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QList<double>>("coordinates");
    QTest::addColumn<QList<double>>("expected"); // L a b X Y Z Yxy_Y Yxy_x Yxy_y
    QTest::addColumn<QList<double>>("spectrum");

    const QList<double> none(9, -1.0);
    const QList<double> oldSpectrum{7.0, 8.0};
    QTest::newRow("XYZ") << int(kZqColorSpace_XYZ) << QList<double>{95.0, 100.0, 108.0}
                         << QList<double>{-1, -1, -1, 95, 100, 108, -1, -1, -1} << oldSpectrum;
    QTest::newRow("Lab") << int(kZqColorSpace_CIELab) << QList<double>{50.0, -3.0, 4.0}
                         << QList<double>{50, -3, 4, -1, -1, -1, -1, -1, -1} << oldSpectrum;
    QTest::newRow("Yxy") << int(kZqColorSpace_Yxy) << QList<double>{120.0, 0.3127, 0.329}
                         << QList<double>{-1, -1, -1, -1, -1, -1, 120, 0.3127, 0.329} << oldSpectrum;
    QTest::newRow("spectral replaces") << int(kZqColorSpace_Spectral) << QList<double>{0.5, 0.6, 0.7, 0.8}
                                       << none << QList<double>{0.5, 0.6, 0.7, 0.8};
    // RGB and CMYK colors are accepted, since setMeasuredColor still returns true, but they change
    // no field.
    QTest::newRow("RGB stores nothing")
        << int(kZqColorSpace_RGB) << QList<double>{255.0, 0.0, 0.0} << none << oldSpectrum;
    QTest::newRow("CMYK stores nothing")
        << int(kZqColorSpace_CMYK) << QList<double>{0.0, 100.0, 0.0, 0.0} << none << oldSpectrum;
}

// lux is preset to 12 and survives every row, so setMeasuredColor leaves lux alone for every space
// tested.
void TestMeasurementValueTypes::setMeasuredColor()
{
    QFETCH(int, space);
    QFETCH(QList<double>, coordinates);
    QFETCH(QList<double>, expected);
    QFETCH(QList<double>, spectrum);

    const ColorPtr color = makeColor(coordinates, ZqColorSpace(space));
    QVERIFY(color);

    PatchMeasurementData data;
    data.spectralData = {7.0, 8.0};
    data.lux = 12.0;
    QVERIFY(data.setMeasuredColor(color.get()));

    const QList<double> actual{data.L, data.a,     data.b,     data.X,    data.Y,
                               data.Z, data.Yxy_Y, data.Yxy_x, data.Yxy_y};
    QCOMPARE(actual, expected);
    QCOMPARE(data.spectralData, spectrum);
    QCOMPARE(data.lux, 12.0);
}

// A null color returns false and leaves the reading as fullReading made it. The separate spectrum
// check is needed because == ignores spectralData.
void TestMeasurementValueTypes::setMeasuredColorFailureStoresNothing()
{
    PatchMeasurementData data = fullReading();
    QVERIFY(!data.setMeasuredColor(nullptr));
    QCOMPARE(data, fullReading());
    QCOMPARE(data.spectralData, fullReading().spectralData);
}

// A plain PatchInfo holds an invalid QColor, and the QColor constructor sets only color, leaving
// the other two fields at their defaults.
void TestMeasurementValueTypes::patchInfoDefaults()
{
    const PatchInfo plain;
    QVERIFY(!plain.color.isValid());
    QCOMPARE(plain.measuredColor, PatchMeasurementData());
    QVERIFY(!plain.outOfGamut);

    const QColor red(Qt::red);
    const PatchInfo coloured(red);
    QCOMPARE(coloured.color, red);
    QCOMPARE(coloured.measuredColor, PatchMeasurementData());
    QVERIFY(!coloured.outOfGamut);
}

// PatchInfo equality is by identity: an object equals itself, but a copy with identical contents
// compares unequal.
void TestMeasurementValueTypes::patchInfoIdentity()
{
    const PatchInfo patch(QColor(10, 20, 30));
    const PatchInfo copy(patch);
    QVERIFY(patch == patch);
    QVERIFY(!(patch != patch));
    QVERIFY(patch != copy);
    QVERIFY(!(patch == copy));
}

// setMeasuredColor with a reading also copies its spectrum. Both copy construction and assignment
// must carry every field, outOfGamut included.
void TestMeasurementValueTypes::patchInfoCopiesAllFields()
{
    PatchInfo patch(QColor::fromCmykF(0.1, 0.2, 0.3, 0.4));
    patch.setMeasuredColor(fullReading());
    patch.outOfGamut = true;
    QCOMPARE(patch.measuredColor.spectralData, fullReading().spectralData);

    const PatchInfo copy(patch);
    PatchInfo assigned;
    assigned = patch;
    for (const PatchInfo* other : {&copy, static_cast<const PatchInfo*>(&assigned)}) {
        QCOMPARE(other->color, patch.color);
        QCOMPARE(other->measuredColor, patch.measuredColor);
        QCOMPARE(other->measuredColor.spectralData, patch.measuredColor.spectralData);
        QVERIFY(other->outOfGamut);
    }
}

// After 1000 constructions, both type names must resolve to the same meta types as fromType.
// registerMetaType must return the list type's id on every repeated call.
void TestMeasurementValueTypes::metaTypesRegisteredOnce()
{
    for (int i = 0; i < 1000; ++i)
        PatchInfo patch;

    const QMetaType single = QMetaType::fromName("PatchInfo");
    const QMetaType list = QMetaType::fromName("QList<PatchInfo>");
    QVERIFY(single.isValid());
    QVERIFY(list.isValid());
    QCOMPARE(single, QMetaType::fromType<PatchInfo>());
    QCOMPARE(list, QMetaType::fromType<QList<PatchInfo>>());
    QCOMPARE(PatchInfo::registerMetaType(), list.id());
    QCOMPARE(PatchInfo::registerMetaType(), list.id());
}

// The three patches differ in color, L, spectrum length and outOfGamut, so a mix-up between
// elements would show. Spectra are compared on their own because == ignores them.
void TestMeasurementValueTypes::patchListCrossesThreads()
{
    QList<PatchInfo> patches;
    for (int i = 0; i < 3; ++i) {
        PatchInfo patch(QColor(i * 10, 100, 200));
        PatchMeasurementData reading = fullReading();
        reading.L = 40.0 + i;
        reading.spectralData.append(i);
        patch.setMeasuredColor(reading);
        patch.outOfGamut = (i == 1);
        patches.append(patch);
    }

    QThread worker;
    PatchReceiver receiver;
    receiver.moveToThread(&worker);
    PatchSender sender;
    // Connected by signature text: works only when "QList<PatchInfo>" is a registered type name.
    QVERIFY(connect(&sender, SIGNAL(sgPatches(QList<PatchInfo>)), &receiver,
                    SLOT(onPatches(QList<PatchInfo>)), Qt::QueuedConnection));
    // The spy exists before the thread starts, so sgDone cannot be missed, and wait() runs an
    // event loop until it arrives.
    QSignalSpy done(&receiver, &PatchReceiver::sgDone);
    worker.start();

    emit sender.sgPatches(patches);
    QVERIFY(done.wait());
    // quit followed by wait stops the thread before the receiver and the thread object are
    // destroyed at the end of the scope.
    worker.quit();
    QVERIFY(worker.wait());

    QCOMPARE(receiver.receivedOn, &worker);
    QCOMPARE(receiver.received.size(), patches.size());
    for (int i = 0; i < patches.size(); ++i) {
        const PatchInfo& got = receiver.received.at(i);
        QCOMPARE(got.color, patches.at(i).color);
        QCOMPARE(got.measuredColor, patches.at(i).measuredColor);
        QCOMPARE(got.measuredColor.spectralData, patches.at(i).measuredColor.spectralData);
        QCOMPARE(got.outOfGamut, patches.at(i).outOfGamut);
    }
}

// A new configuration starts with both flags off and column 0.
void TestMeasurementValueTypes::modelConfigurationDefaults()
{
    const ModelConfiguration configuration;
    QVERIFY(!configuration.secondPass);
    QVERIFY(!configuration.validation);
    QCOMPARE(configuration.currentColumn, 0);
}

// Gamma values 1 to 4 have texts, and 3 is the one marked as default. 0 and 5 have none, so
// value() gives an empty QString and contains() gives false.
void TestMeasurementValueTypes::gammaTexts_data()
{
    QTest::addColumn<int>("gamma");
    QTest::addColumn<QString>("text");

    QTest::newRow("1.8") << 1 << "1.8";
    QTest::newRow("2.0") << 2 << "2.0";
    QTest::newRow("2.2") << 3 << "2.2 (Default)";
    QTest::newRow("sRGB") << 4 << "sRGB";
    QTest::newRow("0 missing") << 0 << "";
    QTest::newRow("5 missing") << 5 << "";
}

void TestMeasurementValueTypes::gammaTexts()
{
    QFETCH(int, gamma);
    QFETCH(QString, text);
    // eGamma(int) converts any integer, including values that no text is stored for.
    QCOMPARE(gammaMapper.value(eGamma(gamma)), text);
    QCOMPARE(gammaMapper.contains(eGamma(gamma)), !text.isEmpty());
}

void TestMeasurementValueTypes::whitePointTexts_data()
{
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<QString>("text");

    QTest::newRow("native") << 1 << "Native";
    QTest::newRow("D50") << 2 << "D50 (Graphic Arts)";
    QTest::newRow("D55") << 3 << "D55";
    QTest::newRow("D65") << 4 << "D65 (Photo)";
    QTest::newRow("D75") << 5 << "D75";
    QTest::newRow("0 missing") << 0 << "";
    // Values 6 and 7 have no text in whitePointMapper, so value() gives an empty string for them.
    QTest::newRow("Yxy has none") << 6 << "";
    QTest::newRow("XYZ has none") << 7 << "";
}

void TestMeasurementValueTypes::whitePointTexts()
{
    QFETCH(int, whitePoint);
    QFETCH(QString, text);
    QCOMPARE(whitePointMapper.value(WhitePoint(whitePoint)), text);
}

// Three messages are checked word for word, then every code from 1 to 19 must have a text while 20
// and 0 have none. translated gives an empty string for a missing code, just as value does.
void TestMeasurementValueTypes::laptopMessages()
{
    QCOMPARE(kelm2CalibrationStatusMessages.value(KELM2_PRE_CALIBRATION_ERROR),
             QStringLiteral("Error calling PreCalibration setting to laptop."));
    QCOMPARE(kelm2CalibrationStatusMessages.value(KELM2_RESTORE_BACKLIGHT_ERROR),
             QStringLiteral("Error restoring Backlight"));
    QCOMPARE(kelm2CalibrationStatusMessages.value(KELM2_LID_OPENED_DURING_MEASUREMENT),
             QStringLiteral("Lid opened during measurement. Please ensure the laptop remains closed during "
                            "calibration."));
    for (int code = 1; code <= 19; ++code)
        QVERIFY2(!kelm2CalibrationStatusMessages.value(Kelm2CalibrationStatus(code)).isEmpty(),
                 qPrintable(QString::number(code)));

    QCOMPARE(kelm2CalibrationStatusMessages.value(Kelm2CalibrationStatus(20)), QString());
    QCOMPARE(kelm2CalibrationStatusMessages.value(Kelm2CalibrationStatus(0)), QString());
    QCOMPARE(kelm2CalibrationStatusMessages.translated(Kelm2CalibrationStatus(20)), QString());
    QCOMPARE(kelm2CalibrationStatusMessages.translated(KELM2_MEASUREMENT_END_ERROR),
             QStringLiteral("Error measurement end"));
}

// The enums are registered under names that differ from their C++ type names, such as eGamma under
// "GammaValues", so a lookup by those names must find the same meta type.
void TestMeasurementValueTypes::enumMetaTypes()
{
    QCOMPARE(QMetaType::fromName("GammaValues"), QMetaType::fromType<eGamma>());
    QCOMPARE(QMetaType::fromName("WhitePointValues"), QMetaType::fromType<WhitePoint>());
    QCOMPARE(QMetaType::fromName("Kelm2CalibrationStatus"), QMetaType::fromType<Kelm2CalibrationStatus>());
}

QTEST_MAIN(TestMeasurementValueTypes)
#include "tst_MeasurementValueTypes.moc"
