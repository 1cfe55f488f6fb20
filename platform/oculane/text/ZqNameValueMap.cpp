/*
 * An opaque C map from string names to string values, behind an interface that reports a status.
 * Entries keep insertion order in a vector, and a name is found by a linear scan, so adding an
 * existing name replaces its value in place instead of appending. Strings cross the boundary as
 * ZqUniString. Each name or value handed out is a new ZqUniString for the caller to release, and
 * name arrays from ZqNameValueMapGetNames go back through ZqNameValueMapReleaseNames.
 */
#include "ZqNameValueMap.h"

#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

// Pairs in insertion order; names and values kept as UTF-8 as the strings normalise them.
struct _ZqNameValueMap
{
    std::vector<std::pair<std::string, std::string>> entries;

    // Index of the pair named name, or the number of pairs when there is none.
    std::size_t indexOf(const char* name) const
    {
        std::size_t index = 0;
        // Comparing a std::string with a const char* compares the bytes up to the terminating
        // zero, so names match only as exact UTF-8 bytes.
        while (index < entries.size() && entries[index].first != name) {
            ++index;
        }
        return index;
    }
};

using oculane_detail::setStatus;

ZqNameValueMap* ZqNameValueMapCreate(PRStatus* status)
{
    auto* map = new (std::nothrow) _ZqNameValueMap;
    setStatus(status, map ? kPRStatus_Success : kPRStatus_OutOfMemory);
    return map;
}

void ZqNameValueMapRelease(ZqNameValueMap* map)
{
    delete map;
}

void ZqNameValueMapAddValue(ZqNameValueMap* map, const ZqUniString* name, const ZqUniString* value,
                            PRStatus* status)
{
    if (!map || !name || !value) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    try {
        // The strings were checked non-null above. The returned pointers point into each
        // ZqUniString, and the map stores copies of their text.
        const char* nameText = ZqUniStringToUtf8(name, nullptr);
        const char* valueText = ZqUniStringToUtf8(value, nullptr);
        const std::size_t index = map->indexOf(nameText);
        if (index < map->entries.size()) {
            // A repeated name keeps its first position. Adding a=1, b=2, then a=3 leaves the pairs
            // [a=3, b=2].
            map->entries[index].second = valueText;
        } else {
            map->entries.emplace_back(nameText, valueText);
        }
        setStatus(status, kPRStatus_Success);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
    }
}

int32_t ZqNameValueMapGetCount(const ZqNameValueMap* map, PRStatus* status)
{
    if (!map) {
        setStatus(status, kPRStatus_BadArgument);
        return 0;
    }
    setStatus(status, kPRStatus_Success);
    return static_cast<int32_t>(map->entries.size());
}

ZqUniString** ZqNameValueMapGetNames(const ZqNameValueMap* map, int32_t* count, PRStatus* status)
{
    // The count is zeroed first, so after a failure the caller never reads a stale count.
    if (count) {
        *count = 0;
    }
    if (!map || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    const auto size = static_cast<int32_t>(map->entries.size());
    // The () zero-fills the array. An empty map gives a zero-length array, which still has to be
    // released.
    ZqUniString** names = new (std::nothrow) ZqUniString*[static_cast<std::size_t>(size)]();
    if (!names) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    for (int32_t i = 0; i < size; ++i) {
        PRStatus nameStatus = kPRStatus_Success;
        names[i] = ZqUniStringCreate(map->entries[static_cast<std::size_t>(i)].first.c_str(), &nameStatus);
        if (nameStatus != kPRStatus_Success) {
            // Only the i names created so far are released, together with the array.
            ZqNameValueMapReleaseNames(names, i);
            setStatus(status, nameStatus);
            return nullptr;
        }
    }
    *count = size;
    setStatus(status, kPRStatus_Success);
    return names;
}

void ZqNameValueMapReleaseNames(ZqUniString** names, int32_t count)
{
    if (!names) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        ZqUniStringRelease(names[i]);
    }
    delete[] names;
}

ZqUniString* ZqNameValueMapGetValue(const ZqNameValueMap* map, const ZqUniString* name, PRStatus* status)
{
    if (!map || !name) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    const std::size_t index = map->indexOf(ZqUniStringToUtf8(name, nullptr));
    // A missing name reports NotFound. An empty value is different: it returns a ZqUniString with
    // empty text.
    if (index == map->entries.size()) {
        setStatus(status, kPRStatus_NotFound);
        return nullptr;
    }
    return ZqUniStringCreate(map->entries[index].second.c_str(), status);
}
