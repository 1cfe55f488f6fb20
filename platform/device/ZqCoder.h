#pragma once

#include "ZqDataObject.h"
#include "ZqRef.h"

// Codes arrays and dictionaries (of strings, arrays and dictionaries) as data and back. The coded
// form is compact JSON text in UTF-8: arrays are JSON arrays, dictionaries JSON objects, strings
// JSON strings.
class ZqCoder
{
public:
    // Null unless the object is an array or a dictionary holding only the kinds above.
    static ZqRef<ZqDataObject> encode(const ZqObject* object);

    // Null when the data is not well formed. Numbers, booleans and null in the data become strings.
    static ZqRef<ZqObject> decode(const ZqDataObject* data);
};
