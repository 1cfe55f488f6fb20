#include "LabBacklight.h"

#include "VirtualDisplay.h"

int LabBacklight::setLevel(double level)
{
    if (mDisplay.description().refuseWrites)
        return Refused;
    mDisplay.setBrightness(qBound(0.0, level, 1.0) * 100.0);
    return 0;
}

QString LabBacklight::name() const
{
    return mDisplay.description().name;
}
