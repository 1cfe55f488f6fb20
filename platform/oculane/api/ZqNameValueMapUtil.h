#pragma once

#include "ZqTypes.h"

#include <QMap>
#include <QString>

// Conversions between QMap<QString, QString> and the colour library's name/value maps.
class ZqNameValueMapUtil
{
public:
    ZqNameValueMapUtil() = delete;

    // Adds one pair; true when the library accepted it.
    static bool addQStringValueToCustomAttributes(ZqNameValueMap* map, QString name, QString value);

    // Copies every pair into out (replacing equal keys); on failure error tells which step failed and
    // the pairs copied so far stay in out.
    static bool convertZqNameValueMapToQMap(ZqNameValueMap* map, QMap<QString, QString>& out, QString& error);

    // Adds every pair of in, in key order; on failure error names the key and earlier pairs stay added.
    static bool convertQMapToZqNameValueMap(ZqNameValueMap* map, QMap<QString, QString> in, QString& error);
};
