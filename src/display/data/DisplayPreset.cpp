/*
 * Builds a calibration target's display-profile parameters for the colour library and keeps its
 * white point in both Yxy and XYZ form. setWhitePoint and setWhitePointValue fill whiteValue.
 * createProfileParams reads the preset's own fields, the shared branch data and the settings, and
 * turns them into one parameter object. getProfileParamsRef builds that object when none is held,
 * and releaseProfileParams drops it. Any failed step logs, drops the partly built object and
 * leaves it null, so the next request tries again from the start.
 */
#include "DisplayPreset.h"

#include "AppModel.h"
#include "DisplayBranchData.h"
#include "IBrondoSettings.h"
#include "IUtilities.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "MonitorType.h"
#include "SolutionEnum.h"
#include "SourceLocation.h"
#include "ZqDisplayProfileParams.h"
#include "ZqMakeModel.h"
#include "ZqNameValueMap.h"
#include "ZqNameValueMapUtil.h"
#include "ZqProfileParams.h"
#include "eGamma.h"

#include <QMap>

namespace {

// The colour library's luminance types: a target value, or the display's native white.
constexpr int LUMINANCE_TARGET = 0;
constexpr int LUMINANCE_NATIVE = 2;
// Count passed with the Yxy white: the library's own white-point mode constant.
constexpr int WHITE_YXY_MODE = 3;

// Every error here goes to the display logger under the caller's source location.
void logError(const QString& location, const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->error(location, text);
}

} // namespace

DisplayPreset::DisplayPreset(const QString& name_, const QString& shortName_, const QString& keyName_,
                             DisplayBranchData* branchData_)
    : name(name_), shortName(shortName_), keyName(keyName_), branchData(branchData_)
{
}

// Releases the parameter object the preset holds, if any.
DisplayPreset::~DisplayPreset()
{
    ZqProfileDisplayParamsRelease(profileParams);
}

int DisplayPreset::zqWhitePoint() const
{
    // Only the four D illuminants map. Native, XYZ, Yxy and any other value give -1.
    switch (whitePoint) {
    case WHITE_POINT_D50:
        return kZqWhitePointCIEIlluminant_D50;
    case WHITE_POINT_D55:
        return kZqWhitePointCIEIlluminant_D55;
    case WHITE_POINT_D65:
        return kZqWhitePointCIEIlluminant_D65;
    case WHITE_POINT_D75:
        return kZqWhitePointCIEIlluminant_D75;
    default:
        return -1;
    }
}

bool DisplayPreset::setWhitePointYxy(double x, double y)
{
    // The standard whites are stored with a relative luminance of 1, so the XYZ form computed from
    // them has Y = 1.
    PatchMeasurementData value;
    value.Yxy_Y = 1.0;
    value.Yxy_x = x;
    value.Yxy_y = y;
    return setWhitePointValue(value);
}

void DisplayPreset::setWhitePoint(WhitePoint point)
{
    // Only the stored white point and whiteValue change here. Existing parameters are not rebuilt,
    // unlike setContrastRatio, so a caller must release them for the change to reach the library.
    whitePoint = point;
    switch (point) {
    case WHITE_POINT_D50:
        setWhitePointYxy(0.34567, 0.3585);
        break;
    case WHITE_POINT_D55:
        setWhitePointYxy(0.33242, 0.34743);
        break;
    case WHITE_POINT_D65:
        setWhitePointYxy(0.31271, 0.32902);
        break;
    case WHITE_POINT_D75:
        setWhitePointYxy(0.29902, 0.31485);
        break;
    default: {
        // A default-built value goes through the same check. If it carries neither form, the call
        // logs and leaves whiteValue as it was.
        PatchMeasurementData none;
        setWhitePointValue(none);
        break;
    }
    }
}

bool DisplayPreset::setWhitePointValue(PatchMeasurementData& value)
{
    // value is completed in place, so the caller also sees the added form. When both forms are
    // present, they are kept without a consistency check.
    const bool hasYxy = value.isYxyValueAvailable();
    const bool hasXYZ = value.isXYZDataAvailable();
    if (!hasYxy && !hasXYZ) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("No whitepoint value."));
        return false;
    }
    if (hasYxy && !hasXYZ) {
        // A y below 0.001 would blow up the division. Example for D65 (x 0.31271, y 0.32902, Y 1):
        // X = 0.31271/0.32902 ≈ 0.9504 and Z = 0.35827/0.32902 ≈ 1.0889.
        if (value.Yxy_y < 0.001) {
            logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Cannot convert Yxy to XYZ when y == 0."));
            return false;
        }
        value.X = value.Yxy_x * value.Yxy_Y / value.Yxy_y;
        value.Y = value.Yxy_Y;
        value.Z = (1.0 - value.Yxy_x - value.Yxy_y) * value.Yxy_Y / value.Yxy_y;
    } else if (hasXYZ && !hasYxy) {
        const double sum = value.X + value.Y + value.Z;
        // Example: XYZ (0.5, 0.5, 1.0) has a sum of 2, giving x = 0.25, y = 0.25 and Y = 0.5.
        if (sum < 0.001) {
            logError(TANDREL_SOURCE_LOCATION,
                     QStringLiteral("Cannot convert XYZ to Yxy when XYZ == (0, 0, 0)."));
            return false;
        }
        value.Yxy_Y = value.Y;
        value.Yxy_x = value.X / sum;
        value.Yxy_y = value.Y / sum;
    }
    whiteValue = value;
    return true;
}

bool DisplayPreset::whitePointValue(PatchMeasurementData& out) const
{
    if (!whiteValue.isXYZDataAvailable() && !whiteValue.isYxyValueAvailable()) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("No whitepoint value."));
        return false;
    }
    out = whiteValue;
    return true;
}

void DisplayPreset::setContrastRatio(double ratio)
{
    // The rebuild happens at once. It yields no parameters unless branchData has a current preset.
    contrastRatio = ratio;
    createProfileParams();
}

_ZqProfileParams* DisplayPreset::getProfileParamsRef()
{
    // A null pointer means either not built yet or a failed build, so each request after a failure
    // tries the build again.
    if (!profileParams)
        createProfileParams();
    return profileParams;
}

void DisplayPreset::releaseProfileParams()
{
    ZqProfileDisplayParamsRelease(profileParams);
    profileParams = nullptr;
}

void DisplayPreset::stop(const QString& location, const QString& message)
{
    // Dropping the half-built object makes getProfileParamsRef return null rather than parameters
    // with only some fields set.
    logError(location, message);
    releaseProfileParams();
}

void DisplayPreset::createProfileParams()
{
    // Any earlier object is released first, so on every early return below profileParams is null.
    releaseProfileParams();
    // The check is whether the branch data has any current preset, not that this preset is that
    // one.
    if (!branchData || !branchData->currentPreset())
        return;

    IBrondoSettings* settings = branchData->settings();
    IUtilities* utilities = branchData->utilities();
    // Without utilities, the edition is 0 and so matches none of the named editions compared
    // below.
    const int edition = utilities ? int(utilities->getAppFlavor()) : 0;

    PRStatus status = kPRStatus_Success;
    profileParams = ZqProfileDisplayParamsCreate(&status);
    if (!profileParams || status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("ZqProfileDisplayParamsCreate() failed. error = %1.").arg(status));
        releaseProfileParams();
        return;
    }

    // Dictionary tags: who made the profile and the room light it was made in.
    ZqNameValueMap* dictionary = ZqNameValueMapCreate(&status);
    if (status != kPRStatus_Success || !dictionary) {
        ZqNameValueMapRelease(dictionary);
        stop(TANDREL_SOURCE_LOCATION,
             QStringLiteral("ZqNameValueMapCreate() failed. error = %1.").arg(status));
        return;
    }
    QMap<QString, QString> dictionaryEntries;
    dictionaryEntries.insert(QStringLiteral("CreatorApp"), AppModel::applicationCreatorName());
    // The ambient reading is written with six significant digits, e.g. 123.4567 lux becomes
    // "123.457".
    dictionaryEntries.insert(QStringLiteral("MeasuredAmbient"),
                             QString::number(branchData->ambientLux, 'g', 6));
    QString error;
    if (!ZqNameValueMapUtil::convertQMapToZqNameValueMap(dictionary, dictionaryEntries, error)) {
        ZqNameValueMapRelease(dictionary);
        stop(TANDREL_SOURCE_LOCATION, error);
        return;
    }
    ZqProfileDisplayParamsSetDictTagMap(profileParams, dictionary, &status);
    ZqNameValueMapRelease(dictionary);

    // The dictionary call's status is not checked. The reset makes the check below judge only the
    // mmod call.
    status = kPRStatus_Success;
    ZqProfileDisplayParamsSetWrite_mmod_Tag(profileParams, 1, &status);
    if (status != kPRStatus_Success) {
        stop(TANDREL_SOURCE_LOCATION,
             QStringLiteral("ZqProfileDisplayParamsSetWrite_mmod_Tag() failed, error=%1.").arg(status));
        return;
    }

    uint32_t vendor = 0;
    uint32_t model = 0;
    uint32_t serial = 0;
    uint32_t date = 0;
    // The mmod details come from the display selected in the branch data and are copied unchanged
    // into the parameters.
    ZqGet_mmod_TagInfo(branchData->monitorIndex(), &vendor, &model, &serial, &date, &status);
    if (status != kPRStatus_Success) {
        stop(TANDREL_SOURCE_LOCATION, QStringLiteral("ZqGEt_mmod_TagInfo() failed, error = %1.").arg(status));
        return;
    }
    ZqProfileDisplayParamsSet_mmod_TagInfo(profileParams, vendor, model, serial, date, &status);
    if (status != kPRStatus_Success) {
        stop(TANDREL_SOURCE_LOCATION,
             QStringLiteral("ZqProfileDisplayParamsSet_mmod_TagInfo() failed, error = %1.").arg(status));
        return;
    }

    int version = profileVersion;
    // An explicit version wins. Otherwise the result is 2 when the settings ask for a version-2
    // profile, and 4 when they do not or when there are no settings.
    if (!explicitProfileVersion)
        version = (settings && settings->isVersion2DisplayProfile()) ? 2 : 4;
    ZqProfileDisplayParamsSetProfileVersion(profileParams, version, &status);
    if (status != kPRStatus_Success) {
        stop(TANDREL_SOURCE_LOCATION,
             QStringLiteral("ZqProfileDisplayParamsSetProfileVersion() failed, error = %1.").arg(status));
        return;
    }

    bool hitTarget = false;
    // Hitting the target needs all three conditions: not PellanEdition, a non-native luminance,
    // and the setting enabled. Example: a native-luminance preset always passes 0.
    if (edition != PellanEdition && !nativeLuminance)
        hitTarget = settings && settings->isTargetLuminosityEnabled();
    ZqProfileDisplayParamsSetHitTargetLuminosity(profileParams, hitTarget ? 1 : 0, &status);
    if (status != kPRStatus_Success) {
        stop(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("ZqProfileDisplayParamsSetHitTargetLuminosity() failed, error = %1.").arg(status));
        return;
    }

    if (nativeLuminance) {
        ZqProfileDisplayParamsSetLuminanceType(profileParams, LUMINANCE_NATIVE, &status);
    } else {
        ZqProfileDisplayParamsSetLuminanceType(profileParams, LUMINANCE_TARGET, &status);
        ZqProfileDisplayParamsSetTargetLuminosity(profileParams, targetLuminance, &status);
    }
    ZqProfileDisplayParamsSetUseCIECAM02(profileParams, printSimulation ? 1 : 0, &status);
    ZqProfileDisplayParamsSetAmbient(profileParams, branchData->ambientLux, &status);

    // With no settings the gamma is 2.2. Any gamma other than sRGB or 1.8 also ends up as 2.2.
    const eGamma gamma = settings ? settings->getGamma() : GAMMA_22;
    if (gamma == GAMMA_SRGB)
        ZqProfileDisplayParamsSetSRGBGamma(profileParams, &status);
    else if (gamma == GAMMA_18)
        ZqProfileDisplayParamsSetGamma(profileParams, 1.8, &status);
    else
        ZqProfileDisplayParamsSetGamma(profileParams, 2.2, &status);

    const MonitorType type = branchData->monitorType;
    PatchMeasurementData white;
    const bool hasWhite = whitePointValue(white);
    // Pellan displays always take the Yxy white, even when the preset names a standard illuminant.
    // For those, setWhitePoint stored the standard Yxy.
    if (type == MONITOR_TYPE_LAPTOP_PELLAN || type == MONITOR_TYPE_LCD_PELLAN ||
        whitePoint == WHITE_POINT_YXY) {
        if (hasWhite && white.isYxyValueAvailable()) {
            const double Yxy[3] = {white.Yxy_Y, white.Yxy_x, white.Yxy_y};
            ZqProfileDisplayParamsSetWhiteYxy(profileParams, Yxy, WHITE_YXY_MODE, &status);
        } else {
            logError(TANDREL_SOURCE_LOCATION, QStringLiteral("No Yxy whitepoint."));
        }
    } else if (whitePoint == WHITE_POINT_NATIVE) {
        ZqProfileDisplayParamsSetNativeWhitePoint(profileParams, &status);
    } else if (whitePoint != WHITE_POINT_XYZ) {
        // This branch catches every white point other than Yxy, native and XYZ, so one
        // zqWhitePoint cannot map is passed as -1.
        ZqProfileDisplayParamsSetWhitePointCIEIlluminant(profileParams, zqWhitePoint(), &status);
    } else if (hasWhite && white.isXYZDataAvailable()) {
        // A measured white fixes the luminance too, whatever the target says.
        const double xyz[3] = {white.X, white.Y, white.Z};
        ZqProfileDisplayParamsSetWhiteXYZ(profileParams, xyz, &status);
        // These calls come after the luminance and hit-target calls above and set them again, so
        // the measured white.Y is the last target given, even for a native-luminance preset.
        ZqProfileDisplayParamsSetLuminanceType(profileParams, LUMINANCE_TARGET, &status);
        ZqProfileDisplayParamsSetTargetLuminosity(profileParams, white.Y, &status);
        ZqProfileDisplayParamsSetHitTargetLuminosity(profileParams, 1, &status);
    } else {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("No XYZ whitepoint."));
    }

    // The WCS tag is written only in Kelm2Edition.
    ZqProfileDisplayParamsSetWriteWCSTag(profileParams, edition == Kelm2Edition ? 1 : 0, &status);

    status = kPRStatus_Success;
    ZqNameValueMap* attributes = ZqNameValueMapCreate(&status);
    if (status != kPRStatus_Success || !attributes) {
        ZqNameValueMapRelease(attributes);
        stop(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed to create custom attributes ref."));
        return;
    }
    // The custom attributes are the branch data's current attribute map.
    if (!ZqNameValueMapUtil::convertQMapToZqNameValueMap(attributes, branchData->getAttributeMap(), error)) {
        ZqNameValueMapRelease(attributes);
        stop(TANDREL_SOURCE_LOCATION, error);
        return;
    }
    ZqProfileDisplayParamsSetCustomAttributes(profileParams, attributes, &status);
    ZqNameValueMapRelease(attributes);

    status = kPRStatus_Success;
    // Projectors pass 0 and every other monitor type passes 1.
    ZqProfileDisplayParamsSetDisplayType(profileParams, type == MONITOR_TYPE_PROJECTOR ? 0 : 1, &status);
    if (status != kPRStatus_Success) {
        stop(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed to set display type."));
        return;
    }

    // The default ratio of -1 and any value not above it leave the contrast ratio unset in the
    // parameters.
    if (contrastRatio > NATIVE_CONTRAST_RATIO) {
        ZqProfileDisplayParamsSetContrastRatio(profileParams, contrastRatio, &status);
        if (status != kPRStatus_Success) {
            stop(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("ZqProfileDisplayParamsSetContrastRatio() failed, error = %1.").arg(status));
            return;
        }
    }
}
