/*
 * Drives the display-profiling object with readings from a synthetic display model and checks what
 * it builds. A params handle configures the object. The object hands out target sets through
 * GetNextTarget; each is answered with SetPatches until an empty set comes back. An optional check
 * round of greys and ramps may follow, then BuildProfile and SaveProfile, each refused when the
 * step before it is missing. Saved profiles are read back with Little CMS and the library's
 * gamma-table calls, and their video-card LUT is loaded into the model to measure the calibrated
 * white, grey gamma and colour error.
 */
#include "SyntheticDisplay.h"
#include "TestProfiles.h"
#include "ZqHandles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Releases params through the library when a ParamsPtr leaves scope, so a comparison that returns
// early still frees them.
struct ParamsDeleter
{
    void operator()(ZqProfileParams* params) const { ZqProfileDisplayParamsRelease(params); }
};
using ParamsPtr = std::unique_ptr<ZqProfileParams, ParamsDeleter>;

// Drops the reference taken by ZqDisplayProfileObjectRefCreate.
struct ObjectDeleter
{
    void operator()(ZqDisplayProfileObject* object) const { ZqDisplayProfileObjectRefRelease(object); }
};
using ObjectPtr = std::unique_ptr<ZqDisplayProfileObject, ObjectDeleter>;

// Closes Little CMS handles, whether opened from saved bytes or created for a transform.
struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

// Copies the next set of targets out as RGB triples and releases the chart with the count it came
// with. The count starts at -1, so nothing is copied unless the call wrote a count. An empty
// result means no set is left or the call failed; status tells which.
std::vector<std::array<double, 3>> nextTargets(ZqDisplayProfileObject* object, PRStatus* status)
{
    int32_t count = -1;
    ZqColor** colors = ZqDisplayProfileObjectGetNextTarget(object, &count, status);
    std::vector<std::array<double, 3>> set;
    for (int32_t i = 0; i < count; ++i) {
        std::array<double, 3> rgb{};
        ZqColorGetCoordinates(colors[i], rgb.data(), nullptr);
        set.push_back(rgb);
    }
    ZqReleaseChart(colors, count);
    return set;
}

// Hands the object the display's readings of a set.
PRStatus measure(ZqDisplayProfileObject* object, const SyntheticDisplay& display,
                 const std::vector<std::array<double, 3>>& set)
{
    std::vector<ZqColor*> targets;
    std::vector<ZqColor*> readings;
    for (const auto& rgb : set) {
        // The model is driven at integer levels, so the target coordinates are truncated here.
        const auto xyz = display.xyz(int(rgb[0]), int(rgb[1]), int(rgb[2]));
        targets.push_back(ZqColorCreate(rgb.data(), 3, kZqColorSpace_RGB, nullptr, nullptr));
        readings.push_back(ZqColorCreate(xyz.data(), 3, kZqColorSpace_XYZ, nullptr, nullptr));
    }
    // Targets and readings pair by position. Both lists are released here whatever status the
    // object answers.
    const PRStatus status = ZqDiplayProfileObjectSetPatches(object, targets.data(), readings.data(),
                                                            static_cast<int32_t>(set.size()));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        ZqColorRelease(targets[i]);
        ZqColorRelease(readings[i]);
    }
    return status;
}

// Runs the whole measurement: it requests sets and answers each from the model until an empty set
// comes back. With default params that is two sets, of 68 and 62 patches. Statuses are not checked
// here; the callers check the build that follows.
ObjectPtr measuredObject(ZqProfileParams* params, const SyntheticDisplay& display)
{
    ObjectPtr object(ZqDisplayProfileObjectRefCreate(params, nullptr));
    PRStatus status = kPRStatus_Success;
    for (auto set = nextTargets(object.get(), &status); !set.empty();
         set = nextTargets(object.get(), &status)) {
        measure(object.get(), display, set);
    }
    return object;
}

// Answers the video-card table of a saved profile as 3 x its gamma count values, or an empty
// vector when reading fails. The callers slice it per channel in blocks of 256.
std::vector<uint16_t> profileLut(const QString& path)
{
    QmxGammaTable* table = QmxNewGammaTable(0);
    UniStringPtr name = makeUniString(path.toUtf8().constData());
    std::vector<uint16_t> values;
    if (QmxGetGammaTableFromProfile(table, name.get()) == kPRStatus_Success) {
        values.resize(static_cast<std::size_t>(3 * QmxGetGammaCount(table)));
        QmxGetLuts(table, values.data());
    }
    QmxReleaseGammaTable(table);
    return values;
}

// Converts XYZ to Lab against D50, the PCS white. Inputs must therefore be scaled so that white
// has Y = 1, which both the predicted and the adapted true values below are.
cmsCIELab labOf(const double xyz[3])
{
    const cmsCIEXYZ value = {xyz[0], xyz[1], xyz[2]};
    cmsCIELab lab;
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &value);
    return lab;
}

} // namespace

class tst_ZqDisplayProfileObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoTargetSetsThenNone();
    void refusesWhatItCannotUse();
    void savedProfileCharacterisesTheCalibratedDisplay_data();
    void savedProfileCharacterisesTheCalibratedDisplay();
    void shoulderedDisplayNearWhite_data();
    void shoulderedDisplayNearWhite();
    void bleedingChannelsAreFollowed_data();
    void bleedingChannelsAreFollowed();
    void videoLutsAndLuminanceFromTheFirstSet();
    void checkRoundCorrectsTheShadows();
    void checkRoundRefusesWhatItDidNotHandOut();

private:
    QTemporaryDir m_dir;
};

void tst_ZqDisplayProfileObject::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_ZqDisplayProfileObject::twoTargetSetsThenNone()
{
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    ObjectPtr object(ZqDisplayProfileObjectRefCreate(params.get(), nullptr));
    SyntheticDisplay display;
    // Starts at -1, so the comparison needs the call to have written success.
    PRStatus status = -1;
    const auto first = nextTargets(object.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
    // The first set has 68 patches, each coordinate within the 0 to 255 drive range.
    QCOMPARE(first.size(), std::size_t(68));
    for (const auto& rgb : first) {
        QVERIFY(*std::min_element(rgb.begin(), rgb.end()) >= 0.0 &&
                *std::max_element(rgb.begin(), rgb.end()) <= 255.0);
    }
    // Until its readings arrive the first set is handed out again.
    QCOMPARE(nextTargets(object.get(), &status), first);
    QCOMPARE(measure(object.get(), display, first), kPRStatus_Success);
    const auto second = nextTargets(object.get(), &status);
    // The second set has 62 patches and is handed out only after the first set's readings are
    // accepted.
    QCOMPARE(second.size(), std::size_t(62));
    QCOMPARE(measure(object.get(), display, second), kPRStatus_Success);

    int32_t count = -1;
    status = -1;
    // With no set left the call answers null, a count of 0 and success, not an error.
    ZqColor** none = ZqDisplayProfileObjectGetNextTarget(object.get(), &count, &status);
    QVERIFY(!none);
    QCOMPARE(count, 0);
    QCOMPARE(status, kPRStatus_Success);
}

void tst_ZqDisplayProfileObject::refusesWhatItCannotUse()
{
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    QVERIFY(!ZqDisplayProfileObjectRefCreate(nullptr, nullptr));
    ObjectPtr object(ZqDisplayProfileObjectRefCreate(params.get(), nullptr));
    // Build needs readings of every set, and save needs a built profile; the refused save writes
    // no file.
    QCOMPARE(ZqDiplayProfileObjectBuildProfile(object.get()), PRStatus(kZqProfileStatus_NotEnoughPatches));
    UniStringPtr path = makeUniString(m_dir.filePath(QStringLiteral("never.icc")).toUtf8().constData());
    QCOMPARE(ZqDisplayProfileObjectSaveProfile(object.get(), nullptr, path.get()),
             PRStatus(kZqProfileStatus_NotBuilt));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("never.icc"))));

    const double rgb[3] = {255, 255, 255};
    const double tooBright[3] = {256, 0, 0};
    const double lab[3] = {50, 0, 0};
    ColorPtr target(ZqColorCreate(rgb, 3, kZqColorSpace_RGB, nullptr, nullptr));
    ColorPtr outside(ZqColorCreate(tooBright, 3, kZqColorSpace_RGB, nullptr, nullptr));
    ColorPtr labReading(ZqColorCreate(lab, 3, kZqColorSpace_CIELab, nullptr, nullptr));
    ColorPtr xyzReading(ZqColorCreate(rgb, 3, kZqColorSpace_XYZ, nullptr, nullptr));
    ZqColor* targets[1] = {target.get()};
    ZqColor* outsideTargets[1] = {outside.get()};
    ZqColor* labReadings[1] = {labReading.get()};
    ZqColor* xyzReadings[1] = {xyzReading.get()};
    // Readings must be XYZ, and Lab gives BadColorSpace. A target coordinate of 256, past the
    // drive range, gives BadArgument, as does a count of 0. Flare readings follow the same
    // colour-space rule, and luminance needs the sets' readings.
    QCOMPARE(ZqDiplayProfileObjectSetPatches(object.get(), targets, labReadings, 1), kPRStatus_BadColorSpace);
    QCOMPARE(ZqDiplayProfileObjectSetPatches(object.get(), outsideTargets, xyzReadings, 1),
             kPRStatus_BadArgument);
    QCOMPARE(ZqDiplayProfileObjectSetPatches(object.get(), targets, xyzReadings, 0), kPRStatus_BadArgument);
    QCOMPARE(ZqDiplayProfileObjectAddFlareMeasurements(object.get(), labReadings, 1, 100.0),
             kPRStatus_BadColorSpace);
    double luminance = 0.0;
    QCOMPARE(ZqDisplayProfileObjectGetTargetLuminance(object.get(), 120.0, &luminance),
             PRStatus(kZqProfileStatus_NotEnoughPatches));
    // Refused readings leave the object where it was: the first set is still the next.
    PRStatus status = -1;
    QCOMPARE(nextTargets(object.get(), &status).size(), std::size_t(68));
}

void tst_ZqDisplayProfileObject::savedProfileCharacterisesTheCalibratedDisplay_data()
{
    // Rows combine the profile version, how much the model's channels interact, the white point
    // and a target luminance. The last column says whether A2B0 and B2A0 lookup tables are
    // expected: not with additive channels, always with interaction. Per the row names, illuminant
    // 0 is D50, 2 is D65 and 3 is D75.
    QTest::addColumn<int>("version");
    QTest::addColumn<double>("interaction");
    QTest::addColumn<int>("illuminant");         // -1 native
    QTest::addColumn<double>("targetLuminance"); // 0: the most the display gives
    QTest::addColumn<bool>("lookupTables");
    QTest::newRow("v4 additive, D65") << 4 << 0.0 << 2 << 0.0 << false;
    QTest::newRow("v2 additive, D50, 120 cd/m2") << 2 << 0.0 << 0 << 120.0 << false;
    QTest::newRow("v4 interacting channels, native") << 4 << 0.08 << -1 << 0.0 << true;
    QTest::newRow("v2 interacting channels, D75") << 2 << 0.08 << 3 << 0.0 << true;
}

void tst_ZqDisplayProfileObject::savedProfileCharacterisesTheCalibratedDisplay()
{
    QFETCH(int, version);
    QFETCH(double, interaction);
    QFETCH(int, illuminant);
    QFETCH(double, targetLuminance);
    QFETCH(bool, lookupTables);

    SyntheticDisplay display;
    // Channel gammas differ from the 2.2 target, so the LUT must correct each channel separately.
    display.gamma = {2.1, 2.3, 2.2};
    display.interaction = interaction;
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    PRStatus status = kPRStatus_Success;
    ZqProfileDisplayParamsSetProfileVersion(params.get(), version, &status);
    ZqProfileDisplayParamsSetGamma(params.get(), 2.2, &status);
    if (illuminant < 0) {
        ZqProfileDisplayParamsSetNativeWhitePoint(params.get(), &status);
    } else {
        ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params.get(), illuminant, &status);
    }
    if (targetLuminance > 0.0) {
        // With these three calls the calibrated white must come within 1 % of the target
        // luminance, as checked further down.
        ZqProfileDisplayParamsSetLuminanceType(params.get(), 0, &status);
        ZqProfileDisplayParamsSetTargetLuminosity(params.get(), targetLuminance, &status);
        ZqProfileDisplayParamsSetHitTargetLuminosity(params.get(), 1, &status);
    }
    // This entry must come back under the same key from the saved profile's metadata map.
    NameValueMapPtr dictionary(ZqNameValueMapCreate(nullptr));
    UniStringPtr key = makeUniString("CreatorApp");
    UniStringPtr value = makeUniString("TandrelStudio");
    ZqNameValueMapAddValue(dictionary.get(), key.get(), value.get(), nullptr);
    ZqProfileDisplayParamsSetDictTagMap(params.get(), dictionary.get(), &status);
    // The raw mmod tag read back is 40 bytes. Of the four values passed here, the first (1) is
    // expected at byte 11 and the last (4) at byte 23.
    ZqProfileDisplayParamsSetWrite_mmod_Tag(params.get(), 1, &status);
    ZqProfileDisplayParamsSet_mmod_TagInfo(params.get(), 1, 2, 3, 4, &status);
    QCOMPARE(status, kPRStatus_Success);

    ObjectPtr object = measuredObject(params.get(), display);
    QCOMPARE(ZqDiplayProfileObjectBuildProfile(object.get()), kPRStatus_Success);
    // The data tag becomes the file name with '/' turned into '_'. The description must equal that
    // name without ".icc", e.g. "Display v2 additive, D50, 120 cd_m2".
    const QString path = m_dir.filePath(
        QStringLiteral("Display %1.icc")
            .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('_'))));
    UniStringPtr pathString = makeUniString(path.toUtf8().constData());
    // This document is embedded on save and must be read back unchanged by
    // ZqProfileGetCxfDataBuffer.
    UniStringPtr document = makeUniString("<cc:CxF/>");
    QCOMPARE(ZqDisplayProfileObjectSaveProfile(object.get(), document.get(), pathString.get()),
             kPRStatus_Success);

    // The header and the tags the program relies on.
    PRStatus opened = -1;
    ZqProfile* zqProfile = ZqProfileFromPathCreate(pathString.get(), &opened);
    QCOMPARE(opened, kPRStatus_Success);
    UniStringPtr creator(ZqProfileGetCreator(zqProfile, nullptr));
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(creator.get(), nullptr)), QStringLiteral("ZQTA"));
    UniStringPtr description(ZqProfileGetDescription(zqProfile, nullptr));
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(description.get(), nullptr)),
             QFileInfo(path).completeBaseName());
    NameValueMapPtr metadata(ZqProfileGetMetaDataMap(zqProfile, nullptr));
    UniStringPtr creatorApp(ZqNameValueMapGetValue(metadata.get(), key.get(), nullptr));
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(creatorApp.get(), nullptr)),
             QStringLiteral("TandrelStudio"));
    ZqProfileRelease(zqProfile);
    UniStringPtr embedded(ZqProfileGetCxfDataBuffer(pathString.get(), nullptr));
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(embedded.get(), nullptr)), QStringLiteral("<cc:CxF/>"));

    const QByteArray data = readAll(path);
    // Little CMS opens the saved bytes to check the version, device class and lookup tables.
    std::unique_ptr<void, ProfileCloser> profile(cmsOpenProfileFromMem(data.constData(), data.size()));
    QVERIFY(profile);
    QCOMPARE(int(cmsGetProfileVersion(profile.get())), version);
    QCOMPARE(cmsGetDeviceClass(profile.get()), cmsSigDisplayClass);
    QCOMPARE(bool(cmsIsTag(profile.get(), cmsSigAToB0Tag)), lookupTables);
    QCOMPARE(bool(cmsIsTag(profile.get(), cmsSigBToA0Tag)), lookupTables);
    unsigned char mmod[40] = {};
    QCOMPARE(cmsReadRawTag(profile.get(), static_cast<cmsTagSignature>(0x6D6D6F64), mmod, sizeof mmod), 40u);
    QCOMPARE(int(mmod[11]), 1);
    QCOMPARE(int(mmod[23]), 4);

    // The video-card gamma: 768 values, increasing, loaded in front of the display.
    const std::vector<uint16_t> lut = profileLut(path);
    QCOMPARE(lut.size(), std::size_t(768));
    for (int c = 0; c < 3; ++c) {
        // From here on display.xyz answers the calibrated display. Each channel's slice must be
        // non-decreasing.
        display.lut[c].assign(lut.begin() + 256 * c, lut.begin() + 256 * (c + 1));
        QVERIFY(std::is_sorted(display.lut[c].begin(), display.lut[c].end()));
    }

    // The calibrated white: the target chromaticity (the display's own when native) and luminance.
    const auto white = display.xyz(255, 255, 255);
    const double sum = white[0] + white[1] + white[2];
    const auto native = display.xyzOfDrive(1, 1, 1);
    // Chromaticity is x = X / (X + Y + Z) and y = Y / (X + Y + Z). For the native row the
    // reference is the model's full-drive white from xyzOfDrive.
    double x = native[0] / (native[0] + native[1] + native[2]);
    double y = native[1] / (native[0] + native[1] + native[2]);
    // xy chromaticities selected by the illuminant index the params were given. The white must
    // land within 0.001 of the selected one.
    const double illuminants[4][2] = {{0.3457, 0.3585}, {0.3324, 0.3474}, {0.3127, 0.3290}, {0.2990, 0.3149}};
    if (illuminant >= 0) {
        x = illuminants[illuminant][0];
        y = illuminants[illuminant][1];
    }
    QVERIFY2(std::hypot(white[0] / sum - x, white[1] / sum - y) < 0.001,
             qPrintable(QString::number(white[0] / sum)));
    if (targetLuminance > 0.0) {
        QVERIFY(std::fabs(white[1] - targetLuminance) < 0.01 * targetLuminance);
    }
    // The calibrated grey follows gamma 2.2 above the black.
    const double black = display.xyz(0, 0, 0)[1];
    for (int v : {64, 128, 192}) {
        // Local gamma of a grey is the log of its luminance above black, relative to white, over
        // the log of its signal. At v = 128 a relative luminance of (128/255)^2.2 ≈ 0.2195 gives
        // exactly 2.2; the test allows 0.02 either side.
        const double relative = (display.xyz(v, v, v)[1] - black) / (white[1] - black);
        QVERIFY(std::fabs(std::log(relative) / std::log(v / 255.0) - 2.2) < 0.02);
    }

    // The profile reproduces the calibrated display: its own adaptation applied to the truth.
    const auto* chad = static_cast<const double*>(cmsReadTag(profile.get(), cmsSigChromaticAdaptationTag));
    QVERIFY(chad);
    std::unique_ptr<void, ProfileCloser> xyzProfile(cmsCreateXYZProfile());
    cmsHTRANSFORM transform = cmsCreateTransform(profile.get(), TYPE_RGB_8, xyzProfile.get(), TYPE_XYZ_DBL,
                                                 INTENT_RELATIVE_COLORIMETRIC, 0);
    QVERIFY(transform);
    double worst = 0.0;
    double total = 0.0;
    int count = 0;
    // Steps of 51 give six levels per channel, 0 to 255, so 216 colours in all. The mean CIEDE2000
    // must stay under 0.3 and the worst under 1.0.
    for (int r = 0; r <= 255; r += 51) {
        for (int g = 0; g <= 255; g += 51) {
            for (int b = 0; b <= 255; b += 51) {
                const unsigned char rgb[3] = {uchar(r), uchar(g), uchar(b)};
                double predicted[3];
                cmsDoTransform(transform, rgb, predicted, 1);
                const auto truth = display.xyz(r, g, b);
                double pcs[3];
                for (int k = 0; k < 3; ++k) {
                    pcs[k] =
                        (chad[k * 3] * truth[0] + chad[k * 3 + 1] * truth[1] + chad[k * 3 + 2] * truth[2]) /
                        white[1];
                }
                const cmsCIELab a = labOf(predicted);
                const cmsCIELab b2 = labOf(pcs);
                const double error = cmsCIE2000DeltaE(&a, &b2, 1, 1, 1);
                worst = std::max(worst, error);
                total += error;
                ++count;
            }
        }
    }
    cmsDeleteTransform(transform);
    QVERIFY2(total / count < 0.3, qPrintable(QString::number(total / count)));
    QVERIFY2(worst < 1.0, qPrintable(QString::number(worst)));
}

void tst_ZqDisplayProfileObject::shoulderedDisplayNearWhite_data()
{
    QTest::addColumn<double>("shoulder");
    QTest::addColumn<int>("illuminant");
    QTest::newRow("none, D50") << 0.0 << 0;
    QTest::newRow("0.25, D50") << 0.25 << 0;
    QTest::newRow("0.25, D75") << 0.25 << 3;
}

// The calibrated white and the greys near it are reached by turning channels down a little from full
// drive: the channels' light there must follow a response that flattens near the top.
void tst_ZqDisplayProfileObject::shoulderedDisplayNearWhite()
{
    QFETCH(double, shoulder);
    QFETCH(int, illuminant);

    SyntheticDisplay display;
    display.gamma = {2.2, 2.0, 2.4};
    // Rows compare no shoulder with 0.25, and D50 with D75.
    display.shoulder = shoulder;
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    PRStatus status = kPRStatus_Success;
    ZqProfileDisplayParamsSetGamma(params.get(), 2.2, &status);
    ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params.get(), illuminant, &status);
    QCOMPARE(status, kPRStatus_Success);
    ObjectPtr object = measuredObject(params.get(), display);
    QCOMPARE(ZqDiplayProfileObjectBuildProfile(object.get()), kPRStatus_Success);
    const QString path = m_dir.filePath(QStringLiteral("Shoulder %1 %2.icc").arg(shoulder).arg(illuminant));
    UniStringPtr pathString = makeUniString(path.toUtf8().constData());
    QCOMPARE(ZqDisplayProfileObjectSaveProfile(object.get(), nullptr, pathString.get()), kPRStatus_Success);
    const std::vector<uint16_t> lut = profileLut(path);
    QCOMPARE(lut.size(), std::size_t(768));
    for (int c = 0; c < 3; ++c) {
        display.lut[c].assign(lut.begin() + 256 * c, lut.begin() + 256 * (c + 1));
    }
    const double illuminants[4][2] = {{0.3457, 0.3585}, {0.3324, 0.3474}, {0.3127, 0.3290}, {0.2990, 0.3149}};
    const auto white = display.xyz(255, 255, 255);
    const double sum = white[0] + white[1] + white[2];
    const double off =
        std::hypot(white[0] / sum - illuminants[illuminant][0], white[1] / sum - illuminants[illuminant][1]);
    // The white's chromaticity must land within 0.0002 of the illuminant, five times tighter than
    // in the test above.
    QVERIFY2(off < 0.0002, qPrintable(QString::number(off)));
    // The grey scale's gamma near white, where it rests on the slope of the channels' light at the top.
    const double black = display.xyz(0, 0, 0)[1];
    double worst = 0.0;
    // Every level from 230 to 254 is checked, and the worst departure from 2.2 must stay under
    // 0.005.
    for (int v = 230; v < 255; ++v) {
        const double relative = (display.xyz(v, v, v)[1] - black) / (white[1] - black);
        worst = std::max(worst, std::fabs(std::log(relative) / std::log(v / 255.0) - 2.2));
    }
    QVERIFY2(worst < 0.005, qPrintable(QString::number(worst)));
}

void tst_ZqDisplayProfileObject::bleedingChannelsAreFollowed_data()
{
    QTest::addColumn<double>("bleed");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<bool>("lookupTables");
    // Rows give the bleed share, the gamma the channel gammas are spread around, and whether
    // lookup tables are expected. Only the row without bleed expects none.
    QTest::newRow("none") << 0.0 << 2.2 << false;
    QTest::newRow("4 %") << 0.04 << 2.2 << true;
    QTest::newRow("8 %") << 0.08 << 2.2 << true;
    QTest::newRow("4 %, gamma 1.8") << 0.04 << 1.8 << true;
    QTest::newRow("6 %, gamma 2.6") << 0.06 << 2.6 << true;
}

// Channels whose drive takes a share of the others' add light inside the cube, most in the dark colours:
// the profile follows it there and the calibrated greys keep their gamma.
void tst_ZqDisplayProfileObject::bleedingChannelsAreFollowed()
{
    QFETCH(double, bleed);
    QFETCH(double, gamma);
    QFETCH(bool, lookupTables);

    SyntheticDisplay display;
    // Channel gammas sit 0.1 above, 0.2 below and at the row's gamma, e.g. 2.3, 2.0 and 2.2 for
    // 2.2. The target stays 2.2 in every row.
    display.gamma = {gamma + 0.1, gamma - 0.2, gamma};
    display.bleed = bleed;
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    PRStatus status = kPRStatus_Success;
    ZqProfileDisplayParamsSetGamma(params.get(), 2.2, &status);
    // Illuminant 2, D65 by the row names of the first data table.
    ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params.get(), 2, &status);
    QCOMPARE(status, kPRStatus_Success);
    ObjectPtr object = measuredObject(params.get(), display);
    QCOMPARE(ZqDiplayProfileObjectBuildProfile(object.get()), kPRStatus_Success);
    const QString path = m_dir.filePath(QStringLiteral("Bleed %1.icc").arg(bleed));
    UniStringPtr pathString = makeUniString(path.toUtf8().constData());
    UniStringPtr document = makeUniString("<cc:CxF/>");
    QCOMPARE(ZqDisplayProfileObjectSaveProfile(object.get(), document.get(), pathString.get()),
             kPRStatus_Success);
    const QByteArray data = readAll(path);
    std::unique_ptr<void, ProfileCloser> profile(cmsOpenProfileFromMem(data.constData(), data.size()));
    QVERIFY(profile);
    QCOMPARE(bool(cmsIsTag(profile.get(), cmsSigAToB0Tag)), lookupTables);
    const std::vector<uint16_t> lut = profileLut(path);
    QCOMPARE(lut.size(), std::size_t(768));
    for (int c = 0; c < 3; ++c) {
        display.lut[c].assign(lut.begin() + 256 * c, lut.begin() + 256 * (c + 1));
    }

    // The calibrated grey scale's gamma above 2 % signal.
    const auto white = display.xyz(255, 255, 255);
    const double black = display.xyz(0, 0, 0)[1];
    // Checks levels 8, 14, ..., 254; a failing level is printed.
    for (int v = 8; v < 255; v += 6) {
        const double relative = (display.xyz(v, v, v)[1] - black) / (white[1] - black);
        QVERIFY2(std::fabs(std::log(relative) / std::log(v / 255.0) - 2.2) < 0.05,
                 qPrintable(QString::number(v)));
    }

    // The profile against the calibrated display, dark and saturated colours included.
    const auto* chad = static_cast<const double*>(cmsReadTag(profile.get(), cmsSigChromaticAdaptationTag));
    QVERIFY(chad);
    std::unique_ptr<void, ProfileCloser> xyzProfile(cmsCreateXYZProfile());
    cmsHTRANSFORM transform = cmsCreateTransform(profile.get(), TYPE_RGB_8, xyzProfile.get(), TYPE_XYZ_DBL,
                                                 INTENT_RELATIVE_COLORIMETRIC, 0);
    QVERIFY(transform);
    // Nine levels, most of them in the shadows, give 729 colours. The limits are tighter than in
    // the first profile test: a mean of 0.1 and a worst of 0.5.
    const int levels[] = {0, 6, 16, 32, 48, 80, 128, 192, 255};
    double worst = 0.0;
    double total = 0.0;
    int count = 0;
    for (int r : levels) {
        for (int g : levels) {
            for (int b : levels) {
                const unsigned char rgb[3] = {uchar(r), uchar(g), uchar(b)};
                double predicted[3];
                cmsDoTransform(transform, rgb, predicted, 1);
                const auto truth = display.xyz(r, g, b);
                double pcs[3];
                for (int k = 0; k < 3; ++k) {
                    pcs[k] =
                        (chad[k * 3] * truth[0] + chad[k * 3 + 1] * truth[1] + chad[k * 3 + 2] * truth[2]) /
                        white[1];
                }
                const cmsCIELab a = labOf(predicted);
                const cmsCIELab b2 = labOf(pcs);
                const double error = cmsCIE2000DeltaE(&a, &b2, 1, 1, 1);
                worst = std::max(worst, error);
                total += error;
                ++count;
            }
        }
    }
    cmsDeleteTransform(transform);
    QVERIFY2(total / count < 0.1, qPrintable(QString::number(total / count)));
    QVERIFY2(worst < 0.5, qPrintable(QString::number(worst)));
}

void tst_ZqDisplayProfileObject::videoLutsAndLuminanceFromTheFirstSet()
{
    SyntheticDisplay display;
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    ObjectPtr object(ZqDisplayProfileObjectRefCreate(params.get(), nullptr));
    PRStatus status = -1;
    // The first set is read without passing the readings to the object. The standalone calls below
    // take them directly with the params.
    const auto first = nextTargets(object.get(), &status);
    std::vector<ZqColor*> readings;
    for (const auto& rgb : first) {
        const auto xyz = display.xyz(int(rgb[0]), int(rgb[1]), int(rgb[2]));
        readings.push_back(ZqColorCreate(xyz.data(), 3, kZqColorSpace_XYZ, nullptr, nullptr));
    }
    ZqProfileDisplayParamsSetGamma(params.get(), 2.2, nullptr);
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    int32_t size = 0;
    // Answers three tables of size entries each, freed together by
    // ZqDisplayProfileReleaseVideoLuts. Each must be non-decreasing, and red must start at 0.
    ZqDisplayProfileGetVideoLuts(readings.data(), int32_t(readings.size()), params.get(), &red, &green, &blue,
                                 &size, &status);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(size, 256);
    QVERIFY(std::is_sorted(red, red + size) && std::is_sorted(green, green + size) &&
            std::is_sorted(blue, blue + size));
    QCOMPARE(red[0], uint16_t(0));
    ZqDisplayProfileReleaseVideoLuts(red, green, blue);
    // Readings that are not the first set's are refused.
    ZqDisplayProfileGetVideoLuts(readings.data(), int32_t(readings.size()) - 1, params.get(), &red, &green,
                                 &blue, &size, &status);
    QCOMPARE(status, kPRStatus_BadArgument);

    // A target of 100 is answered unchanged. A target of 1000 is answered with a value above 150
    // and at most the model's luminance plus 0.1 %.
    double answer = -1.0;
    ZqDisplayGetTargetLuminance(readings.data(), int32_t(readings.size()), params.get(), 100.0, &answer,
                                &status);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(answer, 100.0);
    ZqDisplayGetTargetLuminance(readings.data(), int32_t(readings.size()), params.get(), 1000.0, &answer,
                                &status);
    QVERIFY(answer > 150.0 && answer <= display.luminance * 1.001);
    // The readings were created in this test, so they are released here.
    for (ZqColor* reading : readings) {
        ZqColorRelease(reading);
    }
}

// Generates main for this class, which runs every slot in declaration order, including the two
// check-round tests defined below.
QTEST_MAIN(tst_ZqDisplayProfileObject)
namespace {

// Output of the check round: the grey targets to read and the three 256-entry ramps loaded while
// they are read.
struct CheckSet
{
    std::vector<std::array<double, 3>> greys;
    std::array<std::vector<uint16_t>, 3> ramps;
};

// The ramps are sized to 256 entries before the call because it writes into them. Greys are copied
// out and the chart is released as in nextTargets.
CheckSet checkTargets(ZqDisplayProfileObject* object, PRStatus* status)
{
    CheckSet set;
    for (auto& ramp : set.ramps) {
        ramp.assign(256, 0);
    }
    int32_t count = -1;
    ZqColor** colors = ZqDisplayProfileObjectGetCheckTarget(object, set.ramps[0].data(), set.ramps[1].data(),
                                                            set.ramps[2].data(), &count, status);
    for (int32_t i = 0; i < count; ++i) {
        std::array<double, 3> rgb{};
        ZqColorGetCoordinates(colors[i], rgb.data(), nullptr);
        set.greys.push_back(rgb);
    }
    ZqReleaseChart(colors, count);
    return set;
}

// Works like measure, but answers the check round through its own call.
PRStatus measureCheck(ZqDisplayProfileObject* object, const SyntheticDisplay& display,
                      const std::vector<std::array<double, 3>>& set)
{
    std::vector<ZqColor*> targets;
    std::vector<ZqColor*> readings;
    for (const auto& rgb : set) {
        const auto xyz = display.xyz(int(rgb[0]), int(rgb[1]), int(rgb[2]));
        targets.push_back(ZqColorCreate(rgb.data(), 3, kZqColorSpace_RGB, nullptr, nullptr));
        readings.push_back(ZqColorCreate(xyz.data(), 3, kZqColorSpace_XYZ, nullptr, nullptr));
    }
    const PRStatus status = ZqDisplayProfileObjectSetCheckPatches(object, targets.data(), readings.data(),
                                                                  static_cast<int32_t>(set.size()));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        ZqColorRelease(targets[i]);
        ZqColorRelease(readings[i]);
    }
    return status;
}

// The worst departure of the display's local grey gamma from target over the frame values 6-48.
double worstShadowGammaError(SyntheticDisplay display, const std::array<std::vector<uint16_t>, 3>& ramps,
                             double target)
{
    // The display is taken by value, so loading ramps here leaves the caller's model unchanged.
    display.lut = ramps;
    const double black = display.xyz(0, 0, 0)[1];
    const double white = display.xyz(255, 255, 255)[1];
    double worst = 0.0;
    for (int v = 6; v <= 48; ++v) {
        const double y = (display.xyz(v, v, v)[1] - black) / (white - black);
        // Same local gamma as in the profile tests, over levels 6 to 48.
        worst = std::max(worst, std::fabs(std::log(y) / std::log(v / 255.0) - target));
    }
    return worst;
}

} // namespace

void tst_ZqDisplayProfileObject::checkRoundCorrectsTheShadows()
{
    // The sets are read on one display; by the check round its shadows have grown lighter than its
    // model says (a steeper toe than the sets showed). The build must follow what the check read.
    SyntheticDisplay display;
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    ObjectPtr object = measuredObject(params.get(), display);
    PRStatus status = -1;
    const CheckSet check = checkTargets(object.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
    // The check set has 20 greys. Each ramp starts at 0, never falls and ends above 60000.
    QCOMPARE(check.greys.size(), std::size_t(20));
    for (const auto& ramp : check.ramps) {
        QCOMPARE(ramp.front(), uint16_t(0));
        QVERIFY(std::is_sorted(ramp.begin(), ramp.end()));
        QVERIFY(ramp.back() > 60000);
    }
    // The lighter copy keeps the measured model's other properties but has all channel gammas at
    // 2.1. With the check ramps loaded, its shadows miss 2.2 by more than 0.08 before the build.
    SyntheticDisplay lighter = display;
    lighter.gamma = {2.1, 2.1, 2.1};
    lighter.lut = check.ramps;
    const double before = worstShadowGammaError(lighter, check.ramps, 2.2);
    QVERIFY2(before > 0.08, qPrintable(QString::number(before)));
    QCOMPARE(measureCheck(object.get(), lighter, check.greys), kPRStatus_Success);
    // The build uses the check readings. The saved LUT, loaded into the same lighter model, must
    // bring the worst shadow error under 0.03.
    QCOMPARE(ZqDiplayProfileObjectBuildProfile(object.get()), kPRStatus_Success);
    const QString path = m_dir.filePath(QStringLiteral("Checked.icc"));
    UniStringPtr pathString = makeUniString(path.toUtf8().constData());
    QCOMPARE(ZqDisplayProfileObjectSaveProfile(object.get(), nullptr, pathString.get()), kPRStatus_Success);
    const std::vector<uint16_t> lut = profileLut(path);
    QCOMPARE(lut.size(), std::size_t(768));
    std::array<std::vector<uint16_t>, 3> corrected;
    for (std::size_t c = 0; c < 3; ++c) {
        corrected[c].assign(lut.begin() + static_cast<long>(c * 256),
                            lut.begin() + static_cast<long>((c + 1) * 256));
    }
    const double after = worstShadowGammaError(lighter, corrected, 2.2);
    QVERIFY2(after < 0.03, qPrintable(QString::number(after)));
}

void tst_ZqDisplayProfileObject::checkRoundRefusesWhatItDidNotHandOut()
{
    SyntheticDisplay display;
    ParamsPtr params(ZqProfileDisplayParamsCreate(nullptr));
    ObjectPtr fresh(ZqDisplayProfileObjectRefCreate(params.get(), nullptr));
    PRStatus status = -1;
    // A fresh object with no readings has nothing to check: it answers no greys and
    // NotEnoughPatches.
    QVERIFY(checkTargets(fresh.get(), &status).greys.empty());
    QCOMPARE(status, PRStatus(kZqProfileStatus_NotEnoughPatches));

    ObjectPtr object = measuredObject(params.get(), display);
    // Twenty identical mid greys match the size of a check set but not its values.
    std::vector<std::array<double, 3>> greys(20, std::array<double, 3>{128.0, 128.0, 128.0});
    // Readings of a set never handed out.
    QCOMPARE(measureCheck(object.get(), display, greys), kPRStatus_BadArgument);
    const CheckSet check = checkTargets(object.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
    // Readings of other greys, or too few.
    QCOMPARE(measureCheck(object.get(), display, greys), kPRStatus_BadArgument);
    greys = check.greys;
    greys.pop_back();
    QCOMPARE(measureCheck(object.get(), display, greys), kPRStatus_BadArgument);
    // The object's own two sets stay complete.
    QCOMPARE(nextTargets(object.get(), &status).size(), std::size_t(0));
    // After the refused attempts the real check readings are still accepted, and the build
    // succeeds.
    QCOMPARE(measureCheck(object.get(), display, check.greys), kPRStatus_Success);
    QCOMPARE(ZqDiplayProfileObjectBuildProfile(object.get()), kPRStatus_Success);
}

#include "tst_ZqDisplayProfileObject.moc"
