/*
 * Holds the display branch's run state and its current calibration target. Plain fields are
 * cleared per run by reset(). A preset list is built on first request, and all target getters and
 * setters go through the current preset. When there is none, they log "No preset." and answer a
 * default. Setters that change the profile's target call targetChanged(), which drops the current
 * preset's built profile parameters. The CxF reader and display profile object are made on demand
 * and released only by the owning instance. updateFromProfileRef() reads a saved profile's display
 * parameters and custom attributes back into the current preset.
 */
#include "DisplayBranchData.h"

#include "CxfIO.h"
#include "DisplayPreset.h"
#include "DisplayProfileWrapper.h"
#include "IUtilities.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SolutionEnum.h"
#include "SourceLocation.h"
#include "TintworkLogger.h"
#include "ZqDisplayProfileObject.h"
#include "ZqDisplayProfileParams.h"
#include "ZqNameValueMap.h"
#include "ZqNameValueMapUtil.h"
#include "ZqProfileParams.h"

#include <QCoreApplication>

const char* const DisplayBranchData::FLARE_COMPENSATION = "FlareCompensation";
const char* const DisplayBranchData::MEASURED_LUMINANCE = "MeasuredLuminance";
const char* const DisplayBranchData::MEASURED_WHITE_POINT = "MeasuredWhitePoint";
const char* const DisplayBranchData::ON = "On";
const char* const DisplayBranchData::OFF = "Off";
const char* const DisplayBranchData::PRESET_KEYNAME_DEFAULT = "DEFAULT";
const char* const DisplayBranchData::PRESET_KEYNAME_ADVANCED = "ADVANCED";
const char* const DisplayBranchData::PRESET_KEYNAME_REC709 = "REC709";
const char* const DisplayBranchData::PRESET_KEYNAME_NTSC = "NTSC";
const char* const DisplayBranchData::PRESET_KEYNAME_PAL_SECAM = "PAL_SECAM";

namespace {

constexpr int CXF_LOG_STREAM = 1;
constexpr int LUMINANCE_NATIVE = 2;
// This contrast ratio is set on the NTSC and PAL presets only.
constexpr double VIDEO_CONTRAST_RATIO = 266.667;

// These are the white-point kinds read back in updateFromProfileRef. Any other value leaves the
// preset with WhitePoint(0).
enum ZqWhitePointType
{
    ZQ_WHITE_ILLUMINANT = 0,
    ZQ_WHITE_NATIVE = 1,
    ZQ_WHITE_XYZ = 2,
    ZQ_WHITE_YXY = 3
};

void logError(const QString& location, const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->error(location, text);
}

QString trObject(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Values keep six significant digits, so 123.456789 is written as "123.457".
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

DisplayBranchData::DisplayBranchData(IBrondoSettings* settings, IUtilities* utilities)
    : mSettings(settings), mUtilities(utilities)
{
    // monitors is cleared only here and not in reset(), so the list of found displays survives a
    // reset.
    DisplayBranchData::reset();
    monitors.clear();
}

// The object made at start-up lives until shut-down, after every page and copy that refers to it; only it
// releases what it owns. Copies share and never release.
DisplayBranchData::~DisplayBranchData()
{
    if (!mOwner.owner)
        return;
    qDeleteAll(mPresets);
    qDeleteAll(mRetiredPresets);
    delete mCxfIO;
    ZqDisplayProfileObjectRefRelease(mDisplayProfileObject);
}

void DisplayBranchData::reset()
{
    BaseWizardBranchData::reset();
    branchName = trObject("Profile My Display");
    reminderDays = 7;

    showSettingsPages = true;
    settingsMatched = false;
    ambientMeasured = false;
    profileActivationFailed = false;
    ddcCalibrated = false;
    clipTestPassed = false;
    contrastControlAvailable = false;
    measurementStopped = false;
    measurementAborted = false;
    deviceReady = false;
    patchesMeasured = false;
    laptopSensorStatus = 0;
    monitorType = MONITOR_TYPE_LCD;
    originalLut.clear();
    originalProfilePath.clear();
    newLut.clear();
    pellanStateRead = false;
    recalibrateRequested = false;
    pellanConnected = false;
    flareMeasurements.clear();
    // -1 means no display has been chosen yet, and getActiveMonitorInfo() answers null.
    mMonitorIndex = -1;
    ambientLux = 0.0;
    measuredLuminance = 0.0;

    // An instance that is not the owner only forgets its pointers and frees nothing.
    if (mOwner.owner) {
        delete mCxfIO;
        // Presets are retired rather than deleted. Pointers handed out before a reset therefore
        // stay valid until the owner is destroyed.
        mRetiredPresets.append(mPresets);
    }
    mCxfIO = nullptr;
    mCurrentPreset = nullptr;
    mPresets.clear();
    releaseDisplayProfileObject();
}

void DisplayBranchData::releaseDisplayProfileObject()
{
    if (mOwner.owner)
        ZqDisplayProfileObjectRefRelease(mDisplayProfileObject);
    mDisplayProfileObject = nullptr;
}

MonitorInfo* DisplayBranchData::getActiveMonitorInfo() const
{
    // Any index outside the monitor list, -1 included, gives null rather than an out-of-range
    // read.
    if (mMonitorIndex < 0 || mMonitorIndex >= monitors.size())
        return nullptr;
    return monitors.at(mMonitorIndex);
}

WhitePoint DisplayBranchData::convertFromZqType(ZqWhitePointCIEIlluminant illuminant)
{
    switch (illuminant) {
    case kZqWhitePointCIEIlluminant_D50:
        return WHITE_POINT_D50;
    case kZqWhitePointCIEIlluminant_D55:
        return WHITE_POINT_D55;
    case kZqWhitePointCIEIlluminant_D65:
        return WHITE_POINT_D65;
    case kZqWhitePointCIEIlluminant_D75:
        return WHITE_POINT_D75;
    }
    // An illuminant outside D50–D75 leaves the switch and maps to WhitePoint(0).
    return WhitePoint(0);
}

// ---- calibration targets

QList<DisplayPreset*> DisplayBranchData::getDisplayPresetList()
{
    // The list is built once per reset. monitorType and the edition are read only at that first
    // call, so a later change keeps the old list until reset() empties it.
    if (!mPresets.isEmpty())
        return mPresets;

    const bool projector = monitorType == MONITOR_TYPE_PROJECTOR;
    const int edition = mUtilities ? int(mUtilities->getAppFlavor()) : 0;

    auto* easy = new DisplayPreset(trObject("Easy"), trObject("Easy"),
                                   QString::fromLatin1(PRESET_KEYNAME_DEFAULT), this);
    // For a projector, Easy uses the native white, native luminance and no print simulation.
    // Otherwise it targets D65 at 120 cd/m² with print simulation.
    if (projector) {
        easy->whitePoint = WHITE_POINT_NATIVE;
        easy->nativeLuminance = true;
        easy->targetLuminance = -1.0;
        easy->printSimulation = false;
    } else {
        easy->setWhitePoint(WHITE_POINT_D65);
        easy->nativeLuminance = false;
        easy->targetLuminance = 120.0;
        easy->printSimulation = true;
    }
    easy->preCal = false;
    easy->category = 1;
    easy->ambientMode = AMBIENT_MODE_FIXED_LUMINANCE;
    mPresets.append(easy);

    auto* advanced = new DisplayPreset(trObject("Advanced"), trObject("Advanced"),
                                       QString::fromLatin1(PRESET_KEYNAME_ADVANCED), this);
    if (projector) {
        advanced->nativeLuminance = true;
        advanced->targetLuminance = -1.0;
    } else {
        advanced->setWhitePoint(WHITE_POINT_D65);
        advanced->nativeLuminance = false;
        advanced->targetLuminance = 120.0;
    }
    advanced->ambientMode = AMBIENT_MODE_FIXED_LUMINANCE;
    advanced->category = 1;
    advanced->advancedCalibration = true;
    mPresets.append(advanced);

    // Projectors and the two editions named here stop at Easy and Advanced. Every other case adds
    // the three video presets, five in all.
    if (projector || edition == TandrelStudio || edition == TandrelSketch)
        return mPresets;

    // Sets the white as a Yxy value with Y = 1 and the given chromaticity, and marks the preset's
    // white kind as YXY.
    auto videoWhite = [](DisplayPreset* preset, double x, double y) {
        PatchMeasurementData white;
        white.Yxy_Y = 1.0;
        white.Yxy_x = x;
        white.Yxy_y = y;
        preset->whitePoint = WHITE_POINT_YXY;
        preset->setWhitePointValue(white);
    };

    auto* rec709 = new DisplayPreset(trObject("ITU-R Rec. BT.709"), trObject("Rec709"),
                                     QString::fromLatin1(PRESET_KEYNAME_REC709), this);
    videoWhite(rec709, 0.313, 0.329);
    rec709->category = 2;
    rec709->explicitProfileVersion = true;
    rec709->profileVersion = 2;
    rec709->luminanceSelectable = true;
    rec709->targetLuminance = 120.0;
    rec709->ambientMode = AMBIENT_MODE_FIXED_LUMINANCE;
    mPresets.append(rec709);

    // Each preset made here targets 80 cd/m² at fixed luminance in category 2, and is appended to
    // the list.
    auto videoPreset = [&](const char* name, const char* shortName, const char* key, double x, double y) {
        auto* preset = new DisplayPreset(trObject(name), trObject(shortName), QString::fromLatin1(key), this);
        videoWhite(preset, x, y);
        preset->targetLuminance = 80.0;
        preset->nativeLuminance = false;
        preset->ambientMode = AMBIENT_MODE_FIXED_LUMINANCE;
        preset->category = 2;
        preset->explicitProfileVersion = true;
        mPresets.append(preset);
        return preset;
    };
    DisplayPreset* ntsc = videoPreset("NTSC", "NTSC", PRESET_KEYNAME_NTSC, 0.31, 0.316);
    DisplayPreset* pal = videoPreset("PAL SECAM", "PAL", PRESET_KEYNAME_PAL_SECAM, 0.3128, 0.3291);
    ntsc->setContrastRatio(VIDEO_CONTRAST_RATIO);
    pal->setContrastRatio(VIDEO_CONTRAST_RATIO);
    return mPresets;
}

void DisplayBranchData::setDisplayPreset(const QString& keyName)
{
    // The first preset with that key becomes current. An unknown key leaves the current preset as
    // it was.
    for (DisplayPreset* preset : std::as_const(mPresets)) {
        if (preset->keyName == keyName) {
            mCurrentPreset = preset;
            return;
        }
    }
}

bool DisplayBranchData::presetReadOk() const
{
    // Every target accessor below passes through this check. Without a current preset it logs and
    // the caller answers its default: false, 0.0, an empty text or fixed luminance.
    if (mCurrentPreset)
        return true;
    logError(TANDREL_SOURCE_LOCATION, QStringLiteral("No preset."));
    return false;
}

void DisplayBranchData::targetChanged()
{
    // Drops the current preset's built profile parameters so they are not reused after a target
    // change.
    if (mCurrentPreset)
        mCurrentPreset->releaseProfileParams();
}

bool DisplayBranchData::doPreCal() const
{
    return presetReadOk() && mCurrentPreset->preCal;
}

void DisplayBranchData::setPreCal(bool value)
{
    // Unlike the white-point and luminance setters, this one leaves the built profile parameters
    // in place. The same holds for advanced calibration and the ambient mode.
    if (presetReadOk())
        mCurrentPreset->preCal = value;
}

bool DisplayBranchData::doFlareCorrection() const
{
    return presetReadOk() && mCurrentPreset->flareCorrection;
}

void DisplayBranchData::setFlareCorrection(bool value)
{
    if (!presetReadOk())
        return;
    mCurrentPreset->flareCorrection = value;
    targetChanged();
}

bool DisplayBranchData::advancedCalibration() const
{
    return presetReadOk() && mCurrentPreset->advancedCalibration;
}

void DisplayBranchData::setAdvancedCalibration(bool value)
{
    if (presetReadOk())
        mCurrentPreset->advancedCalibration = value;
}

bool DisplayBranchData::printSimulation() const
{
    return presetReadOk() && mCurrentPreset->printSimulation;
}

void DisplayBranchData::setPrintSimulation(bool value)
{
    if (!presetReadOk())
        return;
    mCurrentPreset->printSimulation = value;
    targetChanged();
}

WhitePoint DisplayBranchData::whitePoint() const
{
    return presetReadOk() ? mCurrentPreset->whitePoint : WhitePoint(0);
}

void DisplayBranchData::setWhitePoint(WhitePoint point)
{
    if (!presetReadOk())
        return;
    mCurrentPreset->setWhitePoint(point);
    targetChanged();
}

bool DisplayBranchData::whitePointValue(PatchMeasurementData& out) const
{
    return presetReadOk() && mCurrentPreset->whitePointValue(out);
}

bool DisplayBranchData::setWhitePointValue(PatchMeasurementData& value)
{
    if (!presetReadOk())
        return false;
    const bool stored = mCurrentPreset->setWhitePointValue(value);
    // Only a value the preset actually stored marks the target as changed.
    if (stored)
        targetChanged();
    return stored;
}

double DisplayBranchData::targetLuminance() const
{
    return presetReadOk() ? mCurrentPreset->targetLuminance : 0.0;
}

void DisplayBranchData::setTargetLuminance(double luminance)
{
    if (!presetReadOk())
        return;
    mCurrentPreset->targetLuminance = luminance;
    targetChanged();
}

bool DisplayBranchData::isNativeLuminance() const
{
    return presetReadOk() && mCurrentPreset->nativeLuminance;
}

void DisplayBranchData::setNativeLuminance(bool native)
{
    if (!presetReadOk())
        return;
    mCurrentPreset->nativeLuminance = native;
    targetChanged();
}

AmbientMode DisplayBranchData::ambientLuminanceMode() const
{
    return presetReadOk() ? mCurrentPreset->ambientMode : AMBIENT_MODE_FIXED_LUMINANCE;
}

void DisplayBranchData::setAmbientLuminanceMode(AmbientMode mode)
{
    if (presetReadOk())
        mCurrentPreset->ambientMode = mode;
}

bool DisplayBranchData::manualLuminance() const
{
    // Manual luminance is simply the fixed-luminance ambient mode. Setting it false switches the
    // mode to luminance taken from ambient light.
    return presetReadOk() && mCurrentPreset->ambientMode == AMBIENT_MODE_FIXED_LUMINANCE;
}

void DisplayBranchData::setManualLuminance(bool manual)
{
    if (presetReadOk())
        mCurrentPreset->ambientMode = manual ? AMBIENT_MODE_FIXED_LUMINANCE : AMBIENT_MODE_FROM_AMBIENT_LIGHT;
}

QString DisplayBranchData::displayPresetName() const
{
    return presetReadOk() ? mCurrentPreset->keyName : QString();
}

QString DisplayBranchData::displayPresetShortName() const
{
    return presetReadOk() ? mCurrentPreset->shortName : QString();
}

// ---- colour-library objects of the run

_ZqProfileParams* DisplayBranchData::getProfileParamsRef()
{
    // With no current preset this answers null without the "No preset." log line.
    return mCurrentPreset ? mCurrentPreset->getProfileParamsRef() : nullptr;
}

_ZqDisplayProfileObject* DisplayBranchData::getDisplayProfileObject()
{
    _ZqProfileParams* params = getProfileParamsRef();
    // An existing object has the current parameters pushed into it on each call; only the first
    // call creates one.
    if (mDisplayProfileObject) {
        DisplayProfileWrapper::setDisplayParameters(mDisplayProfileObject, params);
        return mDisplayProfileObject;
    }
    mDisplayProfileObject = DisplayProfileWrapper::createDisplayProfileObject(params);
    return mDisplayProfileObject;
}

void DisplayBranchData::initDisplayProfileObject()
{
    // The old object is dropped and the parameters marked stale, so the next
    // getDisplayProfileObject() starts fresh.
    releaseDisplayProfileObject();
    // A target changed on the settings pages after its parameters were built must reach this run.
    targetChanged();
}

CxfIO* DisplayBranchData::getCxfIORef()
{
    // The reader is made on first use, and the owning instance deletes it in reset() or its
    // destructor.
    if (!mCxfIO)
        mCxfIO = new CxfIO(ZQTW::TintworkLogger::getStream(CXF_LOG_STREAM));
    return mCxfIO;
}

// ---- custom attributes

QMap<QString, QString> DisplayBranchData::getAttributeMap() const
{
    QMap<QString, QString> map;
    // Without a current preset, flare compensation is written as "Off".
    const bool flare = mCurrentPreset && mCurrentPreset->flareCorrection;
    map.insert(QString::fromLatin1(FLARE_COMPENSATION), QString::fromLatin1(flare ? ON : OFF));
    map.insert(QString::fromLatin1(MEASURED_LUMINANCE), numberText(measuredLuminance));
    PatchMeasurementData white;
    // The white point is written only when it has a Yxy value, as "Y;x;y" in six significant
    // digits, for example "120;0.3127;0.329".
    if (mCurrentPreset && mCurrentPreset->whitePointValue(white) && white.isYxyValueAvailable()) {
        map.insert(QString::fromLatin1(MEASURED_WHITE_POINT),
                   QStringLiteral("%1;%2;%3")
                       .arg(numberText(white.Yxy_Y), numberText(white.Yxy_x), numberText(white.Yxy_y)));
    }
    return map;
}

void DisplayBranchData::updateFromAttributeMap(const QMap<QString, QString>& map)
{
    PatchMeasurementData white;
    // The current white is the starting point, so a map without a white-point entry writes the
    // preset's own value back unchanged.
    if (mCurrentPreset)
        mCurrentPreset->whitePointValue(white);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() == QLatin1String(FLARE_COMPENSATION)) {
            if (mCurrentPreset)
                mCurrentPreset->flareCorrection = it.value() == QLatin1String(ON);
        } else if (it.key() == QLatin1String(MEASURED_LUMINANCE)) {
            measuredLuminance = it.value().toDouble();
        } else if (it.key() == QLatin1String(MEASURED_WHITE_POINT)) {
            // Empty parts are skipped, so "1;;0.3" yields two parts and is rejected and logged
            // while the other keys still apply.
            const QStringList parts = it.value().split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (parts.size() != 3) {
                logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Error reading white point value."));
                continue;
            }
            white.Yxy_Y = parts.at(0).toDouble();
            white.Yxy_x = parts.at(1).toDouble();
            white.Yxy_y = parts.at(2).toDouble();
            // The XYZ fields are marked -1 so an older XYZ does not stand beside the new
            // chromaticity.
            white.X = white.Y = white.Z = -1.0;
            if (mCurrentPreset)
                mCurrentPreset->setWhitePointValue(white);
        }
    }
    // This runs whatever the map held, so the built profile parameters are always dropped after an
    // update.
    targetChanged();
}

void DisplayBranchData::updateFromProfileRef(_ZqProfileParams* params)
{
    // With no current preset, the first preset of the list becomes current before the parameters
    // are read.
    if (!mCurrentPreset) {
        const QList<DisplayPreset*> presets = getDisplayPresetList();
        mCurrentPreset = presets.isEmpty() ? nullptr : presets.first();
    }
    if (!params || !mCurrentPreset)
        return;

    DisplayPreset* preset = mCurrentPreset;
    PRStatus status = kPRStatus_Success;
    // A native luminance type keeps the preset's stored target luminance and only sets the native
    // flag.
    if (ZqProfileDisplayParamsGetLuminanceType(params, &status) == LUMINANCE_NATIVE) {
        preset->nativeLuminance = true;
    } else {
        preset->targetLuminance = ZqProfileDisplayParamsGetTargetLuminosity(params, &status);
        preset->nativeLuminance = false;
    }
    ambientLux = ZqProfileDisplayParamsGetAmbient(params, &status);

    PatchMeasurementData white;
    // The white is preloaded from the preset, so a failed XYZ or Yxy read keeps the previous value
    // while the kind still changes.
    preset->whitePointValue(white);
    switch (ZqProfileDisplayParamsGetWhitePointType(params, &status)) {
    case ZQ_WHITE_ILLUMINANT:
        preset->setWhitePoint(convertFromZqType(
            ZqWhitePointCIEIlluminant(ZqProfileDisplayParamsGetWhitePointCIEIlluminant(params, &status))));
        break;
    case ZQ_WHITE_NATIVE:
        preset->whitePoint = WHITE_POINT_NATIVE;
        break;
    case ZQ_WHITE_XYZ: {
        double xyz[3] = {0.0, 0.0, 0.0};
        // The status is reset first, so a failure from an earlier read is not taken for this one.
        status = kPRStatus_Success;
        ZqProfileDisplayParamsGetWhiteXYZ(params, xyz, &status);
        if (status == kPRStatus_Success) {
            white.X = xyz[0];
            white.Y = xyz[1];
            white.Z = xyz[2];
            // The chromaticity of an earlier white must not survive next to the new XYZ.
            white.Yxy_Y = white.Yxy_x = white.Yxy_y = -1.0;
        }
        preset->whitePoint = WHITE_POINT_XYZ;
        preset->setWhitePointValue(white);
        break;
    }
    case ZQ_WHITE_YXY: {
        double Yxy[3] = {0.0, 0.0, 0.0};
        status = kPRStatus_Success;
        ZqProfileDisplayParamsGetWhiteYxy(params, Yxy, &status);
        if (status == kPRStatus_Success) {
            white.Yxy_Y = Yxy[0];
            white.Yxy_x = Yxy[1];
            white.Yxy_y = Yxy[2];
            white.X = white.Y = white.Z = -1.0;
        }
        preset->whitePoint = WHITE_POINT_YXY;
        preset->setWhitePointValue(white);
        break;
    }
    default:
        preset->whitePoint = WhitePoint(0);
        break;
    }

    // Print simulation follows the parameters' CIECAM02 flag.
    preset->printSimulation = ZqProfileDisplayParamsGetUseCIECAM02(params, &status) != 0;

    status = kPRStatus_Success;
    ZqNameValueMap* attributes = ZqProfileDisplayParamsGetCustomAttributes(params, &status);
    // Without an attribute map, flare correction, measured luminance and measured white keep their
    // current values.
    if (status != kPRStatus_Success || !attributes) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed to get custom attributes ref."));
    } else {
        QMap<QString, QString> map;
        QString error;
        if (ZqNameValueMapUtil::convertZqNameValueMapToQMap(attributes, map, error))
            updateFromAttributeMap(map);
        else
            logError(TANDREL_SOURCE_LOCATION, error);
    }
    ZqNameValueMapRelease(attributes);
    // The preset's built profile parameters are dropped so the restored target is used from here
    // on.
    targetChanged();
}
