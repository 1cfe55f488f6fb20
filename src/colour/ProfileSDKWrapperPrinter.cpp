// The printer rows of the profiling adapter: charts, second-pass targets, printer profiles, spot and image
// colours, embedded measured data, measurement files and profile queries.
#include "ProfileSDKWrapper.h"

#include "IMeasurementLogger.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "ZqPrinterProfiling.h"
#include "ZqProfile.h"
#include "ZqUniString.h"

#include <algorithm>
#include <memory>

namespace {

// Copies of a list's colours for one library call, released with the list's length when done.
class ColorCopies
{
public:
    // Copies the list through convertListToArray and keeps its length so the destructor releases
    // exactly those copies.
    explicit ColorCopies(QList<ZqColor*> const& list)
        : m_colors(ProfileSDKWrapper::convertListToArray(list)), m_count(static_cast<int>(list.size()))
    {
    }
    // Runs on every exit path of the calling function, including early returns after a failed
    // library call.
    ~ColorCopies() { ZqReleaseChart(m_colors, m_count); }
    // Copying is deleted because two owners would release the same array twice.
    ColorCopies(const ColorCopies&) = delete;
    ColorCopies& operator=(const ColorCopies&) = delete;
    // Ownership stays with this object; the pointer is only handed to the library call.
    ZqColor** data() const { return m_colors; }

private:
    ZqColor** m_colors;
    int m_count;
};

// Deleters that route each std::unique_ptr below to its matching library release call, so
// everything an operation creates is freed on all of its return paths.
struct UniStringReleaser
{
    void operator()(ZqUniString* s) const { ZqUniStringRelease(s); }
};
struct ParamsReleaser
{
    void operator()(ZqProfileParams* p) const { ZqProfilePrinterParamsRelease(p); }
};
struct BlackGenerationReleaser
{
    void operator()(ZqBlackGeneration* p) const { ZqBlackGenerationRelease(p); }
};
struct IlluminantReleaser
{
    void operator()(ZqIlluminant* p) const { ZqIlluminantRelease(p); }
};
struct EnvironmentReleaser
{
    void operator()(ZqViewingEnvironment* p) const { ZqViewingEnvironmentRelease(p); }
};
struct InkLimitReleaser
{
    void operator()(ZqInkLimit* p) const { ZqInkLimitRelease(p); }
};

using UniString = std::unique_ptr<ZqUniString, UniStringReleaser>;
using PrinterParams = std::unique_ptr<ZqProfileParams, ParamsReleaser>;
using BlackGeneration = std::unique_ptr<ZqBlackGeneration, BlackGenerationReleaser>;

// A null input gives an empty handle without calling the library; the creation status is dropped,
// so a failed conversion shows only as a null handle.
UniString uniString(const char* utf8)
{
    PRStatus status = kPRStatus_Success;
    return UniString(utf8 ? ZqUniStringCreate(utf8, &status) : nullptr);
}

// The status argument receives the library's result; createOptimizedPrinterProfile checks it
// together with a null result, createPrinterProfile overwrites it later.
BlackGeneration makeBlackGeneration(PRStatus& status)
{
    return BlackGeneration(ZqBlackGenerationCreate(0, 1, -1.0, 0, 0, -1, -1, &status));
}

// The returned array's colours move into the list; the array itself is freed without its colours.
QList<ZqColor*> takeColors(ZqColor** array, int count)
{
    QList<ZqColor*> list;
    // A null array yields an empty list.
    if (!array) {
        return list;
    }
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        list.append(array[i]);
    }
    ZqReleaseChart(array, 0);
    return list;
}

// Shared tail of the calls that produce colour arrays. For example, success with 60 colours sets
// *count to 60 and returns them as a list, while a failure with a non-null array releases all
// answerCount colours and returns an empty list with *count 0.
QList<ZqColor*> listOrNothing(ZqColor** array, int32_t answerCount, PRStatus status, int* count)
{
    if (status != kPRStatus_Success || !array) {
        if (array) {
            ZqReleaseChart(array, answerCount);
        }
        if (count) {
            *count = 0;
        }
        return {};
    }
    if (count) {
        *count = answerCount;
    }
    return takeColors(array, answerCount);
}

// The ink limit lives only for this call and is released after ZqChartCreate has built the chart.
QList<ZqColor*> firstPassChart(int32_t kind, ZqColorSpace space, int32_t totalInk, int* count)
{
    PRStatus status = kPRStatus_Success;
    std::unique_ptr<ZqInkLimit, InkLimitReleaser> inkLimit(ZqInkLimitCreate(space, totalInk, &status));
    int32_t chartCount = 0;
    ZqColor** chart = ZqChartCreate(kind, inkLimit.get(), &chartCount, &status);
    return listOrNothing(chart, chartCount, status, count);
}

Logger* displayLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

} // namespace

QList<ZqColor*> ProfileSDKWrapper::generateCmykShortTestChart(int* count)
{
    return firstPassChart(kZqChartKind_CMYK, kZqColorSpace_CMYK, 400, count);
}

QList<ZqColor*> ProfileSDKWrapper::generateRgbShortTestChart(int* count)
{
    return firstPassChart(kZqChartKind_RGB, kZqColorSpace_RGB, 300, count);
}

// The correction colours move to the caller, who releases them with releaseColorRefList.
QList<ZqColor*> ProfileSDKWrapper::getLabCorrectionValues(int* count)
{
    PRStatus status = kPRStatus_Success;
    int32_t answerCount = 0;
    ZqColor** colors = ZqColorCorrectionValuesLabCreate(&answerCount, &status);
    return listOrNothing(colors, answerCount, status, count);
}

// The library receives references.size() as the length of both the reference and the measured
// arrays, so measured is expected to hold at least as many colours as references. No count is
// reported; callers read the list length.
static QList<ZqColor*> optimizedTarget(int32_t kind, QList<ZqColor*> const& corrections,
                                       QList<ZqColor*> const& references, QList<ZqColor*> const& measured)
{
    const ColorCopies correctionArray(corrections);
    const ColorCopies referenceArray(references);
    const ColorCopies measuredArray(measured);
    PRStatus status = kPRStatus_Success;
    // Stays null for RGB, so the library gets no black generation for that kind.
    BlackGeneration blackGeneration;
    if (kind == kZqChartKind_CMYK) {
        blackGeneration = makeBlackGeneration(status);
    }
    int32_t answerCount = 0;
    ZqColor** target = ZqOptimizedTargetCreate(
        kind, correctionArray.data(), static_cast<int32_t>(corrections.size()), referenceArray.data(),
        measuredArray.data(), static_cast<int32_t>(references.size()), &answerCount, blackGeneration.get(),
        &status);
    return listOrNothing(target, answerCount, status, nullptr);
}

QList<ZqColor*> ProfileSDKWrapper::generateOptimizedCmykTarget(QList<ZqColor*> const& corrections,
                                                               QList<ZqColor*> const& references,
                                                               QList<ZqColor*> const& measured)
{
    return optimizedTarget(kZqChartKind_CMYK, corrections, references, measured);
}

QList<ZqColor*> ProfileSDKWrapper::generateOptimizedRgbTarget(QList<ZqColor*> const& corrections,
                                                              QList<ZqColor*> const& references,
                                                              QList<ZqColor*> const& measured)
{
    return optimizedTarget(kZqChartKind_RGB, corrections, references, measured);
}

_ZqDeviceProfile* ProfileSDKWrapper::createPrinterProfile(QList<ZqColor*> const& references,
                                                          QList<ZqColor*> const& measured,
                                                          const char* profilePath, int count, bool version2)
{
    const ColorCopies referenceArray(references);
    const ColorCopies measuredArray(measured);
    // The library reads no further than the copies made of the lists.
    count = std::min({count, static_cast<int>(references.size()), static_cast<int>(measured.size())});
    // For example, count 100 with 90 references and 95 measurements becomes 90.
    PRStatus status = kPRStatus_Success;
    const BlackGeneration blackGeneration = makeBlackGeneration(status);
    const PrinterParams params(ZqProfilePrinterParamsCreate(&status));
    // Without version2 no profile version is set on the parameters.
    if (version2) {
        ZqProfilePrinterParamsSetProfileVersion(params.get(), 2, &status);
    }
    ZqProfilePrinterParamsSetGeometry(params.get(), VELKO_OBSERVER_ANGLE, &status);
    ZqProfilePrinterParamsSetMeasurementType(params.get(), VELKO_REFLECTIVE_MEASUREMENT_TYPE, &status);
    ZqProfilePrinterParamsSetDeviceFilterType(params.get(), DEVICE_FILTER, &status);
    ZqProfilePrinterParamsSetBlackGeneration(params.get(), blackGeneration.get(), &status);
    const UniString path = uniString(profilePath);
    // Resetting here means only ZqProfileCreate's status decides success; the setters' results
    // above are not consulted.
    status = kPRStatus_Success;
    ZqDeviceProfile* profile = ZqProfileCreate(referenceArray.data(), measuredArray.data(), path.get(), count,
                                               params.get(), &status);
    // A failed status is a failed creation, whatever the library handed back.
    if (status != kPRStatus_Success) {
        ZqDeviceProfileRelease(profile);
        return nullptr;
    }
    return profile;
}

_ZqDeviceProfile* ProfileSDKWrapper::createOptimizedPrinterProfile(QList<ZqColor*> const& firstReferences,
                                                                   QList<ZqColor*> const& firstMeasured,
                                                                   QList<ZqColor*> const& secondReferences,
                                                                   QList<ZqColor*> const& secondMeasured,
                                                                   const char* profilePath, int firstCount,
                                                                   int secondCount, bool version2)
{
    // Tested first because first() below reads the first reference; this case writes no log line.
    if (firstReferences.isEmpty() || firstMeasured.isEmpty()) {
        return nullptr;
    }
    const ColorCopies references1(firstReferences);
    const ColorCopies measured1(firstMeasured);
    const ColorCopies references2(secondReferences);
    const ColorCopies measured2(secondMeasured);
    // Each pass is clamped to its own pair of lists, e.g. firstCount 120 with 118 references and
    // 120 measurements gives 118.
    firstCount = std::min(
        {firstCount, static_cast<int>(firstReferences.size()), static_cast<int>(firstMeasured.size())});
    secondCount = std::min(
        {secondCount, static_cast<int>(secondReferences.size()), static_cast<int>(secondMeasured.size())});
    // Logs the failing step as a plain line and returns null; each early exit relies on the
    // unique_ptr locals to release what was already built.
    auto fail = [this](const char* line) -> _ZqDeviceProfile* {
        if (m_logger) {
            m_logger->write(QString::fromLatin1(line));
        }
        return nullptr;
    };

    PRStatus status = kPRStatus_Success;
    // Asks createProfileParams for printer parameters; a failed status or a null object ends the
    // build.
    const PrinterParams params(createProfileParams(version2, DEVICE_TYPE_PRINTER, status));
    if (status != kPRStatus_Success || !params) {
        return fail("Failed to create Printer Profile Params reference.");
    }
    // The first reference's coordinate count picks the colour space: 4 coordinates mean CMYK, 3
    // mean RGB, and any other count fails.
    const int32_t coordinates = ZqColorGetNumberOfCoordinates(firstReferences.first(), &status);
    if (status != kPRStatus_Success) {
        return fail("Failed calling ZqColorGetNumberOfCoordinates()");
    }
    ZqColorSpace space = kZqColorSpace_Unknown;
    if (coordinates == 4) {
        space = kZqColorSpace_CMYK;
    } else if (coordinates == 3) {
        space = kZqColorSpace_RGB;
    } else {
        return fail("Failed: kZqColorSpace_Unknown");
    }
    ZqProfilePrinterParamsSetColorSpace(params.get(), space, &status);
    if (status != kPRStatus_Success) {
        return fail("Failed calling ZqProfilePrinterParamsSetColorSpace()");
    }
    const BlackGeneration blackGeneration = makeBlackGeneration(status);
    if (status != kPRStatus_Success || !blackGeneration) {
        return fail("Failed to create Black Generation reference.");
    }
    ZqProfilePrinterParamsSetBlackGeneration(params.get(), blackGeneration.get(), &status);
    if (status != kPRStatus_Success) {
        return fail("Failed to set Black Generation reference.");
    }
    const std::unique_ptr<ZqIlluminant, IlluminantReleaser> illuminant(
        ZqIlluminantCreateForStandard(1, &status));
    if (status != kPRStatus_Success || !illuminant) {
        return fail("Failed calling ZqIlluminantCreateForStandard()");
    }
    const std::unique_ptr<ZqViewingEnvironment, EnvironmentReleaser> environment(
        ZqViewingEnvironmentCreateWithIlluminant(illuminant.get(), &status));
    if (status != kPRStatus_Success || !environment) {
        return fail("Failed calling ZqViewingEnvironmentCreateWithIlluminant()");
    }
    // This failure goes to the logger's error channel with a source location rather than as a
    // plain line.
    ZqProfilePrinterParamsSetViewIlluminant(params.get(), environment.get(), &status);
    if (status != kPRStatus_Success) {
        if (m_logger) {
            m_logger->error(TANDREL_SOURCE_LOCATION,
                            QStringLiteral("Error calling ZqProfilePrinterParamsSetViewIlluminant()"));
        }
        return nullptr;
    }
    ZqProfilePrinterParamsSetGeometry(params.get(), VELKO_OBSERVER_ANGLE, &status);
    if (status != kPRStatus_Success) {
        return fail("Failed calling ZqProfilePrinterParamsSetGeometry()");
    }
    ZqProfilePrinterParamsSetMeasurementType(params.get(), VELKO_REFLECTIVE_MEASUREMENT_TYPE, &status);
    if (status != kPRStatus_Success) {
        return fail("Failed calling ZqProfilePrinterParamsSetMeasurementType()");
    }
    ZqProfilePrinterParamsSetDeviceFilterType(params.get(), DEVICE_FILTER, &status);
    if (status != kPRStatus_Success) {
        return fail("Failed calling ZqProfilePrinterParamsSetDeviceFilterType()");
    }
    const UniString path = uniString(profilePath);
    // Both passes and their clamped counts go to the library in one call; on a failed status the
    // returned profile is released and null returned.
    ZqDeviceProfile* profile = ZqProfileCreateOptimizedFromPatches(
        references1.data(), measured1.data(), references2.data(), measured2.data(), path.get(), firstCount,
        secondCount, params.get(), &status);
    if (status != kPRStatus_Success) {
        ZqDeviceProfileRelease(profile);
        return nullptr;
    }
    return profile;
}

// Runs every setter after creation with one shared status; the caller must test status and the
// returned pointer, and owns the object.
_ZqProfileParams* ProfileSDKWrapper::createPrinterProfileParams(int version, PRStatus& status)
{
    _ZqProfileParams* params = ZqProfilePrinterParamsCreate(&status);
    ZqProfilePrinterParamsSetProfileVersion(params, version, &status);
    ZqProfilePrinterParamsSetMeasurementType(params, VELKO_REFLECTIVE_MEASUREMENT_TYPE, &status);
    ZqProfilePrinterParamsSetGeometry(params, VELKO_OBSERVER_ANGLE, &status);
    ZqProfilePrinterParamsSetDeviceFilterType(params, DEVICE_FILTER, &status);
    return params;
}

// Both profile paths and the spots are converted for the call; spotCount is clamped to the list
// length, so asking for more spots than the list holds never reads past the copies. The result
// colours move to the caller.
QList<ZqColor*> ProfileSDKWrapper::generateSpotColorCorrection(const char* printerProfilePath,
                                                               const char* labProfilePath,
                                                               QList<ZqColor*> const& spots, int spotCount,
                                                               int* count)
{
    const ColorCopies spotArray(spots);
    const UniString printerProfile = uniString(printerProfilePath);
    const UniString labProfile = uniString(labProfilePath);
    PRStatus status = kPRStatus_Success;
    int32_t answerCount = 0;
    ZqColor** colors =
        ZqSpotClusterCreate(printerProfile.get(), labProfile.get(), spotArray.data(),
                            std::min(spotCount, static_cast<int>(spots.size())), &answerCount, &status);
    return listOrNothing(colors, answerCount, status, count);
}

bool ProfileSDKWrapper::extractColorsFromImage(const char* imagePath, int colorCount, double* lab)
{
    // The maximum goes through a call that takes no adapter object, so it is set afresh before
    // every extraction.
    ZqSetMaximumColorCountForImageExtraction(colorCount);
    const UniString path = uniString(imagePath);
    PRStatus status = kPRStatus_Success;
    // lab must have room for the extracted values; success is judged by status alone.
    ZqExtractColorsFromImage(path.get(), lab, &status);
    return status == kPRStatus_Success;
}

bool ProfileSDKWrapper::extractMeasuredData(const char* profilePath, QList<ZqColor*>* measured,
                                            QList<ZqColor*>* device, int* count)
{
    // Emptied first, so a failure leaves both lists empty.
    measured->clear();
    device->clear();
    const UniString path = uniString(profilePath);
    PRStatus status = kPRStatus_Success;
    ZqColor** measuredArray = nullptr;
    ZqColor** deviceArray = nullptr;
    int32_t stored = 0;
    ZqProfileExtractMeasuredData(path.get(), &measuredArray, &deviceArray, &stored, &status);
    const bool ok = status == kPRStatus_Success;
    if (ok) {
        // Measured and device colours are copied pairwise, so index i of each list stays matched.
        for (int32_t i = 0; i < stored; ++i) {
            measured->append(ZqColorCopy(measuredArray[i], &status));
            device->append(ZqColorCopy(deviceArray[i], &status));
        }
    }
    // The arrays are the caller's: the copies above outlive them.
    ZqReleaseChart(measuredArray, stored);
    ZqReleaseChart(deviceArray, stored);
    *count = ok ? stored : 0;
    return ok;
}

// The path string from QtUnicodeUtil is released by UniString; space tells the library how to read
// the file's colours.
static QList<ZqColor*> colorsFromFile(QString const& path, ZqColorSpace space, int* count)
{
    const UniString string(QtUnicodeUtil::createUnicodeStringRef(path));
    PRStatus status = kPRStatus_Success;
    int32_t answerCount = 0;
    ZqColor** colors = ZqColorMeasuredPatchesCreateFromFile(string.get(), space, &answerCount, &status);
    return listOrNothing(colors, answerCount, status, count);
}

QList<ZqColor*> ProfileSDKWrapper::getMeasuredPatchesFromFile(QString const& path, int* count, bool asXyz)
{
    // asXyz selects XYZ, otherwise CIELab.
    return colorsFromFile(path, asXyz ? kZqColorSpace_XYZ : kZqColorSpace_CIELab, count);
}

QList<ZqColor*> ProfileSDKWrapper::getInkPatchesFromFile(QString const& path, int* count, bool cmyk)
{
    // cmyk selects CMYK, otherwise RGB.
    return colorsFromFile(path, cmyk ? kZqColorSpace_CMYK : kZqColorSpace_RGB, count);
}

_ZqProfile* ProfileSDKWrapper::openProfile(const char* path)
{
    // Converted first so both error lines can name the path.
    const QString text = QtUnicodeUtil::fromUnicode(path);
    const UniString string = uniString(path);
    // A null path or a failed conversion ends here with a logged error.
    if (!string) {
        displayLog()->error(TANDREL_SOURCE_LOCATION,
                            QStringLiteral("Failed to create ZqUniString from: %1").arg(text));
        return nullptr;
    }
    PRStatus status = kPRStatus_Success;
    ZqProfile* profile = ZqProfileFromPathCreate(string.get(), &status);
    // Needs both a handle and success; otherwise the handle is released before the error is
    // logged.
    if (profile && status == kPRStatus_Success) {
        return profile;
    }
    ZqProfileRelease(profile);
    displayLog()->error(TANDREL_SOURCE_LOCATION,
                        QStringLiteral("Failed to create profile from: %1").arg(text));
    return nullptr;
}

// A text query of a profile: converted and released on success, an error line otherwise.
template <typename Query>
static QString profileText(_ZqProfile* profile, Query query, const char* failure, const QString& location)
{
    PRStatus status = kPRStatus_Success;
    ZqUniString* string = query(profile, &status);
    if (string && status == kPRStatus_Success) {
        const QString text = ProfileSDKWrapper::convertZqUniToQString(string);
        ZqUniStringRelease(string);
        return text;
    }
    ZqUniStringRelease(string);
    // The failure text's %1 is filled with the library status code.
    displayLog()->error(location, QString::fromLatin1(failure).arg(status));
    return QString();
}

QString ProfileSDKWrapper::getProfileDesc(_ZqProfile* profile)
{
    if (!isProfileHandleValid(profile)) {
        return QString();
    }
    return profileText(profile, ZqProfileGetDescription, "Failed to get profile description. Err code: %1",
                       TANDREL_SOURCE_LOCATION);
}

// Opens the profile just for this query and releases it afterwards; a failed open passes a null
// handle on, which isProfileHandleValid turns into an empty result.
QString ProfileSDKWrapper::getProfileDesc(QString path)
{
    // The UTF-8 buffer is freed with delete[] when utf8 goes out of scope.
    std::unique_ptr<char[]> utf8(QtUnicodeUtil::createUnicodeString(path));
    _ZqProfile* profile = openProfile(utf8.get());
    const QString text = getProfileDesc(profile);
    releaseProfile(profile);
    return text;
}

QString ProfileSDKWrapper::getProfileDeviceClass(_ZqProfile* profile)
{
    if (!isProfileHandleValid(profile)) {
        return QString();
    }
    return profileText(profile, ZqProfileGetDeviceClass, "Failed to get profile device class. Err code: %1",
                       TANDREL_SOURCE_LOCATION);
}

QString ProfileSDKWrapper::getProfileLocation(_ZqProfile* profile)
{
    if (!isProfileHandleValid(profile)) {
        return QString();
    }
    return profileText(profile, ZqProfileGetLocation, "Failed to get profile location. Err code: %1",
                       TANDREL_SOURCE_LOCATION);
}

bool ProfileSDKWrapper::isTandrelProfile(_ZqProfile* profile)
{
    // No profile is not ours.
    if (!isProfileHandleValid(profile)) {
        return false;
    }
    PRStatus status = kPRStatus_Success;
    // The creator is compared as text; a failed read counts as not ours and is logged.
    ZqUniString* creator = ZqProfileGetCreator(profile, &status);
    if (creator && status == kPRStatus_Success) {
        const QString text = convertZqUniToQString(creator);
        ZqUniStringRelease(creator);
        return text == QLatin1String("ZQTA");
    }
    ZqUniStringRelease(creator);
    displayLog()->error(TANDREL_SOURCE_LOCATION,
                        QStringLiteral("Failed to get profile creator. Err code: %1").arg(status));
    return false;
}

PrinterType ProfileSDKWrapper::getProfileColorSpace(_ZqProfile* profile)
{
    if (!isProfileHandleValid(profile)) {
        return PRINTER_NONE;
    }
    PRStatus status = kPRStatus_Success;
    // Only the returned space decides the result: CMYK and RGB map to their printer types,
    // anything else to PRINTER_NONE.
    const ZqColorSpace space = ZqProfileGetColorSpace(profile, &status);
    if (space == kZqColorSpace_CMYK) {
        return PRINTER_CMYK;
    }
    if (space == kZqColorSpace_RGB) {
        return PRINTER_RGB;
    }
    return PRINTER_NONE;
}
