#pragma once

#include "ZqObject.h"

#include <string>

// An immutable UTF-8 string.
class ZqStringObject : public ZqObject
{
public:
    explicit ZqStringObject(std::string text);

    const std::string& text() const { return mText; }
    const char* cString() const { return mText.c_str(); }
    // The text as a number in the C locale, 0.0 when it is none.
    double doubleValue() const;

    bool equals(const ZqObject& other) const override;

    // The constant string of a text: one immortal object per text for the whole run.
    static ZqStringObject* interned(const std::string& text);

private:
    const std::string mText;
};
