/*
 * Wraps an oculane_cxf::Document in an opaque stream and exposes it through a C API that reports
 * every outcome through setStatus. Callers open a stream, fill it with colours, profile parameters
 * and custom attributes or replace its contents with ZqCxf3ReadStream, then query it or turn it
 * into XML with ZqCxf3WriteStream. Any call given a null stream reports kPRStatus_NoDocument.
 * Arrays and text handed back are allocated with new[] and must be returned through the matching
 * release function.
 */
#include "ZqCxf3.h"

#include "Cxf3Document.h"
#include "ZqNameValueMap.h"
#include "ZqProfileParamsPrivate.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <algorithm>
#include <cstring>
#include <new>

using oculane_detail::setStatus;

// The stream holds nothing but the document; every function below reads or edits this one field.
struct _ZqCxf3Stream
{
    oculane_cxf::Document document;
};

namespace {

bool checkStream(const ZqCxf3Stream* stream, PRStatus* status)
{
    if (!stream) {
        setStatus(status, kPRStatus_NoDocument);
        return false;
    }
    return true;
}

// A null message pointer is ignored, and null text stores nullptr, so each call can clear its
// out-value before any early return.
void setMessage(ZqUniString** message, const char* text)
{
    if (message) {
        *message = text ? ZqUniStringCreate(text, nullptr) : nullptr;
    }
}

// Each incoming pair overwrites the value of the first entry with the same name or is appended, so
// order of first appearance is kept. Example: into {a=1, b=2} merged with {b=3, c=4} gives {a=1,
// b=3, c=4}; duplicates within from end with the last value.
void mergePairs(oculane_cxf::Pairs& into, const oculane_cxf::Pairs& from)
{
    for (const auto& pair : from) {
        bool replaced = false;
        for (auto& existing : into) {
            if (existing.first == pair.first) {
                existing.second = pair.second;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            into.push_back(pair);
        }
    }
}

// Parameters are replaced, not merged: the last call that supplies parameters decides both the
// kind and the values.
void storeParameters(oculane_cxf::Document& document, const ZqProfileParams* params)
{
    document.hasParameters = true;
    document.parameterKind = params->kind;
    document.parameters = params->values;
}

} // namespace

// Allocation failure returns null with kPRStatus_OutOfMemory instead of throwing across the C
// interface.
ZqCxf3Stream* ZqCxf3OpenStream(PRStatus* status)
{
    auto* stream = new (std::nothrow) _ZqCxf3Stream;
    setStatus(status, stream ? kPRStatus_Success : kPRStatus_OutOfMemory);
    return stream;
}

void ZqCxf3CloseStream(ZqCxf3Stream* stream)
{
    delete stream;
}

// Every colour is converted into added before any object enters the document, so a failing colour
// leaves the document unchanged. Names count within this call while ids continue from the
// document's size: with 3 objects stored, adding two colours of type Patch gives names "Patch 1"
// and "Patch 2" with ids "4" and "5".
void ZqCxf3AddColors(ZqCxf3Stream* stream, const ZqUniString* objectType, ZqColor* const* colors,
                     int32_t count, const ZqProfileParams* params, ZqUniString** errorMessage,
                     PRStatus* status)
{
    setMessage(errorMessage, nullptr);
    if (!checkStream(stream, status)) {
        setMessage(errorMessage, "No CxF3 document.");
        return;
    }
    if (!objectType || !colors || count < 0) {
        setStatus(status, kPRStatus_BadArgument);
        setMessage(errorMessage, "Missing object type or colours.");
        return;
    }
    std::vector<oculane_cxf::Object> added;
    const std::string type = ZqUniStringToUtf8(objectType, nullptr);
    std::size_t next = stream->document.objects.size() + 1;
    for (int32_t i = 0; i < count; ++i) {
        // Both queries report into the same local status, checked once at the next test.
        PRStatus local = kPRStatus_Success;
        const ZqColorSpace space = ZqColorGetColorSpace(colors[i], &local);
        const int32_t coordinates = ZqColorGetNumberOfCoordinates(colors[i], &local);
        if (local != kPRStatus_Success) {
            setStatus(status, kPRStatus_BadArgument);
            setMessage(errorMessage, "A colour of the list is missing.");
            return;
        }
        oculane_cxf::ColorValue value;
        value.space = space;
        value.coordinates.resize(static_cast<std::size_t>(coordinates));
        ZqColorGetCoordinates(colors[i], value.coordinates.data(), &local);
        oculane_cxf::Object object;
        object.objectType = type;
        object.name = type + " " + std::to_string(i + 1);
        object.id = std::to_string(next++);
        object.values.push_back(std::move(value));
        added.push_back(std::move(object));
    }
    auto& objects = stream->document.objects;
    objects.insert(objects.end(), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    // Parameters are optional here; when given, they replace any stored earlier.
    if (params) {
        storeParameters(stream->document, params);
    }
    setStatus(status, kPRStatus_Success);
}

void ZqCxf3AddProfileParams(ZqCxf3Stream* stream, const ZqProfileParams* params, PRStatus* status)
{
    if (!checkStream(stream, status)) {
        return;
    }
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    storeParameters(stream->document, params);
    setStatus(status, kPRStatus_Success);
}

// If the map cannot be turned into pairs, the call reports kPRStatus_BadArgument and the stored
// attributes stay as they were.
void ZqCxf3AddCustomAttributes(ZqCxf3Stream* stream, const ZqNameValueMap* map, PRStatus* status)
{
    oculane_cxf::Pairs pairs;
    if (!checkStream(stream, status)) {
        return;
    }
    if (!map || !oculane_detail::pairsOfMap(map, pairs)) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    mergePairs(stream->document.customAttributes, pairs);
    setStatus(status, kPRStatus_Success);
}

// The array holds one more entry than there are groups and is zero-filled, so its last entry is
// null; an empty document still yields a one-entry array, count 0 and success. Release it with
// ZqCxf3ReleaseGroupNames and the same count.
ZqUniString** ZqCxf3GetOculaneColorGroupNames(ZqCxf3Stream* stream, int32_t* count, PRStatus* status)
{
    if (count) {
        *count = 0;
    }
    if (!checkStream(stream, status)) {
        return nullptr;
    }
    if (!count) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    const std::vector<std::string> groups = stream->document.groupNames();
    const auto size = static_cast<int32_t>(groups.size());
    auto** names = new (std::nothrow) ZqUniString*[groups.size() + 1]();
    if (!names) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    for (int32_t i = 0; i < size; ++i) {
        names[i] = ZqUniStringCreate(groups[static_cast<std::size_t>(i)].c_str(), nullptr);
    }
    *count = size;
    setStatus(status, kPRStatus_Success);
    return names;
}

void ZqCxf3ReleaseGroupNames(ZqUniString** names, int32_t count)
{
    if (!names) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        ZqUniStringRelease(names[i]);
    }
    delete[] names;
}

// Collects the distinct colour spaces over every value of the matching objects, in order of first
// appearance. When none match, the array is still allocated and returned with kPRStatus_NotFound,
// so the caller must release it either way.
ZqColorSpace* ZqCxf3GetColorSpacesForGroupID(ZqCxf3Stream* stream, const ZqUniString* group,
                                             unsigned long* count, PRStatus* status)
{
    if (count) {
        *count = 0;
    }
    if (!checkStream(stream, status)) {
        return nullptr;
    }
    if (!group || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    const std::string name = ZqUniStringToUtf8(group, nullptr);
    std::vector<ZqColorSpace> spaces;
    for (const auto& object : stream->document.objects) {
        if (object.objectType != name) {
            continue;
        }
        for (const auto& value : object.values) {
            if (std::find(spaces.begin(), spaces.end(), value.space) == spaces.end()) {
                spaces.push_back(value.space);
            }
        }
    }
    auto* out = new (std::nothrow) ZqColorSpace[spaces.size() + 1];
    if (!out) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    std::copy(spaces.begin(), spaces.end(), out);
    *count = static_cast<unsigned long>(spaces.size());
    setStatus(status, spaces.empty() ? kPRStatus_NotFound : kPRStatus_Success);
    return out;
}

void ZqCxf3ReleaseColorSpaces(ZqColorSpace* spaces)
{
    delete[] spaces;
}

// Only the first colour value of each object of the type is returned; objects without values are
// skipped. Out-values are cleared first, so every early return leaves null and zero.
void ZqCxf3GetColors(ZqCxf3Stream* stream, const ZqUniString* objectType, ZqColor*** colors,
                     unsigned long* count, PRStatus* status)
{
    if (colors) {
        *colors = nullptr;
    }
    if (count) {
        *count = 0;
    }
    if (!checkStream(stream, status)) {
        return;
    }
    if (!objectType || !colors || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    const std::string name = ZqUniStringToUtf8(objectType, nullptr);
    std::vector<const oculane_cxf::ColorValue*> values;
    for (const auto& object : stream->document.objects) {
        if (object.objectType == name && !object.values.empty()) {
            values.push_back(&object.values.front());
        }
    }
    if (values.empty()) {
        setStatus(status, kPRStatus_NotFound);
        return;
    }
    const auto size = static_cast<int32_t>(values.size());
    // If the chart cannot be made, the status ZqChartCreate set is left for the caller.
    ZqColor** chart = ZqChartCreate(size, status);
    if (!chart) {
        return;
    }
    for (int32_t i = 0; i < size; ++i) {
        const auto* value = values[static_cast<std::size_t>(i)];
        PRStatus made = kPRStatus_Success;
        chart[i] = ZqColorCreate(value->coordinates.data(), static_cast<int32_t>(value->coordinates.size()),
                                 value->space, nullptr, &made);
        if (made != kPRStatus_Success) {
            // Releases only the i colours already created before reporting the failing status.
            ZqReleaseChart(chart, i);
            setStatus(status, made);
            return;
        }
    }
    *colors = chart;
    *count = static_cast<unsigned long>(size);
    setStatus(status, kPRStatus_Success);
}

void ZqCxf3GetCustomAttributes(ZqCxf3Stream* stream, ZqNameValueMap* map, PRStatus* status)
{
    if (!checkStream(stream, status)) {
        return;
    }
    if (!map) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // Pairs are added to the caller's map, and a failure there is reported as out of memory.
    setStatus(status, oculane_detail::addPairsToMap(map, stream->document.customAttributes)
                          ? kPRStatus_Success
                          : kPRStatus_OutOfMemory);
}

// The stored parameter kind is not passed on; only the name and value pairs are set on params.
void ZqCxf3GetDisplayProfileParams(ZqCxf3Stream* stream, ZqProfileParams* params, PRStatus* status)
{
    if (!checkStream(stream, status)) {
        return;
    }
    if (!params) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    if (!stream->document.hasParameters) {
        setStatus(status, kPRStatus_NotFound);
        return;
    }
    for (const auto& pair : stream->document.parameters) {
        params->set(pair.first, pair.second);
    }
    setStatus(status, kPRStatus_Success);
}

char* ZqCxf3WriteStream(ZqCxf3Stream* stream, PRStatus* status)
{
    if (!checkStream(stream, status)) {
        return nullptr;
    }
    const std::string xml = stream->document.toXml();
    // One extra byte carries the terminating NUL copied below; release the text with
    // ZqCxf3ReleaseStreamText.
    char* text = new (std::nothrow) char[xml.size() + 1];
    if (!text) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    std::memcpy(text, xml.c_str(), xml.size() + 1);
    setStatus(status, kPRStatus_Success);
    return text;
}

void ZqCxf3ReleaseStreamText(char* text)
{
    delete[] text;
}

void ZqCxf3ReadStream(ZqCxf3Stream* stream, const char* text, PRStatus* status)
{
    if (!checkStream(stream, status)) {
        return;
    }
    if (!text) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // Never measure more than the limit: a huge text is refused without walking all of it.
    const std::size_t length = strnlen(text, oculane_cxf::kMaximumDocumentSize + 1);
    // A text of exactly kMaximumDocumentSize bytes is accepted; one byte more is refused.
    if (length > oculane_cxf::kMaximumDocumentSize) {
        setStatus(status, kPRStatus_TooLarge);
        return;
    }
    std::string error;
    // The parser's error text is dropped; callers only see kPRStatus_ParseError.
    const bool parsed = oculane_cxf::Document::fromXml(text, length, stream->document, error);
    setStatus(status, parsed ? kPRStatus_Success : kPRStatus_ParseError);
}

// Returns 1 and three new strings, or 0 when an argument is null or no version is found. The text
// is not refused for size; versionOf sees at most one byte past the limit.
int32_t ZqCxf3GetFileVersionOnly(const char* text, ZqUniString** first, ZqUniString** second,
                                 ZqUniString** third)
{
    std::string version;
    if (!text || !first || !second || !third ||
        !oculane_cxf::Document::versionOf(text, strnlen(text, oculane_cxf::kMaximumDocumentSize + 1),
                                          version)) {
        return 0;
    }
    std::string parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = i < 2 ? version.find('.', start) : std::string::npos;
        parts[i] = start <= version.size()
                       ? version.substr(start, dot == std::string::npos ? std::string::npos : dot - start)
                       : std::string();
        start = dot == std::string::npos ? version.size() + 1 : dot + 1;
    }
    *first = ZqUniStringCreate(parts[0].c_str(), nullptr);
    *second = ZqUniStringCreate(parts[1].c_str(), nullptr);
    *third = ZqUniStringCreate(parts[2].c_str(), nullptr);
    return 1;
}
