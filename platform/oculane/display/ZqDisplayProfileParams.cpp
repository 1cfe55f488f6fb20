/*
 * Stores display-profile options in a ZqProfileParams as named text entries and reads them back.
 * Setters check their input and write text: numbers through doubleText, integers in decimal,
 * fixed-length number lists as space-separated text, and the dictionary as compact JSON. Getters
 * parse that text back and report NotFound when an entry is missing or does not parse. Several
 * setters write two entries, a value plus ToneCurve or WhitePointType, so that the type entry says
 * which stored value is in force. readProfileSettings gathers every entry into one ProfileSettings
 * and applies those precedence rules. It is the reader behind the version and dictionary getters.
 */
#include "ZqDisplayProfileParams.h"

#include "DisplayProfileSettings.h"
#include "ZqNameValueMap.h"
#include "ZqProfileParamsPrivate.h"
#include "ZqStatusUtil.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <cmath>

using oculane_detail::setStatus;
namespace key = oculane_display::key;

namespace {

// Most entry points start here, so a null params reports BadArgument and nothing is read or
// written.
bool checkParams(const ZqProfileParams* params, PRStatus* status)
{
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return false;
    }
    return true;
}

// NaN and infinity are refused, so any stored number text parses back to a finite value in
// findNumber.
void setNumber(ZqProfileParams* params, const char* name, double value, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return;
    }
    if (!std::isfinite(value)) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    params->set(name, oculane_detail::doubleText(value));
    setStatus(status, kPRStatus_Success);
}

// No range check is made, and the value is stored in decimal; the 0/1 switches normalise their
// input before calling this.
void setInteger(ZqProfileParams* params, const char* name, int64_t value, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return;
    }
    params->set(name, std::to_string(value));
    setStatus(status, kPRStatus_Success);
}

// Fails for a null params, a missing name, text that does not parse, or a non-finite result.
// Callers treat each of these the same way.
bool findNumber(const ZqProfileParams* params, const char* name, double& value)
{
    const std::string* text = params ? params->find(name) : nullptr;
    return text && oculane_detail::parseDouble(*text, value) && std::isfinite(value);
}

// On a miss the caller's unset value is returned with NotFound; the getters in this file pass -1
// as that value.
double getNumber(const ZqProfileParams* params, const char* name, double unset, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return unset;
    }
    double value = unset;
    if (!findNumber(params, name, value)) {
        setStatus(status, kPRStatus_NotFound);
        return unset;
    }
    setStatus(status, kPRStatus_Success);
    return value;
}

// The value is read as a double and then truncated toward zero, so stored text "2.9" gives 2.
int32_t getInteger(const ZqProfileParams* params, const char* name, int32_t unset, PRStatus* status)
{
    return static_cast<int32_t>(getNumber(params, name, unset, status));
}

// A switch that is missing or zero reads as 0 with Success; absence is not an error here, unlike
// in getNumber.
int32_t getSwitch(const ZqProfileParams* params, const char* name, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return 0;
    }
    double value = 0.0;
    setStatus(status, kPRStatus_Success);
    return findNumber(params, name, value) && value != 0.0 ? 1 : 0;
}

// Three or four numbers kept as one text.
std::string numberList(const double* values, int count)
{
    // Joins the values with single spaces, each formatted by doubleText, so that parseNumberList
    // can split them again.
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i ? " " : "") + oculane_detail::doubleText(values[i]);
    }
    return text;
}

bool parseNumberList(const std::string* text, double* values, int count)
{
    if (!text) {
        return false;
    }
    // SkipEmptyParts means doubled or leading spaces do not create empty fields.
    const QStringList parts = QString::fromStdString(*text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The count must match exactly: text "1 2" read for three values fails, and the output array
    // may then be partly written.
    if (parts.size() != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        values[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// Each pair becomes a two-string array, e.g. [["a","b"],["c","d"]], which keeps the order and any
// duplicate names.
std::string pairsToJson(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    QJsonArray array;
    for (const auto& pair : pairs) {
        array.append(QJsonArray{QString::fromStdString(pair.first), QString::fromStdString(pair.second)});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

// Fails if the top level is not an array, or if an entry is not exactly two strings. Pairs are
// cleared only once the top level is known to be an array.
bool pairsFromJson(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (!document.isArray()) {
        return false;
    }
    pairs.clear();
    for (const auto& entry : document.array()) {
        const QJsonArray pair = entry.toArray();
        if (pair.size() != 2 || !pair[0].isString() || !pair[1].isString()) {
            return false;
        }
        pairs.emplace_back(pair[0].toString().toStdString(), pair[1].toString().toStdString());
    }
    return true;
}

} // namespace

// Codes 0 to 3 index the table. Any other code returns false and leaves x and y unchanged.
bool oculane_display::illuminantChromaticity(int code, double& x, double& y)
{
    static const double chromaticities[4][2] = {
        {0.3457, 0.3585}, {0.3324, 0.3474}, {0.3127, 0.3290}, {0.2990, 0.3149}};
    if (code < 0 || code > 3) {
        return false;
    }
    x = chromaticities[code][0];
    y = chromaticities[code][1];
    return true;
}

// Starts from the ProfileSettings defaults and overwrites a field only when its stored entry is
// present and valid. A null params yields the defaults.
oculane_display::ProfileSettings oculane_display::readProfileSettings(const ZqProfileParams* params)
{
    ProfileSettings settings;
    if (!params) {
        return settings;
    }
    double value = 0.0;
    // Only versions 2 and 4 are accepted; any other stored number keeps the default version.
    if (findNumber(params, key::ProfileVersion, value) && (value == 2.0 || value == 4.0)) {
        settings.version = static_cast<int>(value);
    }
    // An sRGB tone curve takes precedence over any stored gamma. Gamma is used only inside (0,
    // 10], the same range SetGamma accepts.
    const std::string* curve = params->find(key::ToneCurve);
    if (curve && *curve == "sRGB") {
        settings.srgbCurve = true;
    } else if (findNumber(params, key::Gamma, value) && value > 0.0 && value <= 10.0) {
        settings.gamma = value;
    }
    // The value -1 makes a missing or unparsable type match none of the branches below.
    double kind = -1.0;
    findNumber(params, key::WhitePointType, kind);
    double values[3] = {0.0, 0.0, 0.0};
    if (kind == 1.0) {
        settings.whiteKind = WhiteKind::Native;
    } else if (kind == 2.0 && parseNumberList(params->find(key::WhiteXYZ), values, 3)) {
        // XYZ is reduced to chromaticity by dividing by the sum: (1, 1, 2) has sum 4, giving x
        // 0.25 and y 0.25. A non-positive sum leaves whiteKind at its default.
        const double sum = values[0] + values[1] + values[2];
        if (sum > 0.0) {
            settings.whiteKind = WhiteKind::XYZ;
            settings.whiteX = values[0] / sum;
            settings.whiteY = values[1] / sum;
        }
    } else if (kind == 3.0 && parseNumberList(params->find(key::WhiteYxy), values, 3)) {
        // The stored list is Y, x, y, so elements 1 and 2 are taken; Y is not used here.
        settings.whiteKind = WhiteKind::Yxy;
        settings.whiteX = values[1];
        settings.whiteY = values[2];
    } else if (kind == 0.0 && findNumber(params, key::WhitePointCIEIlluminant, value)) {
        // The return value is ignored: an out-of-range code leaves whiteX and whiteY at their
        // defaults. whiteKind is not set in this branch.
        illuminantChromaticity(static_cast<int>(value), settings.whiteX, settings.whiteY);
    }
    double luminanceType = -1.0;
    findNumber(params, key::LuminanceType, luminanceType);
    double hit = 0.0;
    findNumber(params, key::HitTargetLuminosity, hit);
    // Native luminance (type 2) never aims at a target; an unset type aims at it like type 0.
    if (luminanceType != 2.0 && hit != 0.0 && findNumber(params, key::TargetLuminosity, value) &&
        value > 0.0) {
        settings.hitTargetLuminance = true;
        settings.targetLuminance = value;
    }
    // Set only when the switch is present and non-zero.
    settings.writeMakeAndModel = findNumber(params, key::WriteMmodTag, value) && value != 0.0;
    double info[4] = {0.0, 0.0, 0.0, 0.0};
    // Needs exactly four numbers; each is truncated to uint32, and they fill makeAndModel in
    // vendor, model, serial, date order.
    if (parseNumberList(params->find(key::MmodTagInfo), info, 4)) {
        for (int i = 0; i < 4; ++i) {
            settings.makeAndModel[i] = static_cast<uint32_t>(info[i]);
        }
    }
    const std::string* dictionary = params->find(key::DictTagMap);
    if (dictionary) {
        // The parse result is ignored. Non-array text leaves the dictionary empty, and entries
        // read before a malformed one stay in it.
        pairsFromJson(*dictionary, settings.dictionary);
    }
    return settings;
}

// Only versions 2 and 4 are stored. With a null params the check falls through to setInteger,
// which reports BadArgument itself.
void ZqProfileDisplayParamsSetProfileVersion(ZqProfileParams* params, int32_t version, PRStatus* status)
{
    if (checkParams(params, status) && version != 2 && version != 4) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    setInteger(params, key::ProfileVersion, version, status);
}

int32_t ZqProfileDisplayParamsGetProfileVersion(const ZqProfileParams* params, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return 0;
    }
    setStatus(status, kPRStatus_Success);
    // The version is read through readProfileSettings, so a missing or invalid entry returns the
    // default version with Success, not NotFound.
    return oculane_display::readProfileSettings(params).version;
}

void ZqProfileDisplayParamsSetMeasurementType(ZqProfileParams* params, int32_t type, PRStatus* status)
{
    setInteger(params, key::MeasurementType, type, status);
}

int32_t ZqProfileDisplayParamsGetMeasurementType(const ZqProfileParams* params, PRStatus* status)
{
    return getInteger(params, key::MeasurementType, -1, status);
}

void ZqProfileDisplayParamsSetGeometry(ZqProfileParams* params, double degrees, PRStatus* status)
{
    setNumber(params, key::Geometry, degrees, status);
}

double ZqProfileDisplayParamsGetGeometry(const ZqProfileParams* params, PRStatus* status)
{
    return getNumber(params, key::Geometry, -1.0, status);
}

void ZqProfileDisplayParamsSetDeviceFilterType(ZqProfileParams* params, int32_t type, PRStatus* status)
{
    setInteger(params, key::DeviceFilterType, type, status);
}

int32_t ZqProfileDisplayParamsGetDeviceFilterType(const ZqProfileParams* params, PRStatus* status)
{
    return getInteger(params, key::DeviceFilterType, -1, status);
}

void ZqProfileDisplayParamsSetLuminanceType(ZqProfileParams* params, int32_t type, PRStatus* status)
{
    setInteger(params, key::LuminanceType, type, status);
}

int32_t ZqProfileDisplayParamsGetLuminanceType(const ZqProfileParams* params, PRStatus* status)
{
    return getInteger(params, key::LuminanceType, -1, status);
}

void ZqProfileDisplayParamsSetTargetLuminosity(ZqProfileParams* params, double luminance, PRStatus* status)
{
    setNumber(params, key::TargetLuminosity, luminance, status);
}

double ZqProfileDisplayParamsGetTargetLuminosity(const ZqProfileParams* params, PRStatus* status)
{
    return getNumber(params, key::TargetLuminosity, -1.0, status);
}

void ZqProfileDisplayParamsSetHitTargetLuminosity(ZqProfileParams* params, int32_t hit, PRStatus* status)
{
    // Any non-zero input is stored as 1.
    setInteger(params, key::HitTargetLuminosity, hit ? 1 : 0, status);
}

int32_t ZqProfileDisplayParamsGetHitTargetLuminosity(const ZqProfileParams* params, PRStatus* status)
{
    return getSwitch(params, key::HitTargetLuminosity, status);
}

// Accepts gamma in (0, 10]; NaN fails because both comparisons are false. The gamma key text
// itself is written as the ToneCurve value, marking gamma as the active curve.
void ZqProfileDisplayParamsSetGamma(ZqProfileParams* params, double gamma, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return;
    }
    if (!(gamma > 0.0 && gamma <= 10.0)) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    params->set(key::Gamma, oculane_detail::doubleText(gamma));
    params->set(key::ToneCurve, key::Gamma);
    setStatus(status, kPRStatus_Success);
}

double ZqProfileDisplayParamsGetGamma(const ZqProfileParams* params, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return -1.0;
    }
    const std::string* curve = params->find(key::ToneCurve);
    // Returns NotFound when the curve is sRGB or unset, even if a gamma number is still stored.
    if (!curve || *curve != key::Gamma) {
        setStatus(status, kPRStatus_NotFound);
        return -1.0;
    }
    return getNumber(params, key::Gamma, -1.0, status);
}

void ZqProfileDisplayParamsSetSRGBGamma(ZqProfileParams* params, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return;
    }
    // Any stored gamma is left in place; a later SetGamma switches the curve back and rewrites
    // gamma.
    params->set(key::ToneCurve, "sRGB");
    setStatus(status, kPRStatus_Success);
}

int32_t ZqProfileDisplayParamsGetSRGBGamma(const ZqProfileParams* params, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return 0;
    }
    const std::string* curve = params->find(key::ToneCurve);
    setStatus(status, kPRStatus_Success);
    return curve && *curve == "sRGB" ? 1 : 0;
}

void ZqProfileDisplayParamsSetNativeWhitePoint(ZqProfileParams* params, PRStatus* status)
{
    setInteger(params, key::WhitePointType, static_cast<int>(oculane_display::WhiteKind::Native), status);
}

int32_t ZqProfileDisplayParamsGetWhitePointType(const ZqProfileParams* params, PRStatus* status)
{
    return getInteger(params, key::WhitePointType, -1, status);
}

// The table lookup only validates the code; the x and y it yields are discarded here and
// recomputed by readProfileSettings.
void ZqProfileDisplayParamsSetWhitePointCIEIlluminant(ZqProfileParams* params, int32_t code, PRStatus* status)
{
    double x = 0.0;
    double y = 0.0;
    if (!checkParams(params, status)) {
        return;
    }
    if (!oculane_display::illuminantChromaticity(code, x, y)) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // Both the code and the white-point type are written, so the illuminant becomes the white
    // point in force.
    params->set(key::WhitePointCIEIlluminant, std::to_string(code));
    params->set(key::WhitePointType,
                std::to_string(static_cast<int>(oculane_display::WhiteKind::Illuminant)));
    setStatus(status, kPRStatus_Success);
}

int32_t ZqProfileDisplayParamsGetWhitePointCIEIlluminant(const ZqProfileParams* params, PRStatus* status)
{
    return getInteger(params, key::WhitePointCIEIlluminant, -1, status);
}

void ZqProfileDisplayParamsSetWhiteYxy(ZqProfileParams* params, const double* Yxy, int32_t count,
                                       PRStatus* status)
{
    if (!checkParams(params, status)) {
        return;
    }
    // Requires exactly three values: Y finite, x in [0, 1), and y in (0, 1).
    if (!Yxy || count != 3 || !std::isfinite(Yxy[0]) || !(Yxy[1] >= 0.0 && Yxy[1] < 1.0) ||
        !(Yxy[2] > 0.0 && Yxy[2] < 1.0)) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    params->set(key::WhiteYxy, numberList(Yxy, 3));
    params->set(key::WhitePointType, std::to_string(static_cast<int>(oculane_display::WhiteKind::Yxy)));
    setStatus(status, kPRStatus_Success);
}

// Returns the stored Yxy whatever WhitePointType currently selects. Yxy is left untouched on any
// failure.
void ZqProfileDisplayParamsGetWhiteYxy(const ZqProfileParams* params, double Yxy[3], PRStatus* status)
{
    double values[3];
    if (!checkParams(params, status)) {
        return;
    }
    if (!Yxy) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    if (!parseNumberList(params->find(key::WhiteYxy), values, 3)) {
        setStatus(status, kPRStatus_NotFound);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        Yxy[i] = values[i];
    }
    setStatus(status, kPRStatus_Success);
}

void ZqProfileDisplayParamsSetWhiteXYZ(ZqProfileParams* params, const double xyz[3], PRStatus* status)
{
    if (!checkParams(params, status)) {
        return;
    }
    // X and Z must be finite and non-negative, and Y finite and positive. The sum is therefore
    // positive, so readProfileSettings can always normalise it.
    if (!xyz || !std::isfinite(xyz[0]) || !std::isfinite(xyz[2]) || !(xyz[1] > 0.0) ||
        !std::isfinite(xyz[1]) || xyz[0] < 0.0 || xyz[2] < 0.0) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    params->set(key::WhiteXYZ, numberList(xyz, 3));
    params->set(key::WhitePointType, std::to_string(static_cast<int>(oculane_display::WhiteKind::XYZ)));
    setStatus(status, kPRStatus_Success);
}

void ZqProfileDisplayParamsGetWhiteXYZ(const ZqProfileParams* params, double xyz[3], PRStatus* status)
{
    double values[3];
    if (!checkParams(params, status)) {
        return;
    }
    if (!xyz) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // As with Yxy, the stored value is returned even when another white-point type is in force.
    if (!parseNumberList(params->find(key::WhiteXYZ), values, 3)) {
        setStatus(status, kPRStatus_NotFound);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        xyz[i] = values[i];
    }
    setStatus(status, kPRStatus_Success);
}

void ZqProfileDisplayParamsSetDisplayType(ZqProfileParams* params, int32_t type, PRStatus* status)
{
    setInteger(params, key::DisplayType, type, status);
}

int32_t ZqProfileDisplayParamsGetDisplayType(const ZqProfileParams* params, PRStatus* status)
{
    return getInteger(params, key::DisplayType, -1, status);
}

void ZqProfileDisplayParamsSetContrastRatio(ZqProfileParams* params, double ratio, PRStatus* status)
{
    setNumber(params, key::ContrastRatio, ratio, status);
}

double ZqProfileDisplayParamsGetContrastRatio(const ZqProfileParams* params, PRStatus* status)
{
    return getNumber(params, key::ContrastRatio, -1.0, status);
}

void ZqProfileDisplayParamsSetWrite_mmod_Tag(ZqProfileParams* params, int32_t write, PRStatus* status)
{
    setInteger(params, key::WriteMmodTag, write ? 1 : 0, status);
}

int32_t ZqProfileDisplayParamsGetWrite_mmod_Tag(const ZqProfileParams* params, PRStatus* status)
{
    return getSwitch(params, key::WriteMmodTag, status);
}

void ZqProfileDisplayParamsSet_mmod_TagInfo(ZqProfileParams* params, uint32_t vendor, uint32_t model,
                                            uint32_t serial, uint32_t date, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return;
    }
    // No range check is made; the four values are stored as decimal integers, which parse back
    // exactly as doubles.
    params->set(key::MmodTagInfo, std::to_string(vendor) + " " + std::to_string(model) + " " +
                                      std::to_string(serial) + " " + std::to_string(date));
    setStatus(status, kPRStatus_Success);
}

void ZqProfileDisplayParamsGet_mmod_TagInfo(const ZqProfileParams* params, uint32_t* vendor, uint32_t* model,
                                            uint32_t* serial, uint32_t* date, PRStatus* status)
{
    double values[4];
    if (!checkParams(params, status)) {
        return;
    }
    // All four outputs are required; none is written unless the stored list parses as four
    // numbers.
    if (!vendor || !model || !serial || !date) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    if (!parseNumberList(params->find(key::MmodTagInfo), values, 4)) {
        setStatus(status, kPRStatus_NotFound);
        return;
    }
    *vendor = static_cast<uint32_t>(values[0]);
    *model = static_cast<uint32_t>(values[1]);
    *serial = static_cast<uint32_t>(values[2]);
    *date = static_cast<uint32_t>(values[3]);
    setStatus(status, kPRStatus_Success);
}

void ZqProfileDisplayParamsSetWriteWCSTag(ZqProfileParams* params, int32_t write, PRStatus* status)
{
    setInteger(params, key::WriteWCSTag, write ? 1 : 0, status);
}

int32_t ZqProfileDisplayParamsGetWriteWCSTag(const ZqProfileParams* params, PRStatus* status)
{
    return getSwitch(params, key::WriteWCSTag, status);
}

void ZqProfileDisplayParamsSetDictTagMap(ZqProfileParams* params, const ZqNameValueMap* map, PRStatus* status)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!checkParams(params, status)) {
        return;
    }
    if (!map) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // A failure to collect the map's pairs is reported as OutOfMemory. On success the whole stored
    // dictionary is replaced.
    if (!oculane_detail::pairsOfMap(map, pairs)) {
        setStatus(status, kPRStatus_OutOfMemory);
        return;
    }
    params->set(key::DictTagMap, pairsToJson(pairs));
    setStatus(status, kPRStatus_Success);
}

ZqNameValueMap* ZqProfileDisplayParamsGetDictTagMap(const ZqProfileParams* params, PRStatus* status)
{
    if (!checkParams(params, status)) {
        return nullptr;
    }
    // The stored JSON is parsed through readProfileSettings, so malformed text gives an empty or
    // partial map rather than an error.
    const oculane_display::ProfileSettings settings = oculane_display::readProfileSettings(params);
    // The caller owns the new map and releases it with ZqNameValueMapRelease, as the failure path
    // does. When creation fails, null is returned with the status ZqNameValueMapCreate left.
    ZqNameValueMap* map = ZqNameValueMapCreate(status);
    if (map && !oculane_detail::addPairsToMap(map, settings.dictionary)) {
        ZqNameValueMapRelease(map);
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    return map;
}
