#pragma once

#include "AmbientMode.h"
#include "IProfileRecordSource.h"
#include "MonitorType.h"
#include "WhitePoint.h"

#include <QList>
#include <QString>

struct MonitorInfo;

// What the record store and the profile naming read of the display branch: the displays found and the
// calibration target of the run. The display branch data provides it.
class IDisplayRecordSource : public IProfileRecordSource
{
public:
    virtual MonitorType monitorType() const = 0;
    // The displays of the last listing, owned by the source.
    virtual QList<MonitorInfo*> monitors() const = 0;
    // The measured ambient illuminance in lux.
    virtual double ambientLux() const = 0;

    // The current calibration target's values.
    virtual bool advancedCalibration() const = 0;
    virtual QString displayPresetName() const = 0;
    virtual QString displayPresetShortName() const = 0;
    virtual AmbientMode ambientLuminanceMode() const = 0;
    virtual bool doPreCal() const = 0;
    virtual WhitePoint whitePoint() const = 0;
    virtual bool doFlareCorrection() const = 0;
    virtual bool printSimulation() const = 0;
    virtual bool isNativeLuminance() const = 0;
    virtual double targetLuminance() const = 0;
};
