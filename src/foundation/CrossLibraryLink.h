#pragma once

#include "CrossLibraryLinker.h"

#include <string>
#include <utility>

// A process-wide object of type T reached through the link table; bound on first use.
template <typename T>
class CrossLibraryLink
{
public:
    CrossLibraryLink(std::string name, T* storage) : mObject(storage), mName(std::move(name)) {}

    T& operator*() { return *bind(); }
    T* operator->() { return bind(); }

private:
    T* bind()
    {
        if (!mBound) {
            mObject = static_cast<T*>(CrossLibraryLinker::get(mName, mObject));
            mBound = true;
        }
        return mObject;
    }

    T* mObject;
    std::string mName;
    bool mBound = false;
};
