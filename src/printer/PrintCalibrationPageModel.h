#pragma once

#include "IDeviceCalibrationPageModelImpl.h"

#include <QCoreApplication>

class PrinterBranchData;

// The printer branch's use of the instrument-calibration page: shown before every chart measurement, for
// the spectrophotometer, left in the measure position.
class PrintCalibrationPageModel : public IDeviceCalibrationPageModelImpl
{
    Q_DECLARE_TR_FUNCTIONS(PrintCalibrationPageModel)

public:
    PrintCalibrationPageModel(PrinterBranchData& data, bool secondPass);

    bool shouldShowPage(PageAction action) override;
    QString getBranchTitle() override;
    MeasurementDevice getMeasurementDevice() override;
    DeviceDialPosition getCalibrationAllowedExitPositions() override;

private:
    [[maybe_unused]] PrinterBranchData& mData;
    [[maybe_unused]] bool mSecondPass; // kept for the page that is built for each pass
};
