#pragma once

#include <QString>

// The calibration module of the OEM laptop of another edition. This edition has none: pages are handed
// a null pointer and call it only when one is present.
class IZqLaptopIFSDKWrapper
{
public:
    virtual ~IZqLaptopIFSDKWrapper() = default;

    // The display with that hardware id is the laptop's own panel.
    virtual bool isLaptopPanel(const QString& hardwareId) = 0;
};
