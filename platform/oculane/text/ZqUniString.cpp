/*
 * An immutable Unicode string for the C interface, holding the same text as UTF-8 and as 32-bit
 * wide characters, both made once at creation through QString. The views from ZqUniStringToUtf8
 * and ZqUniStringToWide point into the object and last until ZqUniStringRelease. The Copy
 * functions return new char arrays, freed with ZqUniCStringRelease. Each function that takes a
 * status reports Success, BadArgument for a null argument, or OutOfMemory.
 */
#include "ZqUniString.h"

#include "ZqStatusUtil.h"

#include <QString>

#include <cstring>
#include <new>
#include <string>

// The wide form is taken and compared as whole code points, which needs a 32-bit wchar_t. The
// build stops here where wchar_t has another size.
static_assert(sizeof(wchar_t) == 4, "the library's wide form is 32-bit");

// Both forms are kept so that the views stay valid for the string's whole life.
struct _ZqUniString
{
    std::string utf8;
    std::wstring wide;
};

using oculane_detail::setStatus;

namespace {

ZqUniString* createFromQString(const QString& text, PRStatus* status)
{
    try {
        // Both forms are made from the same QString, so they always encode the same text.
        auto* string = new _ZqUniString{text.toUtf8().toStdString(), text.toStdWString()};
        setStatus(status, kPRStatus_Success);
        return string;
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

char* copyUtf8(const ZqUniString* string, PRStatus* status)
{
    if (!string) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    // Adding one copies the terminating zero that c_str() guarantees.
    const std::size_t size = string->utf8.size() + 1;
    char* copy = new (std::nothrow) char[size];
    if (!copy) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    std::memcpy(copy, string->utf8.c_str(), size);
    setStatus(status, kPRStatus_Success);
    return copy;
}

} // namespace

ZqUniString* ZqUniStringCreate(const char* utf8, PRStatus* status)
{
    if (!utf8) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    try {
        // QString::fromUtf8 replaces malformed byte sequences, so the UTF-8 stored can differ from
        // invalid input.
        return createFromQString(QString::fromUtf8(utf8), status);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

ZqUniString* ZqUniStringCreateFromWide(const wchar_t* wide, PRStatus* status)
{
    if (!wide) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    try {
        // Qt would turn an out-of-range value into broken UTF-16, so each invalid code point is
        // replaced here and both forms stay the same text.
        std::u32string codePoints;
        // The input ends at the first zero wide character.
        for (const wchar_t* c = wide; *c; ++c) {
            const auto value = static_cast<char32_t>(*c);
            // Surrogates and values above 0x10FFFF are not code points. For example, 0xD800 or
            // 0x110000 becomes U+FFFD, while 0x41 stays 'A'.
            const bool valid = value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
            codePoints.push_back(valid ? value : U'\xFFFD');
        }
        return createFromQString(
            QString::fromUcs4(codePoints.data(), static_cast<qsizetype>(codePoints.size())), status);
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

void ZqUniStringRelease(ZqUniString* string)
{
    delete string;
}

char* ZqUniStringCopyCStringData(const ZqUniString* string, PRStatus* status)
{
    return copyUtf8(string, status);
}

char* ZqUniStringCopyCString(const ZqUniString* string, PRStatus* status)
{
    return copyUtf8(string, status);
}

void ZqUniCStringRelease(char* cString)
{
    delete[] cString;
}

const wchar_t* ZqUniStringToWide(const ZqUniString* string, PRStatus* status)
{
    if (!string) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    setStatus(status, kPRStatus_Success);
    return string->wide.c_str();
}

const char* ZqUniStringToUtf8(const ZqUniString* string, PRStatus* status)
{
    if (!string) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    setStatus(status, kPRStatus_Success);
    return string->utf8.c_str();
}

int32_t ZqUniStringCompare(const ZqUniString* first, const ZqUniString* second, PRStatus* status)
{
    if (!first || !second) {
        setStatus(status, kPRStatus_BadArgument);
        // Two null strings also give -1.
        return first ? 1 : -1; // a null string sorts first and never equals
    }
    setStatus(status, kPRStatus_Success);
    // Ordering is by code point value, not by locale. For example, 'B' (0x42) sorts before 'a'
    // (0x61). The result is narrowed to -1, 0 or 1.
    const int order = first->wide.compare(second->wide);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
