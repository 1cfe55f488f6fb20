#pragma once

#include <atomic>
#include <cstdint>

// Base of every object behind a framework handle: an atomic reference count that starts at one.
// The public handle types are never defined; a handle is the address of its ZqObject.
class ZqObject
{
public:
    ZqObject();
    virtual ~ZqObject();

    ZqObject(const ZqObject&) = delete;
    ZqObject& operator=(const ZqObject&) = delete;

    void retain() const;
    void release() const;

    // Constant objects ignore retain and release and are never freed.
    void makeImmortal();

    // Equality of two objects of the same kind; identity unless a kind says otherwise.
    virtual bool equals(const ZqObject& other) const;

    // Objects alive in the process, for leak checks in tests.
    static int64_t liveCount();

private:
    mutable std::atomic<int32_t> mReferences{1};
    bool mImmortal = false;
};

// The handle of an object, and the object of a handle when it is of kind T (null otherwise).
template <typename Handle>
Handle* zqHandle(const ZqObject* object)
{
    return reinterpret_cast<Handle*>(const_cast<ZqObject*>(object));
}

template <typename T>
T* zqObject(const void* handle)
{
    if (!handle) {
        return nullptr;
    }
    return dynamic_cast<T*>(reinterpret_cast<ZqObject*>(const_cast<void*>(handle)));
}
