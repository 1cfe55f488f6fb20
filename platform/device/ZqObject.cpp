/*
 * Keeps each object's reference count and a process-wide tally of live objects, which every
 * construction raises and every destruction lowers.
 */
#include "ZqObject.h"

namespace {
std::atomic<int64_t> liveObjects{0};
}

ZqObject::ZqObject()
{
    liveObjects.fetch_add(1, std::memory_order_relaxed);
}

ZqObject::~ZqObject()
{
    liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

void ZqObject::retain() const
{
    if (!mImmortal) {
        mReferences.fetch_add(1, std::memory_order_relaxed);
    }
}

void ZqObject::release() const
{
    if (mImmortal) {
        return;
    }
    // Only the release that takes the count from one to zero deletes the object.
    if (mReferences.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

void ZqObject::makeImmortal()
{
    mImmortal = true;
}

bool ZqObject::equals(const ZqObject& other) const
{
    return this == &other;
}

int64_t ZqObject::liveCount()
{
    return liveObjects.load(std::memory_order_relaxed);
}
