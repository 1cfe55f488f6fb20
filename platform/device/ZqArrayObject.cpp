/*
 * Holds immutable arrays of framework objects and builds string arrays, either fresh on each call
 * or interned once per distinct list of texts. Interned arrays are immortal and shared by every
 * caller that asks for the same list.
 */
#include "ZqArrayObject.h"

#include "ZqStringObject.h"

#include <map>
#include <mutex>

ZqArrayObject::ZqArrayObject(std::vector<ZqRef<ZqObject>> values) : mValues(std::move(values)) {}

const ZqObject* ZqArrayObject::at(int32_t index) const
{
    // Out of range gives null rather than failing: with three values, indexes -1 and 3 both return
    // null.
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return mValues[static_cast<size_t>(index)].get();
}

ZqRef<ZqArrayObject> ZqArrayObject::ofStrings(const std::vector<std::string>& texts)
{
    std::vector<ZqRef<ZqObject>> values;
    values.reserve(texts.size());
    for (const std::string& text : texts) {
        values.push_back(ZqRef<ZqObject>::adopt(new ZqStringObject(text)));
    }
    return ZqRef<ZqArrayObject>::adopt(new ZqArrayObject(std::move(values)));
}

const ZqArrayObject* ZqArrayObject::internedStrings(const std::vector<std::string>& texts)
{
    // The mutex and the table are allocated with new and never deleted, so lookups keep working
    // during static destruction.
    static std::mutex* mutex = new std::mutex;
    static auto* table = new std::map<std::vector<std::string>, ZqArrayObject*>;
    std::lock_guard<std::mutex> lock(*mutex);
    auto found = table->find(texts);
    if (found != table->end()) {
        return found->second;
    }
    std::vector<ZqRef<ZqObject>> values;
    for (const std::string& text : texts) {
        values.push_back(ZqRef<ZqObject>::retain(ZqStringObject::interned(text)));
    }
    auto* array = new ZqArrayObject(std::move(values));
    array->makeImmortal();
    table->emplace(texts, array);
    return array;
}
