#pragma once

#include "ZqObject.h"

#include <utility>

// Owning smart pointer over a framework object: holds one reference.
template <typename T>
class ZqRef
{
public:
    ZqRef() = default;
    ZqRef(std::nullptr_t) {}
    ZqRef(const ZqRef& other) : mObject(other.mObject) { retainObject(); }
    ZqRef(ZqRef&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    template <typename U>
    ZqRef(const ZqRef<U>& other) : mObject(other.get())
    {
        retainObject();
    }
    ~ZqRef() { releaseObject(); }

    ZqRef& operator=(ZqRef other) noexcept
    {
        std::swap(mObject, other.mObject);
        return *this;
    }

    // Takes over a reference the caller already holds (a newly made object).
    static ZqRef adopt(T* object)
    {
        ZqRef ref;
        ref.mObject = object;
        return ref;
    }
    // Adds a reference of its own.
    static ZqRef retain(T* object)
    {
        ZqRef ref;
        ref.mObject = object;
        ref.retainObject();
        return ref;
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }

    // Hands the reference to the caller.
    T* take() { return std::exchange(mObject, nullptr); }

private:
    void retainObject() const
    {
        if (mObject) {
            mObject->retain();
        }
    }
    void releaseObject() const
    {
        if (mObject) {
            mObject->release();
        }
    }

    T* mObject = nullptr;
};
