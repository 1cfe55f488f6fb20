#pragma once

#include "IBacklight.h"

class VirtualDisplay;

// The backlight of the virtual lab's built-in panel: the level is the display's brightness control.
class LabBacklight : public IBacklight
{
public:
    explicit LabBacklight(VirtualDisplay& display) : mDisplay(display) {}

    int setLevel(double level) override;
    bool readLevel(double* level) override;
    QString name() const override;

    static constexpr int Refused = 2;

private:
    VirtualDisplay& mDisplay;
};
