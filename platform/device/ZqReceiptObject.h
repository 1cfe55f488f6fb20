#pragma once

#include "ZqObject.h"

#include <cstdint>

// Stands for one sending of a command; every sending gets a new one.
class ZqReceiptObject : public ZqObject
{
public:
    ZqReceiptObject();

    uint64_t serial() const { return mSerial; }

    bool equals(const ZqObject& other) const override;

private:
    const uint64_t mSerial;
};
