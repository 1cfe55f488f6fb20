/*
 * Maps the 0..1 level onto the virtual display's brightness, which runs 0..100; setLevel returns
 * Refused when the display's write is not taken.
 */
#include "LabBacklight.h"

#include "VirtualDisplay.h"

int LabBacklight::setLevel(double level)
{
    if (!mDisplay.takeWrite())
        return Refused;
    mDisplay.setBrightness(qBound(0.0, level, 1.0) * 100.0);
    return 0;
}

bool LabBacklight::readLevel(double* level)
{
    *level = mDisplay.brightness() / 100.0;
    return true;
}

QString LabBacklight::name() const
{
    return mDisplay.description().name;
}
