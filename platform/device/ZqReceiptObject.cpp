/*
 * Each receipt gets a serial from a process-wide counter starting at 1, and receipts compare equal
 * only by that serial.
 */
#include "ZqReceiptObject.h"

#include <atomic>

namespace {
std::atomic<uint64_t> nextSerial{1};
}

ZqReceiptObject::ZqReceiptObject() : mSerial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

bool ZqReceiptObject::equals(const ZqObject& other) const
{
    const auto* receipt = dynamic_cast<const ZqReceiptObject*>(&other);
    return receipt && receipt->mSerial == mSerial;
}
