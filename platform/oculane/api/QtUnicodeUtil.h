#pragma once

#include "ZqTypes.h"

#include <QString>

// Text between QString and the colour library's strings, always as UTF-8.
class QtUnicodeUtil
{
public:
    QtUnicodeUtil() = delete;

    // New NUL-terminated UTF-8 copy; the caller frees it with delete[].
    static char* createUnicodeString(QString const& text);
    static char* createUTF8String(QString const& text);

    // New library string of the UTF-8 form, or null; the caller releases it with ZqUniStringRelease.
    static ZqUniString* createUnicodeStringRef(QString const& text);
    static ZqUniString* createUniStringRef(QString const& text);

    // Text decoded from NUL-terminated UTF-8.
    static QString fromUnicode(const char* utf8);

    // Text of a library string; empty (not null) text for a null string. The string stays its owner's.
    static QString fromUnicodeStringRef(ZqUniString* string);

    // UTF-8 copy from ZqUniStringCopyCString; the caller frees it with ZqUniCStringRelease.
    static char* createCStringFromUniStringRef(ZqUniString* string);
};
