#pragma once

#include "MeasurementDevice.h"

// A worker that asks the driver to calibrate the instrument; the outcome shows in the driver's state.
class IBrondoCalibrationThread
{
public:
    virtual ~IBrondoCalibrationThread() = default;

    virtual void waitForThreadStop() = 0;
    virtual void startThread(MeasurementDevice device) = 0;
};
