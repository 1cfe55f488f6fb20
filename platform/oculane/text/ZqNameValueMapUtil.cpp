/*
 * Bridges ZqNameValueMap and QMap<QString, QString> in both directions, creating and releasing a
 * temporary ZqUniString for each name and value. Failure is reported as a false return and, for
 * the conversions, also as a message that names the key.
 */
#include "ZqNameValueMapUtil.h"

#include "QtUnicodeUtil.h"
#include "ZqNameValueMap.h"
#include "ZqUniString.h"

bool ZqNameValueMapUtil::addQStringValueToCustomAttributes(ZqNameValueMap* map, QString name, QString value)
{
    // If either creation fails, the null string makes the add report BadArgument, so the function
    // returns false.
    ZqUniString* nameString = QtUnicodeUtil::createUnicodeStringRef(name);
    ZqUniString* valueString = QtUnicodeUtil::createUnicodeStringRef(value);
    PRStatus status = kPRStatus_Success;
    ZqNameValueMapAddValue(map, nameString, valueString, &status);
    ZqUniStringRelease(nameString);
    ZqUniStringRelease(valueString);
    return status == kPRStatus_Success;
}

bool ZqNameValueMapUtil::convertZqNameValueMapToQMap(ZqNameValueMap* map, QMap<QString, QString>& out,
                                                     QString& error)
{
    PRStatus status = kPRStatus_Success;
    int32_t count = 0;
    ZqUniString** names = ZqNameValueMapGetNames(map, &count, &status);
    if (status != kPRStatus_Success) {
        error = QStringLiteral("Error converting ZqnameValueMap to QMap.");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        // The status from GetNames is reused. A failed lookup stops the loop, and the entries
        // already inserted into out stay there.
        ZqUniString* value = ZqNameValueMapGetValue(map, names[i], &status);
        if (status != kPRStatus_Success) {
            error = QStringLiteral("Error converting ZqnameValueMap entry to QMap entry. key: %1")
                        .arg(QtUnicodeUtil::fromUnicodeStringRef(names[i]));
            break;
        }
        out.insert(QtUnicodeUtil::fromUnicodeStringRef(names[i]), QtUnicodeUtil::fromUnicodeStringRef(value));
        ZqUniStringRelease(value);
    }
    // count holds the number of names GetNames created, so every one is released whether or not
    // the loop stopped early.
    ZqNameValueMapReleaseNames(names, count);
    return status == kPRStatus_Success;
}

bool ZqNameValueMapUtil::convertQMapToZqNameValueMap(ZqNameValueMap* map, QMap<QString, QString> in,
                                                     QString& error)
{
    // A QMap iterates in key order, so the map's insertion order follows the sorted keys. On
    // failure, the entries added before the failing key stay in the map.
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        ZqUniString* key = QtUnicodeUtil::createUnicodeStringRef(it.key());
        ZqUniString* value = QtUnicodeUtil::createUnicodeStringRef(it.value());
        PRStatus status = kPRStatus_Success;
        ZqNameValueMapAddValue(map, key, value, &status);
        ZqUniStringRelease(key);
        ZqUniStringRelease(value);
        if (status != kPRStatus_Success) {
            error =
                QStringLiteral("Error converting QMap entry to ZqnameValueMap entry. key: %1").arg(it.key());
            return false;
        }
    }
    return true;
}
