#pragma once

#include "PatchInfo.h"

#include <QList>
#include <QObject>

// Measures a list of screen colours one after the other, or one patch as shown. Implementations are
// QObjects with the signals sgDisplayColor(QColor), sgMeasurementsSuccessful(QList<PatchInfo>),
// sgSingleMeasurementsSuccessful(PatchMeasurementData) and sgMeasurementError().
class IPatchesMeasurementModel
{
public:
    virtual ~IPatchesMeasurementModel() = default;

    // False only when the run could not start (sgMeasurementError() has then been emitted).
    virtual bool measurePatches(QList<PatchInfo> patches, bool turnOffEffects) = 0;
    virtual void measureSinglePatchDoNotUpdateDisplay(bool turnOffEffects) = 0;
    // Honoured when the measurement in flight returns.
    virtual void stopMeasurePatches() = 0;
    virtual void reset() = 0;
};

Q_DECLARE_INTERFACE(IPatchesMeasurementModel, "IPatchesMeasurementModel")
