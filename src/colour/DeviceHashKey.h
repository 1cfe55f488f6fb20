#pragma once

#include "DeviceType.h"

#include <QHashFunctions>
#include <QString>

// The identity of one device profile record: a display, or a printer with one paper.
class DeviceHashKey
{
public:
    DeviceHashKey(DeviceType type, QString deviceName, QString paperName);

    // "type_device" without a paper, "type_device_paper" with one (the type as a decimal number).
    QString hashText() const;

    bool operator==(const DeviceHashKey& other) const;
    bool operator!=(const DeviceHashKey& other) const { return !(*this == other); }

    DeviceType type;
    QString deviceName;
    QString paperName;
};

// Qt's string hash of hashText().
size_t qHash(const DeviceHashKey& key, size_t seed = 0);
