/*
 * Holds a fixed, ordered list of measurement objects and builds such a list from raw reading
 * values, wrapping each reading in its own reference-counted object.
 */
#include "ZqMeasurementSetObject.h"

ZqMeasurementSetObject::ZqMeasurementSetObject(std::vector<ZqRef<ZqMeasurementObject>> measurements)
    : mMeasurements(std::move(measurements))
{
}

const ZqMeasurementObject* ZqMeasurementSetObject::at(int32_t index) const
{
    // Indices that are negative or past the end give null instead of failing.
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return mMeasurements[static_cast<size_t>(index)].get();
}

ZqRef<ZqMeasurementSetObject>
ZqMeasurementSetObject::of(const std::vector<ZqMeasurementObject::Values>& readings)
{
    std::vector<ZqRef<ZqMeasurementObject>> measurements;
    measurements.reserve(readings.size());
    for (const auto& reading : readings) {
        measurements.push_back(ZqRef<ZqMeasurementObject>::adopt(new ZqMeasurementObject(reading)));
    }
    return ZqRef<ZqMeasurementSetObject>::adopt(new ZqMeasurementSetObject(std::move(measurements)));
}
