#pragma once

#include "ZqRef.h"

#include <string>
#include <vector>

// An immutable array of framework objects.
class ZqArrayObject : public ZqObject
{
public:
    explicit ZqArrayObject(std::vector<ZqRef<ZqObject>> values);

    int32_t count() const { return static_cast<int32_t>(mValues.size()); }
    const ZqObject* at(int32_t index) const;
    const std::vector<ZqRef<ZqObject>>& values() const { return mValues; }

    // A new array of new strings.
    static ZqRef<ZqArrayObject> ofStrings(const std::vector<std::string>& texts);
    // The constant array of constant strings for a list of texts: one object per list for the run.
    static const ZqArrayObject* internedStrings(const std::vector<std::string>& texts);

private:
    const std::vector<ZqRef<ZqObject>> mValues;
};
