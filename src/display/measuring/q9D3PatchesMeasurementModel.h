#pragma once

#include "PatchesMeasurementModel.h"

class DeviceProfileRecordManager;

// The loop the display branch measures with: before every measurement it starts, a projector measured
// with the third-generation colorimeter is switched to the projector correction matrix, and that choice
// is stored for the display. With any other driver or display it is the plain loop.
class q9D3PatchesMeasurementModel : public PatchesMeasurementModel
{
    Q_OBJECT

public:
    static const QString PROJECTOR_DEFAULT_MATRIX;

    q9D3PatchesMeasurementModel(DisplayBranchData& branchData, DeviceProfileRecordManager* recordManager,
                                IBrondoDriver* driver, IColorTransform* colorTransform,
                                IMeasurementLogger* measurementLogger, IUtilities* utilities,
                                IKelM2Driver* kelm2Driver, IZqLaptopIFSDKWrapper* laptopWrapper);

    bool measurePatches(QList<PatchInfo> patches, bool turnOffEffects) override;
    void measureSinglePatchDoNotUpdateDisplay(bool turnOffEffects) override;

    void updateCalibrationMatrix();

private:
    DeviceProfileRecordManager* recordManager;
};
