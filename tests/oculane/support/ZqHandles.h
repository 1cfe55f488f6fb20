/*
 * Pairs each library object type with a deleter that calls the matching release function. The
 * unique_ptr aliases then free the object even when a failed check returns from a test early.
 * makeUniString gives an owned string built from UTF-8.
 */
#pragma once

#include "Oculane.h"

#include <memory>

// Owning handles so that a failing check never leaks a library object.
struct ZqUniStringDeleter
{
    void operator()(ZqUniString* string) const { ZqUniStringRelease(string); }
};
struct ZqNameValueMapDeleter
{
    void operator()(ZqNameValueMap* map) const { ZqNameValueMapRelease(map); }
};
struct ZqColorDeleter
{
    void operator()(ZqColor* color) const { ZqColorRelease(color); }
};
struct ZqCStringDeleter
{
    // Library C strings go back through ZqUniCStringRelease, not free.
    void operator()(char* text) const { ZqUniCStringRelease(text); }
};

using UniStringPtr = std::unique_ptr<ZqUniString, ZqUniStringDeleter>;
using NameValueMapPtr = std::unique_ptr<ZqNameValueMap, ZqNameValueMapDeleter>;
using ColorPtr = std::unique_ptr<ZqColor, ZqColorDeleter>;
using CStringPtr = std::unique_ptr<char, ZqCStringDeleter>;

inline UniStringPtr makeUniString(const char* utf8)
{
    PRStatus status = kPRStatus_Success;
    return UniStringPtr(ZqUniStringCreate(utf8, &status));
}
