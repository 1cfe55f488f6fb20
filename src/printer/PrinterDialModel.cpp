#include "PrinterDialModel.h"

QList<DeviceDialPosition> PrinterDialModel::getCalibrationAllowedExitPositions()
{
    return {DIAL_POSITION_MEASURE};
}

DeviceDialPosition PrinterDialModel::getAmbientAllowedExitPosition()
{
    // No position: the printer branch has no ambient measurement.
    return DeviceDialPosition(0);
}
