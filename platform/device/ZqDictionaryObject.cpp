/*
 * Stores the entries in a vector and finds keys by a linear scan; ofStrings builds a dictionary
 * whose values are new strings.
 */
#include "ZqDictionaryObject.h"

#include "ZqStringObject.h"

ZqDictionaryObject::ZqDictionaryObject(std::vector<Entry> entries) : mEntries(std::move(entries)) {}

const ZqObject* ZqDictionaryObject::value(const std::string& key) const
{
    // The first entry with the key wins, so later duplicates are never returned.
    for (const Entry& entry : mEntries) {
        if (entry.first == key) {
            return entry.second.get();
        }
    }
    return nullptr;
}

ZqRef<ZqDictionaryObject>
ZqDictionaryObject::ofStrings(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::vector<Entry> entries;
    entries.reserve(pairs.size());
    for (const auto& pair : pairs) {
        // adopt takes the new string's reference without adding one.
        entries.emplace_back(pair.first, ZqRef<ZqObject>::adopt(new ZqStringObject(pair.second)));
    }
    return ZqRef<ZqDictionaryObject>::adopt(new ZqDictionaryObject(std::move(entries)));
}
