/*
 * Measures how well the library builds a printer profile from simulated measurements. A truth,
 * either the virtual printer's spectral model or an ICC profile read with LittleCMS, gives the Lab
 * of device values, with noise when they count as measured. runPrinterAccuracy creates and
 * measures a first chart, derives a second chart from those measurements, measures that, and
 * builds a profile from both. It then reopens the profile with LittleCMS and scores its
 * device-to-Lab and Lab-to-device transforms in ΔE2000 against the noise-free truth, while
 * tracking the total ink of separations. Timings and peak memory are added, and
 * formatPrinterAccuracy prints all results as name and value lines.
 */
#include "PrinterAccuracy.h"

#include "PrinterTruth.h"

#include "BlackGenerationRule.h"
#include "LabDescription.h"
#include "LabNoise.h"
#include "Oculane.h"
#include "VirtualPrinter.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <lcms2.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace {

using Lab = PrinterTruth::Lab;
using Coordinates = PrinterTruth::Coordinates;
using Truth = PrinterTruth;

// A truth from the virtual printer. Device values are scaled to 0..1 (RGB by 255, CMYK by 100) and
// give a reflectance spectrum, which becomes Lab under D50.
class LabTruth : public Truth
{
public:
    // The noise sigma is 0.001 per unit of noise, in reflectance.
    LabTruth(const LabDescription& lab, bool rgb, quint64 seed, double noise)
        : mPrinter(lab.printer), mNoise(seed), mSigma(0.001 * noise), mRgb(rgb)
    {
    }

    ZqColorSpace space() const override { return mRgb ? kZqColorSpace_RGB : kZqColorSpace_CMYK; }

    Lab lab(const Coordinates& device, bool measured) override
    {
        SpectralCurve reflectance =
            mRgb ? mPrinter.reflectanceRgb(device[0] / 255.0, device[1] / 255.0, device[2] / 255.0)
                 : mPrinter.reflectanceCmyk(device[0] / 100.0, device[1] / 100.0, device[2] / 100.0,
                                            device[3] / 100.0);
        if (measured) {
            // The spectrophotometer's noise: a little on every band.
            for (int i = 0; i < CieTables::BandCount; ++i) {
                // Noise is added to the reflectance before colorimetry, so it reaches Lab through
                // the spectral integration.
                reflectance[i] += mNoise.gaussian(mSigma);
            }
        }
        // The spectrum is integrated with D50 as the light and related to the D50 white.
        const CieLab value = ColourMath::lab(
            ColourMath::reflectanceXyz(reflectance, SpectralCurve(CieTables::d50())), ColourMath::d50White());
        return {value.L, value.a, value.b};
    }

private:
    VirtualPrinter mPrinter;
    LabNoise mNoise;
    double mSigma;
    bool mRgb;
};

// A truth read from an ICC profile: device values to Lab by absolute colorimetric transform, with
// noise of 0.15 per unit of noise on each Lab component.
class ProfileTruth : public Truth
{
public:
    ProfileTruth(cmsHPROFILE profile, quint64 seed, double noise) : mEngine(seed), mSigma(0.15 * noise)
    {
        // Any space other than CMYK is treated as RGB here. The caller rejects spaces that are
        // neither.
        mSpace = cmsGetColorSpace(profile) == cmsSigCmykData ? kZqColorSpace_CMYK : kZqColorSpace_RGB;
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        mTransform = cmsCreateTransform(profile, mSpace == kZqColorSpace_CMYK ? TYPE_CMYK_DBL : TYPE_RGB_DBL,
                                        lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        // The Lab profile is closed once the transform is created.
        cmsCloseProfile(lab);
    }
    ~ProfileTruth() override
    {
        if (mTransform) {
            cmsDeleteTransform(mTransform);
        }
    }

    // False when the transform could not be created.
    bool isValid() const { return mTransform != nullptr; }
    ZqColorSpace space() const override { return mSpace; }

    Lab lab(const Coordinates& device, bool measured) override
    {
        double input[4] = {};
        for (std::size_t k = 0; k < device.size(); ++k) {
            // LittleCMS takes double CMYK in percent, so CMYK passes as is, while RGB is scaled
            // from 0..255 to 0..1.
            input[k] = mSpace == kZqColorSpace_CMYK ? device[k] : device[k] / 255.0;
        }
        cmsCIELab out;
        cmsDoTransform(mTransform, input, &out, 1);
        Lab value = {out.L, out.a, out.b};
        if (measured) {
            for (double& component : value) {
                // Independent normal noise on L, a and b.
                component += mSigma * mNormal(mEngine);
            }
        }
        return value;
    }

private:
    cmsHTRANSFORM mTransform = nullptr;
    ZqColorSpace mSpace = kZqColorSpace_CMYK;
    std::mt19937_64 mEngine;
    std::normal_distribution<double> mNormal{0.0, 1.0};
    double mSigma;
};

// Device values and their measured Lab, kept at the same index.
struct Chart
{
    std::vector<Coordinates> devices;
    std::vector<Lab> measured;
};

Coordinates coordinatesOf(const ZqColor* color)
{
    PRStatus status = kPRStatus_Success;
    // Sized by the colour's own coordinate count: 3 for RGB, 4 for CMYK.
    Coordinates out(static_cast<std::size_t>(ZqColorGetNumberOfCoordinates(color, &status)));
    ZqColorGetCoordinates(color, out.data(), &status);
    return out;
}

// Each colour of a chart measured through the truth.
Chart measure(ZqColor** chart, int32_t count, Truth& truth)
{
    Chart out;
    for (int32_t i = 0; i < count; ++i) {
        out.devices.push_back(coordinatesOf(chart[i]));
        // Measured with noise, as a spectrophotometer would read the chart.
        out.measured.push_back(truth.lab(out.devices.back(), true));
    }
    return out;
}

// Library colours of a chart's device values and measurements, released by the holder.
struct ColourArrays
{
    // Turns a chart into the library's colour arrays: device values in the truth's space and
    // measurements in CIELab. The holder releases both arrays when it goes out of scope.
    explicit ColourArrays(const Chart& chart, ZqColorSpace space)
    {
        count = static_cast<int32_t>(chart.devices.size());
        devices = ZqChartCreate(count, nullptr);
        measured = ZqChartCreate(count, nullptr);
        for (int32_t i = 0; i < count; ++i) {
            const Coordinates& device = chart.devices[static_cast<std::size_t>(i)];
            devices[i] =
                ZqColorCreate(device.data(), static_cast<int32_t>(device.size()), space, nullptr, nullptr);
            measured[i] = ZqColorCreate(chart.measured[static_cast<std::size_t>(i)].data(), 3,
                                        kZqColorSpace_CIELab, nullptr, nullptr);
        }
    }
    ~ColourArrays()
    {
        ZqReleaseChart(devices, count);
        ZqReleaseChart(measured, count);
    }
    // Copies are deleted so each array is released exactly once.
    ColourArrays(const ColourArrays&) = delete;
    ColourArrays& operator=(const ColourArrays&) = delete;

    int32_t count = 0;
    ZqColor** devices = nullptr;
    ZqColor** measured = nullptr;
};

double deltaE2000(const Lab& a, const Lab& b)
{
    const cmsCIELab first{a[0], a[1], a[2]};
    const cmsCIELab second{b[0], b[1], b[2]};
    // All three weights are 1, the plain CIEDE2000 formula.
    return cmsCIE2000DeltaE(&first, &second, 1.0, 1.0, 1.0);
}

// The values are taken by value, so sorting leaves the caller's vector alone. Empty input leaves
// the outputs untouched.
void summarise(std::vector<double> values, double& mean, double& p95, double& max)
{
    if (values.empty()) {
        return;
    }
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (double value : values) {
        sum += value;
    }
    mean = sum / static_cast<double>(values.size());
    // The 95th percentile index is size·95/100, capped at the last element. For example, 200
    // values give index 190, and 10 values give 9.
    p95 = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    max = values.back();
}

bool writeCgats(const QString& path, const Chart& first, const Chart& second, ZqColorSpace space)
{
    // QSaveFile replaces the file only when commit succeeds, so a failed write leaves no partial
    // file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    const bool cmyk = space == kZqColorSpace_CMYK;
    QTextStream out(&file);
    out << "CTI3\n\nDESCRIPTOR \"Printer profiling accuracy: measured patches of both charts\"\n"
        << "ORIGINATOR \"TandrelStudio profile-accuracy\"\nDEVICE_CLASS \"OUTPUT\"\n"
        << (cmyk ? "COLOR_REP \"CMYK_LAB\"\n" : "COLOR_REP \"RGB_LAB\"\n") << "\nNUMBER_OF_FIELDS "
        << (cmyk ? 8 : 7) << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID "
        << (cmyk ? "CMYK_C CMYK_M CMYK_Y CMYK_K" : "RGB_R RGB_G RGB_B")
        << " LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n\n"
        << "NUMBER_OF_SETS " << first.devices.size() + second.devices.size() << "\nBEGIN_DATA\n";
    // Sample ids run on from 1 across both charts.
    int id = 1;
    for (const Chart* chart : {&first, &second}) {
        for (std::size_t i = 0; i < chart->devices.size(); ++i) {
            out << id++;
            for (double value : chart->devices[i]) {
                // RGB in percent, as the format keeps device values.
                out << ' ' << QString::number(cmyk ? value : value / 2.55, 'f', 4);
            }
            for (double value : chart->measured[i]) {
                out << ' ' << QString::number(value, 'f', 4);
            }
            out << '\n';
        }
    }
    out << "END_DATA\n";
    out.flush();
    return file.commit();
}

double peakMegabytes()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double processorMs()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // CPU time of the whole process, in milliseconds.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Holds every library object of one run. The destructor releases them all, so every early return
// of runPrinterAccuracy frees what was created up to that point.
struct Handles
{
    ~Handles()
    {
        ZqInkLimitRelease(inkLimit);
        ZqReleaseChart(firstChart, firstCount);
        ZqReleaseChart(corrections, correctionCount);
        ZqReleaseChart(secondChart, secondCount);
        ZqBlackGenerationRelease(blackGeneration);
        ZqIlluminantRelease(illuminant);
        ZqViewingEnvironmentRelease(environment);
        ZqProfilePrinterParamsRelease(params);
        ZqUniStringRelease(path);
        ZqDeviceProfileRelease(profile);
    }
    ZqInkLimit* inkLimit = nullptr;
    ZqColor** firstChart = nullptr;
    int32_t firstCount = 0;
    ZqColor** corrections = nullptr;
    int32_t correctionCount = 0;
    ZqColor** secondChart = nullptr;
    int32_t secondCount = 0;
    ZqBlackGeneration* blackGeneration = nullptr;
    ZqIlluminant* illuminant = nullptr;
    ZqViewingEnvironment* environment = nullptr;
    ZqProfileParams* params = nullptr;
    ZqUniString* path = nullptr;
    ZqDeviceProfile* profile = nullptr;
};

PrinterAccuracyResults failure(const QString& error)
{
    PrinterAccuracyResults results;
    results.error = error;
    return results;
}

} // namespace

// Chooses the truth: an ICC profile when one is named, otherwise the virtual printer from the
// default lab description or from a lab file.
PrinterAccuracyResults runPrinterAccuracy(const PrinterAccuracyOptions& options)
{
    std::unique_ptr<Truth> truth;
    if (!options.truthProfile.isEmpty()) {
        cmsHPROFILE profile =
            cmsOpenProfileFromFile(QFile::encodeName(options.truthProfile).constData(), "r");
        if (!profile) {
            return failure(QStringLiteral("cannot open the truth profile %1").arg(options.truthProfile));
        }
        const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
        auto icc = std::make_unique<ProfileTruth>(profile, options.seed, options.noise);
        // The file profile is closed once ProfileTruth has built its transform from it.
        cmsCloseProfile(profile);
        // The space is checked after construction, because ProfileTruth treats every space other
        // than CMYK as RGB.
        if ((space != cmsSigCmykData && space != cmsSigRgbData) || !icc->isValid()) {
            return failure(QStringLiteral("the truth profile is no usable CMYK or RGB profile"));
        }
        truth = std::move(icc);
    } else {
        LabDescription lab = LabDescription::defaults();
        QString error;
        if (!options.labFile.isEmpty() && !LabDescription::fromFile(options.labFile, &lab, &error)) {
            return failure(QStringLiteral("cannot read the lab file: %1").arg(error));
        }
        truth = std::make_unique<LabTruth>(lab, options.rgb, options.seed, options.noise);
    }
    return runPrinterAccuracy(options, *truth);
}

PrinterAccuracyResults runPrinterAccuracy(const PrinterAccuracyOptions& options, PrinterTruth& printer)
{
    // The truth passed in is used for measuring the charts and for scoring the profile.
    Truth* truth = &printer;
    const ZqColorSpace space = truth->space();
    const bool cmyk = space == kZqColorSpace_CMYK;
    const int32_t kind = cmyk ? kZqChartKind_CMYK : kZqChartKind_RGB;

    Handles handles;
    PRStatus status = kPRStatus_Success;
    handles.inkLimit =
        ZqInkLimitCreate(space, cmyk ? (options.inkLimit > 0 ? options.inkLimit : 400) : 300, &status);
    handles.firstChart = ZqChartCreate(kind, handles.inkLimit, &handles.firstCount, &status);
    if (status != kPRStatus_Success || handles.firstCount <= 0) {
        return failure(QStringLiteral("first chart: status %1").arg(status));
    }
    const Chart first = measure(handles.firstChart, handles.firstCount, *truth);

    // status is shared by the calls from here on, so the second-chart check below also covers what
    // these calls write.
    handles.corrections = ZqColorCorrectionValuesLabCreate(&handles.correctionCount, &status);
    if (cmyk) {
        handles.blackGeneration = ZqBlackGenerationCreate(
            0, 1, -1.0, 0, 0, options.inkLimit > 0 ? options.inkLimit : -1, -1, &status);
    }
    {
        // Scoped so the first chart's library colours are released as soon as the second chart
        // exists.
        const ColourArrays firstArrays(first, space);
        handles.secondChart = ZqOptimizedTargetCreate(
            kind, handles.corrections, handles.correctionCount, firstArrays.devices, firstArrays.measured,
            firstArrays.count, &handles.secondCount, handles.blackGeneration, &status);
    }
    if (status != kPRStatus_Success || handles.secondCount <= 0) {
        return failure(QStringLiteral("second chart: status %1").arg(status));
    }
    const Chart second = measure(handles.secondChart, handles.secondCount, *truth);
    // A CGATS file of both charts is written only when a path is given.
    if (!options.cgatsPath.isEmpty() && !writeCgats(options.cgatsPath, first, second, space)) {
        return failure(QStringLiteral("cannot write %1").arg(options.cgatsPath));
    }

    handles.params = ZqProfilePrinterParamsCreate(&status);
    // Version 2 only when asked for, otherwise version 4.
    ZqProfilePrinterParamsSetProfileVersion(handles.params, options.version == 2 ? 2 : 4, &status);
    ZqProfilePrinterParamsSetColorSpace(handles.params, space, &status);
    if (cmyk) {
        ZqProfilePrinterParamsSetBlackGeneration(handles.params, handles.blackGeneration, &status);
    }
    handles.illuminant = ZqIlluminantCreateForStandard(1, &status);
    handles.environment = ZqViewingEnvironmentCreateWithIlluminant(handles.illuminant, &status);
    ZqProfilePrinterParamsSetViewIlluminant(handles.params, handles.environment, &status);
    ZqProfilePrinterParamsSetGeometry(handles.params, 45.0, &status);
    ZqProfilePrinterParamsSetMeasurementType(handles.params, 1, &status);
    ZqProfilePrinterParamsSetDeviceFilterType(handles.params, 2, &status);
    // A single check after all the parameter calls, which share one status.
    if (status != kPRStatus_Success) {
        return failure(QStringLiteral("printer parameters: status %1").arg(status));
    }

    QTemporaryDir folder;
    // Without a path the profile goes into a temporary folder. The folder lives until return, so
    // the file is still there when it is reopened below.
    const QString profilePath =
        options.profilePath.isEmpty() ? folder.filePath(QStringLiteral("Accuracy.icc")) : options.profilePath;
    handles.path = ZqUniStringCreate(profilePath.toUtf8().constData(), &status);
    double buildMs = 0.0;
    double buildCpuMs = 0.0;
    {
        // The arrays are built before the clocks start, so only the profile build is timed, in
        // wall and CPU time.
        const ColourArrays firstArrays(first, space);
        const ColourArrays secondArrays(second, space);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processorMs();
        handles.profile = ZqProfileCreateOptimizedFromPatches(
            firstArrays.devices, firstArrays.measured, secondArrays.devices, secondArrays.measured,
            handles.path, firstArrays.count, secondArrays.count, handles.params, &status);
        buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        buildCpuMs = processorMs() - cpuStart;
    }
    if (!handles.profile || status != kPRStatus_Success) {
        return failure(QStringLiteral("profile creation: status %1").arg(status));
    }

    PrinterAccuracyResults results;
    // Patches of both charts together.
    results.patches = static_cast<int>(first.devices.size() + second.devices.size());
    results.buildMs = buildMs;
    results.buildCpuMs = buildCpuMs;

    // The profile is reopened from disk, so the scores are for the file as written.
    cmsHPROFILE built = cmsOpenProfileFromFile(QFile::encodeName(profilePath).constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    const cmsUInt32Number deviceFormat = cmyk ? TYPE_CMYK_DBL : TYPE_RGB_DBL;
    // Forward maps device to Lab. The inverse maps Lab to device in absolute colorimetric, and
    // pleasing does the same with the perceptual intent.
    cmsHTRANSFORM forward =
        built ? cmsCreateTransform(built, deviceFormat, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0)
              : nullptr;
    cmsHTRANSFORM inverse =
        built ? cmsCreateTransform(lab, TYPE_Lab_DBL, built, deviceFormat, INTENT_ABSOLUTE_COLORIMETRIC, 0)
              : nullptr;
    cmsHTRANSFORM pleasing =
        built ? cmsCreateTransform(lab, TYPE_Lab_DBL, built, deviceFormat, INTENT_PERCEPTUAL, 0) : nullptr;
    // All three transforms are needed. On failure, whatever was opened is released before
    // returning.
    if (!forward || !inverse || !pleasing) {
        for (cmsHTRANSFORM transform : {forward, inverse, pleasing}) {
            if (transform) {
                cmsDeleteTransform(transform);
            }
        }
        if (built) {
            cmsCloseProfile(built);
        }
        cmsCloseProfile(lab);
        return failure(QStringLiteral("the built profile does not open"));
    }

    // Random device values within the ink limit the profile separates to.
    const double limit =
        cmyk ? (options.inkLimit > 0
                    ? options.inkLimit
                    : std::min<double>(oculane_printer::BlackGenerationRule::kDefaultTotalInkLimit, 400.0))
             : 300.0;
    results.inkLimitPercent = cmyk ? limit : 0.0;
    // A seed offset from the truth's, so the samples follow their own random stream.
    std::mt19937_64 engine(options.seed + 1000);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> forwardErrors;
    std::vector<double> roundTripErrors;
    // Records the largest total ink of any separation. A total above the limit by more than 0.01
    // sets the exceeded flag.
    auto checkInk = [&](const double* device) {
        if (!cmyk) {
            return;
        }
        const double total = device[0] + device[1] + device[2] + device[3];
        results.largestInkPercent = std::max(results.largestInkPercent, total);
        if (total > limit + 0.01) {
            results.inkLimitExceeded = true;
        }
    };
    // Draws at least one sample. CMYK samples whose total is above the limit are drawn again, so
    // only printable values are scored.
    while (static_cast<int>(forwardErrors.size()) < std::max(options.samples, 1)) {
        Coordinates device(static_cast<std::size_t>(truth->channels()));
        double total = 0.0;
        for (double& value : device) {
            value = uniform(engine) * (cmyk ? 100.0 : 255.0);
            total += value;
        }
        if (cmyk && total > limit) {
            continue;
        }
        // Noise-free truth is the reference for both errors.
        const Lab expected = truth->lab(device, false);
        double input[4] = {};
        for (std::size_t k = 0; k < device.size(); ++k) {
            input[k] = cmyk ? device[k] : device[k] / 255.0;
        }
        cmsCIELab predicted;
        cmsDoTransform(forward, input, &predicted, 1);
        forwardErrors.push_back(deltaE2000(expected, {predicted.L, predicted.a, predicted.b}));

        const cmsCIELab target{expected[0], expected[1], expected[2]};
        double separated[4] = {};
        // The truth's Lab is separated by the profile and its ink is checked. The truth then
        // measures the separation and is compared with the same reference.
        cmsDoTransform(inverse, &target, separated, 1);
        checkInk(separated);
        Coordinates back(device.size());
        for (std::size_t k = 0; k < device.size(); ++k) {
            // RGB comes back in 0..1 and is clamped before scaling to 0..255. CMYK stays in
            // percent.
            back[k] = cmyk ? separated[k] : std::clamp(separated[k], 0.0, 1.0) * 255.0;
        }
        roundTripErrors.push_back(deltaE2000(expected, truth->lab(back, false)));
    }
    // The separations of colours in and far out of gamut, both intents.
    for (int l = 0; l <= 100; l += 5) {
        for (int a = -120; a <= 120; a += 10) {
            for (int b = -120; b <= 120; b += 10) {
                const cmsCIELab target{static_cast<double>(l), static_cast<double>(a),
                                       static_cast<double>(b)};
                double separated[4] = {};
                cmsDoTransform(inverse, &target, separated, 1);
                checkInk(separated);
                cmsDoTransform(pleasing, &target, separated, 1);
                checkInk(separated);
            }
        }
    }
    // The transforms are released before the profiles they were built from.
    cmsDeleteTransform(forward);
    cmsDeleteTransform(inverse);
    cmsDeleteTransform(pleasing);
    cmsCloseProfile(built);
    cmsCloseProfile(lab);

    // Both vectors hold at least one value here, so every statistic is set.
    summarise(forwardErrors, results.meanDe2000, results.p95De2000, results.maxDe2000);
    summarise(roundTripErrors, results.roundTripMeanDe2000, results.roundTripP95De2000,
              results.roundTripMaxDe2000);
    // The peak is for the whole process so far, not only the build.
    results.peakMb = peakMegabytes();
    results.ok = true;
    return results;
}

QString formatPrinterAccuracy(const PrinterAccuracyResults& results)
{
    QString text;
    QTextStream out(&text);
    // Each metric becomes one line of its name, a space and its value with the given decimals.
    auto line = [&](const char* name, double value, int decimals) {
        out << name << ' ' << QString::number(value, 'f', decimals) << '\n';
    };
    line("patches", results.patches, 0);
    line("mean_de2000", results.meanDe2000, 3);
    line("p95_de2000", results.p95De2000, 3);
    line("max_de2000", results.maxDe2000, 3);
    line("roundtrip_mean_de2000", results.roundTripMeanDe2000, 3);
    // The flag is printed as 1 or 0.
    line("ink_limit_exceeded", results.inkLimitExceeded ? 1 : 0, 0);
    line("build_ms", results.buildMs, 0);
    line("peak_mb", results.peakMb, 1);
    line("roundtrip_p95_de2000", results.roundTripP95De2000, 3);
    line("roundtrip_max_de2000", results.roundTripMaxDe2000, 3);
    line("ink_limit_percent", results.inkLimitPercent, 1);
    line("largest_ink_percent", results.largestInkPercent, 2);
    line("build_cpu_ms", results.buildCpuMs, 0);
    out.flush();
    return text;
}
