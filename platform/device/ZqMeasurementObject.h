#pragma once

#include "ZqArrayObject.h"

#include <string>
#include <utility>
#include <vector>

// One reading: number lists per colour-space name ("Lab", "XYZ", "Spectral", "Lux", "LUX").
class ZqMeasurementObject : public ZqObject
{
public:
    using Values = std::vector<std::pair<std::string, std::vector<double>>>;

    explicit ZqMeasurementObject(Values values);

    const Values& values() const { return mValues; }
    // A new array of number texts, or null when the reading has no such colour space (names are
    // compared exactly, so "Lux" and "LUX" differ).
    ZqRef<ZqArrayObject> copyValues(const std::string& colorSpace) const;

private:
    const Values mValues;
};
