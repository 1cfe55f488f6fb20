/*
 * Builds a display profile by driving the program's display-profile wrapper against a simulated
 * display (TruthDisplay), then measures how closely the saved profile predicts that display.
 * runDisplayAccuracy parses the arguments, makes the truth from a lab file or an ICC profile,
 * calls evaluateDisplay and prints formatDisplayAccuracy's text. evaluateDisplay works in a fixed
 * order: it measures each target set on the truth and hands it back, optionally runs a calibrated
 * check round, then builds and saves the profile. It then loads the profile's video-card gamma
 * into the truth and compares two Little CMS readings of the profile (with its lookup tables, and
 * with them removed) against the truth over random colours. The truth's video LUT is state shared
 * across these steps: it is reset for the first sets, loaded for the check and for the comparison,
 * and reset at the end.
 */
#include "DisplayAccuracy.h"

#include "CxfIO.h"
#include "DisplayProfileWrapper.h"
#include "PatchInfo.h"
#include "ProfileWhite.h"
#include "QtUnicodeUtil.h"
#include "TruthDisplay.h"
#include "ZqDisplayProfile.h"
#include "ZqNameValueMap.h"
#include "ZqProfileParams.h"
#include "ZqUniString.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// What the program asks for by default: D65, gamma 2.2, the native luminance, a version 4 profile.
constexpr double kTargetGamma = 2.2;
// Chromaticity x, y of the target white; the target white's XYZ is derived from it further down.
constexpr double kTargetX = 0.3127;
constexpr double kTargetY = 0.3290;
// Dark colours of the evaluation: below this CIELab lightness on the calibrated display.
constexpr double kDarkLightness = 30.0;

// lab and truth name two different sources of the simulated display; parse rejects a command line
// that sets both.
struct Options
{
    QString lab;
    QString truth;
    DisplayRun run;
};

// Only --v2, --no-check and --ramp stand alone; every other name takes the next argument as its
// value. A name in last position that is not one of those three is reported as needing a value
// before it is checked for being known. Example: "--samples 0" fails, because samples must lie in
// 1..10,000,000.
bool parse(const QStringList& arguments, Options& options, QString& error)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        if (name == QLatin1String("--v2")) {
            options.run.version2 = true;
            continue;
        }
        if (name == QLatin1String("--no-check")) {
            options.run.check = false;
            continue;
        }
        if (name == QLatin1String("--ramp")) {
            options.run.ramp = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        // The pre-increment consumes the value, so the loop resumes at the next name.
        const QString value = arguments[++i];
        bool ok = true;
        if (name == QLatin1String("--worst")) {
            options.run.worst = value.toInt(&ok);
            ok = ok && options.run.worst >= 0;
        } else if (name == QLatin1String("--lab")) {
            options.lab = value;
        } else if (name == QLatin1String("--truth")) {
            options.truth = value;
        } else if (name == QLatin1String("--samples")) {
            options.run.samples = value.toInt(&ok);
            ok = ok && options.run.samples > 0 && options.run.samples <= 10000000;
        } else if (name == QLatin1String("--dark")) {
            options.run.darkSamples = value.toInt(&ok);
            ok = ok && options.run.darkSamples >= 0 && options.run.darkSamples <= 10000000;
        } else if (name == QLatin1String("--seed")) {
            // Negative seeds are refused, so the "truth's own" seed of -1 is reachable only as the
            // default.
            options.run.seed = value.toLongLong(&ok);
            ok = ok && options.run.seed >= 0;
        } else if (name == QLatin1String("--cgats")) {
            options.run.cgats = value;
        } else if (name == QLatin1String("--out")) {
            options.run.out = value;
        } else {
            error = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        if (!ok) {
            error = QStringLiteral("bad value for %1: %2").arg(name, value);
            return false;
        }
    }
    if (!options.lab.isEmpty() && !options.truth.isEmpty()) {
        error = QStringLiteral("--lab and --truth exclude each other");
        return false;
    }
    return true;
}

// The parameters the display branch builds for its default target.
ZqProfileParams* defaultParameters(int version)
{
    PRStatus status = kPRStatus_Success;
    ZqProfileParams* params = ZqProfileDisplayParamsCreate(&status);
    ZqNameValueMap* dictionary = ZqNameValueMapCreate(&status);
    ZqUniString* name = ZqUniStringCreate("CreatorApp", &status);
    ZqUniString* value = ZqUniStringCreate("TandrelStudio", &status);
    ZqNameValueMapAddValue(dictionary, name, value, &status);
    ZqProfileDisplayParamsSetDictTagMap(params, dictionary, &status);
    ZqUniStringRelease(name);
    ZqUniStringRelease(value);
    ZqNameValueMapRelease(dictionary);
    ZqProfileDisplayParamsSetWrite_mmod_Tag(params, 1, &status);
    ZqProfileDisplayParamsSet_mmod_TagInfo(params, 0, 0, 0, 0, &status);
    ZqProfileDisplayParamsSetProfileVersion(params, version, &status);
    ZqProfileDisplayParamsSetHitTargetLuminosity(params, 0, &status);
    ZqProfileDisplayParamsSetLuminanceType(params, 0, &status);
    ZqProfileDisplayParamsSetTargetLuminosity(params, 120.0, &status);
    ZqProfileDisplayParamsSetUseCIECAM02(params, 0, &status);
    ZqProfileDisplayParamsSetGamma(params, kTargetGamma, &status);
    ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params, 2, &status);
    ZqProfileDisplayParamsSetDisplayType(params, 1, &status);
    return params;
}

// Reads the process's resident high-water mark from the Linux /proc interface, which gives it in
// kB. Example: "VmHWM:   204800 kB" gives 200.0. Returns -1 when the file cannot be opened or has
// no such line.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1.0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1.0;
}

using Vec3 = std::array<double, 3>;

// Divides both colour and white by the white's Y, so a white of any luminance becomes Y = 1 and
// the Lab is taken against it. Example: xyz equal to white gives L 100, a 0, b 0; Y at 0.18 of the
// white's gives L about 49.5.
Vec3 labOf(const Vec3& xyz, const Vec3& white)
{
    cmsCIEXYZ value = {xyz[0] / white[1], xyz[1] / white[1], xyz[2] / white[1]};
    const cmsCIEXYZ reference = {white[0] / white[1], 1.0, white[2] / white[1]};
    cmsCIELab lab;
    cmsXYZ2Lab(&reference, &lab, &value);
    return {lab.L, lab.a, lab.b};
}

// CIEDE2000 with all three weighting factors set to 1.
double deltaE(const Vec3& first, const Vec3& second)
{
    const cmsCIELab a = {first[0], first[1], first[2]};
    const cmsCIELab b = {second[0], second[1], second[2]};
    return cmsCIE2000DeltaE(&a, &b, 1.0, 1.0, 1.0);
}

// m is row-major: m[0..2] is the first row.
Vec3 multiply3(const std::array<double, 9>& m, const Vec3& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

Vec3 vec(const TruthXyz& xyz)
{
    return {xyz.X, xyz.Y, xyz.Z};
}

// Takes the reference Y from the brightest patch driven at 255,255,255 and fails when there is
// none. It writes RGB as percent (255 becomes 100) and XYZ scaled so that the white has Y 100.
// Example: a white Y of 120 gives a scale of 0.8333, so a patch with Y 60 is written as 50.
// QSaveFile replaces the target file only on a successful commit.
bool writeCgats(const QString& path, const QList<PatchInfo>& patches)
{
    double whiteY = 0.0;
    for (const PatchInfo& patch : patches) {
        if (patch.color == QColor(255, 255, 255)) {
            whiteY = std::max(whiteY, patch.measuredColor.Y);
        }
    }
    if (!(whiteY > 0.0)) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    out << "CTI3\n\nDESCRIPTOR \"Display readings of profile-accuracy\"\nORIGINATOR \"profile-accuracy\"\n"
        << "DEVICE_CLASS \"DISPLAY\"\nCOLOR_REP \"RGB_XYZ\"\n"
        << QStringLiteral("LUMINANCE_XYZ_CDM2 \"0 %1 0\"\n").arg(whiteY, 0, 'f', 4)
        << "\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z\n"
        << "END_DATA_FORMAT\n\n"
        << QStringLiteral("NUMBER_OF_SETS %1\nBEGIN_DATA\n").arg(patches.size());
    int id = 1;
    for (const PatchInfo& patch : patches) {
        const double scale = 100.0 / whiteY;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(id++)
                   .arg(patch.color.red() / 2.55, 0, 'f', 4)
                   .arg(patch.color.green() / 2.55, 0, 'f', 4)
                   .arg(patch.color.blue() / 2.55, 0, 'f', 4)
                   .arg(patch.measuredColor.X * scale, 0, 'f', 5)
                   .arg(patch.measuredColor.Y * scale, 0, 'f', 5)
                   .arg(patch.measuredColor.Z * scale, 0, 'f', 5);
    }
    out << "END_DATA\n";
    out.flush();
    return file.commit();
}

// Sorts errors in place and leaves the outputs untouched when there are none, so they keep their
// zero defaults. The 95th percentile is the nearest-rank element at index ceil(0.95 n) - 1,
// bounded by the last index. Example: n = 10 gives ceil(9.5) - 1 = 9, which is the maximum; n = 1
// gives index 0.
void summarise(std::vector<double>& errors, double& mean, double& p95, double& max)
{
    if (errors.empty()) {
        return;
    }
    std::sort(errors.begin(), errors.end());
    double sum = 0.0;
    for (double e : errors) {
        sum += e;
    }
    mean = sum / static_cast<double>(errors.size());
    p95 =
        errors[std::min(errors.size() - 1,
                        static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(errors.size()))) - 1)];
    max = errors.back();
}

} // namespace

// Exit codes: 2 for a bad command line, 1 when the truth cannot be made or the evaluation fails, 0
// after printing the results.
int runDisplayAccuracy(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Options options;
    QString error;
    if (!parse(arguments, options, error)) {
        err << "profile-accuracy: " << error << '\n';
        return 2;
    }
    std::unique_ptr<TruthDisplay> truth =
        options.truth.isEmpty() ? TruthDisplay::fromLab(options.lab, options.run.seed, &error)
                                : TruthDisplay::fromProfile(options.truth, options.run.seed, &error);
    if (!truth) {
        err << "profile-accuracy: " << error << '\n';
        return 1;
    }
    const DisplayAccuracyResults results = evaluateDisplay(*truth, options.run);
    if (!results.ok) {
        err << "profile-accuracy: " << results.error << '\n';
        return 1;
    }
    out << formatDisplayAccuracy(results);
    return 0;
}

DisplayAccuracyResults evaluateDisplay(TruthDisplay& truth, const DisplayRun& run)
{
    DisplayAccuracyResults results;
    // Returns a copy of results carrying the message, with ok still false.
    auto fail = [&results](const QString& error) {
        results.error = error;
        return results;
    };
    // The temporary directory is deleted when the function returns, so without --out the profile
    // exists only during the evaluation.
    QTemporaryDir scratch;
    const QString profilePath =
        run.out.isEmpty() ? scratch.filePath(QStringLiteral("profile-accuracy.icc")) : run.out;

    // The program's path: parameters, the display-profile object, two measured sets, build, save.
    ZqProfileParams* params = defaultParameters(run.version2 ? 2 : 4);
    CxfIO document(nullptr);
    _ZqDisplayProfileObject* object = DisplayProfileWrapper::createDisplayProfileObject(params);
    if (!object) {
        ZqProfileDisplayParamsRelease(params);
        return fail(QStringLiteral("no display-profile object"));
    }
    // Replaces each patch's measured colour with the truth's reading of its RGB under whatever
    // video LUT is loaded at that moment.
    auto measureAll = [&truth](QList<PatchInfo>& patches) {
        for (PatchInfo& patch : patches) {
            const TruthXyz xyz = truth.measure(patch.color.red(), patch.color.green(), patch.color.blue());
            PatchMeasurementData reading;
            reading.X = xyz.X;
            reading.Y = xyz.Y;
            reading.Z = xyz.Z;
            patch.setMeasuredColor(reading);
        }
    };
    QList<PatchInfo> measured;
    QList<PatchInfo> targets;
    // The target sets must be read on the uncalibrated display, so any LUT left from an earlier
    // run is cleared first.
    truth.resetVideoLut();
    // Each set is measured and handed back before the next one is requested, and the loop ends
    // when the wrapper offers no further set. measured keeps every set for the CGATS file and the
    // patch count; the check round's patches are counted separately and are not written to the
    // CGATS file.
    while (DisplayProfileWrapper::getNextDisplayTarget(object, targets)) {
        measureAll(targets);
        if (!DisplayProfileWrapper::setDisplayMeasurements(object, &document, params, targets)) {
            return fail(QStringLiteral("the readings were refused"));
        }
        measured.append(targets);
        targets.clear();
    }
    // The check round: the grey scale read again with the calibration of both sets loaded.
    int checkPatches = 0;
    if (run.check) {
        std::array<QVector<quint16>, 3> loaded;
        if (!DisplayProfileWrapper::getCheckDisplayTarget(object, targets, loaded)) {
            return fail(QStringLiteral("no check set"));
        }
        // The check set is read with the calibration the wrapper returned. The LUT is reset right
        // after, so the next step starts from the uncalibrated display.
        truth.setVideoLut(loaded);
        measureAll(targets);
        truth.resetVideoLut();
        if (!DisplayProfileWrapper::setCheckMeasurements(object, targets)) {
            return fail(QStringLiteral("the check readings were refused"));
        }
        checkPatches = static_cast<int>(targets.size());
        targets.clear();
    }
    // The timer covers only building and saving, not the measurements.
    QElapsedTimer timer;
    timer.start();
    const bool built = DisplayProfileWrapper::buildDisplayProfile(object) &&
                       DisplayProfileWrapper::saveDisplayProfile(object, &document, params, profilePath);
    results.buildMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    DisplayProfileWrapper::releaseDisplayProfileObject(object);
    ZqProfileDisplayParamsRelease(params);
    if (!built) {
        return fail(QStringLiteral("the profile could not be built"));
    }
    // The readings are written only after a successful build.
    if (!run.cgats.isEmpty() && !writeCgats(run.cgats, measured)) {
        return fail(QStringLiteral("cannot write %1").arg(run.cgats));
    }

    // The calibrated state: the profile's video-card gamma loaded in front of the truth.
    QmxGammaTable* table = QmxNewGammaTable(0);
    ZqUniString* path = QtUnicodeUtil::createUnicodeStringRef(profilePath);
    const PRStatus lutStatus = QmxGetGammaTableFromProfile(table, path);
    ZqUniStringRelease(path);
    const int entries = QmxGetGammaCount(table);
    if (lutStatus != kPRStatus_Success || entries < 2) {
        QmxReleaseGammaTable(table);
        return fail(QStringLiteral("the profile has no video-card gamma"));
    }
    std::vector<quint16> lut(static_cast<std::size_t>(3 * entries));
    QmxGetLuts(table, lut.data());
    QmxReleaseGammaTable(table);
    std::array<QVector<quint16>, 3> ramps;
    for (int c = 0; c < 3; ++c) {
        ramps[static_cast<std::size_t>(c)] =
            QVector<quint16>(lut.begin() + c * entries, lut.begin() + (c + 1) * entries);
    }
    // From here on, the truth's trueXyz values are those of the calibrated display.
    truth.setVideoLut(ramps);

    // The profile against the truth over random device colours: the profile's prediction taken back to the
    // white its adaptation tag states, the truth as the calibrated display shows it, both as CIELab against
    // the white really shown. Through the lookup tables (when there are any) and through the matrix/TRC
    // tags that many programs use instead.
    QFile profileFile(profilePath);
    profileFile.open(QIODevice::ReadOnly);
    const QByteArray profileData = profileFile.readAll();
    // Whites and blacks come from trueXyz rather than measure, as are all the reference values
    // below. ownWhite is the shown white normalised to Y = 1, so that the Lab of the predictions
    // is taken against the white actually shown.
    const Vec3 trueWhite = vec(truth.trueXyz(255, 255, 255));
    const Vec3 trueBlack = vec(truth.trueXyz(0, 0, 0));
    const Vec3 ownWhite = {trueWhite[0] / trueWhite[1], 1.0, trueWhite[2] / trueWhite[1]};
    // One per reading of the profile: index 0 through whatever tags it has, index 1 with the
    // lookup tables deleted.
    struct Path
    {
        cmsHTRANSFORM transform = nullptr;
        std::array<double, 9> toOwnWhite{};
        std::vector<double> errors;
        std::vector<double> darkErrors;
        std::vector<std::pair<double, std::array<int, 3>>> worst;
    };
    std::array<Path, 2> paths;
    // The profile is opened once per path from the same bytes. In the second copy, writing a tag
    // with null data deletes it in Little CMS, so the transform falls back to the matrix/TRC tags.
    for (std::size_t p = 0; p < paths.size(); ++p) {
        cmsHPROFILE profile =
            cmsOpenProfileFromMem(profileData.constData(), static_cast<cmsUInt32Number>(profileData.size()));
        if (!profile) {
            break;
        }
        if (p == 0) {
            // Only the presence of AToB0 decides the reported model.
            results.lookupTables = cmsIsTag(profile, cmsSigAToB0Tag);
        } else {
            // Without its tables the profile is read through its matrix and curves.
            for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag,
                                        cmsSigBToA1Tag, cmsSigBToA2Tag, cmsSigDToB0Tag, cmsSigBToD0Tag}) {
                if (cmsIsTag(profile, tag)) {
                    cmsWriteTag(profile, tag, nullptr);
                }
            }
        }
        paths[p].toOwnWhite = connectionToOwnWhite(profile);
        cmsHPROFILE xyzProfile = cmsCreateXYZProfile();
        // The transform returns XYZ for 8-bit RGB input under relative colorimetric intent.
        // toOwnWhite is then applied to each prediction before it is compared. Both profiles can
        // be closed once the transform exists.
        paths[p].transform = cmsCreateTransform(profile, TYPE_RGB_8, xyzProfile, TYPE_XYZ_DBL,
                                                INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        cmsCloseProfile(xyzProfile);
        cmsCloseProfile(profile);
    }
    // If the first opening fails, the loop breaks with both transforms null, and this branch
    // reports it.
    if (!paths[0].transform || !paths[1].transform) {
        for (Path& path : paths) {
            if (path.transform) {
                cmsDeleteTransform(path.transform);
            }
        }
        return fail(QStringLiteral("the saved profile does not open"));
    }
    // A negative seed is replaced by 1 here. Example: seed 0 gives 17, and the default -1 gives 1
    // * 7919 + 17 = 7936.
    std::mt19937_64 random(static_cast<quint64>(run.seed >= 0 ? run.seed : 1) * 7919u + 17u);
    std::uniform_int_distribution<int> level(0, 255);
    for (Path& path : paths) {
        path.errors.reserve(static_cast<std::size_t>(run.samples + run.darkSamples));
    }
    // Each sample is scored on both paths against the same truth Lab. When --worst is set, every
    // sample is kept with its RGB, so memory grows with the sample count.
    auto compare = [&](const unsigned char* rgb, const Vec3& actual, bool dark) {
        for (Path& path : paths) {
            double predicted[3];
            cmsDoTransform(path.transform, rgb, predicted, 1);
            const Vec3 own = multiply3(path.toOwnWhite, {predicted[0], predicted[1], predicted[2]});
            const double error = deltaE(labOf(own, ownWhite), actual);
            path.errors.push_back(error);
            if (run.worst > 0) {
                path.worst.push_back({error, {rgb[0], rgb[1], rgb[2]}});
            }
            if (dark) {
                path.darkErrors.push_back(error);
            }
        }
    };
    for (int i = 0; i < run.samples; ++i) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(level(random)),
                                      static_cast<unsigned char>(level(random)),
                                      static_cast<unsigned char>(level(random))};
        compare(rgb, labOf(vec(truth.trueXyz(rgb[0], rgb[1], rgb[2])), trueWhite), false);
    }
    // Dark colours: uniform over the device values the calibrated display shows below L* 30.
    int kept = 0;
    // Rejection sampling of dark colours is capped at 1000 draws per requested sample: 100
    // requested allows at most 100,000 draws. When few device values fall below L* 30, kept can
    // end short of the request, and kept is what gets reported.
    for (long long drawn = 0; kept < run.darkSamples && drawn < 1000LL * run.darkSamples; ++drawn) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(level(random)),
                                      static_cast<unsigned char>(level(random)),
                                      static_cast<unsigned char>(level(random))};
        const Vec3 actual = labOf(vec(truth.trueXyz(rgb[0], rgb[1], rgb[2])), trueWhite);
        if (actual[0] < kDarkLightness) {
            compare(rgb, actual, true);
            ++kept;
        }
    }
    for (std::size_t p = 0; p < paths.size(); ++p) {
        // Full drive: the white the path predicts against the white really shown.
        const unsigned char full[3] = {255, 255, 255};
        double predicted[3];
        cmsDoTransform(paths[p].transform, full, predicted, 1);
        // The path's predicted white, in Lab against the shown white, scored against L 100, a 0, b
        // 0.
        results.paths[p].white = deltaE(
            labOf(multiply3(paths[p].toOwnWhite, {predicted[0], predicted[1], predicted[2]}), ownWhite),
            {100.0, 0.0, 0.0});
        cmsDeleteTransform(paths[p].transform);
        // Sorted in descending order by error, ties then ordered by RGB. Only the first run.worst
        // entries are reported, and those of the matrix path get the "matrix_" prefix.
        std::sort(paths[p].worst.rbegin(), paths[p].worst.rend());
        for (std::size_t i = 0; i < paths[p].worst.size() && i < static_cast<std::size_t>(run.worst); ++i) {
            const auto& sample = paths[p].worst[i];
            results.ramp.append(QStringLiteral("%1worst_sample %2 %3 %4 %5")
                                    .arg(QLatin1String(p == 0 ? "" : "matrix_"))
                                    .arg(sample.second[0])
                                    .arg(sample.second[1])
                                    .arg(sample.second[2])
                                    .arg(sample.first, 0, 'f', 3));
        }
        summarise(paths[p].errors, results.paths[p].mean, results.paths[p].p95, results.paths[p].max);
        double darkP95 = 0.0;
        // The dark 95th percentile is computed but not stored.
        summarise(paths[p].darkErrors, results.paths[p].darkMean, darkP95, results.paths[p].darkMax);
    }

    // The calibrated white against the target white at the same luminance.
    const Vec3 targetWhite = {kTargetX / kTargetY * trueWhite[1], trueWhite[1],
                              (1.0 - kTargetX - kTargetY) / kTargetY * trueWhite[1]};
    results.whiteError = deltaE(labOf(trueWhite, targetWhite), {100.0, 0.0, 0.0});

    // The calibrated grey scale's local gamma against the target's at every step above 2 % signal.
    for (int value = 6; value <= 254; ++value) {
        const double v = value / 255.0;
        const double y =
            (truth.trueXyz(value, value, value).Y - trueBlack[1]) / (trueWhite[1] - trueBlack[1]);
        const double error = y > 0.0 ? std::fabs(std::log(y) / std::log(v) - kTargetGamma) : kTargetGamma;
        if (run.ramp) {
            results.ramp.append(
                QStringLiteral("ramp_gamma_error %1 %2")
                    .arg(value)
                    .arg(y > 0.0 ? std::log(y) / std::log(v) - kTargetGamma : -kTargetGamma, 0, 'f', 4));
        }
        // The strict comparison keeps the first step on ties, and gammaWorstAt stays 0 when every
        // error is 0.
        if (error > results.gammaError) {
            results.gammaError = error;
            results.gammaWorstAt = value;
        }
    }
    // The truth is left uncalibrated, as evaluateDisplay's contract states.
    truth.resetVideoLut();
    // samples counts the dark samples that were kept, as well as the random ones.
    results.samples = run.samples + kept;
    results.darkSamples = kept;
    results.patches = static_cast<int>(measured.size()) + checkPatches;
    results.ok = true;
    return results;
}

// The --ramp and --worst lines come first, then the fixed fields. The unprefixed figures are path
// 0, which reads through the matrix when the profile has no tables; the model line tells which.
// Peak memory is read at formatting time, not at evaluation, and the dark lines appear only when
// some dark samples were kept.
QString formatDisplayAccuracy(const DisplayAccuracyResults& results)
{
    QString text;
    QTextStream out(&text);
    for (const QString& line : results.ramp) {
        out << line << '\n';
    }
    const auto& lut = results.paths[0];
    const auto& matrix = results.paths[1];
    out << "model " << (results.lookupTables ? "lut" : "matrix") << '\n'
        << "samples " << results.samples << '\n'
        << "patches " << results.patches << '\n'
        << "mean_de2000 " << QString::number(lut.mean, 'f', 3) << '\n'
        << "p95_de2000 " << QString::number(lut.p95, 'f', 3) << '\n'
        << "max_de2000 " << QString::number(lut.max, 'f', 3) << '\n'
        << "matrix_mean_de2000 " << QString::number(matrix.mean, 'f', 3) << '\n'
        << "matrix_p95_de2000 " << QString::number(matrix.p95, 'f', 3) << '\n'
        << "matrix_max_de2000 " << QString::number(matrix.max, 'f', 3) << '\n'
        << "matrix_white_de2000 " << QString::number(matrix.white, 'f', 3) << '\n'
        << "white_de2000 " << QString::number(results.whiteError, 'f', 3) << '\n'
        << "gamma_error " << QString::number(results.gammaError, 'f', 4) << '\n'
        << "gamma_worst_at " << results.gammaWorstAt << '\n'
        << "build_ms " << QString::number(results.buildMs, 'f', 1) << '\n'
        << "peak_mb " << QString::number(peakMegabytes(), 'f', 1) << '\n';
    if (results.darkSamples > 0) {
        out << "dark_mean_de2000 " << QString::number(lut.darkMean, 'f', 3) << '\n'
            << "dark_max_de2000 " << QString::number(lut.darkMax, 'f', 3) << '\n'
            << "matrix_dark_mean_de2000 " << QString::number(matrix.darkMean, 'f', 3) << '\n'
            << "matrix_dark_max_de2000 " << QString::number(matrix.darkMax, 'f', 3) << '\n';
    }
    out.flush();
    return text;
}
