/*
 * Builds printer profiles from a simulated lab printer and checks them from outside. Header fields
 * are checked through the Zq API; tags, ink limits and colour accuracy through Little CMS; stored
 * patches through extraction; error codes through broken inputs. initTestCase writes a two-pass
 * CMYK version 4 profile and a one-pass RGB version 2 profile into a temporary folder and keeps
 * the CMYK patches in mCmyk. Most later tests read those files or those patches, so they rely on
 * it having run first. The helpers in the anonymous namespace cover parameter setup, the two-pass
 * build, string handles and CIEDE2000.
 */
#include "PrinterTestKit.h"
#include "TestProfiles.h"
#include "ZqHandles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <lcms2.h>

#include <random>

namespace {

// Lets unique_ptr free parameter objects through the library's own release call, so an early
// QVERIFY return still frees them.
struct ProfileParamsDeleter
{
    void operator()(ZqProfileParams* params) const { ZqProfilePrinterParamsRelease(params); }
};
using ParamsPtr = std::unique_ptr<ZqProfileParams, ProfileParamsDeleter>;

// Makes printer parameters for a profile version and device colour space, plus a black-generation
// object whose sixth argument is the total ink limit; -1 leaves that limit to the library. The
// same status goes to every call and only its final value decides the result: success returns the
// parameters, anything else returns null.
ParamsPtr printerParams(int version, ZqColorSpace space, int totalInkLimit = -1)
{
    PRStatus status = kPRStatus_Success;
    ParamsPtr params(ZqProfilePrinterParamsCreate(&status));
    ZqProfilePrinterParamsSetProfileVersion(params.get(), version, &status);
    ZqProfilePrinterParamsSetColorSpace(params.get(), space, &status);
    ZqBlackGeneration* black = ZqBlackGenerationCreate(0, 1, -1.0, 0, 0, totalInkLimit, -1, &status);
    ZqProfilePrinterParamsSetBlackGeneration(params.get(), black, &status);
    ZqBlackGenerationRelease(black);
    return status == kPRStatus_Success ? std::move(params) : nullptr;
}

// Builds a two-pass profile on the lab's printer; the patches of both passes are kept.
struct TwoPassRun
{
    // Device values of both passes, the first pass then the second, in the order they were
    // printed.
    std::vector<Coordinates> devices;
    // Lab measurements of devices, index for index.
    std::vector<LabValue> measured;
    // Starts as a failure, so a run that returns early never reads as success.
    PRStatus status = kPRStatus_BadArgument;
};

// Builds the first chart, derives a second chart from the printer and the first, measures both and
// writes an optimized profile to path. If the second-chart step fails it returns at once with that
// status, and devices and measured stay empty.
TwoPassRun buildTwoPass(const VirtualPrinter& printer, int32_t kind, const QString& path,
                        const ZqProfileParams* params)
{
    TwoPassRun run;
    const std::vector<Coordinates> first = firstChart(kind);
    const std::vector<Coordinates> second = secondChart(printer, kind, first, &run.status);
    if (run.status != kPRStatus_Success) {
        return run;
    }
    const MeasuredPatches one(printer, first);
    const MeasuredPatches two(printer, second);
    UniStringPtr file = makeUniString(path.toUtf8().constData());
    ZqDeviceProfile* profile =
        ZqProfileCreateOptimizedFromPatches(one.devices(), one.measured(), two.devices(), two.measured(),
                                            file.get(), one.count(), two.count(), params, &run.status);
    // Later steps use only the written file, so the handle is released at once; after that the
    // pointer is only tested for null.
    ZqDeviceProfileRelease(profile);
    // A null profile with a success status becomes kPRStatus_BadProfile, so callers that check
    // only the status still see the failure.
    if (!profile && run.status == kPRStatus_Success) {
        run.status = kPRStatus_BadProfile;
    }
    run.devices = first;
    run.devices.insert(run.devices.end(), second.begin(), second.end());
    // The Lab values are measured again from the joined device list, so measured lines up with
    // devices index for index; measuredPatchesComeBackExactly compares them bit for bit with what
    // the profile stores.
    run.measured = MeasuredPatches::measure(printer, run.devices);
    return run;
}

// Copies a library string into a QString and then releases the handle, so each getter result
// passed in is freed here; a null handle gives an empty QString.
QString textOf(ZqUniString* text)
{
    const QString out = text ? QString::fromUtf8(ZqUniStringToUtf8(text, nullptr)) : QString();
    ZqUniStringRelease(text);
    return out;
}

// CIEDE2000 between a LabValue and a Little CMS Lab value, with the lightness, chroma and hue
// weights all 1.
double deltaE2000(const LabValue& a, const cmsCIELab& b)
{
    const cmsCIELab first{a[0], a[1], a[2]};
    return cmsCIE2000DeltaE(&first, &b, 1.0, 1.0, 1.0);
}

} // namespace

class tst_PrinterProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void profileIsAPrinterProfile_data();
    void profileIsAPrinterProfile();
    void measuredPatchesComeBackExactly();
    void separationsStayWithinTheInkLimit_data();
    void separationsStayWithinTheInkLimit();
    void reproducesTheLabPrinter();
    void rgbProfileTakesValues();
    void creationFailuresAreReported_data();
    void creationFailuresAreReported();
    void extractionFailuresLeaveNothing();
    void parameterSettersCheckTheirValues();

private:
    // Holds every file the tests write.
    QTemporaryDir mFolder;
    VirtualPrinter mPrinter{PrinterDescription()};
    QString mCmykPath;
    QString mRgbPath;
    // Status and patches of the two-pass CMYK build; later tests reuse the patches as known-good
    // input.
    TwoPassRun mCmyk;
    // Device values of the one-pass RGB chart, reused by rgbProfileTakesValues.
    std::vector<Coordinates> mRgbDevices;
};

// Qt runs this before any test, which is why the profile files and mCmyk can be shared; a failed
// check here stops the whole run.
void tst_PrinterProfile::initTestCase()
{
    QVERIFY(mFolder.isValid());
    mCmykPath = mFolder.filePath(QStringLiteral("Lab Inkjet Glossy.icc"));
    const ParamsPtr cmykParams = printerParams(4, kZqColorSpace_CMYK);
    mCmyk = buildTwoPass(mPrinter, kZqChartKind_CMYK, mCmykPath, cmykParams.get());
    QCOMPARE(mCmyk.status, kPRStatus_Success);

    // A one-pass RGB profile, version 2.
    mRgbPath = mFolder.filePath(QStringLiteral("Lab Inkjet RGB.icm"));
    mRgbDevices = firstChart(kZqChartKind_RGB);
    const MeasuredPatches patches(mPrinter, mRgbDevices);
    const ParamsPtr rgbParams = printerParams(2, kZqColorSpace_RGB);
    UniStringPtr path = makeUniString(mRgbPath.toUtf8().constData());
    PRStatus status = kPRStatus_BadArgument;
    ZqDeviceProfile* profile = ZqProfileCreate(patches.devices(), patches.measured(), path.get(),
                                               patches.count(), rgbParams.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY(profile);
    // As with the CMYK build, only the file on disk is used afterwards.
    ZqDeviceProfileRelease(profile);
}

void tst_PrinterProfile::profileIsAPrinterProfile_data()
{
    QTest::addColumn<bool>("cmyk");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("description");
    QTest::newRow("two-pass CMYK, version 4") << true << 4 << QStringLiteral("Lab Inkjet Glossy");
    QTest::newRow("one-pass RGB, version 2") << false << 2 << QStringLiteral("Lab Inkjet RGB");
}

// Opens each profile twice: through the Zq API for the header fields, and through Little CMS for
// version, connection space and tags.
void tst_PrinterProfile::profileIsAPrinterProfile()
{
    QFETCH(bool, cmyk);
    QFETCH(int, version);
    QFETCH(QString, description);
    const QString path = cmyk ? mCmykPath : mRgbPath;
    PRStatus status = kPRStatus_BadArgument;
    UniStringPtr file = makeUniString(path.toUtf8().constData());
    ZqProfile* profile = ZqProfileFromPathCreate(file.get(), &status);
    QVERIFY(profile);
    // Each getter result goes straight into textOf, which releases it.
    QCOMPARE(textOf(ZqProfileGetDeviceClass(profile, &status)), QStringLiteral("prtr"));
    QCOMPARE(textOf(ZqProfileGetCreator(profile, &status)), QStringLiteral("ZQTA"));
    QCOMPARE(textOf(ZqProfileGetDescription(profile, &status)), description);
    QCOMPARE(ZqProfileGetColorSpace(profile, &status), cmyk ? kZqColorSpace_CMYK : kZqColorSpace_RGB);
    ZqProfileRelease(profile);

    cmsHPROFILE handle = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    QVERIFY(handle);
    // cmsGetProfileVersion returns a value such as 4.3 or 2.1; the cast keeps the major part, 4 or
    // 2, to match the row.
    QCOMPARE(static_cast<int>(cmsGetProfileVersion(handle)), version);
    QCOMPARE(cmsGetPCS(handle), cmsSigLabData);
    for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag,
                                cmsSigBToA1Tag, cmsSigBToA2Tag, cmsSigGamutTag, cmsSigMediaWhitePointTag,
                                cmsSigMeasurementTag, cmsSigViewingConditionsTag, cmsSigCopyrightTag}) {
        QVERIFY2(cmsIsTag(handle, tag), qPrintable(QString::number(tag, 16)));
    }
    // The media white is the paper, as measured: a little darker than the perfect diffuser.
    const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(handle, cmsSigMediaWhitePointTag));
    QVERIFY(white && white->Y > 0.7 && white->Y < 0.95);
    cmsCloseProfile(handle);
}

// Reads the stored patches back from the CMYK profile; the ChartHolder objects take the arrays
// right after the call, so they are freed even if a comparison fails.
void tst_PrinterProfile::measuredPatchesComeBackExactly()
{
    UniStringPtr file = makeUniString(mCmykPath.toUtf8().constData());
    ZqColor** measured = nullptr;
    ZqColor** devices = nullptr;
    int32_t count = -1;
    PRStatus status = kPRStatus_BadArgument;
    ZqProfileExtractMeasuredData(file.get(), &measured, &devices, &count, &status);
    const ChartHolder measuredHolder(measured, &count);
    const ChartHolder devicesHolder(devices, &count);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(count, static_cast<int32_t>(mCmyk.devices.size()));
    // The two passes together hold 100 patches.
    QCOMPARE(count, 100);
    for (int32_t i = 0; i < count; ++i) {
        QCOMPARE(ZqColorGetColorSpace(devices[i], nullptr), kZqColorSpace_CMYK);
        QCOMPARE(ZqColorGetColorSpace(measured[i], nullptr), kZqColorSpace_CIELab);
        // Bit for bit, in the order given: the first pass, then the second.
        QVERIFY(coordinatesOf(devices[i]) == mCmyk.devices[static_cast<std::size_t>(i)]);
        const Coordinates lab = coordinatesOf(measured[i]);
        const LabValue& expected = mCmyk.measured[static_cast<std::size_t>(i)];
        // Whole coordinate vectors are compared with ==, so any rounding in storage fails here.
        QVERIFY(lab == Coordinates(expected.begin(), expected.end()));
    }
}

void tst_PrinterProfile::separationsStayWithinTheInkLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("library default") << -1;
    QTest::newRow("260 %") << 260;
}

// The default row checks the shared profile against 300. The 260 row first builds a new profile
// from the stored patches with that limit. No separation may exceed the limit by more than 0.01,
// and the largest must come within 5 of it.
void tst_PrinterProfile::separationsStayWithinTheInkLimit()
{
    QFETCH(int, limit);
    QString path = mCmykPath;
    if (limit > 0) {
        path = mFolder.filePath(QStringLiteral("Limited.icc"));
        const ParamsPtr params = printerParams(4, kZqColorSpace_CMYK, limit);
        // Reuses the two-pass patches so that only the ink limit differs from the shared profile.
        const MeasuredPatches patches(mCmyk.devices, mCmyk.measured);
        UniStringPtr file = makeUniString(path.toUtf8().constData());
        PRStatus status = kPRStatus_BadArgument;
        ZqDeviceProfile* profile = ZqProfileCreate(patches.devices(), patches.measured(), file.get(),
                                                   patches.count(), params.get(), &status);
        QVERIFY(profile);
        ZqDeviceProfileRelease(profile);
    }
    // The default row takes the library's own limit to be 300 percent.
    const double allowed = limit > 0 ? limit : 300.0;
    cmsHPROFILE printer = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    double largest = 0.0;
    // Perceptual, relative colorimetric and saturation are all checked; largest is the maximum
    // over all three.
    for (cmsUInt32Number intent : {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, INTENT_SATURATION}) {
        cmsHTRANSFORM transform = cmsCreateTransform(lab, TYPE_Lab_DBL, printer, TYPE_CMYK_DBL, intent, 0);
        QVERIFY(transform);
        // In gamut and far out of it, between the grid nodes too.
        for (double l = 0.0; l <= 100.0; l += 3.7) {
            for (double a = -128.0; a <= 127.0; a += 7.3) {
                for (double b = -128.0; b <= 127.0; b += 7.3) {
                    const cmsCIELab target{l, a, b};
                    double cmyk[4] = {};
                    cmsDoTransform(transform, &target, cmyk, 1);
                    // TYPE_CMYK_DBL gives each ink in percent, 0 to 100, so the sum is total ink
                    // in percent.
                    largest = std::max(largest, cmyk[0] + cmyk[1] + cmyk[2] + cmyk[3]);
                }
            }
        }
        cmsDeleteTransform(transform);
    }
    cmsCloseProfile(lab);
    cmsCloseProfile(printer);
    QVERIFY2(largest <= allowed + 0.01, qPrintable(QString::number(largest)));
    // Deep shadows do use up to the limit.
    QVERIFY(largest > allowed - 5.0);
}

// Compares the CMYK profile with the simulated printer on 300 random device values. Forward error
// is CIEDE2000 between printed and predicted Lab. Round-trip error separates the printed Lab,
// prints the separation and compares again.
void tst_PrinterProfile::reproducesTheLabPrinter()
{
    // Loose bounds; the tight figures are the accuracy bench's.
    cmsHPROFILE printer = cmsOpenProfileFromFile(QFile::encodeName(mCmykPath).constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM forward =
        cmsCreateTransform(printer, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
    cmsHTRANSFORM inverse =
        cmsCreateTransform(lab, TYPE_Lab_DBL, printer, TYPE_CMYK_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
    QVERIFY(forward && inverse);
    // A fixed seed draws the same samples on every run.
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> uniform(0.0, 100.0);
    double forwardSum = 0.0;
    double roundTripSum = 0.0;
    double worst = 0.0;
    int samples = 0;
    while (samples < 300) {
        const Coordinates device = {uniform(engine), uniform(engine), uniform(engine), uniform(engine)};
        // Draws over 300 percent total ink are discarded uncounted, so the loop ends only after
        // 300 accepted samples.
        if (totalInk(device) > 300.0) {
            continue;
        }
        ++samples;
        const LabValue truth = printedLab(mPrinter, device);
        cmsCIELab predicted;
        cmsDoTransform(forward, device.data(), &predicted, 1);
        const double error = deltaE2000(truth, predicted);
        forwardSum += error;
        worst = std::max(worst, error);
        const cmsCIELab target{truth[0], truth[1], truth[2]};
        // Sized for the four inks the inverse transform writes.
        Coordinates separated(4);
        cmsDoTransform(inverse, &target, separated.data(), 1);
        const LabValue printed = printedLab(mPrinter, separated);
        roundTripSum += deltaE2000(truth, {printed[0], printed[1], printed[2]});
    }
    cmsDeleteTransform(forward);
    cmsDeleteTransform(inverse);
    cmsCloseProfile(lab);
    cmsCloseProfile(printer);
    // Mean forward error must stay under 1.0, the single worst under 6.0, and the mean round trip
    // under 1.5.
    QVERIFY2(forwardSum / samples < 1.0, qPrintable(QString::number(forwardSum / samples)));
    QVERIFY2(worst < 6.0, qPrintable(QString::number(worst)));
    QVERIFY2(roundTripSum / samples < 1.5, qPrintable(QString::number(roundTripSum / samples)));
}

// Checks the RGB profile's forward table against the printer on the chart's own patches.
void tst_PrinterProfile::rgbProfileTakesValues()
{
    // Full values print no ink: white RGB is the paper, black RGB the deepest colour.
    cmsHPROFILE printer = cmsOpenProfileFromFile(QFile::encodeName(mRgbPath).constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM forward =
        cmsCreateTransform(printer, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
    QVERIFY(forward);
    double errorSum = 0.0;
    for (const Coordinates& device : mRgbDevices) {
        // Chart values run from 0 to 255 while Little CMS double RGB runs from 0 to 1; 255 becomes
        // 1.0 and 128 about 0.502.
        const double input[3] = {device[0] / 255.0, device[1] / 255.0, device[2] / 255.0};
        cmsCIELab predicted;
        cmsDoTransform(forward, input, &predicted, 1);
        errorSum += deltaE2000(printedLab(mPrinter, device), predicted);
    }
    cmsDeleteTransform(forward);
    cmsCloseProfile(lab);
    cmsCloseProfile(printer);
    QVERIFY2(errorSum / static_cast<double>(mRgbDevices.size()) < 1.0, qPrintable(QString::number(errorSum)));
}

void tst_PrinterProfile::creationFailuresAreReported_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("expected");
    QTest::newRow("too few patches") << QStringLiteral("few") << int(kPRStatus_NotEnoughPatches);
    QTest::newRow("display parameters") << QStringLiteral("display") << int(kPRStatus_WrongParameterKind);
    QTest::newRow("parameters for RGB") << QStringLiteral("space") << int(kPRStatus_BadColorSpace);
    QTest::newRow("no folder") << QStringLiteral("folder") << int(kPRStatus_FileError);
    QTest::newRow("empty path") << QStringLiteral("path") << int(kPRStatus_BadArgument);
    QTest::newRow("lightness out of range") << QStringLiteral("lab") << int(kPRStatus_BadMeasurement);
    QTest::newRow("CMYK over 100 %") << QStringLiteral("cmyk") << int(kPRStatus_BadMeasurement);
    QTest::newRow("measured as RGB") << QStringLiteral("measured") << int(kPRStatus_BadColorSpace);
}

// Each row starts from the valid two-pass patches and CMYK parameters and breaks exactly one
// thing, named by fault. Creation must then fail with the row's status and leave no Failed.icc in
// the folder.
void tst_PrinterProfile::creationFailuresAreReported()
{
    QFETCH(QString, fault);
    QFETCH(int, expected);
    std::vector<Coordinates> devices = mCmyk.devices;
    std::vector<LabValue> labs = mCmyk.measured;
    QString path = mFolder.filePath(QStringLiteral("Failed.icc"));
    ParamsPtr params = printerParams(4, kZqColorSpace_CMYK);
    PRStatus status = kPRStatus_Success;
    ZqProfileParams* display = nullptr;
    if (fault == QLatin1String("few")) {
        // Cut to 19 patches, which the row expects to be refused as too few.
        devices.resize(19);
        labs.resize(19);
    } else if (fault == QLatin1String("space")) {
        params = printerParams(4, kZqColorSpace_RGB);
    } else if (fault == QLatin1String("folder")) {
        path = mFolder.filePath(QStringLiteral("missing/Failed.icc"));
    } else if (fault == QLatin1String("path")) {
        path.clear();
    } else if (fault == QLatin1String("lab")) {
        labs[7][0] = 180.0;
    } else if (fault == QLatin1String("cmyk")) {
        // 100.5 is more than full ink on one channel.
        devices[7][2] = 100.5;
    } else if (fault == QLatin1String("display")) {
        // Display parameters replace the printer parameters at creation below.
        display = ZqProfileDisplayParamsCreate(&status);
    }
    const MeasuredPatches patches(devices, labs);
    ZqColor* rgbMeasurement = nullptr;
    if (fault == QLatin1String("measured")) {
        const double rgb[3] = {10.0, 20.0, 30.0};
        rgbMeasurement = ZqColorCreate(rgb, 3, kZqColorSpace_RGB, nullptr, &status);
        // Puts an RGB colour in place of measured patch 4; the displaced Lab colour ends up in
        // rgbMeasurement and is released after creation.
        std::swap(patches.measured()[4], rgbMeasurement);
    }
    UniStringPtr file = makeUniString(path.toUtf8().constData());
    // Reset after the setup calls so the compared status comes only from ZqProfileCreate.
    status = kPRStatus_Success;
    ZqDeviceProfile* profile = ZqProfileCreate(patches.devices(), patches.measured(), file.get(),
                                               patches.count(), display ? display : params.get(), &status);
    ZqProfileDisplayParamsRelease(display);
    ZqColorRelease(rgbMeasurement);
    QVERIFY(!profile);
    QCOMPARE(status, expected);
    // For the folder row the target sits in a missing subfolder, so this only checks the plain
    // path.
    QVERIFY(!QFile::exists(mFolder.filePath(QStringLiteral("Failed.icc"))));
}

// Both a profile without stored patches and a missing file must report their status, null both
// arrays and set count to 0.
void tst_PrinterProfile::extractionFailuresLeaveNothing()
{
    // A profile without stored patches, and no profile at all.
    const QString plain = mFolder.filePath(QStringLiteral("Display.icc"));
    QVERIFY(writeTestProfile(plain, TestProfileContents()));
    const QList<QPair<QString, int>> cases = {
        {plain, kPRStatus_NotFound}, {mFolder.filePath(QStringLiteral("none.icc")), kPRStatus_FileError}};
    for (const auto& [path, expected] : cases) {
        UniStringPtr file = makeUniString(path.toUtf8().constData());
        // Non-null sentinels that are never dereferenced here; the null check below passes only if
        // the call overwrote both, and count starts at 5 so that 0 must be written.
        ZqColor** measured = reinterpret_cast<ZqColor**>(this);
        ZqColor** devices = reinterpret_cast<ZqColor**>(this);
        int32_t count = 5;
        PRStatus status = kPRStatus_Success;
        ZqProfileExtractMeasuredData(file.get(), &measured, &devices, &count, &status);
        QCOMPARE(status, expected);
        QVERIFY(!measured && !devices);
        QCOMPARE(count, 0);
    }
}

// Each setter or constructor is shown rejecting one bad value, and most also accepting a good one.
void tst_PrinterProfile::parameterSettersCheckTheirValues()
{
    PRStatus status = kPRStatus_Success;
    ParamsPtr params(ZqProfilePrinterParamsCreate(&status));
    // Version 3 is refused, while 2 and 4 are used elsewhere in this file.
    ZqProfilePrinterParamsSetProfileVersion(params.get(), 3, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
    // Lab is refused as a printer device space.
    ZqProfilePrinterParamsSetColorSpace(params.get(), kZqColorSpace_CIELab, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
    ZqProfilePrinterParamsSetViewIlluminant(params.get(), nullptr, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
    ZqProfilePrinterParamsSetGeometry(params.get(), 45.0, &status);
    QCOMPARE(status, kPRStatus_Success);

    ZqProfileParams* display = ZqProfileDisplayParamsCreate(&status);
    // A printer setter given display parameters reports the wrong kind.
    ZqProfilePrinterParamsSetGeometry(display, 45.0, &status);
    QCOMPARE(status, kPRStatus_WrongParameterKind);
    ZqProfileDisplayParamsRelease(display);

    // Standard 0 yields no illuminant; 1 yields one.
    QVERIFY(!ZqIlluminantCreateForStandard(0, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    ZqIlluminant* d50 = ZqIlluminantCreateForStandard(1, &status);
    QVERIFY(d50);
    ZqViewingEnvironment* environment = ZqViewingEnvironmentCreateWithIlluminant(d50, &status);
    QVERIFY(environment);
    // The illuminant is released before the environment is used, so the environment must hold what
    // it needs.
    ZqIlluminantRelease(d50);
    ZqProfilePrinterParamsSetViewIlluminant(params.get(), environment, &status);
    QCOMPARE(status, kPRStatus_Success);
    ZqViewingEnvironmentRelease(environment);

    // A first argument of 2 is refused. A limit of 450 in the ink-limit position that
    // printerParams uses is refused too, while the ink-limit test passes 260.
    QVERIFY(!ZqBlackGenerationCreate(2, 1, -1.0, 0, 0, -1, -1, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    QVERIFY(!ZqBlackGenerationCreate(0, 1, -1.0, 0, 0, 450, -1, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    ZqBlackGeneration* black = ZqBlackGenerationCreate(0, 1, -1.0, 0, 0, -1, -1, &status);
    QVERIFY(black);
    QCOMPARE(status, kPRStatus_Success);
    ZqBlackGenerationRelease(black);
}

QTEST_MAIN(tst_PrinterProfile)
#include "tst_PrinterProfile.moc"
