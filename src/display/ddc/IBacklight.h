#pragma once

#include <QString>

// The backlight of a built-in panel, set as a level 0..1.
class IBacklight
{
public:
    virtual ~IBacklight() = default;
    // 0 when the level was taken; otherwise an error code (the panel or the system refused it).
    virtual int setLevel(double level) = 0;
    // The level the backlight has now; false when it cannot be read.
    virtual bool readLevel(double* level) = 0;
    virtual QString name() const = 0;
};
