/*
 * Implements the C API for printer-profile options: ink-limit, black-generation, illuminant and
 * viewing-environment objects, plus a string-keyed parameter object tagged with the "Printer"
 * kind. Each setter validates its value and stores it as text under a fixed key.
 * readPrinterParameters parses those texts back into a PrinterParameters, keeping the default
 * wherever a key is missing or does not parse. Objects from each Create function are freed with
 * the matching Release, which deletes them.
 */
#include "ZqPrinterParams.h"

#include "ZqPrinterParamsPrivate.h"
#include "ZqProfileParamsPrivate.h"
#include "ZqStatusUtil.h"

#include <cmath>
#include <new>
#include <sstream>
#include <string>

using oculane_detail::setStatus;
using oculane_printer::BlackGenerationRule;

namespace {

// The kind tag set by ZqProfilePrinterParamsCreate; printerParams and readPrinterParameters refuse
// any object whose kind differs.
const std::string kPrinterKind = "Printer";
const std::string kVersion = "PrinterProfileVersion";
const std::string kGeometry = "PrinterGeometry";
const std::string kMeasurementType = "PrinterMeasurementType";
const std::string kDeviceFilter = "PrinterDeviceFilterType";
const std::string kColorSpace = "PrinterColorSpace";
const std::string kBlackGeneration = "PrinterBlackGeneration";
const std::string kViewIlluminant = "PrinterViewIlluminant";

// Uses nothrow new so that allocation failure is reported through status instead of throwing;
// callers must still check for null.
template <typename T>
T* allocate(PRStatus* status)
{
    T* object = new (std::nothrow) T;
    setStatus(status, object ? kPRStatus_Success : kPRStatus_OutOfMemory);
    return object;
}

// The parameters to set a value on, or null with the status that says why not.
ZqProfileParams* printerParams(ZqProfileParams* params, PRStatus* status)
{
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    if (params->kind != kPrinterKind) {
        setStatus(status, kPRStatus_WrongParameterKind);
        return nullptr;
    }
    return params;
}

// The object and its kind are checked before the value, so a wrong object reports BadArgument or
// WrongParameterKind even when the value is also invalid; an invalid value is never stored.
void setValue(ZqProfileParams* params, const std::string& name, const std::string& value, bool valid,
              PRStatus* status)
{
    if (!printerParams(params, status)) {
        return;
    }
    if (!valid) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    params->set(name, value);
    setStatus(status, kPRStatus_Success);
}

// The text is parsed as a double and then truncated, so "2.9" gives 2; a missing or unparsable
// value leaves out unchanged and returns false.
bool readInteger(const ZqProfileParams* params, const std::string& name, int& out)
{
    const std::string* text = params->find(name);
    double value = 0.0;
    if (!text || !oculane_detail::parseDouble(*text, value)) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Writes the seven rule fields space-separated, in exactly the order parseRule reads them back;
// blackStart goes through doubleText so parseDouble can read it on the way back.
std::string ruleText(const BlackGenerationRule& rule)
{
    std::ostringstream text;
    text << rule.method() << ' ' << rule.level() << ' ' << oculane_detail::doubleText(rule.blackStart())
         << ' ' << rule.blackWidth() << ' ' << rule.underColourAddition() << ' '
         << rule.requestedTotalInkLimit() << ' ' << rule.requestedBlackInkLimit();
    return text.str();
}

// blackStart is read as a token and parsed with parseDouble; a missing field or a combination
// isValid rejects leaves rule unchanged and returns false.
bool parseRule(const std::string& text, BlackGenerationRule& rule)
{
    std::istringstream in(text);
    int method = 0;
    int level = 0;
    std::string start;
    int width = 0;
    int addition = 0;
    int total = 0;
    int black = 0;
    double startValue = 0.0;
    if (!(in >> method >> level >> start >> width >> addition >> total >> black) ||
        !oculane_detail::parseDouble(start, startValue) ||
        !BlackGenerationRule::isValid(method, level, startValue, width, addition, total, black)) {
        return false;
    }
    rule = BlackGenerationRule(method, level, startValue, width, addition, total, black);
    return true;
}

} // namespace

namespace oculane_printer {

// out is reset to defaults first, so null params yields all defaults and true; only a wrong kind
// fails, while individual bad values silently keep their defaults because the read results are
// ignored.
bool readPrinterParameters(const ZqProfileParams* params, PrinterParameters& out)
{
    out = PrinterParameters();
    if (!params) {
        return true;
    }
    if (params->kind != kPrinterKind) {
        return false;
    }
    readInteger(params, kVersion, out.version);
    const std::string* geometry = params->find(kGeometry);
    if (geometry) {
        oculane_detail::parseDouble(*geometry, out.geometry);
    }
    readInteger(params, kMeasurementType, out.measurementType);
    readInteger(params, kDeviceFilter, out.deviceFilter);
    readInteger(params, kColorSpace, out.colorSpace);
    readInteger(params, kViewIlluminant, out.illuminant);
    const std::string* rule = params->find(kBlackGeneration);
    if (rule) {
        parseRule(*rule, out.blackGeneration);
    }
    return true;
}

// With no limit object the result equals the channel count, e.g. 4.0 for CMYK; otherwise the
// percentage is divided by 100, so 300 gives 3.0 whatever channels is.
double inkLimitCoverage(const ZqInkLimit* inkLimit, int channels)
{
    if (!inkLimit) {
        return static_cast<double>(channels);
    }
    return inkLimit->totalPercent / 100.0;
}

} // namespace oculane_printer

ZqInkLimit* ZqInkLimitCreate(ZqColorSpace space, int32_t totalPercent, PRStatus* status)
{
    // Only CMYK (4 channels) and RGB (3 channels) are accepted; any other space maps to 0 channels
    // and is refused.
    const int channels = space == kZqColorSpace_CMYK ? 4 : (space == kZqColorSpace_RGB ? 3 : 0);
    if (channels == 0) {
        setStatus(status, kPRStatus_BadColorSpace);
        return nullptr;
    }
    // The total must lie between one full channel and all channels full: 100..400 for CMYK,
    // 100..300 for RGB.
    if (totalPercent < 100 || totalPercent > 100 * channels) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    ZqInkLimit* limit = allocate<ZqInkLimit>(status);
    if (limit) {
        limit->space = space;
        limit->totalPercent = totalPercent;
    }
    return limit;
}

void ZqInkLimitRelease(ZqInkLimit* inkLimit)
{
    delete inkLimit;
}

ZqBlackGeneration* ZqBlackGenerationCreate(int32_t method, int32_t level, double blackStart,
                                           int32_t blackWidth, int32_t underColourAddition,
                                           int32_t totalInkLimit, int32_t blackInkLimit, PRStatus* status)
{
    // The rule is validated before allocating, so no black-generation object ever holds a
    // combination isValid rejects.
    if (!BlackGenerationRule::isValid(method, level, blackStart, blackWidth, underColourAddition,
                                      totalInkLimit, blackInkLimit)) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    ZqBlackGeneration* generation = allocate<ZqBlackGeneration>(status);
    if (generation) {
        generation->rule = BlackGenerationRule(method, level, blackStart, blackWidth, underColourAddition,
                                               totalInkLimit, blackInkLimit);
    }
    return generation;
}

void ZqBlackGenerationRelease(ZqBlackGeneration* blackGeneration)
{
    delete blackGeneration;
}

ZqIlluminant* ZqIlluminantCreateForStandard(int32_t standard, PRStatus* status)
{
    // Only standards 1 through 8 are accepted.
    if (standard < 1 || standard > 8) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    ZqIlluminant* illuminant = allocate<ZqIlluminant>(status);
    if (illuminant) {
        illuminant->standard = standard;
    }
    return illuminant;
}

void ZqIlluminantRelease(ZqIlluminant* illuminant)
{
    delete illuminant;
}

ZqViewingEnvironment* ZqViewingEnvironmentCreateWithIlluminant(const ZqIlluminant* illuminant,
                                                               PRStatus* status)
{
    if (!illuminant) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    ZqViewingEnvironment* environment = allocate<ZqViewingEnvironment>(status);
    if (environment) {
        // Only the standard number is stored, so the illuminant object may be released once the
        // environment exists.
        environment->illuminant = illuminant->standard;
    }
    return environment;
}

void ZqViewingEnvironmentRelease(ZqViewingEnvironment* environment)
{
    delete environment;
}

ZqProfileParams* ZqProfilePrinterParamsCreate(PRStatus* status)
{
    ZqProfileParams* params = allocate<ZqProfileParams>(status);
    if (params) {
        // Without this kind tag every setter and readPrinterParameters would reject the object.
        params->kind = kPrinterKind;
    }
    return params;
}

void ZqProfilePrinterParamsRelease(ZqProfileParams* params)
{
    delete params;
}

void ZqProfilePrinterParamsSetProfileVersion(ZqProfileParams* params, int32_t version, PRStatus* status)
{
    // Only profile versions 2 and 4 are accepted.
    setValue(params, kVersion, std::to_string(version), version == 2 || version == 4, status);
}

void ZqProfilePrinterParamsSetGeometry(ZqProfileParams* params, double degrees, PRStatus* status)
{
    // isfinite rejects NaN and infinities, which would otherwise slip past both range comparisons;
    // 0 and 90 themselves are allowed.
    setValue(params, kGeometry, oculane_detail::doubleText(degrees),
             std::isfinite(degrees) && degrees >= 0.0 && degrees <= 90.0, status);
}

void ZqProfilePrinterParamsSetMeasurementType(ZqProfileParams* params, int32_t type, PRStatus* status)
{
    // Measurement types 0 through 2 are accepted.
    setValue(params, kMeasurementType, std::to_string(type), type >= 0 && type <= 2, status);
}

void ZqProfilePrinterParamsSetDeviceFilterType(ZqProfileParams* params, int32_t filter, PRStatus* status)
{
    // Device filter types 0 through 3 are accepted.
    setValue(params, kDeviceFilter, std::to_string(filter), filter >= 0 && filter <= 3, status);
}

void ZqProfilePrinterParamsSetBlackGeneration(ZqProfileParams* params,
                                              const ZqBlackGeneration* blackGeneration, PRStatus* status)
{
    // A null black generation stores nothing and reports BadArgument, after the object checks; the
    // empty text is never used.
    setValue(params, kBlackGeneration, blackGeneration ? ruleText(blackGeneration->rule) : std::string(),
             blackGeneration != nullptr, status);
}

void ZqProfilePrinterParamsSetColorSpace(ZqProfileParams* params, ZqColorSpace space, PRStatus* status)
{
    // The enum's integer is stored; buildProfile later requires it to equal the patch set's space.
    setValue(params, kColorSpace, std::to_string(static_cast<int>(space)),
             space == kZqColorSpace_CMYK || space == kZqColorSpace_RGB, status);
}

void ZqProfilePrinterParamsSetViewIlluminant(ZqProfileParams* params, const ZqViewingEnvironment* environment,
                                             PRStatus* status)
{
    // Stores the environment's standard number; a null environment stores nothing and reports
    // BadArgument.
    setValue(params, kViewIlluminant, environment ? std::to_string(environment->illuminant) : std::string(),
             environment != nullptr, status);
}
