/*
 * Implements a fixed string object with numeric parsing, equality by value, and a locked intern
 * table that hands out one immortal object per distinct text.
 */
#include "ZqStringObject.h"

#include <QByteArray>

#include <mutex>
#include <unordered_map>

ZqStringObject::ZqStringObject(std::string text) : mText(std::move(text)) {}

double ZqStringObject::doubleValue() const
{
    bool ok = false;
    // fromRawData wraps the text without copying it, and whitespace around the number is trimmed
    // first, so " 1.5 " gives 1.5 and "abc" fails and gives 0.0.
    const double value =
        QByteArray::fromRawData(mText.data(), static_cast<int>(mText.size())).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

bool ZqStringObject::equals(const ZqObject& other) const
{
    const auto* string = dynamic_cast<const ZqStringObject*>(&other);
    return string && string->mText == mText;
}

ZqStringObject* ZqStringObject::interned(const std::string& text)
{
    // Never destroyed: constant strings are handed out as borrowed pointers for the whole run.
    static std::mutex* mutex = new std::mutex;
    static auto* table = new std::unordered_map<std::string, ZqStringObject*>;
    std::lock_guard<std::mutex> lock(*mutex);
    auto found = table->find(text);
    if (found != table->end()) {
        return found->second;
    }
    auto* string = new ZqStringObject(text);
    // Because the string is immortal, borrowers' retain and release calls never free it.
    string->makeImmortal();
    table->emplace(text, string);
    return string;
}
