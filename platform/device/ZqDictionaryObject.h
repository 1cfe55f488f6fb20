#pragma once

#include "ZqRef.h"

#include <string>
#include <utility>
#include <vector>

// An immutable dictionary from text keys to framework objects, in insertion order.
class ZqDictionaryObject : public ZqObject
{
public:
    using Entry = std::pair<std::string, ZqRef<ZqObject>>;

    explicit ZqDictionaryObject(std::vector<Entry> entries);

    int32_t count() const { return static_cast<int32_t>(mEntries.size()); }
    const ZqObject* value(const std::string& key) const;
    const std::vector<Entry>& entries() const { return mEntries; }

    // A new dictionary of new strings.
    static ZqRef<ZqDictionaryObject> ofStrings(const std::vector<std::pair<std::string, std::string>>& pairs);

private:
    const std::vector<Entry> mEntries;
};
