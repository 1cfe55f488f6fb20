#pragma once

#include "ZqTypes.h"

#include <string>
#include <utility>
#include <vector>

// Parameters by name, each value as text in the C locale, in the order they were first set.
struct _ZqProfileParams
{
    std::string kind = "Display";
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::pair<std::string, std::string>> customAttributes;

    const std::string* find(const std::string& name) const;
    void set(const std::string& name, const std::string& value);
};

namespace oculane_detail {

// Shortest text that reads back as the same double.
std::string doubleText(double value);
// The number a whole text holds; false for anything else.
bool parseDouble(const std::string& text, double& value);

// Pairs of a name/value map, and a map made of pairs.
bool pairsOfMap(const ZqNameValueMap* map, std::vector<std::pair<std::string, std::string>>& pairs);
bool addPairsToMap(ZqNameValueMap* map, const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace oculane_detail
