#pragma once

#include "PatchMeasurementData.h"
#include "WhitePoint.h"
#include "ZqTypes.h"

#include <QList>

struct MonitorInfo;

// What the display enumeration reads and sets of the display wizard's state when it copies another
// display's calibration targets. The display branch data provides it.
class IDisplayTargetState
{
public:
    virtual ~IDisplayTargetState() = default;

    // The displays of the last listing, owned by the state.
    virtual QList<MonitorInfo*> monitors() const = 0;
    // Copies the targets kept in another profile's builder parameters; null does nothing.
    virtual void updateFromProfileRef(ZqProfileParams* params) = 0;
    // The current target white; false when no target is current.
    virtual bool whitePointValue(PatchMeasurementData& out) = 0;
    virtual void setWhitePoint(WhitePoint whitePoint) = 0;
    virtual void setWhitePointValue(PatchMeasurementData const& value) = 0;
    virtual void setNativeLuminance(bool native) = 0;
    virtual void setTargetLuminance(double luminance) = 0;
};
