#pragma once

#include "ZqTypes.h"

#include <QString>

#include <memory>

// A QString that keeps its colour-library forms at hand: a library string, a UTF-8 copy and a
// 32-bit wide copy, each made on request and owned by the object. A cache reflects the text when it
// was made; changing the text through the QString side does not refresh it.
class OculaneQString : public QString
{
public:
    OculaneQString();
    OculaneQString(QString const& text);
    OculaneQString(OculaneQString const& other);
    explicit OculaneQString(const wchar_t* wide);
    explicit OculaneQString(ZqUniString* string);
    ~OculaneQString();

    // Take the text and cache a fresh library string of it.
    OculaneQString& operator=(QString const& text);
    OculaneQString& operator=(OculaneQString const& other);

    // Take the text of the string's wide form; nothing is cached.
    OculaneQString& assign(ZqUniString* string);
    OculaneQString& operator=(ZqUniString* const& string);

    // New library string of the wide form; the caller releases it.
    ZqUniString* zqCreate() const;

    // Library string made anew and cached; owned by the object.
    ZqUniString* updateZqUniString();
    operator ZqUniString*();

    // NUL-terminated copies made anew and cached; owned by the object, valid until the next call of
    // the same conversion, an assignment or destruction.
    operator const char*();
    operator const wchar_t*();

    bool iequal(QString const& other) const;
    bool ext(QString const& suffix) const;

private:
    void releaseCaches();
    void takeWideText(ZqUniString* string);

    ZqUniString* m_zqString = nullptr;
    std::unique_ptr<char[]> m_utf8;
    std::unique_ptr<wchar_t[]> m_wide;
};
