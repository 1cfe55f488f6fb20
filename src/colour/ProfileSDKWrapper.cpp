/*
 * A thin layer over the colour library for display and printer profiling. It builds parameter
 * objects, converts library strings and colours to Qt types, and asks the library for video LUTs
 * and target luminance. Each LUT or luminance call copies the measured colours into a ColorArray
 * and holds its parameters in a unique_ptr with ParamsReleaser, so both are released on return.
 * The setup helpers share one PRStatus, which each library call may overwrite. Callers reset it to
 * success just before the call whose outcome they return, so only that call decides the result.
 */
#include "ProfileSDKWrapper.h"

#include "IMeasurementLogger.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "ZqDisplayCalibration.h"
#include "ZqDisplayInstall.h"
#include "ZqDisplayProfileParams.h"
#include "ZqPrinterProfile.h"
#include "ZqProfile.h"
#include "ZqProfileParams.h"
#include "ZqUniString.h"

#include <algorithm>
#include <memory>

namespace {

// Copies of the list's colours for one library call, released when the call is done.
class ColorArray
{
public:
    // m_count is the list size, which matches the number of copies convertListToArray makes; the
    // array itself holds one extra null slot after them.
    explicit ColorArray(QList<ZqColor*> const& list)
        : m_colors(ProfileSDKWrapper::convertListToArray(list)), m_count(static_cast<int>(list.size()))
    {
    }
    // The copies and the array are handed back to the library together with the count they were
    // made with.
    ~ColorArray() { ZqReleaseChart(m_colors, m_count); }
    ColorArray(const ColorArray&) = delete;
    ColorArray& operator=(const ColorArray&) = delete;

    ZqColor** data() const { return m_colors; }
    int count() const { return m_count; }

private:
    ZqColor** m_colors;
    int m_count;
};

struct ParamsReleaser
{
    // Deleter for unique_ptr, so parameters created in the LUT and luminance calls are released on
    // every return path.
    void operator()(_ZqProfileParams* params) const { ZqProfileDisplayParamsRelease(params); }
};

} // namespace

ProfileSDKWrapper::ProfileSDKWrapper(IMeasurementLogger* logger, IUtilities* utilities)
    : QObject(nullptr), m_logger(logger), m_utilities(utilities)
{
}

void ProfileSDKWrapper::releaseTestChart(ZqColor** array, int count)
{
    ZqReleaseChart(array, count);
}

void ProfileSDKWrapper::releaseColorRefList(QList<ZqColor*> const& list)
{
    for (ZqColor* color : list) {
        ZqColorRelease(color);
    }
}

void ProfileSDKWrapper::releaseDeviceProfile(_ZqDeviceProfile* profile)
{
    ZqDeviceProfileRelease(profile);
}

void ProfileSDKWrapper::releaseProfile(_ZqProfile* profile)
{
    ZqProfileRelease(profile);
}

double* ProfileSDKWrapper::getColorCords(ZqColor* color)
{
    PRStatus status = kPRStatus_Success;
    const int32_t count = ZqColorGetNumberOfCoordinates(color, &status);
    // The () value-initializes the array, so coordinates stay 0.0 if the read fails, and a
    // negative count becomes an empty array. The caller owns the array and must delete[] it.
    auto* coordinates = new double[static_cast<std::size_t>(std::max(count, 0))]();
    if (count > 0) {
        ZqColorGetCoordinates(color, coordinates, &status);
    }
    return coordinates;
}

ZqColor* ProfileSDKWrapper::createColorRef(double* coordinates, int count, ZqColorSpace space)
{
    PRStatus status = kPRStatus_Success;
    return ZqColorCreate(coordinates, count, space, nullptr, &status);
}

QString ProfileSDKWrapper::getDisplayProfileGetPathWithMonitorIndex(int displayIndex)
{
    PRStatus status = kPRStatus_Success;
    ZqUniString* path = ZqDisplayProfileGetPathByIndex(displayIndex, &status);
    // The status is not consulted; only a null path gives an empty string.
    if (!path) {
        return QString();
    }
    const QString text = convertZqUniToQString(path);
    ZqUniStringRelease(path);
    return text;
}

QString ProfileSDKWrapper::convertZqUniToQString(ZqUniString* string)
{
    PRStatus status = kPRStatus_Success;
    // A null string or a failed copy gives an empty QString and skips the release call.
    char* copy = string ? ZqUniStringCopyCStringData(string, &status) : nullptr;
    if (!copy) {
        return QString();
    }
    const QString text = QtUnicodeUtil::fromUnicode(copy);
    ZqUniCStringRelease(copy);
    return text;
}

bool ProfileSDKWrapper::isProfileHandleValid(_ZqProfile* profile)
{
    if (profile) {
        return true;
    }
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Uninitialized profile handle"));
    return false;
}

int ProfileSDKWrapper::getICCVersion(bool version2)
{
    return version2 ? 2 : 4;
}

double ProfileSDKWrapper::convertGammaToDouble(eGamma gamma)
{
    switch (gamma) {
    case GAMMA_18:
        return 1.8;
    case GAMMA_20:
        return 2.0;
    case GAMMA_22:
        return 2.2;
    // GAMMA_SRGB and unlisted values give 0.0, which setupGammaParams treats as "set nothing".
    // sRGB is handled there before this is called.
    default:
        return 0.0;
    }
}

void ProfileSDKWrapper::setupGammaParams(_ZqProfileParams* params, eGamma gamma, PRStatus& status)
{
    if (gamma == GAMMA_SRGB) {
        ZqProfileDisplayParamsSetSRGBGamma(params, &status);
        return;
    }
    const double value = convertGammaToDouble(gamma);
    // Example: GAMMA_22 gives 2.2, which is set. An unlisted gamma gives 0.0 and leaves the gamma
    // untouched.
    if (value > 0.0) {
        ZqProfileDisplayParamsSetGamma(params, value, &status);
    }
}

void ProfileSDKWrapper::setupDisplayWhitePoint(_ZqProfileParams* params, WhitePoint whitePoint,
                                               PRStatus& status)
{
    switch (whitePoint) {
    case WHITE_POINT_NATIVE:
        ZqProfileDisplayParamsSetNativeWhitePoint(params, &status);
        return;
    case WHITE_POINT_D50:
    case WHITE_POINT_D55:
    case WHITE_POINT_D65:
    case WHITE_POINT_D75:
        // The four CIE cases pass the enum value minus two as the illuminant index, so the order
        // of these WhitePoint values must match the library's index order. Every other value,
        // including a custom white, gets the fixed index 2.
        ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params, static_cast<int32_t>(whitePoint) - 2,
                                                         &status);
        return;
    default:
        ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params, 2, &status);
        return;
    }
}

void ProfileSDKWrapper::setupProjectorParams(_ZqProfileParams* params, WhitePoint whitePoint, eGamma gamma,
                                             PRStatus& status)
{
    // Unlike the display setup, the projector never hits a target luminance. Both native and
    // unlisted white points map to the native white point here.
    status = kPRStatus_Success;
    ZqProfileDisplayParamsSetHitTargetLuminosity(params, 0, &status);
    switch (whitePoint) {
    case WHITE_POINT_D50:
    case WHITE_POINT_D55:
    case WHITE_POINT_D65:
    case WHITE_POINT_D75:
        ZqProfileDisplayParamsSetWhitePointCIEIlluminant(params, static_cast<int32_t>(whitePoint) - 2,
                                                         &status);
        break;
    default:
        ZqProfileDisplayParamsSetNativeWhitePoint(params, &status);
        break;
    }
    setupGammaParams(params, gamma, status);
}

void ProfileSDKWrapper::setupDisplayParams(_ZqProfileParams* params, bool hitTarget, WhitePoint whitePoint,
                                           eGamma gamma, double targetLuminance, bool writeWcsTag,
                                           PRStatus& status)
{
    status = kPRStatus_Success;
    ZqProfileDisplayParamsSetHitTargetLuminosity(params, hitTarget ? 1 : 0, &status);
    ZqProfileDisplayParamsSetTargetLuminosity(params, targetLuminance, &status);
    setupDisplayWhitePoint(params, whitePoint, status);
    setupGammaParams(params, gamma, status);
    ZqProfileDisplayParamsSetWriteWCSTag(params, writeWcsTag ? 1 : 0, &status);
}

ZqColor** ProfileSDKWrapper::convertListToArray(QList<ZqColor*> const& list)
{
    // One extra slot, null from the value-initialization, ends the array. Each element is a
    // library copy, released through releaseTestChart or ColorArray.
    auto** array = new ZqColor*[static_cast<std::size_t>(list.size()) + 1]();
    PRStatus status = kPRStatus_Success;
    for (qsizetype i = 0; i < list.size(); ++i) {
        array[i] = ZqColorCopy(list.at(i), &status);
    }
    return array;
}

_ZqProfileParams* ProfileSDKWrapper::createProfileParams(bool version2, DeviceType type, PRStatus& status)
{
    status = kPRStatus_Success;
    const int version = getICCVersion(version2);
    // Displays and projectors share one display parameter object, while printers take the printer
    // path. Any other type returns null with the status still success.
    if (type == DEVICE_TYPE_DISPLAY || type == DEVICE_TYPE_PROJECTOR) {
        _ZqProfileParams* params = ZqProfileDisplayParamsCreate(&status);
        ZqProfileDisplayParamsSetProfileVersion(params, version, &status);
        ZqProfileDisplayParamsSetMeasurementType(params, 0, &status);
        ZqProfileDisplayParamsSetGeometry(params, VELKO_OBSERVER_ANGLE, &status);
        ZqProfileDisplayParamsSetDeviceFilterType(params, DEVICE_FILTER, &status);
        return params;
    }
    if (type == DEVICE_TYPE_PRINTER) {
        return createPrinterProfileParams(version, status);
    }
    return nullptr;
}

bool ProfileSDKWrapper::getVideoLuts(QList<ZqColor*> const& measured, int count, WhitePoint whitePoint,
                                     eGamma gamma, bool hitTarget, double targetLuminance,
                                     unsigned short** red, unsigned short** green, unsigned short** blue,
                                     int* size)
{
    const ColorArray colors(measured);
    PRStatus status = kPRStatus_Success;
    std::unique_ptr<_ZqProfileParams, ParamsReleaser> params(ZqProfileDisplayParamsCreate(&status));
    setupDisplayWhitePoint(params.get(), whitePoint, status);
    setupGammaParams(params.get(), gamma, status);
    ZqProfileDisplayParamsSetTargetLuminosity(params.get(), targetLuminance, &status);
    ZqProfileDisplayParamsSetHitTargetLuminosity(params.get(), hitTarget ? 1 : 0, &status);
    // The library reads no further than the copies made of the list.
    status = kPRStatus_Success;
    // Example: asking for 300 entries with 256 measured colours passes 256.
    ZqDisplayProfileGetVideoLuts(colors.data(), std::min(count, colors.count()), params.get(), red, green,
                                 blue, size, &status);
    return status == kPRStatus_Success;
}

// The luminance argument is ignored; setupProjectorParams fixes hit-target off.
bool ProfileSDKWrapper::getVideoLutsForProjector(QList<ZqColor*> const& measured, int count,
                                                 WhitePoint whitePoint, eGamma gamma, double /*unused*/,
                                                 unsigned short** red, unsigned short** green,
                                                 unsigned short** blue, int* size)
{
    const ColorArray colors(measured);
    PRStatus status = kPRStatus_Success;
    std::unique_ptr<_ZqProfileParams, ParamsReleaser> params(ZqProfileDisplayParamsCreate(&status));
    setupProjectorParams(params.get(), whitePoint, gamma, status);
    status = kPRStatus_Success;
    ZqDisplayProfileGetVideoLuts(colors.data(), std::min(count, colors.count()), params.get(), red, green,
                                 blue, size, &status);
    return status == kPRStatus_Success;
}

bool ProfileSDKWrapper::getVideoLutsWithCustomWP(QList<ZqColor*> const& measured, int count, double* whiteYxy,
                                                 eGamma gamma, double targetLuminance, unsigned short** red,
                                                 unsigned short** green, unsigned short** blue, int* size)
{
    const ColorArray colors(measured);
    PRStatus status = kPRStatus_Success;
    std::unique_ptr<_ZqProfileParams, ParamsReleaser> params(ZqProfileDisplayParamsCreate(&status));
    // The custom white is given as three Yxy values, and no hit-target flag is set on this path.
    ZqProfileDisplayParamsSetWhiteYxy(params.get(), whiteYxy, 3, &status);
    setupGammaParams(params.get(), gamma, status);
    ZqProfileDisplayParamsSetTargetLuminosity(params.get(), targetLuminance, &status);
    status = kPRStatus_Success;
    ZqDisplayProfileGetVideoLuts(colors.data(), std::min(count, colors.count()), params.get(), red, green,
                                 blue, size, &status);
    return status == kPRStatus_Success;
}

double ProfileSDKWrapper::getTargetLuminance(QList<ZqColor*> const& measured, WhitePoint whitePoint,
                                             double luminance, eGamma gamma, bool version2)
{
    const ColorArray colors(measured);
    PRStatus status = kPRStatus_Success;
    std::unique_ptr<_ZqProfileParams, ParamsReleaser> params(ZqProfileDisplayParamsCreate(&status));
    ZqProfileDisplayParamsSetProfileVersion(params.get(), getICCVersion(version2), &status);
    ZqProfileDisplayParamsSetGeometry(params.get(), VELKO_OBSERVER_ANGLE, &status);
    ZqProfileDisplayParamsSetMeasurementType(params.get(), 0, &status);
    ZqProfileDisplayParamsSetDeviceFilterType(params.get(), DEVICE_FILTER, &status);
    setupDisplayWhitePoint(params.get(), whitePoint, status);
    setupGammaParams(params.get(), gamma, status);
    ZqProfileDisplayParamsSetHitTargetLuminosity(params.get(), 0, &status);
    ZqProfileDisplayParamsSetTargetLuminosity(params.get(), luminance, &status);
    double answer = -1.0;
    status = kPRStatus_Success;
    ZqDisplayGetTargetLuminance(colors.data(), colors.count(), params.get(), luminance, &answer, &status);
    // -1.0 is a sentinel. If the library leaves it unchanged or reports failure, the requested
    // luminance comes back as it was, so a request of 120 returns 120.
    return answer == -1.0 || status != kPRStatus_Success ? luminance : answer;
}
