/*
 * Tests a wrapper around a display-profiling library: building parameter objects, applying gamma
 * and white-point rules, deriving video LUTs and a target luminance from measured readings, and
 * handling colour objects and profile handles. One set of library XYZ colours is built in
 * initTestCase from a lab display's readings of the library's first target chart. The LUT and
 * luminance tests share that set, and cleanupTestCase releases it through the wrapper before
 * deleting the wrapper. Parameter objects made inside the tests are held in unique_ptrs whose
 * deleter calls the library's release function, so each test frees what it made on any exit.
 */
#include "ColourTestSupport.h"
#include "IMeasurementLogger.h"
#include "LabDisplayReadings.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "ProfileSDKWrapper.h"
#include "ZqDisplayProfile.h"
#include "ZqProfileParams.h"

#include <QTest>

namespace {

// Each of the four logging entry points appends only the text to lines and drops the category
// argument, so whatever the wrapper logs can be read back from memory.
class RecordingLogger : public IMeasurementLogger
{
public:
    void write(const QString& text) override { lines << text; }
    void writeWithNoLineEnding(const QString& text) override { lines << text; }
    void message(const QString&, const QString& text) override { lines << text; }
    void error(const QString&, const QString& text) override { lines << text; }

    QStringList lines;
};

// Lets ParamsPtr free parameter objects through the library; unique_ptr calls the deleter only for
// a non-null pointer, so a null result from createProfileParams needs no special handling.
struct ParamsDeleter
{
    void operator()(ZqProfileParams* params) const { ZqProfileDisplayParamsRelease(params); }
};
using ParamsPtr = std::unique_ptr<ZqProfileParams, ParamsDeleter>;

// The lab display's readings of the first patch set, as library XYZ colours the caller releases.
QList<ZqColor*> firstSetReadings()
{
    // Default parameters and a fresh profile object make the library hand out its first target
    // chart; count receives the number of patches, which initTestCase expects to be 68.
    ZqProfileParams* params = ZqProfileDisplayParamsCreate(nullptr);
    ZqDisplayProfileObject* object = ZqDisplayProfileObjectRefCreate(params, nullptr);
    int32_t count = 0;
    ZqColor** targets = ZqDisplayProfileObjectGetNextTarget(object, &count, nullptr);
    LabDisplayReadings lab;
    QList<ZqColor*> readings;
    for (int32_t i = 0; i < count; ++i) {
        double rgb[3];
        // Each target's coordinates are taken as RGB and truncated to int for QColor, so a
        // coordinate of 127.9 becomes 127.
        ZqColorGetCoordinates(targets[i], rgb, nullptr);
        const PatchMeasurementData reading = lab.read(QColor(int(rgb[0]), int(rgb[1]), int(rgb[2])));
        const double xyz[3] = {reading.X, reading.Y, reading.Z};
        // The lab's XYZ reading becomes a new library colour owned by the returned list, which the
        // caller must release.
        readings << ZqColorCreate(xyz, 3, kZqColorSpace_XYZ, nullptr, nullptr);
    }
    // The chart, the object and the parameters are released only after every target has been read;
    // the new XYZ colours are kept.
    ZqReleaseChart(targets, count);
    ZqDisplayProfileObjectRefRelease(object);
    ZqProfileDisplayParamsRelease(params);
    return readings;
}

} // namespace

class tst_ProfileSDKWrapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void displayParameterObjects_data();
    void displayParameterObjects();
    void gammaRow_data();
    void gammaRow();
    void whitePointRules_data();
    void whitePointRules();
    void videoLutsReadNoFurtherThanTheList();
    void targetLuminanceFallsBackToTheAskedOne();
    void coloursAndHandles();

private:
    // Declared before m_wrapper, and the wrapper is given its address, so the logger lives for the
    // whole test object.
    RecordingLogger m_logger;
    // Created in initTestCase and deleted in cleanupTestCase, so every test function shares this
    // one wrapper.
    ProfileSDKWrapper* m_wrapper = nullptr;
    QList<ZqColor*> m_readings;
};

void tst_ProfileSDKWrapper::initTestCase()
{
    m_wrapper = new ProfileSDKWrapper(&m_logger, nullptr);
    m_readings = firstSetReadings();
    // Later tests pass m_readings.size() as the reading count, so a chart of a different size
    // would change what they exercise.
    QCOMPARE(m_readings.size(), 68);
}

void tst_ProfileSDKWrapper::cleanupTestCase()
{
    // The readings go back through the wrapper first, since the wrapper is gone after the next
    // line.
    m_wrapper->releaseColorRefList(m_readings);
    delete m_wrapper;
}

void tst_ProfileSDKWrapper::displayParameterObjects_data()
{
    QTest::addColumn<bool>("version2");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::newRow("display, version 4") << false << int(DEVICE_TYPE_DISPLAY) << 4;
    QTest::newRow("projector, version 2") << true << int(DEVICE_TYPE_PROJECTOR) << 2;
    // Device type 5 has no named enumerator here; a version of 0 means a null parameter object is
    // expected even though the status still reports success.
    QTest::newRow("unknown kind") << false << 5 << 0;
}

void tst_ProfileSDKWrapper::displayParameterObjects()
{
    QFETCH(bool, version2);
    QFETCH(int, type);
    QFETCH(int, version);
    // Starting at -1 means the success comparison proves createProfileParams wrote the status
    // rather than leaving it untouched.
    PRStatus status = -1;
    ParamsPtr params(m_wrapper->createProfileParams(version2, static_cast<DeviceType>(type), status));
    QCOMPARE(status, kPRStatus_Success);
    // For the unknown kind, the test stops after checking for null, so nothing is passed to the
    // library getters.
    if (version == 0) {
        QVERIFY(!params);
        return;
    }
    QVERIFY(params);
    QCOMPARE(ZqProfileDisplayParamsGetProfileVersion(params.get(), nullptr), version);
    QCOMPARE(ZqProfileDisplayParamsGetMeasurementType(params.get(), nullptr), 0);
    QCOMPARE(ZqProfileDisplayParamsGetGeometry(params.get(), nullptr),
             ProfileSDKWrapper::VELKO_OBSERVER_ANGLE);
    QCOMPARE(ZqProfileDisplayParamsGetDeviceFilterType(params.get(), nullptr),
             ProfileSDKWrapper::DEVICE_FILTER);
}

void tst_ProfileSDKWrapper::gammaRow_data()
{
    QTest::addColumn<int>("gamma");
    QTest::addColumn<double>("value"); // -1: none
    QTest::addColumn<bool>("srgb");
    // Gamma values 1 to 3 set an exponent (1.8, 2.0, 2.2); 4 sets only the sRGB flag and leaves
    // the exponent at -1; 0 and 5 lie outside and leave both at their defaults.
    QTest::newRow("1.8") << 1 << 1.8 << false;
    QTest::newRow("2.0") << 2 << 2.0 << false;
    QTest::newRow("2.2") << 3 << 2.2 << false;
    QTest::newRow("sRGB curve") << 4 << -1.0 << true;
    QTest::newRow("0 sets nothing") << 0 << -1.0 << false;
    QTest::newRow("5 sets nothing") << 5 << -1.0 << false;
}

void tst_ProfileSDKWrapper::gammaRow()
{
    QFETCH(int, gamma);
    QFETCH(double, value);
    QFETCH(bool, srgb);
    // Fresh default parameters, so any value that setupGammaParams does not set shows its default.
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    PRStatus status = kPRStatus_Success;
    ProfileSDKWrapper::setupGammaParams(params.get(), static_cast<eGamma>(gamma), status);
    QCOMPARE(ZqProfileDisplayParamsGetGamma(params.get(), nullptr), value);
    QCOMPARE(ZqProfileDisplayParamsGetSRGBGamma(params.get(), nullptr), srgb ? 1 : 0);
}

void tst_ProfileSDKWrapper::whitePointRules_data()
{
    QTest::addColumn<bool>("projector");
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<int>("type");       // 0 illuminant, 1 native
    QTest::addColumn<int>("illuminant"); // when type 0
    // For displays, a named white becomes a CIE illuminant, and the measured forms 6 (Yxy) and 7
    // (XYZ) both give illuminant 2; for projectors, the measured form 6 becomes a native white
    // (type 1).
    QTest::newRow("display native") << false << 1 << 1 << -1;
    QTest::newRow("display D55") << false << 3 << 0 << 1;
    QTest::newRow("display measured Yxy") << false << 6 << 0 << 2;
    QTest::newRow("display measured XYZ") << false << 7 << 0 << 2;
    QTest::newRow("projector native") << true << 1 << 1 << -1;
    QTest::newRow("projector D75") << true << 5 << 0 << 3;
    QTest::newRow("projector measured Yxy") << true << 6 << 1 << -1;
}

void tst_ProfileSDKWrapper::whitePointRules()
{
    QFETCH(bool, projector);
    QFETCH(int, whitePoint);
    QFETCH(int, type);
    QFETCH(int, illuminant);
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    PRStatus status = -1;
    // A projector is set up without a target luminance, so hit-target comes back 0; the display
    // call asks for 110 and a WCS tag, and both are read back.
    if (projector) {
        ProfileSDKWrapper::setupProjectorParams(params.get(), static_cast<WhitePoint>(whitePoint), GAMMA_22,
                                                status);
        QCOMPARE(ZqProfileDisplayParamsGetHitTargetLuminosity(params.get(), nullptr), 0);
    } else {
        ProfileSDKWrapper::setupDisplayParams(params.get(), true, static_cast<WhitePoint>(whitePoint),
                                              GAMMA_22, 110.0, true, status);
        QCOMPARE(ZqProfileDisplayParamsGetHitTargetLuminosity(params.get(), nullptr), 1);
        QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(params.get(), nullptr), 110.0);
        QCOMPARE(ZqProfileDisplayParamsGetWriteWCSTag(params.get(), nullptr), 1);
    }
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params.get(), nullptr), type);
    // The illuminant is compared only for type 0 rows; the -1 in native rows is never read.
    if (type == 0) {
        QCOMPARE(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(params.get(), nullptr), illuminant);
    }
}

void tst_ProfileSDKWrapper::videoLutsReadNoFurtherThanTheList()
{
    unsigned short* red = nullptr;
    unsigned short* green = nullptr;
    unsigned short* blue = nullptr;
    int size = 0;
    // A count beyond the list is bounded by the list.
    QVERIFY(m_wrapper->getVideoLuts(m_readings, 1000, WHITE_POINT_D65, GAMMA_22, false, 120.0, &red, &green,
                                    &blue, &size));
    // Each channel table has 256 entries, and the green one must never fall from one entry to the
    // next.
    QCOMPARE(size, 256);
    QVERIFY(std::is_sorted(green, green + size));
    ZqDisplayProfileReleaseVideoLuts(red, green, blue);
    // Ten readings, fewer than the chart holds, are not enough for a table, so the call fails and
    // no release follows.
    QVERIFY(!m_wrapper->getVideoLuts(m_readings, 10, WHITE_POINT_D65, GAMMA_22, false, 120.0, &red, &green,
                                     &blue, &size));
    // Projector path with a native white, sRGB gamma and a luminance of 0, using the full reading
    // count.
    QVERIFY(m_wrapper->getVideoLutsForProjector(m_readings, int(m_readings.size()), WHITE_POINT_NATIVE,
                                                GAMMA_SRGB, 0.0, &red, &green, &blue, &size));
    ZqDisplayProfileReleaseVideoLuts(red, green, blue);
    // Y of 1 with the D50 chromaticity 0.3457, 0.3585, passed as a custom white point.
    double whiteYxy[3] = {1.0, 0.3457, 0.3585};
    QVERIFY(m_wrapper->getVideoLutsWithCustomWP(m_readings, int(m_readings.size()), whiteYxy, GAMMA_18, 100.0,
                                                &red, &green, &blue, &size));
    // A D50 white on a D65 display holds blue back.
    QVERIFY(blue[255] < red[255]);
    ZqDisplayProfileReleaseVideoLuts(red, green, blue);
}

void tst_ProfileSDKWrapper::targetLuminanceFallsBackToTheAskedOne()
{
    // A reachable luminance of 100 is returned as asked; 5000 is out of reach, so the result is
    // what the display can give, between 200 and 260; with no readings the asked 90 comes back.
    QCOMPARE(m_wrapper->getTargetLuminance(m_readings, WHITE_POINT_D65, 100.0, GAMMA_22, false), 100.0);
    const double most = m_wrapper->getTargetLuminance(m_readings, WHITE_POINT_D65, 5000.0, GAMMA_22, false);
    QVERIFY(most > 200.0 && most < 260.0);
    QCOMPARE(m_wrapper->getTargetLuminance({}, WHITE_POINT_D65, 90.0, GAMMA_22, true), 90.0);
}

void tst_ProfileSDKWrapper::coloursAndHandles()
{
    double rgb[3] = {10.0, 20.0, 30.0};
    ZqColor* color = m_wrapper->createColorRef(rgb, 3, kZqColorSpace_RGB);
    QVERIFY(color);
    // The coordinates come back in a new[] array that the caller frees with delete[].
    double* coordinates = m_wrapper->getColorCords(color);
    QCOMPARE(coordinates[2], 30.0);
    delete[] coordinates;
    // Releasing a one-element list frees the colour; an empty list must be accepted without error.
    m_wrapper->releaseColorRefList({color});
    m_wrapper->releaseColorRefList({});
    // Only two coordinates for an RGB colour make createColorRef return null.
    QVERIFY(!m_wrapper->createColorRef(rgb, 2, kZqColorSpace_RGB));

    // The log is truncated when first opened in a run: open it before counting its lines.
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
    // The count taken before the call lets the check below require exactly one new log line,
    // whatever earlier runs left in the file.
    const int before =
        int(logText(QString::fromLatin1(DISPLAY_LOGGER)).count("Uninitialized profile handle"));
    QVERIFY(!m_wrapper->isProfileHandleValid(nullptr));
    QCOMPARE(int(logText(QString::fromLatin1(DISPLAY_LOGGER)).count("Uninitialized profile handle")),
             before + 1);
    // An index with no monitor gives an empty path.
    QVERIFY(m_wrapper->getDisplayProfileGetPathWithMonitorIndex(99).isEmpty());
}

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(tst_ProfileSDKWrapper)
#include "tst_ProfileSDKWrapper.moc"
