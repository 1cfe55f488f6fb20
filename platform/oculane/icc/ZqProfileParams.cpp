/*
 * Display profile parameters, kept as text pairs in a _ZqProfileParams. Ambient and UseCIECAM02 go
 * through typed setters and getters: numbers are turned into text by doubleText and back by
 * parseDouble, and the flag is stored as "1" or "0". Custom attributes are copied out of a
 * ZqNameValueMap into a pair list and back again. This uses pairsOfMap and addPairsToMap, which
 * other code can share.
 */
#include "ZqProfileParams.h"

#include "ZqNameValueMap.h"
#include "ZqProfileParamsPrivate.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <new>

using oculane_detail::setStatus;

namespace {

// Names of the entries in values; custom attributes are kept apart in customAttributes.
const std::string kAmbient = "Ambient";
const std::string kUseCIECAM02 = "UseCIECAM02";

} // namespace

// Linear search. The returned pointer points into the vector, so a later set() that appends can
// invalidate it.
const std::string* _ZqProfileParams::find(const std::string& name) const
{
    for (const auto& pair : values) {
        if (pair.first == name) {
            return &pair.second;
        }
    }
    return nullptr;
}

// Replacing in place keeps an entry at the position where it was first set.
void _ZqProfileParams::set(const std::string& name, const std::string& value)
{
    for (auto& pair : values) {
        if (pair.first == name) {
            pair.second = value;
            return;
        }
    }
    values.emplace_back(name, value);
}

std::string oculane_detail::doubleText(double value)
{
    // QString::number ignores the locale, so the decimal point is always '.', and the shortest
    // form round-trips: 0.1 becomes "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
}

bool oculane_detail::parseDouble(const std::string& text, double& value)
{
    bool ok = false;
    const double parsed = QByteArray::fromStdString(text).trimmed().toDouble(&ok);
    // On failure value keeps what the caller passed in.
    if (ok) {
        value = parsed;
    }
    return ok;
}

// pairs is cleared only once the names were obtained. The loop stops at the first value that
// fails. Each value fetched and the name array are released in every case.
bool oculane_detail::pairsOfMap(const ZqNameValueMap* map,
                                std::vector<std::pair<std::string, std::string>>& pairs)
{
    PRStatus status = kPRStatus_Success;
    int32_t count = 0;
    ZqUniString** names = ZqNameValueMapGetNames(map, &count, &status);
    if (status != kPRStatus_Success) {
        return false;
    }
    pairs.clear();
    for (int32_t i = 0; i < count && status == kPRStatus_Success; ++i) {
        ZqUniString* value = ZqNameValueMapGetValue(map, names[i], &status);
        if (status == kPRStatus_Success) {
            // Conversion failures are not reported; the map's status alone decides the result.
            pairs.emplace_back(ZqUniStringToUtf8(names[i], nullptr), ZqUniStringToUtf8(value, nullptr));
        }
        ZqUniStringRelease(value);
    }
    ZqNameValueMapReleaseNames(names, count);
    return status == kPRStatus_Success;
}

// Stops at the first failure, leaving earlier pairs in the map; the caller releases it.
bool oculane_detail::addPairsToMap(ZqNameValueMap* map,
                                   const std::vector<std::pair<std::string, std::string>>& pairs)
{
    PRStatus status = kPRStatus_Success;
    for (const auto& pair : pairs) {
        ZqUniString* name = ZqUniStringCreate(pair.first.c_str(), &status);
        ZqUniString* value = ZqUniStringCreate(pair.second.c_str(), &status);
        ZqNameValueMapAddValue(map, name, value, &status);
        ZqUniStringRelease(name);
        ZqUniStringRelease(value);
        if (status != kPRStatus_Success) {
            return false;
        }
    }
    return true;
}

ZqProfileParams* ZqProfileDisplayParamsCreate(PRStatus* status)
{
    auto* params = new (std::nothrow) _ZqProfileParams;
    setStatus(status, params ? kPRStatus_Success : kPRStatus_OutOfMemory);
    return params;
}

void ZqProfileDisplayParamsRelease(ZqProfileParams* params)
{
    delete params;
}

void ZqProfileDisplayParamsSetAmbient(ZqProfileParams* params, double lux, PRStatus* status)
{
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    params->set(kAmbient, oculane_detail::doubleText(lux));
    setStatus(status, kPRStatus_Success);
}

double ZqProfileDisplayParamsGetAmbient(const ZqProfileParams* params, PRStatus* status)
{
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        // -1 is returned both when Ambient was never set and when its text does not parse, with
        // kPRStatus_NotFound in both cases.
        return -1.0;
    }
    const std::string* text = params->find(kAmbient);
    double lux = -1.0;
    if (!text || !oculane_detail::parseDouble(*text, lux)) {
        setStatus(status, kPRStatus_NotFound);
        return -1.0;
    }
    setStatus(status, kPRStatus_Success);
    return lux;
}

void ZqProfileDisplayParamsSetUseCIECAM02(ZqProfileParams* params, int32_t use, PRStatus* status)
{
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    params->set(kUseCIECAM02, use ? "1" : "0");
    setStatus(status, kPRStatus_Success);
}

int32_t ZqProfileDisplayParamsGetUseCIECAM02(const ZqProfileParams* params, PRStatus* status)
{
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return 0;
    }
    const std::string* text = params->find(kUseCIECAM02);
    setStatus(status, kPRStatus_Success);
    // Absent counts as 0 with success; any text other than "1" is also 0.
    return text && *text == "1" ? 1 : 0;
}

void ZqProfileDisplayParamsSetCustomAttributes(ZqProfileParams* params, const ZqNameValueMap* map,
                                               PRStatus* status)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!params || !map) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // Any failure in reading the map is reported as out of memory. The current attributes are
    // replaced only on success.
    if (!oculane_detail::pairsOfMap(map, pairs)) {
        setStatus(status, kPRStatus_OutOfMemory);
        return;
    }
    params->customAttributes = std::move(pairs);
    setStatus(status, kPRStatus_Success);
}

ZqNameValueMap* ZqProfileDisplayParamsGetCustomAttributes(const ZqProfileParams* params, PRStatus* status)
{
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    // ZqNameValueMapCreate sets the status; when it fails, null is returned with that status.
    ZqNameValueMap* map = ZqNameValueMapCreate(status);
    if (map && !oculane_detail::addPairsToMap(map, params->customAttributes)) {
        ZqNameValueMapRelease(map);
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    return map;
}
