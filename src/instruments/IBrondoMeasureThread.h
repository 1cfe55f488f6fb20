#pragma once

#include "MeasurementDevice.h"

struct MonitorInfo;

// A worker that takes one measurement off the caller's thread. Implementations are QThreads with the
// signals sgMeasurementError(int) and sgMeasurementSetReceived(QList<PatchMeasurementData>,
// MeasurementDevice).
class IBrondoMeasureThread
{
public:
    virtual ~IBrondoMeasureThread() = default;

    virtual void waitForThreadStop() = 0;
    virtual void startThread(MeasurementDevice device, MonitorInfo const* monitor) = 0;
    virtual void initDevice() = 0;
};
