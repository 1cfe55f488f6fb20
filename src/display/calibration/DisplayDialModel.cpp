/*
 * Works out the allowed dial positions from the branch data on every call. A change to the ambient
 * measurement, the luminance mode or the monitor type therefore shows at once.
 */
#include "DisplayDialModel.h"

#include "DisplayBranchData.h"

DisplayDialModel::DisplayDialModel(DisplayBranchData& data) : mData(data) {}

QList<DeviceDialPosition> DisplayDialModel::getCalibrationAllowedExitPositions()
{
    if (mData.ambientMeasured || mData.manualLuminance())
        return {getAmbientAllowedExitPosition()};
    return {DIAL_POSITION_AMBIENT};
}

DeviceDialPosition DisplayDialModel::getAmbientAllowedExitPosition()
{
    return mData.monitorType == MONITOR_TYPE_PROJECTOR ? DIAL_POSITION_PROJECTOR : DIAL_POSITION_MEASURE;
}
