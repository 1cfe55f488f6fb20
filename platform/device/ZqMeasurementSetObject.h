#pragma once

#include "ZqMeasurementObject.h"

#include <vector>

// The readings one command (or one strip scan) produced, in the instrument's order.
class ZqMeasurementSetObject : public ZqObject
{
public:
    explicit ZqMeasurementSetObject(std::vector<ZqRef<ZqMeasurementObject>> measurements);

    int32_t count() const { return static_cast<int32_t>(mMeasurements.size()); }
    const ZqMeasurementObject* at(int32_t index) const;

    static ZqRef<ZqMeasurementSetObject> of(const std::vector<ZqMeasurementObject::Values>& readings);

private:
    const std::vector<ZqRef<ZqMeasurementObject>> mMeasurements;
};
