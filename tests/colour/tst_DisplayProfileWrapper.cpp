/*
 * Drives display profiling from start to finish through DisplayProfileWrapper. branchParameters
 * builds the parameters and a profile object is created from them. getNextDisplayTarget then hands
 * out patch sets until none remain: LabDisplayReadings measures each set, and
 * setDisplayMeasurements passes the readings both to the object and to a CxfIO document. After
 * that, buildDisplayProfile and saveDisplayProfile write the ICC file. The saved file is read back
 * through DisplayProfile, the embedded CxF data, the gamma table and lcms2 to check metadata,
 * patch counts, the 768-value LUT and colour accuracy against the lab display. The remaining tests
 * take error paths and check the lines written under DISPLAY_LOGGER; each test releases the
 * objects and parameters it creates.
 */
#include "AppModel.h"
#include "ColourTestSupport.h"
#include "CxfIO.h"
#include "DisplayProfile.h"
#include "DisplayProfileWrapper.h"
#include "LabDisplayReadings.h"
#include "LogFileNames.h"
#include "QtUnicodeUtil.h"
#include "ZqDisplayProfile.h"
#include "ZqNameValueMap.h"
#include "ZqNameValueMapUtil.h"
#include "ZqProfile.h"
#include "ZqProfileParams.h"
#include "ZqUniString.h"

#include <QTemporaryDir>
#include <QTest>

#include <lcms2.h>

#include <cmath>
#include <random>

namespace {

// The parameters the display branch builds for its default target, in its order.
ZqProfileParams* branchParameters()
{
    // The status is shared by every call below and none of the calls' results is checked here. Any
    // mismatch shows up later, when wholeRunOnTheLab reads the values back from the saved profile.
    PRStatus status = kPRStatus_Success;
    ZqProfileParams* params = ZqProfileDisplayParamsCreate(&status);
    QString error;
    ZqNameValueMap* dictionary = ZqNameValueMapCreate(&status);
    // 150.0 is formatted with 'g' and 6 digits, so it becomes "150"; wholeRunOnTheLab expects
    // exactly that string in the dictionary tag.
    ZqNameValueMapUtil::convertQMapToZqNameValueMap(
        dictionary,
        {{QStringLiteral("CreatorApp"), AppModel::applicationCreatorName()},
         {QStringLiteral("MeasuredAmbient"), QString::number(150.0, 'g', 6)}},
        error);
    ZqProfileDisplayParamsSetDictTagMap(params, dictionary, &status);
    ZqNameValueMapRelease(dictionary);
    ZqProfileDisplayParamsSetWrite_mmod_Tag(params, 1, &status);
    uint32_t info[4] = {0, 0, 0, 0};
    // The array is zeroed first, so the four values passed on below are defined even if the
    // library fills none of them.
    ZqGet_mmod_TagInfo(0, &info[0], &info[1], &info[2], &info[3], &status);
    ZqProfileDisplayParamsSet_mmod_TagInfo(params, info[0], info[1], info[2], info[3], &status);
    // wholeRunOnTheLab reads back version 4, gamma 2.2, illuminant 2, target 120 and hit-target 1
    // from the saved profile's parameters. The ambient of 150 is read back through getAmbient.
    ZqProfileDisplayParamsSetProfileVersion(params, 4, &status);
    ZqProfileDisplayParamsSetHitTargetLuminosity(params, 1, &status);
    ZqProfileDisplayParamsSetLuminanceType(params, 0, &status);
    ZqProfileDisplayParamsSetTargetLuminosity(params, 120.0, &status);
    ZqProfileDisplayParamsSetUseCIECAM02(params, 1, &status);
    ZqProfileDisplayParamsSetAmbient(params, 150.0, &status);
    ZqProfileDisplayParamsSetGamma(params, 2.2, &status);
    ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params, 2, &status);
    ZqProfileDisplayParamsSetWriteWCSTag(params, 0, &status);
    ZqNameValueMap* attributes = ZqNameValueMapCreate(&status);
    // These strings are compared verbatim after the round trip through the saved profile, so their
    // exact text matters.
    ZqNameValueMapUtil::convertQMapToZqNameValueMap(
        attributes,
        {{QStringLiteral("FlareCompensation"), QStringLiteral("Off")},
         {QStringLiteral("MeasuredLuminance"), QStringLiteral("118.5")},
         {QStringLiteral("MeasuredWhitePoint"), QStringLiteral("1;0.31271;0.32902")}},
        error);
    ZqProfileDisplayParamsSetCustomAttributes(params, attributes, &status);
    ZqNameValueMapRelease(attributes);
    ZqProfileDisplayParamsSetDisplayType(params, 1, &status);
    // The caller owns the result and frees it with ZqProfileDisplayParamsRelease.
    return params;
}

// Reads the video card gamma table from the profile file. `entries` is the count per channel: one
// buffer of 3 * entries is filled in one call and then split into three ramps. For a 256-entry
// table, *values is 768 and the ramps cover indices 0-255, 256-511 and 512-767.
std::array<QVector<quint16>, 3> profileLut(const QString& path, int* values)
{
    QmxGammaTable* table = QmxNewGammaTable(0);
    ZqUniString* name = QtUnicodeUtil::createUnicodeStringRef(path);
    QmxGetGammaTableFromProfile(table, name);
    ZqUniStringRelease(name);
    const int entries = QmxGetGammaCount(table);
    QVector<quint16> all(3 * entries);
    QmxGetLuts(table, all.data());
    QmxReleaseGammaTable(table);
    *values = static_cast<int>(all.size());
    return {all.mid(0, entries), all.mid(entries, entries), all.mid(2 * entries, entries)};
}

// Converts XYZ to CIELab against the D50 white. Both the prediction and the reference are built as
// D50 values normalised to white Y = 1, so their difference is like for like.
cmsCIELab labOf(const double xyz[3])
{
    const cmsCIEXYZ value = {xyz[0], xyz[1], xyz[2]};
    cmsCIELab out;
    cmsXYZ2Lab(cmsD50_XYZ(), &out, &value);
    return out;
}

} // namespace

// All profiles are written into m_dir, shared by every test in the case.
class tst_DisplayProfileWrapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeRunOnTheLab();
    void noFurtherSetIsFalseWithoutALine();
    void measurementsWithoutDocumentStillReachTheObject();
    void saveWithoutDocumentSavesNoCxf();
    void badArgumentsAreLogged();
    void flareReadingsGoIntoTheDocument();

private:
    // Creates an object from `params` and runs the whole measurement loop. It returns the object
    // with every set measured; the caller must release it.
    _ZqDisplayProfileObject* measuredObject(ZqProfileParams* params, CxfIO* document,
                                            LabDisplayReadings& lab);

    QTemporaryDir m_dir;
};

void tst_DisplayProfileWrapper::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

_ZqDisplayProfileObject* tst_DisplayProfileWrapper::measuredObject(ZqProfileParams* params, CxfIO* document,
                                                                   LabDisplayReadings& lab)
{
    _ZqDisplayProfileObject* object = DisplayProfileWrapper::createDisplayProfileObject(params);
    QList<PatchInfo> targets;
    // The list is cleared after each round, so every set starts from an empty list.
    while (DisplayProfileWrapper::getNextDisplayTarget(object, targets)) {
        lab.measure(targets);
        DisplayProfileWrapper::setDisplayMeasurements(object, document, params, targets);
        targets.clear();
    }
    return object;
}

void tst_DisplayProfileWrapper::wholeRunOnTheLab()
{
    LabDisplayReadings lab;
    ZqProfileParams* params = branchParameters();
    CxfIO document(nullptr);
    _ZqDisplayProfileObject* object = DisplayProfileWrapper::createDisplayProfileObject(params);
    QVERIFY(object);
    QList<PatchInfo> targets;
    QList<int> setSizes;
    // Records each set's size before measuring it, so the sequence of sets handed out can be
    // checked afterwards.
    while (DisplayProfileWrapper::getNextDisplayTarget(object, targets)) {
        setSizes << int(targets.size());
        lab.measure(targets);
        QVERIFY(DisplayProfileWrapper::setDisplayMeasurements(object, &document, params, targets));
        targets.clear();
    }
    // Two sets of 68 and 62 patches, 130 in all. The CxF counts below must match that total.
    QCOMPARE(setSizes, (QList<int>{68, 62}));
    double reachable = 0.0;
    // For a 120 request, the lab display reports the full 120 as reachable.
    QVERIFY(DisplayProfileWrapper::getTargetLuminance(object, 120.0, &reachable));
    QCOMPARE(reachable, 120.0);
    QVERIFY(DisplayProfileWrapper::buildDisplayProfile(object));
    const QString path = m_dir.filePath(QStringLiteral("Lab LCD.icc"));
    QVERIFY(DisplayProfileWrapper::saveDisplayProfile(object, &document, params, path));
    // The object and parameters are freed before the read-back, so every check after this point
    // uses only the saved file.
    DisplayProfileWrapper::releaseDisplayProfileObject(object);
    ZqProfileDisplayParamsRelease(params);

    // Read back through the profile classes: metadata, the CxF3 document and the parameters in it.
    DisplayProfile profile;
    QVERIFY(profile.open(path));
    QVERIFY(profile.contains(QStringLiteral("CreatorApp"), AppModel::applicationCreatorName()));
    // "150" rather than "150.0" because of the 'g' formatting in branchParameters.
    QCOMPARE(profile.dictionaryTag().value(QStringLiteral("MeasuredAmbient")), QStringLiteral("150"));
    QVERIFY(profile.readCxfStream());
    QVERIFY(profile.createProfileParamsRef(kPRStatus_Success));
    ZqProfileParams* back = profile.getProfileParamsRef();
    PRStatus status = kPRStatus_Success;
    QCOMPARE(ZqProfileDisplayParamsGetProfileVersion(back, &status), 4);
    QCOMPARE(ZqProfileDisplayParamsGetGamma(back, &status), 2.2);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointType(back, &status), 0);
    QCOMPARE(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(back, &status), 2);
    QCOMPARE(ZqProfileDisplayParamsGetTargetLuminosity(back, &status), 120.0);
    QCOMPARE(ZqProfileDisplayParamsGetHitTargetLuminosity(back, &status), 1);
    QCOMPARE(status, kPRStatus_Success);
    double lux = -1.0;
    QVERIFY(profile.getAmbient(lux));
    QCOMPARE(lux, 150.0);
    QVERIFY(profile.hasAmbientLightSmartControl());
    ZqNameValueMap* attributes = ZqProfileDisplayParamsGetCustomAttributes(back, &status);
    QMap<QString, QString> attributeMap;
    QString error;
    QVERIFY(ZqNameValueMapUtil::convertZqNameValueMapToQMap(attributes, attributeMap, error));
    ZqNameValueMapRelease(attributes);
    QCOMPARE(attributeMap.value(QStringLiteral("MeasuredWhitePoint")), QStringLiteral("1;0.31271;0.32902"));
    QCOMPARE(attributeMap.value(QStringLiteral("FlareCompensation")), QStringLiteral("Off"));

    // The embedded document holds the two sets' targets and readings.
    CxfIO reader(nullptr);
    // `name` stays alive until after ZqProfileGetWhiteXYZ further down, which reuses it.
    ZqUniString* name = QtUnicodeUtil::createUnicodeStringRef(path);
    ZqUniString* embedded = ZqProfileGetCxfDataBuffer(name, &status);
    QVERIFY(embedded);
    QVERIFY(reader.readStream(QtUnicodeUtil::fromUnicodeStringRef(embedded)));
    ZqUniStringRelease(embedded);
    ZqColor** colors = nullptr;
    unsigned long count = 0;
    QVERIFY(reader.getColorObjects(QStringLiteral("Targets"), kZqColorSpace_RGB, &colors, &count, false));
    // The chart is freed straight away; only the count is needed.
    ZqReleaseChart(colors, int32_t(count));
    QCOMPARE(count, 130ul);
    QVERIFY(
        reader.getColorObjects(QStringLiteral("Measurements"), kZqColorSpace_XYZ, &colors, &count, false));
    ZqReleaseChart(colors, int32_t(count));
    QCOMPARE(count, 130ul);

    // The video-card gamma: 768 values; loaded into the lab's display it gives the target white.
    int values = 0;
    const auto ramps = profileLut(path, &values);
    QCOMPARE(values, 768);
    // The profile's LUT is loaded into the lab display, so trueXyz now returns the calibrated
    // output.
    QVERIFY(lab.display().setVideoLut(ramps[0], ramps[1], ramps[2]));
    const CieXyz white = lab.display().trueXyz(qRgb(255, 255, 255));
    const double sum = white.X + white.Y + white.Z;
    // The white's chromaticity must lie within 0.002 of x = 0.3127, y = 0.3290, and its luminance
    // within 1.2 of 120.
    QVERIFY(std::hypot(white.X / sum - 0.3127, white.Y / sum - 0.3290) < 0.002);
    QVERIFY(std::fabs(white.Y - 120.0) < 1.2);

    // The profile's white point is that calibrated white.
    double profileWhite[3] = {0, 0, 0};
    ZqProfileGetWhiteXYZ(name, profileWhite, &status);
    ZqUniStringRelease(name);
    QCOMPARE(status, kPRStatus_Success);
    // The profile's white is compared in absolute terms, within 1% of the measured Y and X. Z is
    // not checked.
    QVERIFY(std::fabs(profileWhite[1] - white.Y) < 0.01 * white.Y);
    QVERIFY(std::fabs(profileWhite[0] - white.X) < 0.01 * white.X);

    // Loosely: the profile reproduces the calibrated display (the bench holds the tight figures).
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    cmsHPROFILE icc = cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size()));
    cmsHPROFILE xyzProfile = cmsCreateXYZProfile();
    // A relative-colorimetric transform into an XYZ profile yields D50 connection-space values
    // with the media white at Y = 1.
    cmsHTRANSFORM transform =
        cmsCreateTransform(icc, TYPE_RGB_8, xyzProfile, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    // The chromatic adaptation tag is read as nine doubles in row-major order. It maps the lab's
    // own white to D50.
    const auto* chad = static_cast<const double*>(cmsReadTag(icc, cmsSigChromaticAdaptationTag));
    QVERIFY(transform && chad);
    // The fixed seed makes the 200 sample colours the same on every run.
    std::mt19937 random(7);
    double total = 0.0;
    double worst = 0.0;
    for (int i = 0; i < 200; ++i) {
        const unsigned char rgb[3] = {uchar(random() % 256), uchar(random() % 256), uchar(random() % 256)};
        double predicted[3];
        cmsDoTransform(transform, rgb, predicted, 1);
        const CieXyz truth = lab.display().trueXyz(qRgb(rgb[0], rgb[1], rgb[2]));
        double pcs[3];
        for (int k = 0; k < 3; ++k) {
            pcs[k] =
                (chad[k * 3] * truth.X + chad[k * 3 + 1] * truth.Y + chad[k * 3 + 2] * truth.Z) / white.Y;
        }
        const cmsCIELab a = labOf(predicted);
        const cmsCIELab b = labOf(pcs);
        // CIEDE2000 with all weights at 1. The mean over the 200 colours must stay below 0.5 and
        // the worst below 2.0.
        const double error = cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
        total += error;
        worst = std::max(worst, error);
    }
    // The lcms objects are freed before the final checks.
    cmsDeleteTransform(transform);
    cmsCloseProfile(xyzProfile);
    cmsCloseProfile(icc);
    QVERIFY2(total / 200 < 0.5, qPrintable(QString::number(total / 200)));
    QVERIFY2(worst < 2.0, qPrintable(QString::number(worst)));
}

void tst_DisplayProfileWrapper::noFurtherSetIsFalseWithoutALine()
{
    LabDisplayReadings lab;
    ZqProfileParams* params = branchParameters();
    CxfIO document(nullptr);
    _ZqDisplayProfileObject* object = measuredObject(params, &document, lab);
    // A snapshot of the log, so the test can show that the extra call below writes nothing.
    const QString before = logText(QString::fromLatin1(DISPLAY_LOGGER));
    QList<PatchInfo> targets;
    // Once every set is used up, the call returns false, leaves the list empty and logs nothing.
    QVERIFY(!DisplayProfileWrapper::getNextDisplayTarget(object, targets));
    QVERIFY(targets.isEmpty());
    QCOMPARE(logText(QString::fromLatin1(DISPLAY_LOGGER)), before);
    DisplayProfileWrapper::releaseDisplayProfileObject(object);
    ZqProfileDisplayParamsRelease(params);
}

void tst_DisplayProfileWrapper::measurementsWithoutDocumentStillReachTheObject()
{
    LabDisplayReadings lab;
    ZqProfileParams* params = branchParameters();
    _ZqDisplayProfileObject* object = DisplayProfileWrapper::createDisplayProfileObject(params);
    QList<PatchInfo> targets;
    QVERIFY(DisplayProfileWrapper::getNextDisplayTarget(object, targets));
    lab.measure(targets);
    // With no document the call fails and logs the null-handle line. The object still counts the
    // first set as taken, as the next request shows.
    QVERIFY(!DisplayProfileWrapper::setDisplayMeasurements(object, nullptr, params, targets));
    QVERIFY(logText(QString::fromLatin1(DISPLAY_LOGGER))
                .contains("Failed to add colors to cxf stream. NULL handle."));
    // The first set was taken: the second one is next.
    targets.clear();
    QVERIFY(DisplayProfileWrapper::getNextDisplayTarget(object, targets));
    // 62 is the size of the second set.
    QCOMPARE(targets.size(), 62);

    // A patch without XYZ stops the hand-over before the object sees anything.
    QList<PatchInfo> unread = {PatchInfo(QColor(10, 20, 30))};
    CxfIO document(nullptr);
    // The hand-over is refused before the object sees anything, so the same 62-patch set is
    // offered again.
    QVERIFY(!DisplayProfileWrapper::setDisplayMeasurements(object, &document, params, unread));
    QVERIFY(logText(QString::fromLatin1(DISPLAY_LOGGER))
                .contains("No XYZ data available in measurement patches"));
    targets.clear();
    QVERIFY(DisplayProfileWrapper::getNextDisplayTarget(object, targets));
    QCOMPARE(targets.size(), 62);
    DisplayProfileWrapper::releaseDisplayProfileObject(object);
    ZqProfileDisplayParamsRelease(params);
}

void tst_DisplayProfileWrapper::saveWithoutDocumentSavesNoCxf()
{
    LabDisplayReadings lab;
    ZqProfileParams* params = branchParameters();
    CxfIO document(nullptr);
    _ZqDisplayProfileObject* object = measuredObject(params, &document, lab);
    QVERIFY(DisplayProfileWrapper::buildDisplayProfile(object));
    const QString path = m_dir.filePath(QStringLiteral("without document.icc"));
    // Saving with no document still writes the profile and its metadata, but it embeds no CxF
    // stream, so readCxfStream fails.
    QVERIFY(DisplayProfileWrapper::saveDisplayProfile(object, nullptr, params, path));
    DisplayProfile profile;
    QVERIFY(profile.open(path));
    QVERIFY(profile.contains(QStringLiteral("CreatorApp"), AppModel::applicationCreatorName()));
    QVERIFY(!profile.readCxfStream());
    DisplayProfileWrapper::releaseDisplayProfileObject(object);
    ZqProfileDisplayParamsRelease(params);
}

void tst_DisplayProfileWrapper::badArgumentsAreLogged()
{
    // Null parameters give a null object and a logged message.
    QVERIFY(!DisplayProfileWrapper::createDisplayProfileObject(nullptr));
    QVERIFY(logText(QString::fromLatin1(DISPLAY_LOGGER))
                .contains("Cannot init display profile object with NULL params reference."));
    ZqProfileParams* params = branchParameters();
    _ZqDisplayProfileObject* object = DisplayProfileWrapper::createDisplayProfileObject(params);
    QList<PatchInfo> none;
    CxfIO document(nullptr);
    // An empty patch list, an empty flare list and null parameters are all refused; "Bad
    // Parameters." appears in the log.
    QVERIFY(!DisplayProfileWrapper::setDisplayMeasurements(object, &document, params, none));
    QVERIFY(!DisplayProfileWrapper::setFlareMeasurements(object, &document, params, {}, 100.0));
    QVERIFY(!DisplayProfileWrapper::setDisplayParameters(object, nullptr));
    QVERIFY(logText(QString::fromLatin1(DISPLAY_LOGGER)).contains("Bad Parameters."));
    // Building before any measurement fails, and the library's not-enough-patches code is logged.
    QVERIFY(!DisplayProfileWrapper::buildDisplayProfile(object));
    QVERIFY(logText(QString::fromLatin1(DISPLAY_LOGGER))
                .contains(QStringLiteral("ZqDiplayProfileObjectBuildProfile returned Error Code: %1")
                              .arg(kZqProfileStatus_NotEnoughPatches)));
    // Saving an unbuilt object fails and leaves no file behind.
    QVERIFY(
        !DisplayProfileWrapper::saveDisplayProfile(object, &document, params, m_dir.filePath("unbuilt.icc")));
    QVERIFY(!QFile::exists(m_dir.filePath("unbuilt.icc")));
    // The same object still accepts valid parameters after the failures above.
    QVERIFY(DisplayProfileWrapper::setDisplayParameters(object, params));
    DisplayProfileWrapper::releaseDisplayProfileObject(object);
    // Releasing a null object is accepted.
    DisplayProfileWrapper::releaseDisplayProfileObject(nullptr);
    ZqProfileDisplayParamsRelease(params);
}

void tst_DisplayProfileWrapper::flareReadingsGoIntoTheDocument()
{
    ZqProfileParams* params = branchParameters();
    _ZqDisplayProfileObject* object = DisplayProfileWrapper::createDisplayProfileObject(params);
    CxfIO document(nullptr);
    PatchMeasurementData flare;
    flare.X = 0.19;
    flare.Y = 0.2;
    flare.Z = 0.22;
    // Two identical flare readings are passed in together with 250.0. They must end up as two XYZ
    // colours under "FlareMeasurements" in the document.
    QVERIFY(DisplayProfileWrapper::setFlareMeasurements(object, &document, params, {flare, flare}, 250.0));
    ZqColor** colors = nullptr;
    unsigned long count = 0;
    QVERIFY(document.getColorObjects(QStringLiteral("FlareMeasurements"), kZqColorSpace_XYZ, &colors, &count,
                                     false));
    ZqReleaseChart(colors, int32_t(count));
    QCOMPARE(count, 2ul);
    DisplayProfileWrapper::releaseDisplayProfileObject(object);
    ZqProfileDisplayParamsRelease(params);
}

QTEST_MAIN(tst_DisplayProfileWrapper)
#include "tst_DisplayProfileWrapper.moc"
