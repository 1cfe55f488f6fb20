/*
 * Tests a display-profile parameter set reached through a C-style API of create, set, get and
 * release calls, each reporting through a PRStatus out parameter. The helpers wrap creation in
 * owning smart pointers. fillAll stores a non-default value for every display setting, and
 * checkAll reads each one back, so the three routes (in memory, through a CxF3 document, through a
 * saved profile) differ only in how the parameters travel. The remaining tests cover unset values,
 * refused values, and which of two conflicting tone-curve or white-point settings wins.
 */
#include "SyntheticDisplay.h"
#include "ZqHandles.h"

#include <QTemporaryDir>

#include <QTest>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Lets unique_ptr hand the parameter set back to the library's release call on every exit path,
// including the early returns that a failing QCOMPARE or QVERIFY makes from a helper or test.
struct ParamsDeleter
{
    void operator()(ZqProfileParams* params) const { ZqProfileDisplayParamsRelease(params); }
};
using ParamsPtr = std::unique_ptr<ZqProfileParams, ParamsDeleter>;

// Returns a new, empty parameter set owned by ParamsPtr; the status written by the create call is
// not inspected here.
ParamsPtr makeParams()
{
    PRStatus status = kPRStatus_Success;
    return ParamsPtr(ZqProfileDisplayParamsCreate(&status));
}

// Builds a name-value map by adding the pairs in list order, so pairsOf can compare against that
// same order; each temporary UniString is released at the end of its loop turn, and errors from
// the add call are not reported because the status pointer is null.
NameValueMapPtr makeMap(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    NameValueMapPtr map(ZqNameValueMapCreate(nullptr));
    for (const auto& pair : pairs) {
        UniStringPtr name = makeUniString(pair.first);
        UniStringPtr value = makeUniString(pair.second);
        ZqNameValueMapAddValue(map.get(), name.get(), value.get(), nullptr);
    }
    return map;
}

// Lists a map's pairs in the order its names array gives them. The names array is released once
// with its count after the loop. Each value is owned by a UniStringPtr and released per iteration.
QList<QPair<QString, QString>> pairsOf(ZqNameValueMap* map)
{
    QList<QPair<QString, QString>> pairs;
    int32_t count = 0;
    ZqUniString** names = ZqNameValueMapGetNames(map, &count, nullptr);
    for (int32_t i = 0; i < count; ++i) {
        UniStringPtr value(ZqNameValueMapGetValue(map, names[i], nullptr));
        // Both UTF-8 pointers are copied into QStrings here, before value is released at the end
        // of this iteration.
        pairs.append({QString::fromUtf8(ZqUniStringToUtf8(names[i], nullptr)),
                      QString::fromUtf8(ZqUniStringToUtf8(value.get(), nullptr))});
    }
    ZqNameValueMapReleaseNames(names, count);
    return pairs;
}

// Every setting the display branch gives, with values no default has.
void fillAll(ZqProfileParams* params)
{
    // One status variable is shared by every setter below and is checked only once, at the end.
    PRStatus status = kPRStatus_Success;
    ZqProfileDisplayParamsSetProfileVersion(params, 2, &status);
    ZqProfileDisplayParamsSetMeasurementType(params, 0, &status);
    ZqProfileDisplayParamsSetGeometry(params, 45.0, &status);
    ZqProfileDisplayParamsSetDeviceFilterType(params, 2, &status);
    ZqProfileDisplayParamsSetLuminanceType(params, 0, &status);
    ZqProfileDisplayParamsSetTargetLuminosity(params, 118.5, &status);
    ZqProfileDisplayParamsSetHitTargetLuminosity(params, 1, &status);
    ZqProfileDisplayParamsSetUseCIECAM02(params, 1, &status);
    ZqProfileDisplayParamsSetAmbient(params, 312.25, &status);
    ZqProfileDisplayParamsSetGamma(params, 1.8, &status);
    // Y, x, y with a count of 3; the refusal test shows that a count of 2, or a y of 0, is
    // rejected.
    const double Yxy[3] = {1.0, 0.31271, 0.32902};
    ZqProfileDisplayParamsSetWhiteYxy(params, Yxy, 3, &status);
    const double xyz[3] = {95.047, 100.0, 108.883};
    ZqProfileDisplayParamsSetWhiteXYZ(params, xyz, &status);
    // The illuminant is the last white-point setter called, which is why checkAll expects white
    // point type 0 even though Yxy and XYZ were also set.
    ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params, 3, &status);
    ZqProfileDisplayParamsSetDisplayType(params, 0, &status);
    ZqProfileDisplayParamsSetContrastRatio(params, 1234.5, &status);
    ZqProfileDisplayParamsSetWrite_mmod_Tag(params, 1, &status);
    // The four 32-bit fields include 4294967295, the largest uint32_t, so every route must carry
    // the full unsigned range without truncation or sign change.
    ZqProfileDisplayParamsSet_mmod_TagInfo(params, 0x10AC, 0xA0B1, 4294967295u, 0x20170C00, &status);
    ZqProfileDisplayParamsSetWriteWCSTag(params, 1, &status);
    NameValueMapPtr dictionary = makeMap({{"CreatorApp", "TandrelStudio"}, {"MeasuredAmbient", "312.25"}});
    ZqProfileDisplayParamsSetDictTagMap(params, dictionary.get(), &status);
    NameValueMapPtr attributes = makeMap({{"FlareCompensation", "On"}, {"MeasuredLuminance", "118.5"}});
    ZqProfileDisplayParamsSetCustomAttributes(params, attributes.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
}

// Expects exactly the values fillAll stored; pass false for withCustomAttributes when the route
// does not carry custom attributes inside the parameters.
void checkAll(const ZqProfileParams* params, bool withCustomAttributes)
{
    // Starting at -1 rather than success means the check below passes only if a getter actually
    // wrote a success status.
    PRStatus status = -1;
    QCOMPARE(ZqProfileDisplayParamsGetProfileVersion(params, &status), 2);
    QCOMPARE(ZqProfileDisplayParamsGetMeasurementType(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetGeometry(params, &status), 45.0);
    QCOMPARE(ZqProfileDisplayParamsGetDeviceFilterType(params, &status), 2);
    QCOMPARE(ZqProfileDisplayParamsGetLuminanceType(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(params, &status), 118.5);
    QCOMPARE(ZqProfileDisplayParamsGetHitTargetLuminosity(params, &status), 1);
    QCOMPARE(ZqProfileDisplayParamsGetUseCIECAM02(params, &status), 1);
    QCOMPARE(ZqProfileDisplayParamsGetAmbient(params, &status), 312.25);
    QCOMPARE(ZqProfileDisplayParamsGetGamma(params, &status), 1.8);
    // Reads 0 because fillAll set an explicit gamma of 1.8; laterToneCurveAndWhitePointWin shows
    // that setting a gamma clears the sRGB curve.
    QCOMPARE(ZqProfileDisplayParamsGetSRGBGamma(params, &status), 0);
    QCOMPARE(status, kPRStatus_Success);
    double Yxy[3] = {0, 0, 0};
    ZqProfileDisplayParamsGetWhiteYxy(params, Yxy, &status);
    QCOMPARE(status, kPRStatus_Success);
    // Only x and y are compared; Yxy[0] is read but not checked.
    QCOMPARE(Yxy[1], 0.31271);
    QCOMPARE(Yxy[2], 0.32902);
    double xyz[3] = {0, 0, 0};
    ZqProfileDisplayParamsGetWhiteXYZ(params, xyz, &status);
    QCOMPARE(status, kPRStatus_Success);
    // Only X and Z are compared; xyz[1] is read but not checked.
    QCOMPARE(xyz[0], 95.047);
    QCOMPARE(xyz[2], 108.883);
    // The illuminant was set last: it is the white point.
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(params, &status), 3);
    QCOMPARE(ZqProfileDisplayParamsGetDisplayType(params, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetContrastRatio(params, &status), 1234.5);
    QCOMPARE(ZqProfileDisplayParamsGetWrite_mmod_Tag(params, &status), 1);
    uint32_t info[4] = {0, 0, 0, 0};
    // The four out pointers come back in the same order that fillAll passed them to the setter.
    ZqProfileDisplayParamsGet_mmod_TagInfo(params, &info[0], &info[1], &info[2], &info[3], &status);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(info[0], 0x10ACu);
    QCOMPARE(info[1], 0xA0B1u);
    QCOMPARE(info[2], 4294967295u);
    QCOMPARE(info[3], 0x20170C00u);
    QCOMPARE(ZqProfileDisplayParamsGetWriteWCSTag(params, &status), 1);
    NameValueMapPtr dictionary(ZqProfileDisplayParamsGetDictTagMap(params, &status));
    // The pairs must come back in the order fillAll inserted them, because QList comparison is
    // order-sensitive.
    QCOMPARE(pairsOf(dictionary.get()), (QList<QPair<QString, QString>>{{"CreatorApp", "TandrelStudio"},
                                                                        {"MeasuredAmbient", "312.25"}}));
    if (withCustomAttributes) {
        NameValueMapPtr attributes(ZqProfileDisplayParamsGetCustomAttributes(params, &status));
        QCOMPARE(pairsOf(attributes.get()), (QList<QPair<QString, QString>>{{"FlareCompensation", "On"},
                                                                            {"MeasuredLuminance", "118.5"}}));
    }
}

// The parameters through a profile: a document of them is embedded in a saved display profile and
// read back from the file.
ParamsPtr throughSavedProfile(ZqProfileParams* params)
{
    // Drives a profile build against a simulated display. It answers every target chart, builds
    // the profile, embeds a CxF3 document of the parameters and their custom attributes in the
    // saved file, then parses that document out of the file into a new parameter set. It returns
    // null if saving fails or the final status is not success.
    ZqDisplayProfileObject* object = ZqDisplayProfileObjectRefCreate(params, nullptr);
    SyntheticDisplay display;
    // The object hands out target charts one at a time and returns null when it has no more to
    // measure.
    for (;;) {
        int32_t count = 0;
        ZqColor** targets = ZqDisplayProfileObjectGetNextTarget(object, &count, nullptr);
        if (!targets) {
            break;
        }
        std::vector<ZqColor*> readings;
        for (int32_t i = 0; i < count; ++i) {
            double rgb[3];
            ZqColorGetCoordinates(targets[i], rgb, nullptr);
            // The target's RGB coordinates are truncated to int before the synthetic display turns
            // them into an XYZ reading.
            const auto xyz = display.xyz(int(rgb[0]), int(rgb[1]), int(rgb[2]));
            readings.push_back(ZqColorCreate(xyz.data(), 3, kZqColorSpace_XYZ, nullptr, nullptr));
        }
        ZqDiplayProfileObjectSetPatches(object, targets, readings.data(), count);
        for (ZqColor* reading : readings) {
            ZqColorRelease(reading);
        }
        // Each chart is released only after its readings have been handed to the object.
        ZqReleaseChart(targets, count);
    }
    ParamsPtr back = makeParams();
    QTemporaryDir dir;
    // The QTemporaryDir lives until this function returns, so the saved file can still be read
    // back below.
    const std::string path = dir.filePath(QStringLiteral("params.icc")).toStdString();
    PRStatus status = ZqDiplayProfileObjectBuildProfile(object);
    ZqCxf3Stream* written = ZqCxf3OpenStream(nullptr);
    // Custom attributes are added to the document separately, because writing the parameters alone
    // does not carry them (route 1 of everySettingComesBack relies on this).
    ZqCxf3AddProfileParams(written, params, &status);
    NameValueMapPtr attributes(ZqProfileDisplayParamsGetCustomAttributes(params, &status));
    ZqCxf3AddCustomAttributes(written, attributes.get(), &status);
    char* text = ZqCxf3WriteStream(written, &status);
    ZqCxf3CloseStream(written);
    UniStringPtr document = makeUniString(text);
    ZqCxf3ReleaseStreamText(text);
    UniStringPtr name = makeUniString(path.c_str());
    status = ZqDisplayProfileObjectSaveProfile(object, document.get(), name.get());
    ZqDisplayProfileObjectRefRelease(object);
    if (status != kPRStatus_Success) {
        return nullptr;
    }
    // Pulls the CxF3 text that was embedded in the saved profile, looking the file up by the same
    // name it was saved under.
    UniStringPtr embedded(ZqProfileGetCxfDataBuffer(name.get(), &status));
    ZqCxf3Stream* read = ZqCxf3OpenStream(nullptr);
    ZqCxf3ReadStream(read, ZqUniStringToUtf8(embedded.get(), nullptr), &status);
    ZqCxf3GetDisplayProfileParams(read, back.get(), &status);
    NameValueMapPtr readAttributes(ZqNameValueMapCreate(nullptr));
    ZqCxf3GetCustomAttributes(read, readAttributes.get(), &status);
    // Copies the document's attributes into the parameter set so that checkAll can verify them
    // with withCustomAttributes set to true.
    ZqProfileDisplayParamsSetCustomAttributes(back.get(), readAttributes.get(), &status);
    ZqCxf3CloseStream(read);
    return status == kPRStatus_Success ? std::move(back) : nullptr;
}

} // namespace

class tst_ZqDisplayProfileParams : public QObject
{
    Q_OBJECT

private slots:
    void everySettingComesBack_data();
    void everySettingComesBack();
    void unsetValuesAnswerNotFoundOrDefaults();
    void badValuesAreRefusedAndKeepTheEarlierOne();
    void laterToneCurveAndWhitePointWin();
};

// Each row picks a route: 0 checks the filled set directly, 1 goes through a CxF3 document in
// memory, and 2 goes through a saved profile file.
void tst_ZqDisplayProfileParams::everySettingComesBack_data()
{
    QTest::addColumn<int>("route");
    QTest::newRow("in memory") << 0;
    QTest::newRow("through a CxF3 document") << 1;
    QTest::newRow("through a saved profile") << 2;
}

void tst_ZqDisplayProfileParams::everySettingComesBack()
{
    QFETCH(int, route);
    ParamsPtr params = makeParams();
    fillAll(params.get());
    if (route == 0) {
        checkAll(params.get(), true);
        return;
    }
    if (route == 2) {
        ParamsPtr back = throughSavedProfile(params.get());
        QVERIFY(back);
        checkAll(back.get(), true);
        return;
    }
    // Route 1: the parameters are written to CxF3 text, and that text is parsed into a fresh
    // parameter set.
    PRStatus status = kPRStatus_Success;
    ZqCxf3Stream* written = ZqCxf3OpenStream(&status);
    ZqCxf3AddProfileParams(written, params.get(), &status);
    char* text = ZqCxf3WriteStream(written, &status);
    ZqCxf3CloseStream(written);
    QVERIFY(text);
    ZqCxf3Stream* read = ZqCxf3OpenStream(&status);
    ZqCxf3ReadStream(read, text, &status);
    // The text is released only after ReadStream has consumed it.
    ZqCxf3ReleaseStreamText(text);
    QCOMPARE(status, kPRStatus_Success);
    ParamsPtr back = makeParams();
    ZqCxf3GetDisplayProfileParams(read, back.get(), &status);
    ZqCxf3CloseStream(read);
    QCOMPARE(status, kPRStatus_Success);
    // Custom attributes travel as the document's own attributes, not with the parameters.
    checkAll(back.get(), false);
}

// A fresh set reports a profile version of 4 with success. Target luminosity, white point type and
// gamma each answer -1 with NotFound. Hit-target luminosity answers 0 with success. The dictionary
// comes back as an empty map.
void tst_ZqDisplayProfileParams::unsetValuesAnswerNotFoundOrDefaults()
{
    ParamsPtr params = makeParams();
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetProfileVersion(params.get(), &status), 4);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(params.get(), &status), -1.0);
    QCOMPARE(status, kPRStatus_NotFound);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params.get(), &status), -1);
    QCOMPARE(status, kPRStatus_NotFound);
    QCOMPARE(ZqProfileDisplayParamsGetGamma(params.get(), &status), -1.0);
    QCOMPARE(status, kPRStatus_NotFound);
    // The sentinel 7 shows that a NotFound read leaves the caller's buffer untouched.
    double xyz[3] = {7, 7, 7};
    ZqProfileDisplayParamsGetWhiteXYZ(params.get(), xyz, &status);
    QCOMPARE(status, kPRStatus_NotFound);
    QCOMPARE(xyz[0], 7.0);
    QCOMPARE(ZqProfileDisplayParamsGetHitTargetLuminosity(params.get(), &status), 0);
    QCOMPARE(status, kPRStatus_Success);
    NameValueMapPtr dictionary(ZqProfileDisplayParamsGetDictTagMap(params.get(), &status));
    QCOMPARE(ZqNameValueMapGetCount(dictionary.get(), nullptr), 0);
    // A null parameter set is refused with BadArgument rather than being dereferenced.
    ZqProfileDisplayParamsSetGamma(nullptr, 2.2, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
}

// Each refused setter must report BadArgument and leave the value stored earlier in place. Version
// 3 keeps 2, and illuminant -1 keeps 1. A two-value or zero-y Yxy leaves the white point type at
// 0, the illuminant type.
void tst_ZqDisplayProfileParams::badValuesAreRefusedAndKeepTheEarlierOne()
{
    ParamsPtr params = makeParams();
    PRStatus status = kPRStatus_Success;
    ZqProfileDisplayParamsSetProfileVersion(params.get(), 2, &status);
    ZqProfileDisplayParamsSetProfileVersion(params.get(), 3, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
    // Getters also accept a null status pointer.
    QCOMPARE(ZqProfileDisplayParamsGetProfileVersion(params.get(), nullptr), 2);

    ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params.get(), 1, &status);
    ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params.get(), -1, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(params.get(), nullptr), 1);

    const double twoValues[3] = {1.0, 0.3, 0.3};
    ZqProfileDisplayParamsSetWhiteYxy(params.get(), twoValues, 2, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
    const double noY[3] = {1.0, 0.3, 0.0};
    ZqProfileDisplayParamsSetWhiteYxy(params.get(), noY, 3, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params.get(), nullptr), 0);

    ZqProfileDisplayParamsSetGamma(params.get(), 0.0, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
    // A NaN contrast ratio is refused just like an out-of-range number.
    ZqProfileDisplayParamsSetContrastRatio(params.get(), std::numeric_limits<double>::quiet_NaN(), &status);
    QCOMPARE(status, kPRStatus_BadArgument);
}

// Gamma and the sRGB curve replace each other: setting one makes the other read as absent
// (NotFound) or 0. White point type follows the latest white-point setter: 1 after
// SetNativeWhitePoint and 2 after SetWhiteXYZ, where an illuminant gives 0.
void tst_ZqDisplayProfileParams::laterToneCurveAndWhitePointWin()
{
    ParamsPtr params = makeParams();
    PRStatus status = kPRStatus_Success;
    ZqProfileDisplayParamsSetGamma(params.get(), 2.2, &status);
    ZqProfileDisplayParamsSetSRGBGamma(params.get(), &status);
    QCOMPARE(ZqProfileDisplayParamsGetSRGBGamma(params.get(), &status), 1);
    ZqProfileDisplayParamsGetGamma(params.get(), &status);
    QCOMPARE(status, kPRStatus_NotFound);
    ZqProfileDisplayParamsSetGamma(params.get(), 2.0, &status);
    QCOMPARE(ZqProfileDisplayParamsGetSRGBGamma(params.get(), &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetGamma(params.get(), &status), 2.0);

    ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params.get(), 0, &status);
    ZqProfileDisplayParamsSetNativeWhitePoint(params.get(), &status);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params.get(), &status), 1);
    const double xyz[3] = {96.42, 100.0, 82.49};
    ZqProfileDisplayParamsSetWhiteXYZ(params.get(), xyz, &status);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(params.get(), &status), 2);
}

// QTEST_MAIN supplies main(). The generated moc file is included because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(tst_ZqDisplayProfileParams)
#include "tst_ZqDisplayProfileParams.moc"
