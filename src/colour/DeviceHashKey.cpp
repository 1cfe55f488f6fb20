/*
 * Builds a device key's text form and equality; qHash goes through that text, so keys that compare
 * equal always hash alike.
 */
#include "DeviceHashKey.h"

DeviceHashKey::DeviceHashKey(DeviceType type_, QString deviceName_, QString paperName_)
    : type(type_), deviceName(std::move(deviceName_)), paperName(std::move(paperName_))
{
}

QString DeviceHashKey::hashText() const
{
    if (paperName.isEmpty())
        return QStringLiteral("%1_%2").arg(int(type)).arg(deviceName);
    // For example, type 2 with device "Mon" and paper "Matte" gives "2_Mon_Matte". A device named
    // "A_B" with no paper gives the same text as device "A" with paper "B"; that only makes the
    // hashes collide, and operator== still tells the two keys apart.
    return QStringLiteral("%1_%2_%3").arg(int(type)).arg(deviceName, paperName);
}

bool DeviceHashKey::operator==(const DeviceHashKey& other) const
{
    return type == other.type && deviceName == other.deviceName && paperName == other.paperName;
}

size_t qHash(const DeviceHashKey& key, size_t seed)
{
    return qHash(key.hashText(), seed);
}
